/*
 * Turns the program's arguments into one start command and carries that command as a word from a
 * second start to the running instance. ParseStartCommand reads argv, ChannelWord writes the word,
 * and CommandOfWord reads it back on the receiving side. DelayOf checks the seconds in both
 * readers, so the command line and the channel keep to the same limit.
 */
#include "app/command_line.h"

#include <algorithm>
#include <cstring>

namespace {
// A whole number of seconds a capture may wait; -1 for anything else.
int DelayOf(const QString &AText)
{
    // The digit test refuses signs and spaces, and the length test keeps the number small: "05"
    // gives 5, while "-5", "061" and "61" all give -1.
    if (AText.isEmpty() || AText.size() > 2 || !std::all_of(AText.begin(), AText.end(), [](QChar c) { return c.isDigit(); }))
        return -1;
    const int seconds = AText.toInt();
    return seconds <= MaxCaptureDelay ? seconds : -1;
}
} // namespace

TStartCommand ParseStartCommand(int argc, const char *const *argv, QString *AProblem, int *ADelaySeconds)
{
    const auto invalid = [AProblem](const QString &AWhy) {
        if (AProblem)
            *AProblem = AWhy;
        return TStartCommand::Invalid;
    };
    // Zeroed first, so that every early return leaves a defined delay.
    if (ADelaySeconds)
        *ADelaySeconds = 0;
    TStartCommand command = TStartCommand::None;
    const char *commandOption = nullptr;
    // -1 means that no --delay was seen, which keeps an explicit 0 apart from none: "--delay 0"
    // without --capture is still refused.
    int delay = -1;
    for (int i = 1; i < argc; ++i) {
        const char *arg = argv[i];
        TStartCommand next;
        if (std::strcmp(arg, "--capture") == 0)
            next = TStartCommand::Capture;
        else if (std::strcmp(arg, "--library") == 0)
            next = TStartCommand::Library;
        else if (std::strcmp(arg, "--clipboard") == 0)
            next = TStartCommand::Clipboard;
        else if (std::strcmp(arg, "--help") == 0 || std::strcmp(arg, "-h") == 0)
            return TStartCommand::Help;
        else if (std::strcmp(arg, "--delay") == 0 || std::strncmp(arg, "--delay=", 8) == 0) {
            // The tests above let through only "--delay" itself, where index 7 is the terminating
            // zero, or "--delay=", where it is the equals sign.
            const bool joined = arg[7] == '=';
            if (!joined && i + 1 >= argc)
                return invalid(QStringLiteral("--delay needs a number of seconds (0 to %1)").arg(MaxCaptureDelay));
            // The separate form steps i past the value, so the loop does not read it again as an
            // argument.
            const QString value = QString::fromLocal8Bit(joined ? arg + 8 : argv[++i]);
            delay = DelayOf(value);
            if (delay < 0)
                return invalid(QStringLiteral("--delay takes 0 to %1 seconds, not '%2'").arg(MaxCaptureDelay).arg(value));
            continue;
        } else if (std::strncmp(arg, "--", 2) == 0)
            return invalid(QStringLiteral("unknown option: %1").arg(QString::fromLocal8Bit(arg)));
        else
            continue;
        // One thing at a time: two commands would race each other in the instance.
        if (command != TStartCommand::None && command != next)
            return invalid(QStringLiteral("%1 and %2 cannot be given together")
                               .arg(QString::fromLatin1(commandOption), QString::fromLatin1(arg)));
        // The same command given twice is accepted.
        command = next;
        commandOption = arg;
    }
    // Checked after the loop because --delay may stand before --capture.
    if (delay >= 0 && command != TStartCommand::Capture)
        return invalid(QStringLiteral("--delay goes with --capture"));
    if (ADelaySeconds)
        *ADelaySeconds = std::max(delay, 0);
    return command;
}

// A capture with a wait of 5 becomes "capture 5", and without a wait plain "capture".
QString ChannelWord(TStartCommand ACommand, int ADelaySeconds)
{
    switch (ACommand) {
    case TStartCommand::Capture:
        return ADelaySeconds > 0 ? QStringLiteral("capture %1").arg(ADelaySeconds) : QStringLiteral("capture");
    case TStartCommand::Library:
        return QStringLiteral("library");
    case TStartCommand::Clipboard:
        return QStringLiteral("clipboard");
    default:
        return {};
    }
}

TStartCommand CommandOfWord(const QString &AWord, int &ADelaySeconds)
{
    ADelaySeconds = 0;
    if (AWord == QLatin1String("library"))
        return TStartCommand::Library;
    if (AWord == QLatin1String("clipboard"))
        return TStartCommand::Clipboard;
    if (AWord == QLatin1String("capture"))
        return TStartCommand::Capture;
    if (AWord.startsWith(QLatin1String("capture "))) {
        // The prefix with its space is 8 characters long, so "capture 5" leaves "5". A wait of 0
        // is refused here, since ChannelWord never writes one.
        ADelaySeconds = DelayOf(AWord.mid(8));
        if (ADelaySeconds > 0)
            return TStartCommand::Capture;
        // DelayOf may have left -1, and the caller gets 0 with None.
        ADelaySeconds = 0;
    }
    return TStartCommand::None;
}

QString UsageText(const QString &AProgram)
{
    // The limit of 60 is written out in this text and has to change together with MaxCaptureDelay.
    return QStringLiteral("Usage: %1 [--capture [--delay SECONDS] | --library | --clipboard | --help]\n"
                          "\n"
                          "Without an option Quillmark starts and waits in the tray.\n"
                          "  --capture   make the running Quillmark capture the screen (starts it if none runs)\n"
                          "  --delay N   with --capture: wait N seconds (0 to 60) first, so that a menu opened\n"
                          "              meanwhile is in the picture\n"
                          "  --library   show the running Quillmark's main window (starts it if none runs)\n"
                          "  --clipboard open the picture on the clipboard for annotating (starts it if none runs)\n"
                          "  --help      print this text\n"
                          "\n"
                          "Bind --capture and --library to keys in the desktop's keyboard settings where the\n"
                          "desktop does not offer Quillmark's own hot keys (Ctrl+Shift+F12, Ctrl+Shift+F11).\n")
        .arg(AProgram);
}
