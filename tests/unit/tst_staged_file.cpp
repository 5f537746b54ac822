/*
 * Tests saving at two levels: WriteDurably on a bare descriptor, and TStagedFile, which writes the
 * content first and gives it a name on Commit. A full disk is imitated by a file size limit, and a
 * file system without a naming call by functions that fail with a set errno. The last test takes
 * one staged file through a refused Commit, a successful one, Withdraw, a Commit under another
 * name and Settle.
 */
#include "files/staged_file.h"
#include "support/error_text.h"
#include "support/file_size_limit.h"
#include "support/test_main.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace {
// The marker keeps a missing file from passing for an empty one.
QByteArray ReadAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

// Hidden files are listed too, so a leftover with a dot name would be noticed.
QStringList Files(const QString &AFolder)
{
    return QDir(AFolder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

// The bytes wrap modulo 256, for example 37 * 7 = 259 becomes 3, so shifted or missing data
// changes the content. The size of 4096 lies well above the limit of 1000 used in the failure
// cases.
QByteArray Content()
{
    QByteArray data(4096, Qt::Uninitialized);
    for (qsizetype i = 0; i < data.size(); ++i)
        data[i] = char(i * 7);
    return data;
}

// What a save folder on a FAT stick or a network share answers.
int Unsupported(const char *, const char *)
{
    errno = EPERM;
    return -1;
}

int NoExclusiveRename(const char *, const char *)
{
    errno = EINVAL;
    return -1;
}
} // namespace

using TNamingCalls = TStagedFile::TNamingCalls;
// Test data columns store their values as QVariant, which needs the type declared.
Q_DECLARE_METATYPE(TNamingCalls)

class TestStagedFile : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void writtenOnlyWhenWholeAndFlushed_data();
    void writtenOnlyWhenWholeAndFlushed();
    void shortWriteRaisesAndLeavesNothing();
    void namedWithoutReplacingAnything_data();
    void namedWithoutReplacingAnything();
};

void TestStagedFile::writtenOnlyWhenWholeAndFlushed_data()
{
    QTest::addColumn<bool>("pipe");
    // 0 stands for no limit.
    QTest::addColumn<int>("limit");
    QTest::addColumn<bool>("written");
    QTest::newRow("a file") << false << 0 << true;
    QTest::newRow("a file of a full disk") << false << 1000 << false;
    // Takes every byte, but cannot put them on a disk.
    QTest::newRow("a pipe") << true << 0 << false;
}

void TestStagedFile::writtenOnlyWhenWholeAndFlushed()
{
    QFETCH(bool, pipe);
    QFETCH(int, limit);
    QFETCH(bool, written);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("f.bin"));
    // -1 marks an end that was not opened; in the file case fds[0] keeps it and the closing loop
    // skips it.
    int fds[2] = { -1, -1 };
    // Nobody reads from the pipe, but 4096 bytes fit into its buffer, so the write does not block.
    if (pipe)
        QVERIFY(::pipe2(fds, O_CLOEXEC) == 0);
    else
        fds[1] = open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    QVERIFY(fds[1] >= 0);
    bool done = false;
    int error = 0;
    {
        const TFileSizeLimit room(limit ? rlim_t(limit) : RLIM_INFINITY);
        done = WriteDurably(fds[1], Content());
        // Taken at once, because lifting the limit and closing the descriptors can overwrite
        // errno.
        error = errno;
    }
    for (int fd : fds)
        if (fd >= 0)
            ::close(fd);
    QCOMPARE(done, written);
    if (written)
        QCOMPARE(ReadAll(path), Content());
    else
        QVERIFY(error != 0);
}

void TestStagedFile::shortWriteRaisesAndLeavesNothing()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("img001.png"));
    const TFileSizeLimit room(1000);
    const QString error = ErrorText([&] { TStagedFile staged(path, Content()); });
    // The message must name the path the caller asked for.
    QVERIFY2(error.startsWith(QStringLiteral("ファイル %1 に書き込めません。").arg(path)), qPrintable(error));
    QCOMPARE(Files(dir.path()), QStringList());
}

void TestStagedFile::namedWithoutReplacingAnything_data()
{
    QTest::addColumn<TNamingCalls>("calls");
    QTest::newRow("hard link") << TStagedFile::SystemCalls;
    QTest::newRow("no hard links: exclusive rename")
        << TNamingCalls { Unsupported, TStagedFile::SystemCalls.RenameExclusively };
    // With both calls failing, Commit still has to refuse a taken name and succeed on a free one.
    QTest::newRow("neither: exclusive copy") << TNamingCalls { Unsupported, NoExclusiveRename };
}

void TestStagedFile::namedWithoutReplacingAnything()
{
    QFETCH(TNamingCalls, calls);
    QTemporaryDir dir;
    const QString taken = dir.filePath(QStringLiteral("img001.jpg"));
    const QString first = dir.filePath(QStringLiteral("img002.jpg"));
    const QString second = dir.filePath(QStringLiteral("img003.jpg"));
    {
        TStagedFile staged(first, Content());
        // Someone else's file that appeared while the content was written.
        QFile theirs(taken);
        QVERIFY(theirs.open(QIODevice::WriteOnly));
        theirs.write("theirs");
        theirs.close();
        // A refusal is a return value, not an exception, and leaves the staged content usable for
        // the next Commit.
        QVERIFY(!staged.Commit(taken, calls));
        QCOMPARE(ReadAll(taken), QByteArray("theirs"));

        QVERIFY(staged.Commit(first, calls));
        QCOMPARE(ReadAll(first), Content());
        // Taken back, the content can still go elsewhere.
        staged.Withdraw();
        QVERIFY(!QFile::exists(first));
        QVERIFY(staged.Commit(second, calls));
        // Once settled only the names stay, while the staged file still lives.
        staged.Settle();
        QCOMPARE(Files(dir.path()), (QStringList { QStringLiteral("img001.jpg"), QStringLiteral("img003.jpg") }));
    }
    // staged has been destroyed here; that must neither remove the settled file nor leave another
    // one behind.
    QCOMPARE(ReadAll(second), Content());
    QCOMPARE(ReadAll(taken), QByteArray("theirs"));
    QCOMPARE(Files(dir.path()), (QStringList { QStringLiteral("img001.jpg"), QStringLiteral("img003.jpg") }));
}

QM_TEST_MAIN(TestStagedFile)
#include "tst_staged_file.moc"
