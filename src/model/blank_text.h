#pragma once

#include <QString>

// Whether a text shows nothing: only white space of any kind (the full-width space of
// Japanese input included) and control characters. A text is stored as typed; only this
// test ignores its blanks.
inline bool IsBlankText(const QString &text)
{
    for (const QChar c : text)
        if (!c.isSpace() && c.category() != QChar::Other_Control)
            return false;
    return true;
}
