#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

class QIODevice;

// Capture files are replaced through a temporary file in the same folder that is renamed
// over the target only once it is complete: a failed write or a crash never leaves a
// truncated or empty file behind. Failures raise TAppError naming the file.

// AWriter writes the whole content into the device it gets and returns false on failure,
// with its reason in AError.
void WriteFileAtomically(
    const QString &AFileName, const std::function<bool(QIODevice &ADevice, QString &AError)> &AWriter);
void WriteFileAtomically(const QString &AFileName, const QByteArray &AData);

QByteArray ReadWholeFile(const QString &AFileName);
