#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <vector>

// A streaming JSON formatter for one fixed layout: CR LF line breaks, two blanks per
// level, "key": value, a nested object or array opening on its key's line and closing on
// a line of its own, so an empty array becomes "[", a line break and an indented "]".
class TJsonTextWriter
{
public:
    explicit TJsonTextWriter(QByteArray &AOut)
        : FOut(AOut)
    {
    }

    // Each value goes to the current array slot, or to the member named just before.
    void BeginObject();
    void EndObject();
    void BeginArray();
    void EndArray();
    void Integer(std::int64_t AValue);
    void Boolean(bool AValue);
    void String(const QString &AValue);

    // Starts a member of the current object; its value follows.
    void Key(const char *AName);
    void IntegerMember(const char *AName, std::int64_t AValue)
    {
        Key(AName);
        Integer(AValue);
    }
    void BooleanMember(const char *AName, bool AValue)
    {
        Key(AName);
        Boolean(AValue);
    }
    void StringMember(const char *AName, const QString &AValue)
    {
        Key(AName);
        String(AValue);
    }

private:
    void BeginValue();
    void Close(char ABracket);
    void NewLine(std::size_t ALevel);

    QByteArray &FOut;
    // Items written so far in each open object or array.
    std::vector<int> FCounts;
    bool FAfterKey = false;
};

// The string as a JSON literal: quotes, backslash and slash escaped, the usual short
// escapes for control characters, \u00XX for the other control characters, everything
// else as UTF-8.
QByteArray JsonStringLiteral(const QString &AValue);
