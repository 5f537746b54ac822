#pragma once

#include <QFont>
#include <QFontMetrics>
#include <QString>

// True when the font that draws the text has a glyph of its own for every non-ASCII
// character, so nothing comes out as an empty box or from a fallback font.
inline bool HasGlyphs(const QFont &font, const QString &text)
{
    const QFontMetrics metrics(font);
    for (const QChar c : text)
        if (c.unicode() > 0x7F && !metrics.inFont(c))
            return false;
    return true;
}
