#include "model/line_breaking.h"

namespace {

bool IsWordCharacter(char32_t c)
{
    return c < 0x80 && ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'));
}

// The code point that ends the text, and its length in UTF-16 units.
char32_t LastCodePoint(const QString &s, qsizetype &length)
{
    length = s.size() >= 2 && s.back().isLowSurrogate() && s[s.size() - 2].isHighSurrogate() ? 2 : 1;
    return length == 2 ? QChar::surrogateToUcs4(s[s.size() - 2], s.back()) : s.back().unicode();
}

} // namespace

bool MayNotStartLine(char32_t c)
{
    static const std::u32string_view forbidden
        = U"、。，．,.:;：；!?！？)]}）］｝〕〉》」』】〙〗〟’”ゝゞーァィゥェォッャュョヮヵヶぁぃぅぇぉっゃゅょゎゕゖㇰㇱㇲㇳㇴㇵㇶㇷㇸㇹㇺㇻㇼㇽㇾㇿ々〻‐゠–〜～・";
    return forbidden.find(c) != std::u32string_view::npos;
}

bool MayNotEndLine(char32_t c)
{
    static const std::u32string_view forbidden = U"([{（［｛〔〈《「『【〘〖〝‘“";
    return forbidden.find(c) != std::u32string_view::npos;
}

QStringList BreakLines(const QString &AText, double AWidth, const std::function<double(QStringView)> &AMeasure)
{
    QStringList lines;
    QString line;
    // Widths add up character by character: measuring the whole line again at each one would
    // take the square of a long text's length.
    double width = 0;
    for (qsizetype i = 0; i < AText.size();) {
        const qsizetype units = AText[i].isHighSurrogate() && i + 1 < AText.size() && AText[i + 1].isLowSurrogate() ? 2 : 1;
        const QString ch = AText.mid(i, units);
        const char32_t c = units == 2 ? QChar::surrogateToUcs4(ch[0], ch[1]) : ch[0].unicode();
        i += units;
        const double advance = AMeasure(ch);
        if (line.isEmpty() || width + advance <= AWidth || MayNotStartLine(c)) {
            line += ch;
            width += advance;
            continue;
        }
        // Where the line breaks: before this character, or before the word or opening bracket
        // that would be left at the line's end.
        qsizetype cut = line.size();
        if (IsWordCharacter(c)) {
            qsizetype start = cut;
            while (start > 0 && IsWordCharacter(line[start - 1].unicode()))
                --start;
            if (start > 0)
                cut = start;
        }
        qsizetype lastLength = 0;
        while (cut > 0 && MayNotEndLine(LastCodePoint(line.left(cut), lastLength)) && cut > lastLength)
            cut -= lastLength;
        lines << line.left(cut);
        line = line.mid(cut) + ch;
        width = AMeasure(line);
    }
    if (!line.isEmpty() || lines.isEmpty())
        lines << line;
    return lines;
}
