#pragma once

#include <QByteArray>
#include <QString>

#include <array>
#include <cstdint>

// Malformed JSON text: the caller treats the whole file as no JSON at all.
struct TJsonSyntaxError
{
};

// Reading position in a UTF-8 JSON text (RFC 8259), for readers that pick what they need
// as they go instead of building a document: the only memory taken is what the caller
// keeps. Malformed text raises TJsonSyntaxError. Raw control characters inside strings
// are accepted, as Qt's own parser accepts them.
class TJsonCursor
{
public:
    explicit TJsonCursor(const QByteArray &AText)
        : FPos(AText.constData())
        , FEnd(AText.constData() + AText.size())
    {
    }

    // The next significant character, or 0 at the end of the text.
    char Peek();
    bool AtEnd();
    // Consumes AChar if it comes next.
    bool Take(char AChar);
    void Expect(char AChar);

    // A string; its first AMaxUnits UTF-16 units go to AOut (when given). Returns the
    // string's full length in UTF-16 units, whatever was kept.
    qsizetype String(QString *AOut, qsizetype AMaxUnits);
    // A member name, decoded without allocating; names longer than the buffer come back
    // as a name no caller uses.
    using TKeyBuffer = std::array<char16_t, 24>;
    QStringView Key(TKeyBuffer &ABuffer);
    double Number();
    bool Literal(); // true or false
    void Null();
    // Any value, nested up to ADepthLeft levels; deeper nesting raises TJsonDepthError.
    void SkipValue(int ADepthLeft);

private:
    // Decodes a string, handing each UTF-16 unit and its index to AKeep.
    template <class F> qsizetype Units(F &&AKeep);
    std::uint32_t CodePoint();
    unsigned Hex4();

    const char *FPos;
    const char *FEnd;
};

// Nesting deeper than the reader allows.
struct TJsonDepthError
{
};
