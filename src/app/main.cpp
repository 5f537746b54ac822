#include "app/about_dialog.h"
#include "app/application.h"
#include "app/command_line.h"
#include "app/font_substitutions.h"
#include "app/main_window.h"
#include "app/qt_dialogs.h"
#include "app/qt_translations.h"
#include "base/dialogs.h"
#include "base/guarded_handler.h"
#include "editor/capture_window.h"
#include "files/capture_saver.h"
#include "files/staged_file.h"
#include "platform/autostart.h"
#include "platform/command_channel.h"
#include "platform/display_loss.h"
#include "platform/freed_memory.h"
#include "platform/portal_hot_keys.h"
#include "platform/portal_screen_grabber.h"
#include "platform/quit_signals.h"
#include "platform/session.h"
#include "platform/single_instance.h"
#include "platform/wayland_decorations.h"
#include "platform/x11_hot_keys.h"
#include "platform/x11_screen_grabber.h"
#include "settings/app_settings.h"
#include "settings/settings_dialog.h"
#include "settings/settings_location.h"

#include <QElapsedTimer>
#include <QIcon>
#include <QSystemTrayIcon>
#include <QThread>

#include <cstdio>
#include <memory>

namespace {
const QString MutexName = QStringLiteral("Quillmark_{1D34CC79-28B6-4F28-944E-36C574C60B73}");

QIcon AppIcon()
{
    QIcon icon;
    for (int size : { 16, 32, 48, 64, 128, 256 })
        icon.addFile(QStringLiteral(":/icons/quillmark-%1.png").arg(size), QSize(size, size));
    return icon;
}

// A second start that brings a command: the running instance acts on it. An instance that is
// still starting gets a few seconds to open its channel.
bool HandOver(const QString &AWord, bool AInstanceRunning)
{
    QElapsedTimer waited;
    waited.start();
    do {
        if (TCommandChannel::Send(MutexName, AWord, 2000))
            return true;
        if (AInstanceRunning)
            QThread::msleep(100);
    } while (AInstanceRunning && waited.elapsed() < 10000);
    return false;
}
} // namespace

int main(int argc, char **argv)
{
    KeepFreedMemory();
    QString problem;
    int delay = 0;
    const TStartCommand command = ParseStartCommand(argc, argv, &problem, &delay);
    if (command == TStartCommand::Help || command == TStartCommand::Invalid) {
        const QString program = QString::fromLocal8Bit(argc > 0 ? argv[0] : "quillmark");
        const QString usage = problem.isEmpty() ? UsageText(program)
                                                : program + QStringLiteral(": ") + problem + QStringLiteral("\n\n")
                + UsageText(program);
        std::fputs(usage.toLocal8Bit().constData(), command == TStartCommand::Help ? stdout : stderr);
        return command == TStartCommand::Help ? 0 : 2;
    }
    const QString word = ChannelWord(command, delay);
    // Handed over before the application connects to the display, which takes most of a second
    // start's time.
    if (!word.isEmpty() && HandOver(word, false))
        return 0;
    // Qt looks for OpenGL (and loads the software renderer, tens of MB) only to ask whether it may
    // draw window decorations itself; where the compositor draws them, that question is moot.
    if (qEnvironmentVariableIsSet("WAYLAND_DISPLAY") && !qEnvironmentVariableIsSet("QT_WAYLAND_DISABLE_WINDOWDECORATION")
        && CompositorDecoratesWindows())
        qputenv("QT_WAYLAND_DISABLE_WINDOWDECORATION", "1");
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
        if (!word.isEmpty())
            return HandOver(word, true) ? 0 : 1;
        dialogs.Information(QStringLiteral("Quillmark"), QStringLiteral("Quillmarkはすでに起動しています。"));
        return 0;
    }

    // A save cut short by the end of an earlier run leaves its staged files; only the instance may
    // judge them abandoned.
    RemoveAbandonedStagedFiles(settings.SaveFolder());
    // Saves in flight get their names before the process ends, however it ends.
    TQuitSignals quitSignals;
    CallOnDisplayLoss([] { FinishCaptureSaves(false); });

    app.setApplicationName(QStringLiteral("Quillmark"));
    app.setApplicationVersion(QStringLiteral(QM_VERSION));
    app.setWindowIcon(AppIcon());
    // Ties the windows to the menu entry (its icon, the Wayland app id).
    app.setDesktopFileName(DesktopAppId);
    app.setQuitOnLastWindowClosed(false);

    // On Wayland only the desktop's portals reach other programs' keys and pixels.
    std::unique_ptr<THotKeys> hotKeys;
    std::unique_ptr<TScreenGrabber> screen;
    if (IsWaylandSession()) {
        hotKeys = std::make_unique<TPortalHotKeys>();
        screen = std::make_unique<TPortalScreenGrabber>();
    } else {
        hotKeys = std::make_unique<TX11HotKeys>();
        screen = std::make_unique<TX11ScreenGrabber>();
    }
    TMainWindow form1(*hotKeys, *screen);
    Form1 = &form1;
    TfrmCapture capture;
    frmCapture = &capture;
    form1.FollowCaptures(&capture);
    TOnDemand<TfrmSettings> settingsDialog;
    frmSettings = &settingsDialog;
    TOnDemand<TfrmAbout> about;
    frmAbout = &about;

    QObject::connect(&quitSignals, &TQuitSignals::Arrived, &form1, [&form1] { form1.QuitForSignal(); });
    // Without a tray the program would be unreachable; the main window stands in for it.
    if (!QSystemTrayIcon::isSystemTrayAvailable())
        form1.miShowMainClick();

    TCommandChannel channel(MutexName);
    QObject::connect(&channel, &TCommandChannel::Received, &form1, [&form1](const QString &ACommand) {
        RunGuarded([&] {
            int seconds = 0;
            switch (CommandOfWord(ACommand, seconds)) {
            case TStartCommand::Capture:
                if (seconds > 0)
                    form1.StartDelayedCapture(seconds);
                else
                    form1.btnCaptureClick();
                break;
            case TStartCommand::Library:
                form1.miShowMainClick();
                break;
            case TStartCommand::Clipboard:
                form1.miEditClipboardClick();
                break;
            default:
                break;
            }
        });
    });
    channel.Listen();
    // The command this start brought runs once the event loop does, as a handed-over one would.
    if (!word.isEmpty())
        QMetaObject::invokeMethod(&channel, [&channel, word] { Q_EMIT channel.Received(word); }, Qt::QueuedConnection);

    const int rc = app.exec();
    Form1 = nullptr;
    frmCapture = nullptr;
    frmSettings = nullptr;
    frmAbout = nullptr;
    return rc;
}
