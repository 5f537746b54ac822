/*
 * Puts the parts and pictures of a document into one archive. WritePptx fixes the names and order
 * of the entries, while TPackage turns every failure into a TAppError naming the target. The path
 * receives the new package only in Close; an exception before that leaves whatever was there
 * untouched.
 */
#include "export/pptx_writer.h"

#include "base/app_error.h"
#include "export/pptx_parts.h"
#include "export/zip_writer.h"

#include <QFile>
#include <QSaveFile>

namespace {
// Parts are added in reading order, the content types first: tools that sniff a file's
// type (file(1), and xdg-mime through it) look for them at the start of the archive.
// The archive is written beside the path and renamed over it once complete.
class TPackage
{
public:
    explicit TPackage(const QString &path)
        : FFile(path)
        , FZip(FFile)
    {
        if (!FFile.open(QIODevice::WriteOnly))
            Fail(FFile.errorString());
    }

    void AddXml(const char *name, const QByteArray &xml)
    {
        if (!FZip.AddDeflated(name, xml))
            Fail(FZip.Error());
    }
    void AddFile(const char *name, const QString &file)
    {
        // Pictures are stored without deflating, as JPEG and PNG data is compressed already.
        QFile source(file);
        if (!source.open(QIODevice::ReadOnly))
            Fail(file + QStringLiteral("：") + source.errorString());
        if (!FZip.AddStored(name, source))
            Fail(FZip.Error());
    }
    void Close()
    {
        // The archive's directory is written at its end, so the archive has to be finished before
        // the file is committed.
        if (!FZip.Finish())
            Fail(FZip.Error());
        if (!FFile.commit())
            Fail(FFile.errorString());
    }

private:
    [[noreturn]] void Fail(const QString &reason)
    {
        FFile.cancelWriting();
        throw TAppError(
            QStringLiteral("プレゼンテーションを書き込めませんでした：") + FFile.fileName() + QStringLiteral("\r\n") + reason);
    }

    // Declared before FZip, which is constructed with it and writes through it.
    QSaveFile FFile;
    TZipWriter FZip;
};
} // namespace

void WritePptx(const TPptxDocument &document, const QString &path)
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
    // Runs on across slides, since all pictures share the ppt/media folder.
    int media = 0;
    for (std::size_t i = 0; i < document.Slides.size(); ++i) {
        const TPptxSlide &slide = document.Slides[i];
        const QByteArray slideName = "slide" + QByteArray::number(i + 1) + ".xml";
        // Starts afresh for each slide: if slide 1 has two pictures, the first on slide 2 is
        // image3 in the package but rId2 in that slide's relationships.
        QStringList mediaNames;
        for (const TPptxShape &shape : slide.Shapes) {
            if (shape.Kind != TPptxShape::skPicture)
                continue;
            // Appended in shape order, which SlideRelationshipsPart relies on to match the ids
            // SlidePart assigns.
            mediaNames << QStringLiteral("image%1.%2").arg(++media).arg(shape.MediaExtension);
            package.AddFile(("ppt/media/" + mediaNames.last()).toUtf8().constData(), shape.MediaFile);
        }
        package.AddXml(("ppt/slides/" + slideName).constData(), SlidePart(slide));
        package.AddXml(("ppt/slides/_rels/" + slideName + ".rels").constData(), SlideRelationshipsPart(mediaNames));
    }
    package.Close();
}
