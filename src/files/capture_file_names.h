#pragma once

#include <QString>

// The name of another file of the same capture file set: what follows the last dot of
// the file name (not of a folder) is replaced by AExtension (".png"); a name without a
// dot gets it appended.
QString ChangeFileExt(const QString &AFileName, const QString &AExtension);

// A file that exists and can be read without waiting: not a folder, pipe or device
// (a pipe named like a capture would block the program's only thread).
bool FileExists(const QString &AFileName);
