#include "files/clipboard_picture.h"

#include "files/capture_saver.h"
#include "files/exif_writer.h"
#include "files/flatten.h"
#include "files/image_file.h"
#include "files/png_encoder.h"

#include <QClipboard>
#include <QGuiApplication>

namespace {

const QString PngType = QStringLiteral("image/png");
const QString JpegType = QStringLiteral("image/jpeg");

} // namespace

TClipboardPicture::TClipboardPicture(const QImage &APicture, const TAnnotationLists &AObjects, int AJpegQuality)
{
    auto objects = std::make_shared<TAnnotations>(CopyAnnotations(AObjects));
    const std::shared_future<QImage> flat
        = std::async(std::launch::async, [APicture, objects] { return FlattenCapture(APicture, objects->Lists()); })
              .share();
    FPng = std::async(std::launch::async, [flat] { return EncodeQuickPng(flat.get()); }).share();
    FJpeg = std::async(std::launch::async,
        [flat, AJpegQuality] {
            return WithExifSegment(
                JpegFileContent(QStringLiteral("clipboard.jpg"), flat.get(), AJpegQuality), CaptureSoftwareName());
        })
                .share();
}

QStringList TClipboardPicture::formats() const
{
    // No image without bytes: Qt's Wayland clipboard would encode that again for every image
    // type asked for, on the window's thread, instead of handing over these bytes.
    return { PngType, JpegType };
}

bool TClipboardPicture::hasFormat(const QString &AMimeType) const
{
    return formats().contains(AMimeType);
}

void TClipboardPicture::WaitUntilReady() const
{
    FPng.wait();
    FJpeg.wait();
}

QVariant TClipboardPicture::retrieveData(const QString &AMimeType, QMetaType AType) const
{
    Q_UNUSED(AType);
    // An encoding that failed leaves that format empty rather than failing the paste's caller.
    try {
        if (AMimeType == PngType)
            return FPng.get();
        if (AMimeType == JpegType)
            return FJpeg.get();
    } catch (const std::exception &) {
    }
    return {};
}

QImage PictureOnClipboard()
{
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    if (!data)
        return {};
    const QString shown = QStringLiteral("クリップボードの画像");
    for (const char *type : { "image/png", "image/jpeg", "image/bmp", "image/webp" })
        if (data->hasFormat(QString::fromLatin1(type)))
            return ReadForeignPicture(data->data(QString::fromLatin1(type)), shown);
    // Only this program's own offer comes as an image without bytes.
    if (data->hasImage())
        return qvariant_cast<QImage>(data->imageData()).convertToFormat(QImage::Format_RGB32);
    return {};
}
