#pragma once

#include <QString>

// What the program was started for. Without arguments it starts as always; a command makes the
// running instance act, starting the program first when none runs.
enum class TStartCommand { None, Capture, Library, Help, Invalid };

// Reads argv before Qt does: --help needs no display. Qt's own options (one dash) are Qt's.
// For Invalid, AProblem (when given) gets a line saying what was wrong.
TStartCommand ParseStartCommand(int argc, const char *const *argv, QString *AProblem = nullptr);
// The command's word on the command channel; empty for None, Help and Invalid.
QString ChannelWord(TStartCommand ACommand);
QString UsageText(const QString &AProgram);
