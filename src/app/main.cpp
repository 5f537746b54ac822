#include "app/about_dialog.h"
#include "app/application.h"
#include "app/font_substitutions.h"
#include "app/main_window.h"
#include "app/qt_dialogs.h"
#include "app/qt_translations.h"
#include "base/dialogs.h"
#include "editor/capture_window.h"
#include "platform/autostart.h"
#include "platform/single_instance.h"
#include "platform/x11_hot_keys.h"
#include "platform/x11_screen_grabber.h"
#include "settings/app_settings.h"
#include "settings/settings_dialog.h"
#include "settings/settings_location.h"

#include <QIcon>
#include <QSystemTrayIcon>

namespace {
const QString MutexName = QStringLiteral("Quillmark_{1D34CC79-28B6-4F28-944E-36C574C60B73}");

QIcon AppIcon()
{
    QIcon icon;
    for (int size : { 16, 32, 48, 64, 128, 256 })
        icon.addFile(QStringLiteral(":/icons/quillmark-%1.png").arg(size), QSize(size, size));
    return icon;
}
} // namespace

int main(int argc, char **argv)
{
    TApplication app(argc, argv);
    LoadQtTranslations(app);
    TQtDialogs dialogs;
    SetDialogs(&dialogs);
    RegisterFontSubstitutions();

    const TSettingsLocation location = SettingsLocation(QCoreApplication::applicationFilePath());
    WriteFirstIniFile(location);
    TAppSettings settings(location);
    AppSettings = &settings;

    TSingleInstance instance(MutexName);
    if (instance.Result() == TSingleInstance::TResult::Failed)
        return 0;
    if (instance.Result() == TSingleInstance::TResult::AlreadyRunning) {
        dialogs.Information(QStringLiteral("Quillmark"), QStringLiteral("Quillmarkはすでに起動しています。"));
        return 0;
    }

    app.setApplicationName(QStringLiteral("Quillmark"));
    app.setApplicationVersion(QStringLiteral(QM_VERSION));
    app.setWindowIcon(AppIcon());
    // Ties the windows to the menu entry (its icon, the Wayland app id).
    app.setDesktopFileName(DesktopAppId);
    app.setQuitOnLastWindowClosed(false);

    TX11HotKeys hotKeys;
    TX11ScreenGrabber screen;
    TForm1 form1(hotKeys, screen);
    Form1 = &form1;
    TfrmCapture capture;
    frmCapture = &capture;
    form1.FollowCaptures(&capture);
    TfrmSettings settingsDialog;
    frmSettings = &settingsDialog;
    TfrmAbout about;
    frmAbout = &about;

    // Without a tray the program would be unreachable; the main window stands in for it.
    if (!QSystemTrayIcon::isSystemTrayAvailable())
        form1.miShowMainClick();

    const int rc = app.exec();
    Form1 = nullptr;
    frmCapture = nullptr;
    frmSettings = nullptr;
    frmAbout = nullptr;
    return rc;
}
