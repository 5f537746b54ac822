#include "files/image_file.h"

#include "files/atomic_file.h"

#include <QImageWriter>

namespace {

// zlib level 1 (the PNG handler maps qualities 80 to 89 onto it): on screen pictures about
// 40 % less time than the default level, for files no larger (bench/bench_save.cpp).
constexpr int PngQuality = 80;

void WriteImage(const QString &AFileName, const QImage &AImage, const char *AFormat, int AQuality)
{
    WriteFileAtomically(AFileName, [&](QIODevice &ADevice, QString &AError) {
        QImageWriter writer(&ADevice, AFormat);
        writer.setQuality(AQuality);
        if (writer.write(AImage))
            return true;
        AError = writer.errorString();
        return false;
    });
}

} // namespace

void WriteJpegFile(const QString &AFileName, const QImage &AImage, int AQuality)
{
    WriteImage(AFileName, AImage, "jpg", AQuality);
}

void WritePngFile(const QString &AFileName, const QImage &AImage)
{
    WriteImage(AFileName, AImage, "png", PngQuality);
}
