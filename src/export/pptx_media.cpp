/*
 * Turns a picture file into a private copy ready to embed, with its extension and size in points.
 * Every step after the copy works on that copy, so a later change to the source cannot mix two
 * versions.
 */
#include "export/pptx_media.h"

#include "base/app_error.h"
#include "export/picture_resolution.h"

#include <QFile>
#include <QImage>
#include <QImageReader>

namespace {
constexpr double PointsPerInch = 72;

[[noreturn]] void Unreadable(const QString &file)
{
    throw TAppError(QStringLiteral("画像を読み込めません：") + file);
}
} // namespace

TPptxMedia TPptxMediaStore::Add(const QString &file)
{
    if (!QFile::exists(file))
        throw TAppError(QStringLiteral("ファイルが見つかりません：") + file);
    if (!FFolder) {
        auto folder = std::make_unique<QTemporaryDir>();
        if (!folder->isValid())
            throw TAppError(QStringLiteral("一時フォルダーを作成できませんでした：") + folder->errorString());
        // Kept only once valid, so after a failure the next call tries a new folder.
        FFolder = std::move(folder);
    }
    TPptxMedia media;
    media.File = FFolder->filePath(QStringLiteral("picture%1").arg(++FCount));
    if (!QFile::copy(file, media.File))
        Unreadable(file);

    // The copy's name has no suffix, so the format is recognised from the content.
    QImageReader reader(media.File);
    const QSize pixels = reader.size();
    if (!pixels.isValid())
        Unreadable(file);
    media.Extension = QString::fromLatin1(reader.format());
    if (media.Extension != QLatin1String("jpeg") && media.Extension != QLatin1String("png")) {
        const QImage image = reader.read();
        const QString converted = media.File + QStringLiteral(".png");
        if (image.isNull() || !image.save(converted, "PNG"))
            Unreadable(file);
        QFile::remove(media.File);
        media.File = converted;
        media.Extension = QStringLiteral("png");
    }
    const TDotsPerInch dpi = PictureDotsPerInch(media.File);
    // 800 pixels at 200 per inch make 288 points. Neither divisor is zero, since
    // PictureDotsPerInch replaces such values with 96.
    media.Width = pixels.width() * PointsPerInch / dpi.X;
    media.Height = pixels.height() * PointsPerInch / dpi.Y;
    return media;
}
