/*
 * Opens a file with the desktop's program for its type. Open asks xdg-mime for the type, then for
 * that type's handler, and only when one is named does it start xdg-open, detached from this
 * process.
 */
#include "export/desktop_opener.h"

#include "base/app_error.h"

#include <QProcess>

namespace {
// The first line xdg-mime prints, or nothing when it fails.
QString QueryXdgMime(const QStringList &arguments)
{
    QProcess process;
    process.start(QStringLiteral("xdg-mime"), arguments);
    // False also covers a program that never started. After a timeout the second wait lets the
    // killed process end before the QProcess is destroyed.
    if (!process.waitForFinished(10000)) {
        process.kill();
        process.waitForFinished();
        return {};
    }
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return {};
    return QString::fromLocal8Bit(process.readAllStandardOutput()).section(QLatin1Char('\n'), 0, 0).trimmed();
}
} // namespace

void TXdgOpener::Open(const QString &path)
{
    // "application/zip; charset=binary" names the type before the semicolon.
    const QString type = QueryXdgMime({ QStringLiteral("query"), QStringLiteral("filetype"), path })
                             .section(QLatin1Char(';'), 0, 0)
                             .trimmed();
    const QString handler
        = type.isEmpty() ? QString() : QueryXdgMime({ QStringLiteral("query"), QStringLiteral("default"), type });
    // An empty answer from either query ends in the same error as a failed start.
    if (handler.isEmpty() || !QProcess::startDetached(QStringLiteral("xdg-open"), { path }))
        throw TAppError(QStringLiteral("プレゼンテーションを開けるアプリケーションが見つかりません。"
                                       "プレゼンテーションは次のファイルにあります：\r\n")
            + path);
}
