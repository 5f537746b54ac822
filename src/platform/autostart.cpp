/*
 * Turns start at login on and off through a desktop entry, with the file itself as the only record
 * of the setting. StartsAtLogin reads the entry at AutoStartEntryPath, and SetStartAtLogin writes
 * or removes it there.
 */
#include "platform/autostart.h"

#include "base/app_error.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

namespace {
// The desktop entry's quoting of an argument of Exec.
QString QuotedExec(const QString &path)
{
    QString quoted;
    for (const QChar c : path) {
        // This must come before the doubling below: "a$b" becomes "a\$b" here and "a\\$b" there,
        // and a single backslash ends up as four.
        if (QStringLiteral("\"`$\\").contains(c))
            quoted += QLatin1Char('\\');
        quoted += c;
    }
    // The entry's value is itself unescaped once, so every backslash is doubled again; a "%" is a field code.
    quoted.replace(QLatin1Char('\\'), QStringLiteral("\\\\")).replace(QLatin1Char('%'), QStringLiteral("%%"));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

TAppError EntryError(const QString &path)
{
    return TAppError(QStringLiteral("%1 に書き込めません。").arg(QDir::toNativeSeparators(path)));
}
} // namespace

QString AutoStartEntryPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/autostart/")
        + DesktopAppId + QStringLiteral(".desktop");
}

bool StartsAtLogin()
{
    QFile entry(AutoStartEntryPath());
    // An entry that is missing or cannot be read counts as off.
    if (!entry.open(QIODevice::ReadOnly))
        return false;
    while (!entry.atEnd()) {
        if (entry.readLine().trimmed() == "Hidden=true")
            return false;
    }
    return true;
}

void SetStartAtLogin(bool AStart)
{
    const QString path = AutoStartEntryPath();
    if (!AStart) {
        // An entry that is already gone is no error.
        if (QFileInfo::exists(path) && !QFile::remove(path))
            throw EntryError(path);
        return;
    }
    // The result can be ignored: without the folder, opening the entry fails and is reported.
    QDir().mkpath(QFileInfo(path).path());
    QSaveFile entry(path);
    // Both values go into one arg call, which does not search the inserted path for place markers;
    // chained calls would replace a "%2" within it.
    const QByteArray text = QStringLiteral("[Desktop Entry]\n"
                                           "Type=Application\n"
                                           "Name=Quillmark\n"
                                           "Exec=%1\n"
                                           "Icon=%2\n"
                                           "Terminal=false\n"
                                           "X-GNOME-Autostart-enabled=true\n")
                                .arg(QuotedExec(QCoreApplication::applicationFilePath()), DesktopAppId)
                                .toUtf8();
    // QSaveFile replaces the old entry only on commit, so a failed write leaves that one in place.
    if (!entry.open(QIODevice::WriteOnly) || entry.write(text) != text.size() || !entry.commit())
        throw EntryError(path);
}
