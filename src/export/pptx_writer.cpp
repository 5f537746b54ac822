#include "export/pptx_writer.h"

#include "base/app_error.h"
#include "export/pptx_parts.h"

#include <QFile>
#include <list>
#include <zip.h>

namespace {
// Parts are added in reading order, the content types first: tools that sniff a file's
// type (file(1), and xdg-mime through it) look for them at the start of the archive.
class TPackage
{
public:
    explicit TPackage(const QString &path)
        : FPath(path)
    {
        int error = 0;
        FZip = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
        if (!FZip) {
            zip_error_t zipError;
            zip_error_init_with_code(&zipError, error);
            const QString text = QString::fromLocal8Bit(zip_error_strerror(&zipError));
            zip_error_fini(&zipError);
            Fail(text);
        }
    }
    ~TPackage()
    {
        if (FZip)
            zip_discard(FZip);
    }

    void AddXml(const char *name, QByteArray xml)
    {
        // libzip reads the bytes only when the archive is closed.
        FXml.push_back(std::move(xml));
        Add(name, zip_source_buffer(FZip, FXml.back().constData(), FXml.back().size(), 0), ZIP_CM_DEFLATE);
    }
    // Pictures are compressed already; they are stored as they are.
    void AddFile(const char *name, const QString &file)
    {
        Add(name, zip_source_file(FZip, QFile::encodeName(file).constData(), 0, 0), ZIP_CM_STORE);
    }
    void Close()
    {
        if (zip_close(FZip) != 0)
            Fail(QString::fromLocal8Bit(zip_strerror(FZip)));
        FZip = nullptr;
    }

private:
    void Add(const char *name, zip_source_t *source, zip_int32_t method)
    {
        const zip_int64_t index = source ? zip_file_add(FZip, name, source, ZIP_FL_ENC_UTF_8) : -1;
        if (index < 0) {
            zip_source_free(source);
            Fail(QString::fromLocal8Bit(zip_strerror(FZip)));
        }
        zip_set_file_compression(FZip, zip_uint64_t(index), method, 0);
    }
    [[noreturn]] void Fail(const QString &reason) const
    {
        throw TAppError(
            QStringLiteral("プレゼンテーションを書き込めませんでした：") + FPath + QStringLiteral("\r\n") + reason);
    }

    QString FPath;
    zip_t *FZip = nullptr;
    std::list<QByteArray> FXml;
};

void WritePackage(const TPptxDocument &document, const QString &path)
{
    TPackage package(path);
    package.AddXml("[Content_Types].xml", ContentTypesPart(document));
    package.AddXml("_rels/.rels", PackageRelationshipsPart());
    package.AddXml("ppt/presentation.xml", PresentationPart(document));
    package.AddXml("ppt/_rels/presentation.xml.rels", PresentationRelationshipsPart(document));
    package.AddXml("ppt/slideMasters/slideMaster1.xml", SlideMasterPart());
    package.AddXml("ppt/slideMasters/_rels/slideMaster1.xml.rels", SlideMasterRelationshipsPart());
    package.AddXml("ppt/slideLayouts/slideLayout1.xml", SlideLayoutPart());
    package.AddXml("ppt/slideLayouts/_rels/slideLayout1.xml.rels", SlideLayoutRelationshipsPart());
    package.AddXml("ppt/theme/theme1.xml", ThemePart());
    int media = 0;
    for (std::size_t i = 0; i < document.Slides.size(); ++i) {
        const TPptxSlide &slide = document.Slides[i];
        const QByteArray slideName = "slide" + QByteArray::number(i + 1) + ".xml";
        QStringList mediaNames;
        for (const TPptxShape &shape : slide.Shapes) {
            if (shape.Kind != TPptxShape::skPicture)
                continue;
            mediaNames << QStringLiteral("image%1.%2").arg(++media).arg(shape.MediaExtension);
            package.AddFile(("ppt/media/" + mediaNames.last()).toUtf8().constData(), shape.MediaFile);
        }
        package.AddXml(("ppt/slides/" + slideName).constData(), SlidePart(slide));
        package.AddXml(("ppt/slides/_rels/" + slideName + ".rels").constData(), SlideRelationshipsPart(mediaNames));
    }
    package.Close();
}
} // namespace

void WritePptx(const TPptxDocument &document, const QString &path)
{
    try {
        WritePackage(document, path);
    } catch (...) {
        QFile::remove(path);
        throw;
    }
}
