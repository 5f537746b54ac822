// Bytes from anywhere, read as a capture's picture file through the checked reader, in
// both formats a capture holds and as a preview. Crashes, leaks and undefined behaviour
// are findings, and so, under libFuzzer's -timeout and -rss_limit_mb, is a file that
// takes long or much memory to decode or refuse.
#include "base/app_error.h"
#include "files/image_file.h"

#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("picture"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return 0;
    file.write(reinterpret_cast<const char *>(data), qint64(size));
    file.close();
    for (const TPictureFormat format : { TPictureFormat::Png, TPictureFormat::Jpeg }) {
        try {
            ReadPictureFile(path, format);
        } catch (const TAppError &) {
        }
    }
    try {
        ReadPicturePreview(path, TPictureFormat::Jpeg, QSize(640, 480));
    } catch (const TAppError &) {
    }
    return 0;
}
