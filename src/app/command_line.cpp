#include "app/command_line.h"

#include <cstring>

TStartCommand ParseStartCommand(int argc, const char *const *argv, QString *AProblem)
{
    const auto invalid = [AProblem](const QString &AWhy) {
        if (AProblem)
            *AProblem = AWhy;
        return TStartCommand::Invalid;
    };
    TStartCommand command = TStartCommand::None;
    for (int i = 1; i < argc; ++i) {
        const char *arg = argv[i];
        TStartCommand next;
        if (std::strcmp(arg, "--capture") == 0)
            next = TStartCommand::Capture;
        else if (std::strcmp(arg, "--library") == 0)
            next = TStartCommand::Library;
        else if (std::strcmp(arg, "--help") == 0 || std::strcmp(arg, "-h") == 0)
            return TStartCommand::Help;
        else if (std::strncmp(arg, "--", 2) == 0)
            return invalid(QStringLiteral("unknown option: %1").arg(QString::fromLocal8Bit(arg)));
        else
            continue;
        // One thing at a time: two commands would race each other in the instance.
        if (command != TStartCommand::None && command != next)
            return invalid(QStringLiteral("--capture and --library cannot be given together"));
        command = next;
    }
    return command;
}

QString ChannelWord(TStartCommand ACommand)
{
    switch (ACommand) {
    case TStartCommand::Capture:
        return QStringLiteral("capture");
    case TStartCommand::Library:
        return QStringLiteral("library");
    default:
        return {};
    }
}

QString UsageText(const QString &AProgram)
{
    return QStringLiteral("Usage: %1 [--capture | --library | --help]\n"
                          "\n"
                          "Without an option Quillmark starts and waits in the tray.\n"
                          "  --capture   make the running Quillmark capture the screen (starts it if none runs)\n"
                          "  --library   show the running Quillmark's main window (starts it if none runs)\n"
                          "  --help      print this text\n"
                          "\n"
                          "Bind --capture and --library to keys in the desktop's keyboard settings where the\n"
                          "desktop does not offer Quillmark's own hot keys (Ctrl+Shift+F12, Ctrl+Shift+F11).\n")
        .arg(AProgram);
}
