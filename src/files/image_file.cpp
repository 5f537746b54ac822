#include "files/image_file.h"

#include "base/app_error.h"
#include "files/capture_limits.h"
#include "files/png_encoder.h"
#include "files/jpeg_scans.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QImageWriter>

#include <optional>

namespace {

QByteArray Encoded(const QString &AFileName, const QImage &AImage, const char *AFormat, int AQuality)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, AFormat);
    writer.setQuality(AQuality);
    if (!writer.write(AImage))
        throw TAppError(QStringLiteral("ファイル %1 に書き込めません。\r\n%2")
                            .arg(QDir::toNativeSeparators(AFileName), writer.errorString()));
    return buffer.data();
}

// Qt's own bound on a decoded picture (128 MB by default) would refuse an 8K screen. The
// bound is process-wide and pictures are read on more than one thread, so it is raised once
// to what the pixel limit admits and never lowered again.
void AdmitLargestPicture()
{
    static const bool raised = [] {
        const int needed = int((MaxPicturePixels * 4 + (1 << 20) - 1) >> 20);
        if (QImageReader::allocationLimit() < needed)
            QImageReader::setAllocationLimit(needed);
        return true;
    }();
    Q_UNUSED(raised);
}

bool WithinLimits(QSize ASize)
{
    return ASize.width() <= MaxPictureSide && ASize.height() <= MaxPictureSide
        && std::int64_t(ASize.width()) * ASize.height() <= MaxPicturePixels;
}

} // namespace

QByteArray JpegFileContent(const QString &AFileName, const QImage &AImage, int AQuality)
{
    return Encoded(AFileName, AImage, "jpg", AQuality);
}

QByteArray PngFileContent(const QString &AFileName, const QImage &AImage)
{
    // An empty picture has no PNG; Qt's writer gives the reason.
    return AImage.isNull() ? Encoded(AFileName, AImage, "png", -1) : EncodeFastPng(AImage);
}

namespace {
const char *DecoderName(TPictureFormat AFormat)
{
    switch (AFormat) {
    case TPictureFormat::Png:
        return "png";
    case TPictureFormat::Jpeg:
        return "jpeg";
    case TPictureFormat::Bmp:
        return "bmp";
    case TPictureFormat::WebP:
        return "webp";
    }
    return "";
}

// The format its first bytes announce; Qt's own sniffing would also take formats whose
// decoders were never meant for untrusted input.
std::optional<TPictureFormat> FormatOfContent(QIODevice &ADevice)
{
    const QByteArray head = ADevice.peek(12);
    if (head.startsWith("\x89PNG\r\n\x1a\n"))
        return TPictureFormat::Png;
    if (head.startsWith("\xff\xd8\xff"))
        return TPictureFormat::Jpeg;
    if (head.startsWith("BM"))
        return TPictureFormat::Bmp;
    if (head.startsWith("RIFF") && head.mid(8, 4) == "WEBP")
        return TPictureFormat::WebP;
    return std::nullopt;
}

TPictureFormat ForeignFormat(QIODevice &ADevice, const QString &AShownName)
{
    if (const std::optional<TPictureFormat> format = FormatOfContent(ADevice))
        return *format;
    throw TAppError(AShownName + QStringLiteral("\r\n開けない形式です（PNG、JPEG、BMP、WebP の画像を開けます）。"));
}

QImage ReadChecked(QIODevice &ADevice, const QString &AShownName, TPictureFormat AFormat, QSize ABounds)
{
    const auto refused = [&](const QString &AReason) { return TAppError(AShownName + QStringLiteral("\r\n") + AReason); };
    const auto tooLarge = [&](QSize ASize) {
        return refused(QStringLiteral("画像が大きすぎます（%1 × %2 画素、%3 画素まで）。")
                           .arg(ASize.width())
                           .arg(ASize.height())
                           .arg(MaxPicturePixels));
    };
    if (AFormat == TPictureFormat::Jpeg) {
        const qint64 start = ADevice.pos();
        if (CountJpegScans(ADevice, MaxJpegScans) > MaxJpegScans)
            throw refused(QStringLiteral("JPEG画像のスキャン数が多すぎます（%1 まで）。").arg(MaxJpegScans));
        if (!ADevice.seek(start))
            throw refused(ADevice.errorString());
    }
    QImageReader reader(&ADevice, DecoderName(AFormat));
    reader.setAutoDetectImageFormat(false);
    reader.setDecideFormatFromContent(false);
    // The size comes from the header, so a hostile file is refused before any pixel memory is taken.
    const QSize announced = reader.size();
    if (announced.isValid() && !WithinLimits(announced))
        throw tooLarge(announced);
    if (ABounds.isValid() && announced.isValid()) {
        const QSize fitted = announced.scaled(ABounds, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
        if (fitted.width() < announced.width())
            reader.setScaledSize(fitted);
    }
    AdmitLargestPicture();
    const QImage picture = reader.read();
    if (picture.isNull())
        throw refused(reader.errorString());
    if (!WithinLimits(picture.size()))
        throw tooLarge(picture.size());
    return picture.convertToFormat(QImage::Format_RGB32);
}

QImage ReadCheckedFile(const QString &AFileName, std::optional<TPictureFormat> AFormat, QSize ABounds)
{
    const QString shown = QDir::toNativeSeparators(AFileName);
    // One open file is checked and decoded, so the bytes checked are the bytes decoded.
    QFile file(AFileName);
    if (!file.open(QIODevice::ReadOnly))
        throw TAppError(shown + QStringLiteral("\r\n") + file.errorString());
    return ReadChecked(file, shown, AFormat ? *AFormat : ForeignFormat(file, shown), ABounds);
}
} // namespace

QImage ReadPictureFile(const QString &AFileName, TPictureFormat AFormat)
{
    return ReadCheckedFile(AFileName, AFormat, QSize());
}

QImage ReadPicturePreview(const QString &AFileName, TPictureFormat AFormat, QSize ABounds)
{
    return ReadCheckedFile(AFileName, AFormat, ABounds);
}

QImage ReadForeignPicture(const QString &AFileName)
{
    return ReadCheckedFile(AFileName, std::nullopt, QSize());
}

QImage ReadForeignPicture(const QByteArray &AContent, const QString &AShownName)
{
    QBuffer buffer;
    buffer.setData(AContent);
    buffer.open(QIODevice::ReadOnly);
    return ReadChecked(buffer, AShownName, ForeignFormat(buffer, AShownName), QSize());
}
