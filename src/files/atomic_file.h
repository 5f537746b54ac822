#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>

class QIODevice;
class QSaveFile;

// Capture files are replaced through a temporary file in the same folder that is renamed
// over the target only once it is complete: a failed write or a crash never leaves a
// truncated or empty file behind. Failures raise TAppError naming the file.

// AWriter writes the whole content into the device it gets and returns false on failure,
// with its reason in AError.
void WriteFileAtomically(
    const QString &AFileName, const std::function<bool(QIODevice &ADevice, QString &AError)> &AWriter);
void WriteFileAtomically(const QString &AFileName, const QByteArray &AData);

// The same replacement in two steps: the temporary file is made at once, so a folder that
// cannot take the file fails before any work is spent on its content; Commit writes the
// content and renames it over the target, and may run on another thread. Dropped without
// a commit, it leaves nothing behind.
class TPendingFile
{
public:
    explicit TPendingFile(const QString &AFileName);
    ~TPendingFile();
    TPendingFile(const TPendingFile &) = delete;
    TPendingFile &operator=(const TPendingFile &) = delete;

    const QString &FileName() const { return FFileName; }
    void Commit(const QByteArray &AData);

private:
    QString FFileName;
    std::unique_ptr<QSaveFile> FFile;
};

QByteArray ReadWholeFile(const QString &AFileName);
