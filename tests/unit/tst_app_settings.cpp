/*
 * Checks the settings object against real INI files in temporary folders, mostly comparing the
 * file's bytes before and after. Plain settings are read at construction and reach the disk on
 * Save(), while the running number of a prefix and the startup notice are written at once by their
 * own calls. Writing has to preserve what it does not own: comments, unknown lines, key order,
 * line breaks and a byte order mark. Other cases cover fallback values for bad input, odd
 * prefixes, and folders or files that refuse writing.
 */
#include "base/app_error.h"
#include "settings/app_settings.h"
#include "support/error_text.h"
#include "support/closed_folder.h"
#include "support/test_main.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <unistd.h>

namespace {
// A failed open is recorded as a test failure, but QVERIFY returns only from this helper, so the
// calling test goes on. The file is flushed and closed when f goes out of scope.
void WriteFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// A file that cannot be opened reads as empty, so comparisons against it should expect some
// content.
QByteArray ReadFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Gives 0 when the file cannot be examined. The number tells a file rewritten in place from a new
// one put under the same name.
ino_t Inode(const QString &path)
{
    struct stat st = {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_ino : 0;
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
    void startupNoticeTurnedOffByItsKeyAlone();
    void writesInPlace_data();
    void writesInPlace();
    void everyPrefixKeepsItsOwnNumber();
    void folderClosedToNewFilesStillSaves();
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
    // The null array makes load() skip writing, so this row runs with no file on disk at all.
    QTest::newRow("missing file") << QByteArray() << def << "img" << 85 << 0 << true << 0;
    QTest::newRow("missing keys") << QByteArray("[Save]\nPrefix=cap\n") << def << "cap" << 85 << 0 << true << 0;
    QTest::newRow("all keys") << QByteArray("[Save]\nFolder=/x/y\nPrefix=p\nJpegQuality=70\nShowSaveMessage=0\n"
                                            "[PowerPoint]\nLayout=1\n[Display]\nToolbarHeight=85\n")
                              << "/x/y/"
                              << "p" << 70 << 1 << false << 85;
    QTest::newRow("hexadecimal") << QByteArray("[Save]\nJpegQuality=0x1F\n") << def << "img" << 31 << 0 << true << 0;
    // A flag is read as a number too: "yes" is not one, so the default true stands.
    QTest::newRow("not a number") << QByteArray("[Save]\nJpegQuality=abc\nShowSaveMessage=yes\n") << def << "img" << 85
                                  << 0 << true << 0;
    QTest::newRow("over-long number") << QByteArray("[Save]\nJpegQuality=99999999999999999999\n") << def << "img" << 85
                                      << 0 << true << 0;
    // Numbers outside the useful range come back as stored; code that uses them cannot count on a
    // clamped value.
    QTest::newRow("out of range kept") << QByteArray("[Save]\nJpegQuality=300\n[PowerPoint]\nLayout=7\n") << def
                                       << "img" << 300 << 7 << true << 0;
    // A key that is present but empty is not a missing key: the default folder is not used, and
    // adding the closing separator to the empty value gives "/".
    QTest::newRow("empty folder") << QByteArray("[Save]\nFolder=\n") << "/"
                                  << "img" << 85 << 0 << true << 0;
    QTest::newRow("separator kept") << QByteArray("[Save]\nFolder=/a/\n") << "/a/"
                                    << "img" << 85 << 0 << true << 0;
    QTest::newRow("names ignore case") << QByteArray("[save]\nPREFIX=up\n[display]\ntoolbarheight=-1\n") << def << "up"
                                       << 85 << 0 << true << -1;
    // The explicit length is needed because the first byte is zero, which would end a plain C
    // string at once.
    QTest::newRow("garbage") << QByteArray("\x00\x01[[[=\n==\xff\xfe\n[Save\nJpegQuality\n", 28) << def << "img" << 85
                             << 0 << true << 0;
    // The byte 0xFF is not valid UTF-8 and turns into U+FFFD. The row also shows that the damage
    // stays in that value: the next key still reads as 60.
    QTest::newRow("not UTF-8") << QByteArray("[Save]\nPrefix=a\xffz\nJpegQuality=60\n") << def << "a\uFFFDz" << 60 << 0
                               << true << 0;
}

void TestAppSettings::load()
{
    QFETCH(QByteArray, ini);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("q.ini"));
    // Tests for null rather than empty, since only a null array stands for a file that does not
    // exist.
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
    // Numbering starts at 1, so zero, negative values and text all read as 1.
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
    // Written before the settings object is built, with the prefix itself as the key inside
    // [Number].
    WriteFile(path, "[Number]\nimg=" + value + "\n");
    QTEST(TAppSettings(path).GetNextNumber(QStringLiteral("img")), "expected");
}

void TestAppSettings::numberingSequence()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("q.ini"));
    TAppSettings s(path);
    const QString img = QStringLiteral("img");
    // The file does not exist at first, so the first read gives 1. Each turn then stores n + 1 and
    // the next turn must read it back.
    for (int expected = 1; expected <= 3; ++expected) {
        const int n = s.GetNextNumber(img);
        QCOMPARE(n, expected);
        s.SetNextNumber(img, n + 1);
    }
    // No Save() was called: SetNextNumber has already written the file.
    QVERIFY(ReadFile(path).contains("img=4"));

    const QString other = QStringLiteral("shot");
    QCOMPARE(s.GetNextNumber(other), 1);
    s.SetNextNumber(other, 2);
    // Storing a number for "shot" must not disturb the one kept for "img".
    QCOMPARE(s.GetNextNumber(img), 4);

    // A number below 1 is raised on writing as well, so the file holds 1 and not 0.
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
    // The folder is written exactly as set, without a closing separator; adding that is left to
    // reading, where /x/y becomes /x/y/. Values that were not set are written with their defaults,
    // and StartupNotice is not among the keys Save() creates here.
    QCOMPARE(ReadFile(path),
        QByteArray("[Save]\nFolder=/cap\nPrefix=img\nJpegQuality=85\nShowSaveMessage=0\n"
                   "[PowerPoint]\nLayout=0\n[Display]\nToolbarHeight=0\n"));
}

void TestAppSettings::startupNoticeTurnedOffByItsKeyAlone()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("q.ini"));
    // StartupNotice is absent, which counts as on.
    WriteFile(path, "[Display]\nToolbarHeight=85\n[Number]\nimg=4\n");
    TAppSettings s(path);
    QVERIFY(s.ShowStartupNotice());
    s.TurnOffStartupNotice();
    QVERIFY(!s.ShowStartupNotice());
    // The new key goes to the end of the existing [Display] section. None of the keys that Save()
    // writes may appear, because this call stores its own key alone.
    QCOMPARE(ReadFile(path), QByteArray("[Display]\nToolbarHeight=85\nStartupNotice=0\n[Number]\nimg=4\n"));
    // A fresh object proves that the answer comes from the file and not from the first object's
    // memory.
    QVERIFY(!TAppSettings(path).ShowStartupNotice());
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
    // Prefix is changed where it stands, after the unknown key Custom, and the missing keys follow
    // it starting with Folder.
    QVERIFY2(text.startsWith("[Other]\nkeep=1\n[Save]\nCustom=yes\nPrefix=new\nFolder="), text.constData());
    QVERIFY(text.contains("[Number]\nimg=9\n"));
    // Rewriting again changes nothing: the layout does not drift.
    TAppSettings(path).Save();
    QCOMPARE(ReadFile(path), text);
    QCOMPARE(TAppSettings(path).GetNextNumber(QStringLiteral("img")), 9);
}

void TestAppSettings::writesInPlace_data()
{
    // A null prefix saves the settings with JPEG quality 70; otherwise the prefix's number is read
    // (expected: before) and then set to 1 more.
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<int>("before");
    QTest::addColumn<QByteArray>("expected");

    // Save() rewrites the keys, yet only the digits of JpegQuality may differ. The line "Folder =
    // /a/ " keeps its blanks because its value has not changed.
    QTest::newRow("save: CR LF, comments, unknown keys and lines")
        << QByteArray("; written by hand\r\n[Save]\r\n; my folder\r\nFolder = /a/ \r\nPrefix=img\r\nJpegQuality=85\r\n"
                      "ShowSaveMessage=1\r\nUnknown=yes\r\nnot a key\r\n[PowerPoint]\r\nLayout=0\r\n[Display]\r\n"
                      "ToolbarHeight=0\r\n; the end\r\n")
        << QString() << 0
        << QByteArray("; written by hand\r\n[Save]\r\n; my folder\r\nFolder = /a/ \r\nPrefix=img\r\nJpegQuality=70\r\n"
                      "ShowSaveMessage=1\r\nUnknown=yes\r\nnot a key\r\n[PowerPoint]\r\nLayout=0\r\n[Display]\r\n"
                      "ToolbarHeight=0\r\n; the end\r\n");
    // The carriage return belongs to the line break, not to the value: 3 must become 4 without
    // losing it.
    QTest::newRow("CR LF and a comment after the last key")
        << QByteArray("[Number]\r\nimg=3\r\n; end\r\n") << "img" << 3 << QByteArray("[Number]\r\nimg=4\r\n; end\r\n");
    // Section and key names ignore case, and reading and writing must pick the same entry. The
    // first one, IMG=7, becomes 8, and the later duplicates stay as they are.
    QTest::newRow("duplicates: the first counts") << QByteArray("[number]\nIMG=7\nimg=2\n[Number]\nimg=1\n") << "img"
                                                  << 7 << QByteArray("[number]\nIMG=8\nimg=2\n[Number]\nimg=1\n");
    QTest::newRow("blanks around the value")
        << QByteArray("[Number]\nimg = 5 \n") << "img" << 5 << QByteArray("[Number]\nimg = 6 \n");
    // A prefix without an entry reads as 1, so 2 is stored. The line goes right after the last key
    // of [Number], which leaves the comment and the blank line with the section they introduce.
    QTest::newRow("new key at the end of its section")
        << QByteArray("[Number]\nimg=1\n; about Save\n\n[Save]\nPrefix=x\n") << "shot" << 1
        << QByteArray("[Number]\nimg=1\nshot=2\n; about Save\n\n[Save]\nPrefix=x\n");
    // The last line has no break, so one must be added first; otherwise the new header would run
    // into the value x.
    QTest::newRow("new section after a last line without a break")
        << QByteArray("[Save]\nPrefix=x") << "img" << 1 << QByteArray("[Save]\nPrefix=x\n[Number]\nimg=2\n");
    QTest::newRow("new section in a CR LF file") << QByteArray("[Save]\r\nPrefix=x\r\n") << "img" << 1
                                                 << QByteArray("[Save]\r\nPrefix=x\r\n[Number]\r\nimg=2\r\n");
    // The mark comes before the first header. It must not hide [Number], or a second section would
    // be added, and it must survive the rewrite.
    QTest::newRow("byte order mark") << QByteArray("\xEF\xBB\xBF[Number]\nimg=4\n") << "img" << 4
                                     << QByteArray("\xEF\xBB\xBF[Number]\nimg=5\n");
}

void TestAppSettings::writesInPlace()
{
    QFETCH(QByteArray, ini);
    QFETCH(QString, prefix);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("q.ini"));
    WriteFile(path, ini);
    TAppSettings s(path);
    // Only the row with a default QString is null; the other rows name a prefix and take the
    // numbering branch.
    if (prefix.isNull()) {
        s.SetJpegQuality(70);
        s.Save();
    } else {
        const int n = s.GetNextNumber(prefix);
        QTEST(n, "before");
        s.SetNextNumber(prefix, n + 1);
    }
    QTEST(ReadFile(path), "expected");
}

void TestAppSettings::everyPrefixKeepsItsOwnNumber()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("q.ini"));
    // Blanks at the ends, "=", and a leading ";", "#" or "[" have a meaning in an INI line, so
    // such prefixes need another form in the file. "a%3Db" and "%20img" look like the
    // percent-encoded forms of "a=b" and " img" and must still keep numbers of their own.
    const QStringList prefixes { QStringLiteral("img"), QStringLiteral(" img"), QStringLiteral("img "),
        QStringLiteral("\timg"), QStringLiteral("a=b"), QStringLiteral("a%3Db"), QStringLiteral(";img"),
        QStringLiteral("#img"), QStringLiteral("[img]"), QStringLiteral("%20img"), QStringLiteral(" "),
        QStringLiteral("　img"), QStringLiteral("画面") };
    {
        TAppSettings s(path);
        // Each prefix gets a different number, 10 for the first up to 22 for the last, so two
        // prefixes sharing one key would show up as a wrong value.
        for (int i = 0; i < prefixes.size(); ++i)
            s.SetNextNumber(prefixes[i], 10 + i);
    }
    const TAppSettings s(path);
    for (int i = 0; i < prefixes.size(); ++i)
        QVERIFY2(s.GetNextNumber(prefixes[i]) == 10 + i, qPrintable(QLatin1Char('"') + prefixes[i] + QLatin1Char('"')));
    // A prefix the format holds as it is keeps its plain key.
    QVERIFY(ReadFile(path).contains("\nimg=10\n"));
    // The breaks on both sides make this match a whole line: the Japanese prefix, at index 12, is
    // stored unescaped with 10 + 12 = 22.
    QVERIFY(ReadFile(path).contains("\n画面=22\n"));
}

void TestAppSettings::folderClosedToNewFilesStillSaves()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("q.ini"));
    WriteFile(path, "; mine\n[Number]\nimg=3\n");
    // Taken before any write, to be compared once the settings have been saved.
    const ino_t inode = Inode(path);
    {
        // Mode 0666 leaves the file itself writable, unlike 0444 in the second half of the test.
        const TClosedFolder closed(dir.path(), path, 0666);
        TAppSettings s(path);
        // A five-digit number followed by a one-digit one makes the file shorter, so stale bytes
        // at its end would break the comparison below.
        s.SetNextNumber(QStringLiteral("img"), 12345);
        s.SetNextNumber(QStringLiteral("img"), 4);
        s.SetJpegQuality(60);
        s.Save();
    }
    // The same inode means the existing file was rewritten, not replaced by a new one.
    QCOMPARE(Inode(path), inode);
    QCOMPARE(ReadFile(path),
        QByteArray("; mine\n[Number]\nimg=4\n[Save]\nFolder=" + DefaultFolder().toUtf8()
            + "\nPrefix=img\nJpegQuality=60\nShowSaveMessage=1\n[PowerPoint]\nLayout=0\n[Display]\nToolbarHeight=0\n"));

    // Neither the folder nor the file may be written: refused, and the file is as it was.
    const QByteArray before = ReadFile(path);
    {
        const TClosedFolder closed(dir.path(), path, 0444);
        TAppSettings s(path);
        const QString error = ErrorText([&] { s.SetNextNumber(QStringLiteral("img"), 99); });
        QVERIFY2(error.contains(path), qPrintable(error));
    }
    QCOMPARE(ReadFile(path), before);
}

void TestAppSettings::japaneseFolderRoundTrips()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("q.ini"));
    // Ends with a separator, so the folder read back equals the one set. It also holds a space and
    // non-ASCII characters.
    const QString folder = QStringLiteral("/home/利用者/キャプチャ 保存/");
    {
        TAppSettings s(path);
        s.SetSaveFolder(folder);
        s.SetFilePrefix(QStringLiteral("画面"));
        s.Save();
        // Comes after Save(), so the number is added to a file that already holds the Japanese
        // text.
        s.SetNextNumber(QStringLiteral("画面"), 5);
    }
    const TAppSettings s(path);
    QCOMPARE(s.SaveFolder(), folder);
    QCOMPARE(s.GetNextNumber(QStringLiteral("画面")), 5);
    // The path is stored as readable UTF-8, not in an escaped form.
    QVERIFY(ReadFile(path).contains(folder.toUtf8()));
}

void TestAppSettings::pathIsBesideTheExecutable()
{
    // The build names this program with two dots, so that only replacing the last extension passes.
    const QFileInfo exe(QCoreApplication::applicationFilePath());
    QCOMPARE(exe.fileName(), QStringLiteral("tst_app_settings.dotted.test"));
    // Of ".dotted.test" only ".test" gives way to ".ini".
    QCOMPARE(TAppSettings().GetIniPath(), exe.path() + QStringLiteral("/tst_app_settings.dotted.ini"));
}

void TestAppSettings::refusedWriteNamesTheFile()
{
    QTemporaryDir dir;
    // A regular file where the folder should be: refused for every user, root included.
    WriteFile(dir.filePath(QStringLiteral("blocker")), "x");
    const QString path = dir.filePath(QStringLiteral("blocker/q.ini"));
    // Building the object must not throw although the path cannot be read; only the writes below
    // are refused.
    TAppSettings s(path);
    s.SetJpegQuality(60);
    const QString error = ErrorText([&] { s.Save(); });
    QVERIFY2(error.contains(path), qPrintable(error));
    // A failed save leaves the value in memory, so the user's choice is not lost with the error.
    QCOMPARE(s.JpegQuality(), 60);
    QVERIFY_THROWS_EXCEPTION(TAppError, s.SetNextNumber(QStringLiteral("img"), 3));
}

QM_TEST_MAIN(TestAppSettings)
#include "tst_app_settings.moc"
