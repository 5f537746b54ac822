/*
 * Reads JSON text in one forward pass over a single position that moves on and never back. Values
 * and punctuation are reached through Peek, which skips blanks, while the inside of a string is
 * read byte by byte. String and Key share one decoder that hands them UTF-16 units, and SkipValue
 * checks a whole value with the same methods but keeps nothing of it. Errors are thrown with the
 * position left where reading stopped, so a reader gives up rather than going on after one.
 */
#include "files/json_cursor.h"

#include <charconv>
#include <cstring>
#include <vector>

namespace {

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

} // namespace

// Moves past blanks but leaves the character found unread, so calling it again gives the same
// answer. A NUL byte in the text also comes back as 0, which is why AtEnd compares positions
// instead of testing the result.
char TJsonCursor::Peek()
{
    while (FPos < FEnd && (*FPos == ' ' || *FPos == '\t' || *FPos == '\n' || *FPos == '\r'))
        ++FPos;
    return FPos < FEnd ? *FPos : 0;
}

bool TJsonCursor::AtEnd()
{
    Peek();
    return FPos == FEnd;
}

bool TJsonCursor::Take(char AChar)
{
    // Peek gives 0 at the end, so the second test keeps Take(0) from stepping past FEnd.
    if (Peek() != AChar || FPos == FEnd)
        return false;
    ++FPos;
    return true;
}

void TJsonCursor::Expect(char AChar)
{
    if (!Take(AChar))
        throw TJsonSyntaxError {};
}

unsigned TJsonCursor::Hex4()
{
    if (FEnd - FPos < 4)
        throw TJsonSyntaxError {};
    unsigned v = 0;
    for (int i = 0; i < 4; ++i) {
        const char c = *FPos++;
        // Earlier digits move up four bits for each new one: "00e9" ends as 0xE, then 0xE9.
        v <<= 4;
        if (IsDigit(c))
            v |= unsigned(c - '0');
        else if (c >= 'a' && c <= 'f')
            v |= unsigned(c - 'a' + 10);
        else if (c >= 'A' && c <= 'F')
            v |= unsigned(c - 'A' + 10);
        else
            throw TJsonSyntaxError {};
    }
    return v;
}

// One character of a string's body after its first byte was seen to be neither the
// closing quote nor a backslash: strict UTF-8 (no overlong forms, no encoded surrogates,
// nothing above U+10FFFF).
std::uint32_t TJsonCursor::CodePoint()
{
    const auto byte = [this] { return std::uint8_t(*FPos++); };
    const std::uint8_t b0 = byte();
    if (b0 < 0x80)
        return b0;
    int more = 0;
    std::uint32_t cp = 0;
    // The range allowed for the next continuation byte. Only the first one after the lead byte can
    // be narrower: a minimum of 0xA0 or 0x90 shuts out overlong forms, a maximum of 0x9F the
    // surrogates, and 0x8F anything above U+10FFFF.
    std::uint8_t lo = 0x80, hi = 0xBF;
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        more = 1;
        cp = b0 & 0x1F;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        more = 2;
        cp = b0 & 0x0F;
        if (b0 == 0xE0)
            lo = 0xA0;
        else if (b0 == 0xED)
            hi = 0x9F;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        more = 3;
        cp = b0 & 0x07;
        if (b0 == 0xF0)
            lo = 0x90;
        else if (b0 == 0xF4)
            hi = 0x8F;
    } else {
        throw TJsonSyntaxError {};
    }
    // Checked once for the whole sequence, so the loop below can read without testing for the end.
    if (FEnd - FPos < more)
        throw TJsonSyntaxError {};
    for (int i = 0; i < more; ++i) {
        const std::uint8_t b = byte();
        if (b < lo || b > hi)
            throw TJsonSyntaxError {};
        lo = 0x80;
        hi = 0xBF;
        // Each continuation byte adds six bits: for C3 A9 the lead byte leaves 3, and 3 << 6 |
        // 0x29 is 0xE9.
        cp = cp << 6 | (b & 0x3F);
    }
    return cp;
}

template <class F> qsizetype TJsonCursor::Units(F &&AKeep)
{
    Expect('"');
    qsizetype units = 0;
    const auto keep = [&](char16_t unit) { AKeep(unit, units++); };
    for (;;) {
        if (FPos == FEnd)
            throw TJsonSyntaxError {};
        // Blanks belong to the string from here on, so the byte is read directly and not through
        // Peek.
        const char c = *FPos;
        if (c == '"') {
            ++FPos;
            return units;
        }
        if (c != '\\') {
            const std::uint32_t cp = CodePoint();
            if (cp >= 0x10000) {
                // Code points beyond 16 bits become a surrogate pair: U+1F600 leaves 0xF600, which
                // gives 0xD83D and 0xDE00. Both count towards the length.
                keep(char16_t(0xD800 + ((cp - 0x10000) >> 10)));
                keep(char16_t(0xDC00 + ((cp - 0x10000) & 0x3FF)));
            } else {
                keep(char16_t(cp));
            }
            continue;
        }
        ++FPos;
        if (FPos == FEnd)
            throw TJsonSyntaxError {};
        switch (*FPos++) {
        case '"':
            keep(u'"');
            break;
        case '\\':
            keep(u'\\');
            break;
        case '/':
            keep(u'/');
            break;
        case 'b':
            keep(u'\b');
            break;
        case 'f':
            keep(u'\f');
            break;
        case 'n':
            keep(u'\n');
            break;
        case 'r':
            keep(u'\r');
            break;
        case 't':
            keep(u'\t');
            break;
        case 'u':
            // A surrogate escape without its partner stays a lone unit, as Qt keeps it.
            keep(char16_t(Hex4()));
            break;
        default:
            throw TJsonSyntaxError {};
        }
    }
}

qsizetype TJsonCursor::String(QString *AOut, qsizetype AMaxUnits)
{
    // The limit only stops the keeping. Decoding still runs to the closing quote, so the string is
    // checked in full and the position ends behind it.
    return Units([&](char16_t AUnit, qsizetype AIndex) {
        if (AOut && AIndex < AMaxUnits)
            AOut->append(QChar(AUnit));
    });
}

// The view returned normally points into ABuffer, so it holds only until the buffer is reused or
// goes away. A name of exactly 24 units still fits.
QStringView TJsonCursor::Key(TKeyBuffer &ABuffer)
{
    const qsizetype length = Units([&](char16_t AUnit, qsizetype AIndex) {
        if (AIndex < qsizetype(ABuffer.size()))
            ABuffer[std::size_t(AIndex)] = AUnit;
    });
    // Too long for the buffer: it matches no name the caller looks for.
    if (length > qsizetype(ABuffer.size()))
        return QStringView(u"\uFFFF");
    return QStringView(ABuffer.data(), length);
}

double TJsonCursor::Number()
{
    Peek();
    const char *start = FPos;
    const auto digits = [this] {
        const char *from = FPos;
        while (FPos < FEnd && IsDigit(*FPos))
            ++FPos;
        return FPos > from;
    };
    if (FPos < FEnd && *FPos == '-')
        ++FPos;
    // A leading zero ends the integer part: of "01" only the 0 is read, and the 1 is left for the
    // caller's next call to trip over.
    if (FPos < FEnd && *FPos == '0')
        ++FPos;
    else if (!digits())
        throw TJsonSyntaxError {};
    if (FPos < FEnd && *FPos == '.') {
        ++FPos;
        if (!digits())
            throw TJsonSyntaxError {};
    }
    if (FPos < FEnd && (*FPos == 'e' || *FPos == 'E')) {
        ++FPos;
        if (FPos < FEnd && (*FPos == '+' || *FPos == '-'))
            ++FPos;
        if (!digits())
            throw TJsonSyntaxError {};
    }
    double value = 0;
    // The scan above has already fixed where the number ends, so the conversion must stop at that
    // same place.
    const std::from_chars_result r = std::from_chars(start, FPos, value);
    // Out of the double range, as Qt's parser refuses it too.
    if (r.ec != std::errc() || r.ptr != FPos)
        throw TJsonSyntaxError {};
    return value;
}

bool TJsonCursor::Literal()
{
    Peek();
    if (FEnd - FPos >= 4 && std::memcmp(FPos, "true", 4) == 0) {
        FPos += 4;
        return true;
    }
    if (FEnd - FPos >= 5 && std::memcmp(FPos, "false", 5) == 0) {
        FPos += 5;
        return false;
    }
    throw TJsonSyntaxError {};
}

void TJsonCursor::Null()
{
    Peek();
    if (FEnd - FPos < 4 || std::memcmp(FPos, "null", 4) != 0)
        throw TJsonSyntaxError {};
    FPos += 4;
}

// Walks nested containers with a stack of its own instead of recursion. For {"a":[1]} it pushes },
// reads the name, pushes ], skips 1, then pops both and returns on the empty stack.
void TJsonCursor::SkipValue(int ADepthLeft)
{
    // The closing bracket of every open container, innermost last.
    std::vector<char> open;
    const auto member = [this] {
        String(nullptr, 0);
        Expect(':');
    };
    for (;;) {
        const char c = Peek();
        bool opened = false;
        if (c == '{' || c == '[') {
            // With ADepthLeft 1, [1] passes but the inner bracket of [[]] raises; with 0 only
            // plain values pass.
            if (int(open.size()) >= ADepthLeft)
                throw TJsonDepthError {};
            ++FPos;
            const char close = c == '{' ? '}' : ']';
            // An empty container is already a finished value, so it is never pushed and goes
            // straight on to what follows a value.
            if (!Take(close)) {
                open.push_back(close);
                if (close == '}')
                    member();
                opened = true;
            }
        } else if (c == '"') {
            String(nullptr, 0);
        } else if (c == 't' || c == 'f') {
            Literal();
        } else if (c == 'n') {
            Null();
        } else {
            Number();
        }
        if (opened)
            continue;
        // After a value: close what ends here, or go on to the next element or member.
        for (;;) {
            if (open.empty())
                return;
            if (Take(',')) {
                if (open.back() == '}')
                    member();
                break;
            }
            Expect(open.back());
            open.pop_back();
        }
    }
}
