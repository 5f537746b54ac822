#include "recognition/cjk_blanks.h"

#include <QList>

bool IsCjkCharacter(char32_t c)
{
    return (c >= 0x2E80 && c <= 0x2FDF) // radicals
        || (c >= 0x3001 && c <= 0x30FF) // CJK punctuation, hiragana, katakana
        || (c >= 0x3100 && c <= 0x31FF) // bopomofo, kanbun, katakana extensions
        || (c >= 0x3400 && c <= 0x4DBF) // extension A
        || (c >= 0x4E00 && c <= 0x9FFF) // unified ideographs
        || (c >= 0xF900 && c <= 0xFAFF) // compatibility ideographs
        || (c >= 0xFF01 && c <= 0xFF9F) // full-width forms, half-width katakana
        || (c >= 0x20000 && c <= 0x3134F); // supplementary ideographs
}

namespace {
// Tesseract reads full-width punctuation as its ASCII twin, and the blank in the full-width
// glyph's cell as a blank before it.
bool IsClosingPunctuation(uint c)
{
    return c == u'?' || c == u'!' || c == u'.' || c == u',' || c == u':' || c == u';' || c == u')';
}
} // namespace

QString RemoveBlanksBetweenCjk(const QString &AText)
{
    const QList<uint> codes = AText.toUcs4();
    QList<uint> out;
    out.reserve(codes.size());
    const auto isBlank = [](uint c) { return c == u' ' || c == u'\t'; };
    for (qsizetype i = 0; i < codes.size(); ++i) {
        if (!isBlank(codes[i]) || out.isEmpty() || !IsCjkCharacter(out.back())) {
            out.append(codes[i]);
            continue;
        }
        qsizetype end = i;
        while (end < codes.size() && isBlank(codes[end]))
            ++end;
        if (end < codes.size() && (IsCjkCharacter(codes[end]) || IsClosingPunctuation(codes[end])))
            i = end - 1;
        else
            out.append(codes[i]);
    }
    return QString::fromUcs4(reinterpret_cast<const char32_t *>(out.constData()), out.size());
}
