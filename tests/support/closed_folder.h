#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <sys/stat.h>
#include <unistd.h>

// While it lives, the folder takes no new files (a file in it named by file gets fileMode), also
// when the tests run as root: then they act as "nobody", whom the folder's permissions do bind.
class TClosedFolder
{
public:
    explicit TClosedFolder(const QString &folder, const QString &file = {}, mode_t fileMode = 0)
        : FFolder(QFile::encodeName(folder))
    {
        if (!file.isEmpty())
            ::chmod(QFile::encodeName(file).constData(), fileMode);
        ::chmod(FFolder.constData(), 0555);
        if (::geteuid() == 0)
            FSwitched = ::seteuid(65534) == 0;
    }
    ~TClosedFolder()
    {
        if (FSwitched && ::seteuid(0) != 0)
            qFatal("cannot become root again");
        ::chmod(FFolder.constData(), 0755);
    }

private:
    QByteArray FFolder;
    bool FSwitched = false;
};
