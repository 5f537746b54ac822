#pragma once

#include <QString>

// Where the INI file and the default save folder live.
struct TSettingsLocation
{
    QString IniPath;
    // Ends with a separator.
    QString DefaultSaveFolder;
    // Beside the executable (a portable install) rather than in the user's XDG folders.
    bool Portable = true;
};

// A program whose folder is writable keeps its INI file ("<base name>.ini") and its data folder
// beside itself; one installed by the package manager keeps them in the user's XDG folders.
TSettingsLocation SettingsLocation(const QString &AExeFilePath);

// A first start without an INI file, wherever the program lives, writes one with the toolbar
// open, as an installation ships it, so that a first capture shows the tools. Creates the INI
// file's folder.
void WriteFirstIniFile(const TSettingsLocation &ALocation);
