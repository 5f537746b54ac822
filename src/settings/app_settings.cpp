#include "settings/app_settings.h"

#include "base/app_error.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

// Keys and values stay UTF-8 bytes, so no conversion layer is needed; Debian ships the
// templates behind SI_IMPLEMENTATION, instantiated here once.
#define SI_NO_CONVERSION
#define SI_IMPLEMENTATION
#include <SimpleIni.h>

#include <charconv>
#include <optional>

TAppSettings *AppSettings = nullptr;

namespace {

// Decimal, or hexadecimal behind "0x"; anything else (or out of range) is no integer.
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
    if (value < INT32_MIN || value > INT32_MAX)
        return std::nullopt;
    return int(value);
}

class TIniFile
{
public:
    explicit TIniFile(const QString &path)
        : FPath(path)
    {
        FIni.SetUnicode(true);
        FIni.SetSpaces(false);
        QFile file(path);
        if (file.open(QIODevice::ReadOnly)) {
            const QByteArray data = file.readAll();
            FIni.LoadData(data.constData(), std::size_t(data.size()));
        }
    }

    QString ReadString(const char *section, const QString &key, const QString &def) const
    {
        const char *v = FIni.GetValue(section, key.toUtf8().constData(), nullptr);
        return v ? QString::fromUtf8(v) : def;
    }
    int ReadInteger(const char *section, const QString &key, int def) const
    {
        const char *v = FIni.GetValue(section, key.toUtf8().constData(), nullptr);
        if (!v)
            return def;
        return ParseIniInteger(v).value_or(def);
    }
    bool ReadBool(const char *section, const char *key, bool def) const
    {
        return ReadInteger(section, QString::fromLatin1(key), def ? 1 : 0) != 0;
    }

    void WriteString(const char *section, const QString &key, const QString &value)
    {
        FIni.SetValue(section, key.toUtf8().constData(), value.toUtf8().constData());
    }
    void WriteInteger(const char *section, const QString &key, int value)
    {
        WriteString(section, key, QString::number(value));
    }

    // Written through a temporary file, so a failed write never leaves half a file.
    void Commit()
    {
        std::string text;
        QSaveFile file(FPath);
        if (FIni.Save(text) < 0 || !file.open(QIODevice::WriteOnly)
            || file.write(text.data(), qint64(text.size())) != qint64(text.size()) || !file.commit())
            throw TAppError(QStringLiteral("%1 に書き込めません。").arg(QDir::toNativeSeparators(FPath)));
    }

private:
    QString FPath;
    CSimpleIniA FIni;
};

} // namespace

QString IncludeTrailingPathDelimiter(const QString &path)
{
    return path.endsWith(QLatin1Char('/')) ? path : path + QLatin1Char('/');
}

TAppSettings::TAppSettings(const QString &iniPath)
    : FIniPath(iniPath)
{
    FSaveFolder = IncludeTrailingPathDelimiter(QCoreApplication::applicationDirPath()) + QStringLiteral("data/");
    FFilePrefix = QStringLiteral("img");
    Load();
}

QString TAppSettings::GetIniPath() const
{
    if (!FIniPath.isEmpty())
        return FIniPath;
    const QFileInfo exe(QCoreApplication::applicationFilePath());
    return exe.path() + QLatin1Char('/') + exe.completeBaseName() + QStringLiteral(".ini");
}

void TAppSettings::Load()
{
    const TIniFile ini(GetIniPath());
    FSaveFolder = ini.ReadString("Save", QStringLiteral("Folder"), FSaveFolder);
    FFilePrefix = ini.ReadString("Save", QStringLiteral("Prefix"), FFilePrefix);
    FJpegQuality = ini.ReadInteger("Save", QStringLiteral("JpegQuality"), 85);
    FPowerPointLayout = ini.ReadInteger("PowerPoint", QStringLiteral("Layout"), 0);
    FShowSaveMessage = ini.ReadBool("Save", "ShowSaveMessage", true);
    FToolbarHeight = ini.ReadInteger("Display", QStringLiteral("ToolbarHeight"), 0);
    FSaveFolder = IncludeTrailingPathDelimiter(FSaveFolder);
}

void TAppSettings::Save()
{
    TIniFile ini(GetIniPath());
    ini.WriteString("Save", QStringLiteral("Folder"), FSaveFolder);
    ini.WriteString("Save", QStringLiteral("Prefix"), FFilePrefix);
    ini.WriteInteger("Save", QStringLiteral("JpegQuality"), FJpegQuality);
    ini.WriteInteger("PowerPoint", QStringLiteral("Layout"), FPowerPointLayout);
    ini.WriteInteger("Save", QStringLiteral("ShowSaveMessage"), FShowSaveMessage ? 1 : 0);
    ini.WriteInteger("Display", QStringLiteral("ToolbarHeight"), FToolbarHeight);
    ini.Commit();
}

int TAppSettings::GetNextNumber(const QString &APrefix) const
{
    const int n = TIniFile(GetIniPath()).ReadInteger("Number", APrefix, 1);
    return n < 1 ? 1 : n;
}

void TAppSettings::SetNextNumber(const QString &APrefix, int ANextNumber)
{
    TIniFile ini(GetIniPath());
    ini.WriteInteger("Number", APrefix, ANextNumber < 1 ? 1 : ANextNumber);
    ini.Commit();
}
