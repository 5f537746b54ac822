#include "files/image_file.h"

#include "base/app_error.h"
#include "files/atomic_file.h"
#include "files/capture_limits.h"
#include "files/png_encoder.h"

#include <QBuffer>
#include <QDir>
#include <QImageReader>
#include <QImageWriter>

namespace {

QByteArray Encoded(const QImage &AImage, const char *AFormat, int AQuality, const QString &AFileName)
{
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, AFormat);
    writer.setQuality(AQuality);
    if (!writer.write(AImage))
        throw TAppError(QStringLiteral("ファイル %1 に書き込めません。\r\n%2")
                            .arg(QDir::toNativeSeparators(AFileName), writer.errorString()));
    return data;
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

QByteArray EncodedJpeg(const QImage &AImage, int AQuality, const QString &AFileName)
{
    return Encoded(AImage, "jpg", AQuality, AFileName);
}

QByteArray EncodedPng(const QImage &AImage, const QString &AFileName)
{
    // An empty picture has no PNG; Qt's writer gives the reason.
    return AImage.isNull() ? Encoded(AImage, "png", -1, AFileName) : EncodeFastPng(AImage);
}

void WriteJpegFile(const QString &AFileName, const QImage &AImage, int AQuality)
{
    WriteFileAtomically(AFileName, EncodedJpeg(AImage, AQuality, AFileName));
}

void WritePngFile(const QString &AFileName, const QImage &AImage)
{
    WriteFileAtomically(AFileName, EncodedPng(AImage, AFileName));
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
