/*
 * Checks where SettingsLocation puts the ini file and the default save folder, and what
 * WriteFirstIniFile leaves there on a first start. init points HOME and XDG_CONFIG_HOME into a
 * fresh temporary folder and cleanup puts the old values back, so the tests work away from the
 * user's own settings. A program path in a writable folder must give the portable layout; a path
 * under /usr or in a read-only folder must give the XDG one.
 */
#include "settings/app_settings.h"
#include "settings/settings_location.h"
#include "support/closed_folder.h"
#include "support/test_main.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <unistd.h>

namespace {
QByteArray ReadFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// QVERIFY returns only from this helper, so after a failed open the test is marked as failed but
// the caller runs on. The bytes reach the file when f is destroyed, before the caller reads it.
void WriteFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

} // namespace

class TestSettingsLocation : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void besideWritableFolder();
    void xdgFoldersOtherwise_data();
    void xdgFoldersOtherwise();
    void firstStartWritesToolbarOpen();
    void firstStartKeepsTheUsersFile();
    void portableFirstStartWritesBesideTheProgram();

private:
    TSettingsLocation InstalledLocation();

    std::unique_ptr<QTemporaryDir> FDir;
    QByteArray FHome, FConfig;
};

void TestSettingsLocation::init()
{
    FDir = std::make_unique<QTemporaryDir>();
    QVERIFY(FDir->isValid());
    // Others must reach the folder below it that is made read-only.
    ::chmod(QFile::encodeName(FDir->path()).constData(), 0755);
    FHome = qgetenv("HOME");
    FConfig = qgetenv("XDG_CONFIG_HOME");
    // Only the variables are set; neither folder is created. Tests that need one make it
    // themselves, and the portable test relies on config not existing.
    qputenv("HOME", QFile::encodeName(FDir->filePath(QStringLiteral("home"))));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(FDir->filePath(QStringLiteral("config"))));
}

void TestSettingsLocation::cleanup()
{
    qputenv("HOME", FHome);
    qputenv("XDG_CONFIG_HOME", FConfig);
    FDir.reset();
}

TSettingsLocation TestSettingsLocation::InstalledLocation()
{
    return SettingsLocation(QStringLiteral("/usr/bin/quillmark"));
}

void TestSettingsLocation::besideWritableFolder()
{
    const QString app = FDir->filePath(QStringLiteral("app"));
    QVERIFY(QDir().mkpath(app));
    // The folder has to exist by now, since the answer depends on whether it can be written.
    const TSettingsLocation location = SettingsLocation(app + QStringLiteral("/quillmark"));
    QVERIFY(location.Portable);
    QCOMPARE(location.IniPath, app + QStringLiteral("/quillmark.ini"));
    QCOMPARE(location.DefaultSaveFolder, app + QStringLiteral("/data/"));
}

void TestSettingsLocation::xdgFoldersOtherwise_data()
{
    QTest::addColumn<bool>("inUsr");
    QTest::addColumn<QByteArray>("userDirs");
    // Qt Test runs the data function before init, when there is no FDir yet, so the rows hold
    // paths relative to it and the test adds the front part.
    QTest::addColumn<QString>("pictures");
    QTest::newRow("read-only folder") << false << QByteArray() << QStringLiteral("home/Pictures");
    // Root could write to /usr/bin; it is still the package manager's.
    QTest::newRow("/usr/bin") << true << QByteArray() << QStringLiteral("home/Pictures");
    // $HOME must resolve to the HOME set by init, and the non-ASCII folder name must survive the
    // parsing.
    QTest::newRow("pictures folder of the user's choice")
        << true << QByteArray("XDG_PICTURES_DIR=\"$HOME/画像\"\n") << QStringLiteral("home/画像");
}

void TestSettingsLocation::xdgFoldersOtherwise()
{
    QFETCH(bool, inUsr);
    QFETCH(QByteArray, userDirs);
    QFETCH(QString, pictures);
    // The file must be in place before SettingsLocation is called. QFile does not create parent
    // folders, hence the mkpath.
    if (!userDirs.isEmpty()) {
        QVERIFY(QDir().mkpath(FDir->filePath(QStringLiteral("config"))));
        WriteFile(FDir->filePath(QStringLiteral("config/user-dirs.dirs")), userDirs);
    }
    TSettingsLocation location;
    if (inUsr) {
        location = InstalledLocation();
    } else {
        const QString app = FDir->filePath(QStringLiteral("app"));
        QVERIFY(QDir().mkpath(app));
        // Lives to the end of this block, so the folder is closed while SettingsLocation looks at
        // it. The same path left writable gives the portable layout in besideWritableFolder.
        TClosedFolder readOnly(app);
        location = SettingsLocation(app + QStringLiteral("/quillmark"));
    }
    QVERIFY(!location.Portable);
    QCOMPARE(location.IniPath, FDir->filePath(QStringLiteral("config/quillmark/quillmark.ini")));
    QCOMPARE(location.DefaultSaveFolder, FDir->filePath(pictures) + QStringLiteral("/Quillmark/"));
}

void TestSettingsLocation::firstStartWritesToolbarOpen()
{
    const TSettingsLocation location = InstalledLocation();
    WriteFirstIniFile(location);
    // The first ini file must be a byte-for-byte copy of the one in the resources folder.
    QCOMPARE(ReadFile(location.IniPath), ReadFile(QStringLiteral(QM_RESOURCES "/quillmark.ini")));
    const TAppSettings settings(location);
    QVERIFY(settings.ToolbarHeight() != 0);
    QCOMPARE(settings.SaveFolder(), FDir->filePath(QStringLiteral("home/Pictures/Quillmark/")));
    // Made by the first save, not by the start.
    QVERIFY(!QFileInfo::exists(settings.SaveFolder()));
}

void TestSettingsLocation::firstStartKeepsTheUsersFile()
{
    const TSettingsLocation location = InstalledLocation();
    QVERIFY(QDir().mkpath(QFileInfo(location.IniPath).path()));
    // Differs from the shipped file in content, so replacing or merging it would show in the byte
    // comparison below.
    const QByteArray mine("[Display]\nToolbarHeight=0\n[Number]\nimg=7\n");
    WriteFile(location.IniPath, mine);
    WriteFirstIniFile(location);
    QCOMPARE(ReadFile(location.IniPath), mine);
}

void TestSettingsLocation::portableFirstStartWritesBesideTheProgram()
{
    // A copy unpacked anywhere starts with its tools shown too, and writes nothing elsewhere.
    const QString app = FDir->filePath(QStringLiteral("app"));
    QVERIFY(QDir().mkpath(app));
    const TSettingsLocation location = SettingsLocation(app + QStringLiteral("/quillmark"));
    WriteFirstIniFile(location);
    // The ini file must be the only entry: the data folder named by DefaultSaveFolder is not
    // created at the start either.
    QCOMPARE(QDir(app).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList { "quillmark.ini" });
    QCOMPARE(ReadFile(location.IniPath), ReadFile(QStringLiteral(QM_RESOURCES "/quillmark.ini")));
    QVERIFY(TAppSettings(location).ToolbarHeight() != 0);
    QVERIFY(!QFileInfo::exists(FDir->filePath(QStringLiteral("config"))));
}

QM_TEST_MAIN(TestSettingsLocation)
#include "tst_settings_location.moc"
