/*
 * Replaces files through QSaveFile and reads them whole, turning failures into TAppError with the
 * native path and a reason. The QByteArray overload only wraps its data in a writer callback, so
 * both ways of writing share one path of open, write and commit.
 */
#include "files/atomic_file.h"

#include "base/app_error.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

namespace {
QString WriteError(const QString &AFileName, const QString &AReason)
{
    return QStringLiteral("ファイル %1 に書き込めません。\r\n%2").arg(QDir::toNativeSeparators(AFileName), AReason);
}
} // namespace

void WriteFileAtomically(
    const QString &AFileName, const std::function<bool(QIODevice &ADevice, QString &AError)> &AWriter)
{
    QSaveFile file(AFileName);
    if (!file.open(QIODevice::WriteOnly))
        throw TAppError(WriteError(AFileName, file.errorString()));
    QString reason;
    if (!AWriter(file, reason)) {
        // Abandons the temporary file, so the target keeps its former content. A callback that
        // gave no reason gets the device's own error text.
        file.cancelWriting();
        throw TAppError(WriteError(AFileName, reason.isEmpty() ? file.errorString() : reason));
    }
    // Until commit succeeds the target is untouched; errors held back during writing surface here.
    if (!file.commit())
        throw TAppError(WriteError(AFileName, file.errorString()));
}

void WriteFileAtomically(const QString &AFileName, const QByteArray &AData)
{
    WriteFileAtomically(AFileName, [&AData](QIODevice &ADevice, QString &AError) {
        if (ADevice.write(AData) == AData.size())
            return true;
        AError = ADevice.errorString();
        return false;
    });
}

QByteArray ReadWholeFile(const QString &AFileName)
{
    QFile file(AFileName);
    if (!file.open(QIODevice::ReadOnly))
        throw TAppError(QStringLiteral("ファイル %1 を開けません。\r\n%2")
                            .arg(QDir::toNativeSeparators(AFileName), file.errorString()));
    QByteArray data = file.readAll();
    // readAll cannot report failure itself: an empty or short result looks like a valid file until
    // error() is asked.
    if (file.error() != QFileDevice::NoError)
        throw TAppError(QStringLiteral("ファイル %1 を読み込めません。\r\n%2")
                            .arg(QDir::toNativeSeparators(AFileName), file.errorString()));
    return data;
}
