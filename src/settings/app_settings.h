#pragma once

#include "settings/settings_location.h"

#include <QString>

// The user's settings and the per-prefix sequence numbers, kept in the INI file beside
// the executable (or in the XDG folders, see SettingsLocation). Every file access re-opens
// the file; nothing is cached between them.
class TAppSettings
{
public:
    // An empty path means where the running program keeps its INI file; a given one keeps the
    // default save folder beside the executable.
    explicit TAppSettings(const QString &iniPath = {});
    explicit TAppSettings(const TSettingsLocation &ALocation);

    const QString &SaveFolder() const { return FSaveFolder; }
    void SetSaveFolder(const QString &v) { FSaveFolder = v; }
    const QString &FilePrefix() const { return FFilePrefix; }
    void SetFilePrefix(const QString &v) { FFilePrefix = v; }
    int ToolbarHeight() const { return FToolbarHeight; }
    void SetToolbarHeight(int v) { FToolbarHeight = v; }
    int JpegQuality() const { return FJpegQuality; }
    void SetJpegQuality(int v) { FJpegQuality = v; }
    int PowerPointLayout() const { return FPowerPointLayout; }
    void SetPowerPointLayout(int v) { FPowerPointLayout = v; }
    bool ShowSaveMessage() const { return FShowSaveMessage; }
    void SetShowSaveMessage(bool v) { FShowSaveMessage = v; }

    void Save();
    // Whether the start-up notices about hot keys are shown; turned off by the notice's own
    // check box, which writes just that key.
    bool ShowStartupNotice() const { return FShowStartupNotice; }
    void TurnOffStartupNotice();
    int GetNextNumber(const QString &APrefix) const;
    void SetNextNumber(const QString &APrefix, int ANextNumber);

    QString GetIniPath() const;

private:
    void Load();

    QString FIniPath;
    QString FSaveFolder;
    QString FFilePrefix;
    int FToolbarHeight = 0;
    bool FShowStartupNotice = true;
    int FJpegQuality = 85;
    int FPowerPointLayout = 0;
    bool FShowSaveMessage = true;
};

// The one settings object of the program; tests point it at their own.
extern TAppSettings *AppSettings;

// The key of a prefix's number in the INI file's Number section.
QString NumberKey(const QString &APrefix);

// Adds a trailing separator when the path lacks one.
QString IncludeTrailingPathDelimiter(const QString &path);
