/*
 * Checks that a file is written completely or not at all. WriteFileAtomically takes either the
 * bytes or a callback that writes to a device and returns false to give up. After a refusal the
 * old content must still be there, no partial file may remain beside it, and the caller gets an
 * exception whose text names the file.
 */
#include "base/app_error.h"
#include "files/atomic_file.h"
#include "support/error_text.h"
#include "support/test_main.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {
// The marker text keeps a missing file apart from an empty one in a failed comparison.
QByteArray ReadAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}
} // namespace

class TestAtomicFile : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void replacesTheWholeFile();
    void failedWriteKeepsTheOldFile();
    void failedWriteOfANewFileLeavesNothing();
    void unwritableFolderRaisesNamingTheFile();
};

void TestAtomicFile::replacesTheWholeFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("f.bin"));
    WriteFileAtomically(path, QByteArray("a much longer first content"));
    // Shorter than the first content, so any remainder of the old bytes would show.
    WriteFileAtomically(path, QByteArray("short"));
    QCOMPARE(ReadAll(path), QByteArray("short"));
    // The listing also proves that no helper file is left next to the target.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList { QStringLiteral("f.bin") });
}

void TestAtomicFile::failedWriteKeepsTheOldFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("f.bin"));
    WriteFileAtomically(path, QByteArray("complete old content"));

    const QString error = ErrorText([&] {
        WriteFileAtomically(path, [](QIODevice &d, QString &e) {
            d.write("half of the new");
            // The callback's own reason has to appear in the final message together with the path.
            e = QStringLiteral("encoder gave up");
            return false;
        });
    });
    QVERIFY2(error.contains(QDir::toNativeSeparators(path)) && error.contains(QStringLiteral("encoder gave up")),
        qPrintable(error));
    // Half of the new content was already written when the callback gave up; none of it may reach
    // the target.
    QCOMPARE(ReadAll(path), QByteArray("complete old content"));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList { QStringLiteral("f.bin") });
}

void TestAtomicFile::failedWriteOfANewFileLeavesNothing()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("new.bin"));
    // No reason is given this time, and returning false must still raise the error.
    QVERIFY_THROWS_EXCEPTION(TAppError, WriteFileAtomically(path, [](QIODevice &d, QString &) {
        d.write("partial");
        return false;
    }));
    // Hidden files are listed too, so a leftover with a leading dot would be found.
    QVERIFY(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

void TestAtomicFile::unwritableFolderRaisesNamingTheFile()
{
    // A folder path that runs through a regular file cannot be written, not even by root.
    QTemporaryDir dir;
    const QString blocker = dir.filePath(QStringLiteral("plain"));
    WriteFileAtomically(blocker, QByteArray("x"));
    const QString path = blocker + QStringLiteral("/f.bin");
    const QString error = ErrorText([&] { WriteFileAtomically(path, QByteArray("data")); });
    // Only the start is compared, because a system-dependent reason may follow.
    QVERIFY2(error.startsWith(QStringLiteral("ファイル %1 に書き込めません。").arg(path)), qPrintable(error));
}

QM_TEST_MAIN(TestAtomicFile)
#include "tst_atomic_file.moc"
