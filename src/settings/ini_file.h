#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// An INI file read and changed as text. A write replaces only the bytes of the value it
// writes, or adds one line (a missing key at the end of its section, a missing section at
// the end of the file), so comments, blank lines, unknown lines, duplicates and line ends
// stay byte for byte. Reading follows the usual rules: blanks around section names, keys
// and values do not count, lines starting with ";" or "#" are comments, a key ends at the
// first "=", names compare without regard to case, the first of duplicate keys or
// sections counts (and is the one written). Values are written as they are.
class TIniFile
{
public:
    // A missing file reads as empty; one that exists but cannot be read refuses writes.
    explicit TIniFile(const QString &path);

    std::optional<QString> ReadValue(const QString &section, const QString &key) const;
    QString ReadString(const QString &section, const QString &key, const QString &def) const;
    // Decimal, or hexadecimal behind "0x"; anything else (or out of range) gives def.
    int ReadInteger(const QString &section, const QString &key, int def) const;

    // Raises TAppError for a key or value that no line can hold (a line break in it).
    void WriteString(const QString &section, const QString &key, const QString &value);
    void WriteInteger(const QString &section, const QString &key, int value);

    // Writes the changes, if any, through a temporary file beside it; where the folder
    // refuses new files but the file itself is writable, in place. Either way a failure
    // leaves the old content and raises TAppError naming the file.
    void Commit();

    const QByteArray &Text() const { return FText; }

private:
    QString FPath;
    QByteArray FText;
    bool FUnreadable = false;
    bool FChanged = false;
};
