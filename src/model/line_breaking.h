#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

#include <functional>

// Japanese line breaking (kinsoku): a closing bracket, a comma or full stop, a small kana or
// an iteration or prolonged sound mark never starts a line, and an opening bracket never ends
// one; a run of Latin letters and digits is kept whole where it fits on a line of its own.
bool MayNotStartLine(char32_t c);
bool MayNotEndLine(char32_t c);

// The text in lines of at most AWidth, a line's width the sum of its characters' as AMeasure
// gives them. A character that may not start a line stays at the end of the line before, past
// the width; a line is never left empty.
QStringList BreakLines(const QString &AText, double AWidth, const std::function<double(QStringView)> &AMeasure);
