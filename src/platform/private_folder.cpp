/*
 * Tries two candidate folders in turn, puts both through the same ownership and mode check, and
 * returns an empty string when neither passes.
 */
#include "platform/private_folder.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <sys/stat.h>
#include <unistd.h>

namespace {
// Checked without following a link.
bool OnlyMine(const QString &AFolder)
{
    struct stat info;
    // Any group or other permission bit disqualifies the folder: 0750 & 077 leaves 050, while 0700
    // leaves 0.
    return !AFolder.isEmpty() && lstat(QFile::encodeName(AFolder).constData(), &info) == 0 && S_ISDIR(info.st_mode)
        && info.st_uid == geteuid() && (info.st_mode & 077) == 0;
}
} // namespace

QString PrivateRuntimeFolder()
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (OnlyMine(runtime))
        return runtime;
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    if (cache.isEmpty() || !QDir().mkpath(cache))
        return QString();
    const QString own = cache + QStringLiteral("/quillmark");
    // The result is not looked at: the folder may exist already, and the check below judges
    // whatever is there.
    mkdir(QFile::encodeName(own).constData(), 0700);
    return OnlyMine(own) ? own : QString();
}
