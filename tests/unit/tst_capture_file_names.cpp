/*
 * Checks that ChangeFileExt swaps the extension of a path, or adds one where there is none, and
 * that FileExists accepts regular files only. The first is driven by a table of paths, all changed
 * to ".png"; the second looks at real entries in a temporary folder.
 */
#include "files/capture_file_names.h"
#include "support/test_main.h"

#include <QDir>
#include <QTemporaryDir>
#include <sys/stat.h>

class TestCaptureFileNames : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void changeFileExt_data();
    void changeFileExt();
    void onlyPlainFilesExist();
};

void TestCaptureFileNames::changeFileExt_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("changed");
    QTest::newRow("plain") << QStringLiteral("/d/img001.jpg") << QStringLiteral("/d/img001.png");
    QTest::newRow("dots in the name") << QStringLiteral("/d/cap.v2.json") << QStringLiteral("/d/cap.v2.png");
    QTest::newRow("no extension") << QStringLiteral("/d/cap") << QStringLiteral("/d/cap.png");
    // Only a dot after the last slash starts an extension; cutting at the dot in "d.v1" would give
    // "/d.png".
    QTest::newRow("dot in a folder only") << QStringLiteral("/d.v1/cap") << QStringLiteral("/d.v1/cap.png");
    // A leading dot counts too: the base is empty and only the folder stays in front of ".png".
    QTest::newRow("name that is an extension") << QStringLiteral("/d/.json") << QStringLiteral("/d/.png");
    QTest::newRow("trailing dot") << QStringLiteral("cap.") << QStringLiteral("cap.png");
    QTest::newRow("Japanese name") << QStringLiteral("/写真/画面.JPG") << QStringLiteral("/写真/画面.png");
}

void TestCaptureFileNames::changeFileExt()
{
    QFETCH(QString, name);
    QFETCH(QString, changed);
    QCOMPARE(ChangeFileExt(name, QStringLiteral(".png")), changed);
}

void TestCaptureFileNames::onlyPlainFilesExist()
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("a.json")), folder = dir.filePath(QStringLiteral("b.json")),
                  pipe = dir.filePath(QStringLiteral("c.json"));
    QFile f(file);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.close();
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("b.json")));
    // A failed mkfifo must stop the test here, since a missing pipe would pass the FileExists
    // check below.
    QCOMPARE(mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    QVERIFY(FileExists(file));
    QVERIFY(!FileExists(folder));
    QVERIFY(!FileExists(pipe));
    QVERIFY(!FileExists(dir.filePath(QStringLiteral("d.json"))));
}

QM_TEST_MAIN(TestCaptureFileNames)
#include "tst_capture_file_names.moc"
