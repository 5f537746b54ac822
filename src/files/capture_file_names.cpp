/*
 * Swaps extensions purely as text and checks the disk for regular files.
 */
#include "files/capture_file_names.h"

#include <QFileInfo>

QString ChangeFileExt(const QString &AFileName, const QString &AExtension)
{
    const qsizetype nameStart = AFileName.lastIndexOf(u'/') + 1;
    const qsizetype dot = AFileName.lastIndexOf(u'.');
    // In "a.b/c" the dot (1) precedes nameStart (4), giving "a.b/c.png".
    return (dot >= nameStart ? AFileName.left(dot) : AFileName) + AExtension;
}

bool FileExists(const QString &AFileName)
{
    return QFileInfo(AFileName).isFile();
}
