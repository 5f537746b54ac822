/*
 * Holds the user's settings in memory and exchanges them with an INI file. The constructor sets
 * the defaults and then loads the file over them; the setters change only the object until Save
 * writes the values back. The start-up notice flag and the numbers per prefix do not wait for
 * Save: each of their writes opens the file, changes one key and commits. NumberKey turns a prefix
 * into a key that the INI format reads back unchanged.
 */
#include "settings/app_settings.h"

#include "settings/ini_file.h"

#include <QCoreApplication>

TAppSettings *AppSettings = nullptr;

namespace {
const QString SaveSection = QStringLiteral("Save");
const QString NumberSection = QStringLiteral("Number");
const QString StartupNoticeKey = QStringLiteral("StartupNotice");

bool NeedsEscape(QChar c)
{
    return c == QLatin1Char('%') || c == QLatin1Char('=') || c.unicode() < 0x20 || c.unicode() == 0x7F;
}

// Only ASCII characters are ever escaped.
QString Escaped(QChar c)
{
    // Two hex digits in upper case: "%" becomes "%25", "=" becomes "%3D" and a tab "%09".
    return QStringLiteral("%%1").arg(int(c.unicode()), 2, 16, QLatin1Char('0')).toUpper();
}
} // namespace

QString NumberKey(const QString &APrefix)
{
    // The prefix itself, unless the INI format would read it back as something else (blanks at
    // either end are trimmed, a key ends at "=", a line starting with ";", "#" or "[" is no key):
    // then those characters, and every "%", are written as %XX, so no two prefixes share a key.
    const auto blank = [](QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); };
    // The emptiness test comes first because front() and back() need at least one character. An
    // empty prefix goes on to the loop below, which leaves it empty.
    bool plain = !APrefix.isEmpty() && !blank(APrefix.front()) && !blank(APrefix.back())
        && !QStringLiteral(";#[").contains(APrefix.front());
    for (const QChar c : APrefix)
        plain = plain && !NeedsEscape(c);
    if (plain)
        return APrefix;
    QString key;
    for (qsizetype i = 0; i < APrefix.size(); ++i) {
        const QChar c = APrefix[i];
        const bool atEnd = i == 0 || i == APrefix.size() - 1;
        // The prefix " a=b" becomes "%20a%3Db"; a blank in the middle, as in "a b", is kept.
        if (NeedsEscape(c) || (atEnd && blank(c)) || (i == 0 && QStringLiteral(";#[").contains(c)))
            key += Escaped(c);
        else
            key += c;
    }
    return key;
}

QString IncludeTrailingPathDelimiter(const QString &path)
{
    return path.endsWith(QLatin1Char('/')) ? path : path + QLatin1Char('/');
}

namespace {
TSettingsLocation LocationOf(const QString &iniPath)
{
    if (iniPath.isEmpty())
        return SettingsLocation(QCoreApplication::applicationFilePath());
    return { iniPath, IncludeTrailingPathDelimiter(QCoreApplication::applicationDirPath()) + QStringLiteral("data/") };
}
} // namespace

TAppSettings::TAppSettings(const QString &iniPath)
    : TAppSettings(LocationOf(iniPath))
{
}

TAppSettings::TAppSettings(const TSettingsLocation &ALocation)
    : FIniPath(ALocation.IniPath)
    , FSaveFolder(ALocation.DefaultSaveFolder)
    , FFilePrefix(QStringLiteral("img"))
{
    // The initialisers have to come first: Load passes the folder and prefix already set as the
    // defaults for missing keys.
    Load();
}

QString TAppSettings::GetIniPath() const
{
    return FIniPath;
}

void TAppSettings::Load()
{
    const TIniFile ini(GetIniPath());
    FSaveFolder = ini.ReadString(SaveSection, QStringLiteral("Folder"), FSaveFolder);
    FFilePrefix = ini.ReadString(SaveSection, QStringLiteral("Prefix"), FFilePrefix);
    FJpegQuality = ini.ReadInteger(SaveSection, QStringLiteral("JpegQuality"), 85);
    FPowerPointLayout = ini.ReadInteger(QStringLiteral("PowerPoint"), QStringLiteral("Layout"), 0);
    FShowSaveMessage = ini.ReadInteger(SaveSection, QStringLiteral("ShowSaveMessage"), 1) != 0;
    FToolbarHeight = ini.ReadInteger(QStringLiteral("Display"), QStringLiteral("ToolbarHeight"), 0);
    FShowStartupNotice = ini.ReadInteger(QStringLiteral("Display"), StartupNoticeKey, 1) != 0;
    FSaveFolder = IncludeTrailingPathDelimiter(FSaveFolder);
}

// StartupNotice is left out here. TurnOffStartupNotice writes it on its own, so changes to the
// other fields that are not yet saved stay out of the file.
void TAppSettings::Save()
{
    TIniFile ini(GetIniPath());
    ini.WriteString(SaveSection, QStringLiteral("Folder"), FSaveFolder);
    ini.WriteString(SaveSection, QStringLiteral("Prefix"), FFilePrefix);
    ini.WriteInteger(SaveSection, QStringLiteral("JpegQuality"), FJpegQuality);
    ini.WriteInteger(QStringLiteral("PowerPoint"), QStringLiteral("Layout"), FPowerPointLayout);
    ini.WriteInteger(SaveSection, QStringLiteral("ShowSaveMessage"), FShowSaveMessage ? 1 : 0);
    ini.WriteInteger(QStringLiteral("Display"), QStringLiteral("ToolbarHeight"), FToolbarHeight);
    ini.Commit();
}

void TAppSettings::TurnOffStartupNotice()
{
    // Set before the write, so the notice stays off in this object even when Commit throws.
    FShowStartupNotice = false;
    TIniFile ini(GetIniPath());
    ini.WriteInteger(QStringLiteral("Display"), StartupNoticeKey, 0);
    ini.Commit();
}

int TAppSettings::GetNextNumber(const QString &APrefix) const
{
    const int n = TIniFile(GetIniPath()).ReadInteger(NumberSection, NumberKey(APrefix), 1);
    // A missing or malformed number has already become 1; a stored 0 or negative one does so here.
    return n < 1 ? 1 : n;
}

void TAppSettings::SetNextNumber(const QString &APrefix, int ANextNumber)
{
    TIniFile ini(GetIniPath());
    ini.WriteInteger(NumberSection, NumberKey(APrefix), ANextNumber < 1 ? 1 : ANextNumber);
    ini.Commit();
}
