#pragma once

#include <QString>

// A text of ALength characters that changes script at every one: the costliest to shape.
inline QString ScriptSwitchingText(int ALength)
{
    // Latin, Arabic, Devanagari, hiragana, Hebrew, Thai, Cyrillic, Greek.
    const char16_t letters[] = { u'a', u'\u0627', u'\u0915', u'\u3042', u'\u05D0', u'\u0E01', u'\u0416', u'\u03B1' };
    QString text;
    text.reserve(ALength);
    for (int i = 0; i < ALength; ++i)
        text += QChar(letters[i % 8]);
    return text;
}
