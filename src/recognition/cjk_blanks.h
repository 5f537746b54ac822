#pragma once

#include <QString>

// Tesseract separates every Japanese character by a blank, which Japanese text does not have:
// blanks between two CJK characters (kanji, kana, CJK punctuation, full- and half-width forms)
// go, and so do those between a CJK character and closing punctuation ("?", ")"); blanks next
// to a Latin character stay as the screen showed them. Line breaks stay.
QString RemoveBlanksBetweenCjk(const QString &AText);

bool IsCjkCharacter(char32_t ACode);
