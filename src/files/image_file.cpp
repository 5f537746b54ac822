#include "files/image_file.h"

#include "base/app_error.h"
#include "files/atomic_file.h"
#include "files/capture_limits.h"

#include <QDir>
#include <QImageReader>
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

// Qt's own bound on a decoded picture (128 MB by default) would refuse an 8K screen;
// while a picture file is read it is set to what the pixel limit admits.
class TAllocationLimit
{
public:
    TAllocationLimit()
        : FOld(QImageReader::allocationLimit())
    {
        QImageReader::setAllocationLimit(int((MaxPicturePixels * 4 + (1 << 20) - 1) >> 20));
    }
    ~TAllocationLimit() { QImageReader::setAllocationLimit(FOld); }
    TAllocationLimit(const TAllocationLimit &) = delete;
    TAllocationLimit &operator=(const TAllocationLimit &) = delete;

private:
    int FOld;
};

bool WithinLimits(QSize ASize)
{
    return ASize.width() <= MaxPictureSide && ASize.height() <= MaxPictureSide
        && std::int64_t(ASize.width()) * ASize.height() <= MaxPicturePixels;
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

QImage ReadPictureFile(const QString &AFileName)
{
    const QString shown = QDir::toNativeSeparators(AFileName);
    QImageReader reader(AFileName);
    const auto tooLarge = [&](QSize ASize) {
        return TAppError(shown
            + QStringLiteral("\r\n画像が大きすぎます（%1 × %2 画素、%3 画素まで）。")
                  .arg(ASize.width())
                  .arg(ASize.height())
                  .arg(MaxPicturePixels));
    };
    // The size comes from the header, so a hostile file is refused before any pixel memory is taken.
    const QSize announced = reader.size();
    if (announced.isValid() && !WithinLimits(announced))
        throw tooLarge(announced);
    QImage picture;
    {
        const TAllocationLimit limit;
        picture = reader.read();
    }
    if (picture.isNull())
        throw TAppError(shown + QStringLiteral("\r\n") + reader.errorString());
    if (!WithinLimits(picture.size()))
        throw tooLarge(picture.size());
    return picture.convertToFormat(QImage::Format_RGB32);
}
