#pragma once

#include <QString>

// What the program was started for. Without arguments it starts as always; a command makes the
// running instance act, starting the program first when none runs.
enum class TStartCommand { None, Capture, Library, Clipboard, Help, Invalid };

// Reads argv before Qt does: --help needs no display. Qt's own options (one dash) are Qt's.
// For Invalid, AProblem (when given) gets a line saying what was wrong. ADelaySeconds (when given)
// gets the wait that --delay asks before a capture, 0 without it.
TStartCommand ParseStartCommand(
    int argc, const char *const *argv, QString *AProblem = nullptr, int *ADelaySeconds = nullptr);
// The longest wait --delay takes.
inline constexpr int MaxCaptureDelay = 60;
// The command's word on the command channel, a capture's wait after it; empty for None, Help and
// Invalid.
QString ChannelWord(TStartCommand ACommand, int ADelaySeconds = 0);
// What a word received on the channel asks for; None for anything else.
TStartCommand CommandOfWord(const QString &AWord, int &ADelaySeconds);
QString UsageText(const QString &AProgram);
