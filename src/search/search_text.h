#pragma once

#include <QString>
#include <QStringList>

// The form in which words are compared: compatibility-normalised (ｱ = ア, Ａ = A, ？ = ?) and
// case-folded.
QString SearchForm(const QString &AText);

// The blank-separated words of AText whose search form contains AFoldedQuery (a search form),
// each once, in their order; for a query of several words, the lines that contain it.
QStringList MatchingWords(const QString &AText, const QString &AFoldedQuery);
