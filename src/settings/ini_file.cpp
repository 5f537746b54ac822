/*
 * Reads an INI file into one byte string, finds keys in it by byte offsets and changes just the
 * bytes concerned. SplitLines cuts the text into classified lines, Find locates a section and key
 * among them, and the read and write methods use the offsets found. Those offsets fit only the
 * text they were taken from, so each read or write splits the text anew. Writes change the text in
 * memory and set a flag; Commit puts the text on disk, through a temporary file or, when none can
 * be opened, in the file itself.
 */
#include "settings/ini_file.h"

#include "base/app_error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <charconv>
#include <cstdint>
#include <fcntl.h>
#include <stdexcept>
#include <string_view>
#include <unistd.h>
#include <vector>

namespace {

enum class TLineKind { Blank, Comment, Section, Key, Other };

// One line of the file by byte offsets: [Start, End) is its content without the line
// break, Next the start of the following line; names and values are trimmed spans.
struct TLine
{
    qsizetype Start = 0, End = 0, Next = 0;
    TLineKind Kind = TLineKind::Blank;
    qsizetype NameStart = 0, NameEnd = 0;
    qsizetype ValueStart = 0, ValueEnd = 0;
};

const QByteArray ByteOrderMark("\xEF\xBB\xBF");

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

void Trim(const QByteArray &text, qsizetype &start, qsizetype &end)
{
    while (start < end && IsBlank(text[start]))
        ++start;
    while (end > start && IsBlank(text[end - 1]))
        --end;
}

void Classify(const QByteArray &text, TLine &line)
{
    qsizetype b = line.Start, e = line.End;
    // A byte order mark is no part of the first line's text.
    if (b == 0 && text.startsWith(ByteOrderMark))
        b = std::min(e, ByteOrderMark.size());
    Trim(text, b, e);
    if (b == e)
        return;
    if (text[b] == ';' || text[b] == '#') {
        line.Kind = TLineKind::Comment;
        return;
    }
    if (text[b] == '[') {
        line.Kind = TLineKind::Section;
        const qsizetype close = text.indexOf(']', b + 1);
        line.NameStart = b + 1;
        // indexOf searches the whole text, so a bracket found on a later line does not count.
        // "[Save" without one is still the section Save.
        line.NameEnd = close < 0 || close > e ? e : close;
        Trim(text, line.NameStart, line.NameEnd);
        return;
    }
    const qsizetype equals = text.indexOf('=', b);
    if (equals < 0 || equals >= e) {
        line.Kind = TLineKind::Other;
        return;
    }
    line.Kind = TLineKind::Key;
    line.NameStart = b;
    line.NameEnd = equals;
    Trim(text, line.NameStart, line.NameEnd);
    // For "Prefix = img " the name becomes "Prefix" and the value "img". An empty value leaves an
    // empty span at the end of the line's text, where WriteString can insert.
    line.ValueStart = equals + 1;
    line.ValueEnd = e;
    Trim(text, line.ValueStart, line.ValueEnd);
}

std::vector<TLine> SplitLines(const QByteArray &text)
{
    std::vector<TLine> lines;
    for (qsizetype pos = 0; pos < text.size();) {
        TLine line;
        line.Start = pos;
        const qsizetype lf = text.indexOf('\n', pos);
        line.End = lf < 0 ? text.size() : lf;
        line.Next = lf < 0 ? text.size() : lf + 1;
        // For "a\r\nb" the first line has End 1 and Next 3, so the carriage return belongs to the
        // line break and not to a value.
        if (line.End > line.Start && text[line.End - 1] == '\r')
            --line.End;
        Classify(text, line);
        lines.push_back(line);
        pos = line.Next;
    }
    return lines;
}

bool NameIs(const QByteArray &text, qsizetype start, qsizetype end, const QString &name)
{
    return QString::fromUtf8(text.constData() + start, end - start).compare(name, Qt::CaseInsensitive) == 0;
}

// Where a key is, or where it would go.
struct TPlace
{
    int Section = -1;
    int Key = -1;
    // The last line of the section that is neither blank nor a comment: a new key follows it.
    int LastContent = -1;
};

TPlace Find(const QByteArray &text, const std::vector<TLine> &lines, const QString &section, const QString &key)
{
    TPlace place;
    for (int i = 0; i < int(lines.size()); ++i) {
        const TLine &l = lines[std::size_t(i)];
        if (l.Kind == TLineKind::Section) {
            // The next header ends the section, even one that repeats its name, so a second
            // section of that name is not searched.
            if (place.Section >= 0)
                break;
            // Starting LastContent at the header makes the first key of an empty section go right
            // below it.
            if (NameIs(text, l.NameStart, l.NameEnd, section))
                place.Section = place.LastContent = i;
            continue;
        }
        if (place.Section < 0 || l.Kind == TLineKind::Blank || l.Kind == TLineKind::Comment)
            continue;
        place.LastContent = i;
        if (l.Kind == TLineKind::Key && place.Key < 0 && NameIs(text, l.NameStart, l.NameEnd, key))
            place.Key = i;
    }
    return place;
}

QByteArray LineBreakOf(const QByteArray &text)
{
    // The first line break in the text decides for added lines; a text without one gets "\n".
    const qsizetype lf = text.indexOf('\n');
    return lf > 0 && text[lf - 1] == '\r' ? QByteArrayLiteral("\r\n") : QByteArrayLiteral("\n");
}

// "0x1F" gives 31 and "-0x10" gives -16; "85a" and a lone "0x" give nothing. Sign and prefix are
// removed by hand because from_chars takes neither a plus nor "0x".
std::optional<int> ParseIniInteger(std::string_view text)
{
    bool negative = false;
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    int base = 10;
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        base = 16;
        text.remove_prefix(2);
    }
    if (text.empty())
        return std::nullopt;
    long long value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    if (ec != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    if (negative)
        value = -value;
    // Tested after the sign is applied, so that -2147483648 still fits.
    if (value < INT32_MIN || value > INT32_MAX)
        return std::nullopt;
    return int(value);
}

TAppError WriteError(const QString &path)
{
    return TAppError(QStringLiteral("%1 に書き込めません。").arg(QDir::toNativeSeparators(path)));
}

bool WriteAll(int fd, const char *data, qsizetype size, qsizetype offset)
{
    while (size > 0) {
        // pwrite may take fewer bytes than asked, so the rest follows from the advanced offset. An
        // interrupted call is repeated; zero bytes written count as failure, which keeps the loop
        // from running forever.
        const ssize_t n = ::pwrite(fd, data, std::size_t(size), off_t(offset));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        size -= n;
        offset += n;
    }
    return true;
}

// Rewrites the file through its own handle. Growing, the new tail is written first, where
// it needs new space; only when that succeeded are the existing bytes overwritten, which
// needs none. On any failure the old bytes are put back.
bool WriteInPlace(const QString &path, const QByteArray &text, const QByteArray &old)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    // Going from 100 to 120 bytes, bytes 100 to 119 are written first and 0 to 99 after them.
    // Going from 100 to 80 there is no tail: the 80 bytes are written and the file is then cut.
    const qsizetype common = std::min(text.size(), old.size());
    const bool grown = WriteAll(fd, text.constData() + common, text.size() - common, common);
    const bool written = grown && WriteAll(fd, text.constData(), common, 0)
        && (text.size() >= old.size() || ::ftruncate(fd, off_t(text.size())) == 0);
    if (!written) {
        // When writing the tail failed, the old bytes were not touched yet, and cutting the file
        // back is enough.
        if (grown)
            WriteAll(fd, old.constData(), old.size(), 0);
        [[maybe_unused]] const int truncated = ::ftruncate(fd, off_t(old.size()));
    }
    return ::close(fd) == 0 && written;
}

// Stops a value such as "a\n[Save]" from spilling into a line of its own that reads as a section.
// WriteString calls it before touching the text.
void CheckHoldable(const QString &path, const QString &text)
{
    if (text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r')))
        throw WriteError(path);
}

} // namespace

TIniFile::TIniFile(const QString &path)
    : FPath(path)
{
    QFile file(path);
    if (file.open(QIODevice::ReadOnly))
        FText = file.readAll();
    else
        FUnreadable = file.exists();
}

std::optional<QString> TIniFile::ReadValue(const QString &section, const QString &key) const
{
    const std::vector<TLine> lines = SplitLines(FText);
    const TPlace place = Find(FText, lines, section, key);
    if (place.Key < 0)
        return std::nullopt;
    const TLine &l = lines[std::size_t(place.Key)];
    return QString::fromUtf8(FText.mid(l.ValueStart, l.ValueEnd - l.ValueStart));
}

QString TIniFile::ReadString(const QString &section, const QString &key, const QString &def) const
{
    return ReadValue(section, key).value_or(def);
}

int TIniFile::ReadInteger(const QString &section, const QString &key, int def) const
{
    const std::optional<QString> v = ReadValue(section, key);
    if (!v)
        return def;
    const QByteArray digits = v->toLatin1();
    return ParseIniInteger(std::string_view(digits.constData(), std::size_t(digits.size()))).value_or(def);
}

void TIniFile::WriteString(const QString &section, const QString &key, const QString &value)
{
    CheckHoldable(FPath, section);
    CheckHoldable(FPath, key);
    CheckHoldable(FPath, value);
    const QByteArray k = key.toUtf8();
    // Each of these keys would be cut short, trimmed or taken for a comment or section on the next
    // read. NumberKey escapes prefixes so that they pass.
    if (k.contains('=')
        || (!k.isEmpty()
            && (IsBlank(k.front()) || IsBlank(k.back()) || k.front() == ';' || k.front() == '#' || k.front() == '[')))
        throw std::invalid_argument("TIniFile: a key that would not read back");

    const QByteArray v = value.toUtf8();
    const std::vector<TLine> lines = SplitLines(FText);
    const TPlace place = Find(FText, lines, section, key);
    if (place.Key >= 0) {
        const TLine &l = lines[std::size_t(place.Key)];
        // An equal value leaves the changed flag alone, so Commit does not touch the file for it.
        if (FText.mid(l.ValueStart, l.ValueEnd - l.ValueStart) == v)
            return;
        FText.replace(l.ValueStart, l.ValueEnd - l.ValueStart, v);
        FChanged = true;
        return;
    }
    const QByteArray lineBreak = LineBreakOf(FText);
    const QByteArray keyLine = k + '=' + v + lineBreak;
    if (place.Section >= 0) {
        const TLine &after = lines[std::size_t(place.LastContent)];
        // In a file ending in "Prefix=img" without a line break, the new key would otherwise join
        // that line as "Prefix=imgJpegQuality=85".
        const bool unterminated = after.Next == FText.size() && !FText.endsWith('\n');
        FText.insert(after.Next, (unterminated ? lineBreak : QByteArray()) + keyLine);
    } else {
        if (!FText.isEmpty() && !FText.endsWith('\n'))
            FText += lineBreak;
        FText += '[' + section.toUtf8() + ']' + lineBreak + keyLine;
    }
    FChanged = true;
}

void TIniFile::WriteInteger(const QString &section, const QString &key, int value)
{
    WriteString(section, key, QString::number(value));
}

void TIniFile::Commit()
{
    if (!FChanged)
        return;
    // What could not be read is not replaced by the little that was understood.
    if (FUnreadable)
        throw WriteError(FPath);
    QSaveFile file(FPath);
    if (file.open(QIODevice::WriteOnly)) {
        if (file.write(FText) != FText.size() || !file.commit())
            throw WriteError(FPath);
    } else {
        // No temporary file beside it (a folder the user cannot write): the file itself may still be.
        QFile current(FPath);
        if (!current.exists() || !current.open(QIODevice::ReadOnly))
            throw WriteError(FPath);
        // Read again because FText already holds the changes; WriteInPlace needs the bytes on disk
        // to put back.
        const QByteArray old = current.readAll();
        current.close();
        if (!WriteInPlace(FPath, FText, old))
            throw WriteError(FPath);
    }
    // Reached only after success: when an exception is thrown the changes stay pending, and a
    // further Commit tries again.
    FChanged = false;
}
