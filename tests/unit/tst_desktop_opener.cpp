// The desktop opener against the real xdg-utils, in a private desktop: its own data and
// configuration folders, with or without a handler for presentations.
#include "base/app_error.h"
#include "export/desktop_opener.h"
#include "export/pptx_writer.h"
#include "support/test_main.h"

#include <QFile>
#include <QTemporaryDir>

namespace {
// Used both in the viewer's desktop entry and in the list of defaults; the two must agree for the
// handler to be found.
const char *const PresentationType = "application/vnd.openxmlformats-officedocument.presentationml.presentation";

// Empty permissions leave the file with the default ones. The file closes as f goes out of scope,
// so its bytes are written out before the caller goes on.
void WriteFile(const QString &path, const QByteArray &bytes, QFile::Permissions permissions = {})
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    if (permissions)
        f.setPermissions(permissions);
}
} // namespace

class TestDesktopOpener : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void opensWithTheHandlerOfItsType_data();
    void opensWithTheHandlerOfItsType();

private:
    std::unique_ptr<QTemporaryDir> FRoot;
};

void TestDesktopOpener::init()
{
    // QtTest calls init before each data row, so a handler registered by one row is gone in the
    // next.
    FRoot = std::make_unique<QTemporaryDir>();
    QVERIFY(FRoot->isValid());
    for (const char *folder : { "config", "config-dirs", "data/applications", "data-dirs" })
        QVERIFY(QDir(FRoot->path()).mkpath(QString::fromLatin1(folder)));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(FRoot->filePath(QStringLiteral("config"))));
    // The lists of system folders are replaced as well as the home folders; otherwise a handler
    // installed on the machine could open the file and upset the row without one.
    qputenv("XDG_CONFIG_DIRS", QFile::encodeName(FRoot->filePath(QStringLiteral("config-dirs"))));
    qputenv("XDG_DATA_HOME", QFile::encodeName(FRoot->filePath(QStringLiteral("data"))));
    qputenv("XDG_DATA_DIRS", QFile::encodeName(FRoot->filePath(QStringLiteral("data-dirs"))));
    // No desktop environment of its own: xdg-utils take the freedesktop.org way. xdg-open
    // wants a display to start graphical programs; the handler here needs none.
    for (const char *name : { "XDG_CURRENT_DESKTOP", "DESKTOP_SESSION", "KDE_FULL_SESSION", "GNOME_DESKTOP_SESSION_ID",
             "MATE_DESKTOP_SESSION_ID", "DBUS_SESSION_BUS_ADDRESS", "BROWSER" })
        qunsetenv(name);
    qputenv("DISPLAY", ":0");
}

void TestDesktopOpener::opensWithTheHandlerOfItsType_data()
{
    QTest::addColumn<bool>("presentation");
    QTest::addColumn<bool>("handler");
    QTest::addColumn<bool>("opened");

    QTest::newRow("presentation with a handler") << true << true << true;
    QTest::newRow("presentation, no handler") << true << false << false;
    // The file is plain text under a .pptx name. With a handler present, a refusal shows that the
    // name alone is not enough.
    QTest::newRow("not a presentation") << false << true << false;
}

void TestDesktopOpener::opensWithTheHandlerOfItsType()
{
    QFETCH(bool, presentation);
    QFETCH(bool, handler);
    QFETCH(bool, opened);

    const QString record = FRoot->filePath(QStringLiteral("opened.txt"));
    if (handler) {
        const QString viewer = FRoot->filePath(QStringLiteral("viewer.sh"));
        // The script records the number of its arguments and the first of them. A path split at
        // its blank would give 2 instead of 1.
        WriteFile(viewer, "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > '" + QFile::encodeName(record) + "'\n",
            QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        WriteFile(FRoot->filePath(QStringLiteral("data/applications/qm-test-viewer.desktop")),
            "[Desktop Entry]\nType=Application\nName=Viewer\nExec=" + QFile::encodeName(viewer)
                + " %f\nMimeType=" + PresentationType + ";\n");
        // Makes the viewer the default for the type; the desktop entry only declares that it can
        // open it.
        WriteFile(FRoot->filePath(QStringLiteral("config/mimeapps.list")),
            QByteArray("[Default Applications]\n") + PresentationType + "=qm-test-viewer.desktop\n");
    }
    // A name with a blank and Japanese, which must reach the handler as one argument.
    const QString file = FRoot->filePath(QStringLiteral("発表 資料.pptx"));
    if (presentation)
        WritePptx(TPptxDocument(), file);
    else
        WriteFile(file, "plain text\n");

    TXdgOpener opener;
    try {
        opener.Open(file);
        QVERIFY2(opened, "no error although nothing can open the file");
    } catch (const TAppError &e) {
        QVERIFY2(!opened, qPrintable(e.Text()));
        // The message must close with the file's path on a line of its own.
        QVERIFY2(e.Text().endsWith(QStringLiteral("\r\n") + file), qPrintable(e.Text()));
        return;
    }
    // The handler may still be running when Open returns. The shell creates the record empty
    // before printf fills it, so its size is awaited rather than its existence.
    QTRY_VERIFY_WITH_TIMEOUT(QFile(record).size() > 0, 10000);
    QFile f(record);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(QString::fromLocal8Bit(f.readAll()), QStringLiteral("1\n") + file + QLatin1Char('\n'));
}

QM_TEST_MAIN(TestDesktopOpener)
#include "tst_desktop_opener.moc"
