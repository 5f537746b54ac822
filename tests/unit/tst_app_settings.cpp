#include "base/app_error.h"
#include "settings/app_settings.h"
#include "support/error_text.h"
#include "support/test_main.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

namespace {
void WriteFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

QByteArray ReadFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QString DefaultFolder()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/data/");
}
} // namespace

class TestAppSettings : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void load_data();
    void load();
    void nextNumber_data();
    void nextNumber();
    void numberingSequence();
    void saveWritesAllSixKeysInOrder();
    void saveKeepsEverythingElse();
    void japaneseFolderRoundTrips();
    void pathIsBesideTheExecutable();
    void refusedWriteNamesTheFile();
};

void TestAppSettings::load_data()
{
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<int>("quality");
    QTest::addColumn<int>("layout");
    QTest::addColumn<bool>("message");
    QTest::addColumn<int>("toolbar");

    const QString def = DefaultFolder();
    QTest::newRow("missing file") << QByteArray() << def << "img" << 85 << 0 << true << 0;
    QTest::newRow("missing keys") << QByteArray("[Save]\nPrefix=cap\n") << def << "cap" << 85 << 0 << true << 0;
    QTest::newRow("all keys") << QByteArray("[Save]\nFolder=/x/y\nPrefix=p\nJpegQuality=70\nShowSaveMessage=0\n"
                                            "[PowerPoint]\nLayout=1\n[Display]\nToolbarHeight=85\n")
                              << "/x/y/"
                              << "p" << 70 << 1 << false << 85;
    QTest::newRow("hexadecimal") << QByteArray("[Save]\nJpegQuality=0x1F\n") << def << "img" << 31 << 0 << true << 0;
    QTest::newRow("not a number") << QByteArray("[Save]\nJpegQuality=abc\nShowSaveMessage=yes\n") << def << "img" << 85
                                  << 0 << true << 0;
    QTest::newRow("over-long number") << QByteArray("[Save]\nJpegQuality=99999999999999999999\n") << def << "img" << 85
                                      << 0 << true << 0;
    QTest::newRow("out of range kept") << QByteArray("[Save]\nJpegQuality=300\n[PowerPoint]\nLayout=7\n") << def
                                       << "img" << 300 << 7 << true << 0;
    QTest::newRow("empty folder") << QByteArray("[Save]\nFolder=\n") << "/"
                                  << "img" << 85 << 0 << true << 0;
    QTest::newRow("separator kept") << QByteArray("[Save]\nFolder=/a/\n") << "/a/"
                                    << "img" << 85 << 0 << true << 0;
    QTest::newRow("names ignore case") << QByteArray("[save]\nPREFIX=up\n[display]\ntoolbarheight=-1\n") << def << "up"
                                       << 85 << 0 << true << -1;
    QTest::newRow("garbage") << QByteArray("\x00\x01[[[=\n==\xff\xfe\n[Save\nJpegQuality\n", 28) << def << "img" << 85
                             << 0 << true << 0;
    QTest::newRow("not UTF-8") << QByteArray("[Save]\nPrefix=a\xffz\nJpegQuality=60\n") << def << "a\uFFFDz" << 60 << 0
                               << true << 0;
}

void TestAppSettings::load()
{
    QFETCH(QByteArray, ini);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("q.ini"));
    if (!ini.isNull())
        WriteFile(path, ini);
    const TAppSettings s(path);
    QTEST(s.SaveFolder(), "folder");
    QTEST(s.FilePrefix(), "prefix");
    QTEST(s.JpegQuality(), "quality");
    QTEST(s.PowerPointLayout(), "layout");
    QTEST(s.ShowSaveMessage(), "message");
    QTEST(s.ToolbarHeight(), "toolbar");
}

void TestAppSettings::nextNumber_data()
{
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<int>("expected");
    QTest::newRow("stored") << QByteArray("12") << 12;
    QTest::newRow("zero") << QByteArray("0") << 1;
    QTest::newRow("negative") << QByteArray("-5") << 1;
    QTest::newRow("text") << QByteArray("abc") << 1;
    QTest::newRow("hexadecimal") << QByteArray("0x10") << 16;
}

void TestAppSettings::nextNumber()
{
    QFETCH(QByteArray, value);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("q.ini"));
    WriteFile(path, "[Number]\nimg=" + value + "\n");
    QTEST(TAppSettings(path).GetNextNumber(QStringLiteral("img")), "expected");
}

void TestAppSettings::numberingSequence()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("q.ini"));
    TAppSettings s(path);
    const QString img = QStringLiteral("img");
    for (int expected = 1; expected <= 3; ++expected) {
        const int n = s.GetNextNumber(img);
        QCOMPARE(n, expected);
        s.SetNextNumber(img, n + 1);
    }
    QVERIFY(ReadFile(path).contains("img=4"));

    const QString other = QStringLiteral("shot");
    QCOMPARE(s.GetNextNumber(other), 1);
    s.SetNextNumber(other, 2);
    QCOMPARE(s.GetNextNumber(img), 4);

    s.SetNextNumber(img, 0);
    QVERIFY(ReadFile(path).contains("img=1"));
    QCOMPARE(s.GetNextNumber(img), 1);

    // A hand edit made while the program runs is seen at the next use.
    WriteFile(path, "[Number]\nimg=40\n");
    QCOMPARE(s.GetNextNumber(img), 40);
}

void TestAppSettings::saveWritesAllSixKeysInOrder()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("q.ini"));
    TAppSettings s(path);
    s.SetSaveFolder(QStringLiteral("/cap"));
    s.SetShowSaveMessage(false);
    s.Save();
    QCOMPARE(ReadFile(path),
        QByteArray("[Save]\nFolder=/cap\nPrefix=img\nJpegQuality=85\nShowSaveMessage=0\n\n\n"
                   "[PowerPoint]\nLayout=0\n\n\n[Display]\nToolbarHeight=0\n"));
}

void TestAppSettings::saveKeepsEverythingElse()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("q.ini"));
    WriteFile(path, "[Other]\nkeep=1\n[Save]\nCustom=yes\nPrefix=old\n[Number]\nimg=9\n");
    TAppSettings s(path);
    s.SetFilePrefix(QStringLiteral("new"));
    s.Save();
    const QByteArray text = ReadFile(path);
    QVERIFY2(text.startsWith("[Other]\nkeep=1\n\n\n[Save]\nCustom=yes\nPrefix=new\nFolder="), text.constData());
    QVERIFY(text.contains("[Number]\nimg=9\n"));
    // Rewriting again changes nothing: the layout does not drift.
    TAppSettings(path).Save();
    QCOMPARE(ReadFile(path), text);
    QCOMPARE(TAppSettings(path).GetNextNumber(QStringLiteral("img")), 9);
}

void TestAppSettings::japaneseFolderRoundTrips()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("q.ini"));
    const QString folder = QStringLiteral("/home/利用者/キャプチャ 保存/");
    {
        TAppSettings s(path);
        s.SetSaveFolder(folder);
        s.SetFilePrefix(QStringLiteral("画面"));
        s.Save();
        s.SetNextNumber(QStringLiteral("画面"), 5);
    }
    const TAppSettings s(path);
    QCOMPARE(s.SaveFolder(), folder);
    QCOMPARE(s.GetNextNumber(QStringLiteral("画面")), 5);
    QVERIFY(ReadFile(path).contains(folder.toUtf8()));
}

void TestAppSettings::pathIsBesideTheExecutable()
{
    const TAppSettings s;
    QCOMPARE(s.GetIniPath(), QCoreApplication::applicationFilePath() + QStringLiteral(".ini"));
}

void TestAppSettings::refusedWriteNamesTheFile()
{
    QTemporaryDir dir;
    // A regular file where the folder should be: refused for every user, root included.
    WriteFile(dir.filePath(QStringLiteral("blocker")), "x");
    const QString path = dir.filePath(QStringLiteral("blocker/q.ini"));
    TAppSettings s(path);
    s.SetJpegQuality(60);
    const QString error = ErrorText([&] { s.Save(); });
    QVERIFY2(error.contains(path), qPrintable(error));
    QCOMPARE(s.JpegQuality(), 60);
    QVERIFY_THROWS_EXCEPTION(TAppError, s.SetNextNumber(QStringLiteral("img"), 3));
}

QM_TEST_MAIN(TestAppSettings)
#include "tst_app_settings.moc"
