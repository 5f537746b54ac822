#include "settings/settings_location.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

#include <fcntl.h>
#include <unistd.h>

namespace {
// Whether a program installed in AFolder keeps its settings there.
bool IsPortableFolder(const QString &AFolder)
{
    // Root may write to /usr too, but what the package manager installed there is not the user's.
    const QString folder = QDir::cleanPath(AFolder);
    if (folder == QStringLiteral("/usr") || folder.startsWith(QStringLiteral("/usr/")))
        return false;
    return ::faccessat(AT_FDCWD, QFile::encodeName(folder).constData(), W_OK, AT_EACCESS) == 0;
}
} // namespace

TSettingsLocation SettingsLocation(const QString &AExeFilePath)
{
    const QFileInfo exe(AExeFilePath);
    TSettingsLocation location;
    location.Portable = IsPortableFolder(exe.path());
    if (location.Portable) {
        location.IniPath = exe.path() + QLatin1Char('/') + exe.completeBaseName() + QStringLiteral(".ini");
        location.DefaultSaveFolder = exe.path() + QStringLiteral("/data/");
    } else {
        location.IniPath = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
            + QStringLiteral("/quillmark/quillmark.ini");
        location.DefaultSaveFolder
            = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation) + QStringLiteral("/Quillmark/");
    }
    return location;
}

void WriteFirstIniFile(const TSettingsLocation &ALocation)
{
    if (QFileInfo::exists(ALocation.IniPath))
        return;
    QDir().mkpath(QFileInfo(ALocation.IniPath).path());
    QFile shipped(QStringLiteral(":/quillmark.ini"));
    QSaveFile ini(ALocation.IniPath);
    // A folder the user cannot write shows up at the first save, with the file's name.
    if (shipped.open(QIODevice::ReadOnly) && ini.open(QIODevice::WriteOnly)) {
        ini.write(shipped.readAll());
        ini.commit();
    }
}
