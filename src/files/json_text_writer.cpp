/*
 * Appends JSON text straight to the caller's byte array, with a stack of item counts deciding
 * commas and indentation. The depth of that stack is the current level, and a count above zero
 * means that a comma is due. Key writes a member's name and sets a flag, which makes the next
 * value stay on that line. Calls must therefore be paired: a value after each Key, and an end for
 * each begin.
 */
#include "files/json_text_writer.h"

void TJsonTextWriter::NewLine(std::size_t ALevel)
{
    FOut.append("\r\n", 2);
    FOut.append(qsizetype(ALevel * 2), ' ');
}

void TJsonTextWriter::BeginValue()
{
    // Key has already counted this member and broken the line, so the value only clears the flag.
    if (FAfterKey) {
        FAfterKey = false;
        return;
    }
    // The outermost value has no container: no comma, line break or indentation.
    if (FCounts.empty())
        return;
    if (FCounts.back()++ > 0)
        FOut.append(',');
    NewLine(FCounts.size());
}

void TJsonTextWriter::Key(const char *AName)
{
    // Needs an open object, since the count on top of the stack is used unchecked. AName is
    // written as it stands, without escaping.
    if (FCounts.back()++ > 0)
        FOut.append(',');
    NewLine(FCounts.size());
    FOut.append('"').append(AName).append("\": ", 3);
    FAfterKey = true;
}

void TJsonTextWriter::BeginObject()
{
    BeginValue();
    FOut.append('{');
    FCounts.push_back(0);
}

void TJsonTextWriter::BeginArray()
{
    BeginValue();
    FOut.append('[');
    FCounts.push_back(0);
}

void TJsonTextWriter::Close(char ABracket)
{
    // Popped first, so that the bracket lines up with the line that opened the container: items at
    // level 2 are closed at level 1.
    FCounts.pop_back();
    NewLine(FCounts.size());
    FOut.append(ABracket);
}

void TJsonTextWriter::EndObject()
{
    Close('}');
}

void TJsonTextWriter::EndArray()
{
    Close(']');
}

void TJsonTextWriter::Integer(std::int64_t AValue)
{
    BeginValue();
    FOut.append(QByteArray::number(AValue));
}

void TJsonTextWriter::Boolean(bool AValue)
{
    BeginValue();
    FOut.append(AValue ? "true" : "false");
}

void TJsonTextWriter::String(const QString &AValue)
{
    BeginValue();
    FOut.append(JsonStringLiteral(AValue));
}

QByteArray JsonStringLiteral(const QString &AValue)
{
    const QByteArray utf8 = AValue.toUtf8();
    QByteArray out;
    out.reserve(utf8.size() + 2);
    out.append('"');
    for (const char c : utf8) {
        switch (c) {
        case '"':
            out.append("\\\"");
            break;
        case '\\':
            out.append("\\\\");
            break;
        case '/':
            out.append("\\/");
            break;
        case '\b':
            out.append("\\b");
            break;
        case '\t':
            out.append("\\t");
            break;
        case '\n':
            out.append("\\n");
            break;
        case '\f':
            out.append("\\f");
            break;
        case '\r':
            out.append("\\r");
            break;
        default:
            // Raw control characters are not valid JSON; strict readers would refuse the record.
            if (std::uint8_t(c) < 0x20)
                out.append("\\u00").append(QByteArray::number(int(c), 16).rightJustified(2, '0').toUpper());
            else
                out.append(c);
        }
    }
    out.append('"');
    return out;
}
