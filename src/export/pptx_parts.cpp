/*
 * Builds the XML of each package part as UTF-8 bytes, mostly by joining fixed fragments with a few
 * computed values. The parts refer to one another by relationship id and part name, so functions
 * work in pairs: one writes an id into a part, its partner lists the same id with the target. Both
 * sides count from the same constants and walk slides or pictures in the same order; changing one
 * side alone breaks the links. Helpers in the unnamed namespace produce shapes, text and
 * relationships, and text from outside is escaped there. Nothing here touches files.
 */
#include "export/pptx_parts.h"

#include <QRegularExpression>
#include <cmath>

namespace {
const char *const Declaration = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
const char *const PresentationNamespaces
    = "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" "
      "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\" "
      "xmlns:p=\"http://schemas.openxmlformats.org/presentationml/2006/main\"";
const char *const RelationshipsStart
    = "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">";
const char *const RelationshipsEnd = "</Relationships>";
// Every slide, layout and master starts its shape tree with this empty group.
const char *const GroupProperties = "<p:nvGrpSpPr><p:cNvPr id=\"1\" name=\"\"/><p:cNvGrpSpPr/><p:nvPr/></p:nvGrpSpPr>"
                                    "<p:grpSpPr><a:xfrm><a:off x=\"0\" y=\"0\"/><a:ext cx=\"0\" cy=\"0\"/>"
                                    "<a:chOff x=\"0\" y=\"0\"/><a:chExt cx=\"0\" cy=\"0\"/></a:xfrm></p:grpSpPr>";

// Slide masters and layouts share one id space, above every slide id.
constexpr qint64 MasterId = 2147483648LL;
// One above the master's id, since the two share an id space. Both exceed a 32-bit signed integer,
// hence qint64.
constexpr qint64 LayoutId = 2147483649LL;
constexpr int FirstSlideId = 256;
// The first slide is rId3 in the presentation's relationships. PresentationPart and
// PresentationRelationshipsPart both add the slide's zero-based index to this.
constexpr int FirstSlideRelationship = 3; // after the master and the theme
// Used by SlidePart and SlideRelationshipsPart, which must agree on the id of every picture.
constexpr int FirstPictureRelationship = 2; // after the layout

// Runs name an East Asian face, so that readers set Japanese with a Japanese font rather
// than a Chinese fallback; a reader without this face substitutes one of its kind.
const char *const LatinFace = "Arial";
const char *const JapaneseFace = "ＭＳ Ｐゴシック";

// 12700 English Metric Units make a point.
QByteArray Emu(double points)
{
    // The attributes take whole numbers. A slide 960 points wide becomes 12192000, and 0.1 point
    // becomes 1270.
    return QByteArray::number(std::llround(points * 12700));
}

// type is only the last segment of the relationship type's URI, such as "slide" or "image". The
// target is resolved against the folder of the part that owns the relationships, hence the "../"
// in those of slides, layouts and masters.
QByteArray Relationship(int id, const char *type, const QString &target)
{
    return "<Relationship Id=\"rId" + QByteArray::number(id)
        + "\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/" + type + "\" Target=\""
        + target.toHtmlEscaped().toUtf8() + "\"/>";
}

QByteArray Geometry(const TPptxShape &shape)
{
    // Position and size come before the outline, as the schema orders them. TextBox appends its
    // fill after this for the same reason.
    return "<a:xfrm><a:off x=\"" + Emu(shape.Left) + "\" y=\"" + Emu(shape.Top) + "\"/><a:ext cx=\"" + Emu(shape.Width)
        + "\" cy=\"" + Emu(shape.Height) + "\"/></a:xfrm><a:prstGeom prst=\"rect\"><a:avLst/></a:prstGeom>";
}

QByteArray Picture(const TPptxShape &shape, int id, int relationship)
{
    // The number in the name is the id less one, because id 1 belongs to the group: the first
    // shape on a slide is number 1. It counts all shapes, so a picture after one text box is
    // "Picture 2". The relationship is a separate number that counts pictures only.
    return "<p:pic><p:nvPicPr><p:cNvPr id=\"" + QByteArray::number(id) + "\" name=\"Picture "
        + QByteArray::number(id - 1)
        + "\"/><p:cNvPicPr><a:picLocks noChangeAspect=\"1\"/></p:cNvPicPr><p:nvPr/></p:nvPicPr>"
          "<p:blipFill><a:blip r:embed=\"rId"
        + QByteArray::number(relationship) + "\"/><a:stretch><a:fillRect/></a:stretch></p:blipFill><p:spPr>"
        + Geometry(shape) + "</p:spPr></p:pic>";
}

QByteArray RunProperties(const char *element)
{
    // The element name is a parameter because a run and the end of a paragraph take the same
    // properties under different names. Sizes are in hundredths of a point, so 1800 is 18 points.
    return QByteArray("<") + element + " lang=\"ja-JP\" altLang=\"en-US\" sz=\"1800\"><a:latin typeface=\"" + LatinFace
        + "\"/><a:ea typeface=\"" + JapaneseFace + "\"/></" + element + ">";
}

// XML 1.0 has no place for control characters other than tab and the line ends.
QString WithoutControlCharacters(const QString &text)
{
    QString result;
    result.reserve(text.size());
    // Paragraphs has already split the text at its line ends, so tab is the only character below
    // the space that has to survive here.
    for (const QChar c : text)
        if (c >= QLatin1Char(' ') || c == QLatin1Char('\t'))
            result += c;
    return result;
}

QByteArray Paragraphs(const QString &text)
{
    // Each line of the text becomes a paragraph, whichever line end it came with.
    static const QRegularExpression lineEnd(QStringLiteral("\r\n|[\r\n\v]"));
    QByteArray xml;
    // Empty lines are kept: "a\r\n\r\nb" gives three paragraphs. Empty text still gives one, which
    // a text body must have.
    for (const QString &line : text.split(lineEnd)) {
        xml += "<a:p>";
        const QString clean = WithoutControlCharacters(line);
        // An empty line gets no run, and the end properties below give it its font size and so its
        // height.
        if (!clean.isEmpty())
            xml += "<a:r>" + RunProperties("a:rPr") + "<a:t>" + clean.toHtmlEscaped().toUtf8() + "</a:t></a:r>";
        xml += RunProperties("a:endParaRPr") + "</a:p>";
    }
    return xml;
}

QByteArray TextBox(const TPptxShape &shape, int id)
{
    // Width and height come from the shape; the text wraps at the width, and the box has no fill,
    // so what lies behind it shows through.
    return "<p:sp><p:nvSpPr><p:cNvPr id=\"" + QByteArray::number(id) + "\" name=\"TextBox " + QByteArray::number(id - 1)
        + "\"/><p:cNvSpPr txBox=\"1\"/><p:nvPr/></p:nvSpPr><p:spPr>" + Geometry(shape)
        + "<a:noFill/></p:spPr><p:txBody><a:bodyPr wrap=\"square\" rtlCol=\"0\"/><a:lstStyle/>" + Paragraphs(shape.Text)
        + "</p:txBody></p:sp>";
}
} // namespace

QByteArray ContentTypesPart(const TPptxDocument &document)
{
    // Defaults give a type by extension, overrides by part name. The two picture extensions are
    // those TPptxMediaStore hands out; a further one would need its own default here.
    QByteArray xml = Declaration;
    xml += "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
           "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
           "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
           "<Default Extension=\"jpeg\" ContentType=\"image/jpeg\"/>"
           "<Default Extension=\"png\" ContentType=\"image/png\"/>";
    // Part names start with a slash here, while WritePptx names the same archive entries without
    // it.
    const auto override = [&xml](const QByteArray &name, const char *type) {
        xml += "<Override PartName=\"" + name + "\" ContentType=\"application/vnd.openxmlformats-officedocument." + type
            + "\"/>";
    };
    // The template type, not the file name alone, is what marks the package as a .potx.
    override("/ppt/presentation.xml",
        document.Template ? "presentationml.template.main+xml" : "presentationml.presentation.main+xml");
    override("/ppt/slideMasters/slideMaster1.xml", "presentationml.slideMaster+xml");
    override("/ppt/slideLayouts/slideLayout1.xml", "presentationml.slideLayout+xml");
    override("/ppt/theme/theme1.xml", "theme+xml");
    for (std::size_t i = 1; i <= document.Slides.size(); ++i)
        override("/ppt/slides/slide" + QByteArray::number(i) + ".xml", "presentationml.slide+xml");
    xml += "</Types>";
    return xml;
}

QByteArray PackageRelationshipsPart()
{
    // The entry point of the package: a reader starts here to find the presentation part.
    return Declaration + QByteArray(RelationshipsStart)
        + Relationship(1, "officeDocument", QStringLiteral("ppt/presentation.xml")) + RelationshipsEnd;
}

QByteArray PresentationPart(const TPptxDocument &document)
{
    // The child elements follow the order of the schema: masters, slides, slide size, notes size.
    QByteArray xml = Declaration;
    xml += QByteArray("<p:presentation ") + PresentationNamespaces + "><p:sldMasterIdLst><p:sldMasterId id=\""
        + QByteArray::number(MasterId) + "\" r:id=\"rId1\"/></p:sldMasterIdLst>";
    // A presentation without slides has no list at all.
    if (!document.Slides.empty()) {
        xml += "<p:sldIdLst>";
        // The third slide, at index 2, gets id 258 and rId5, and PresentationRelationshipsPart
        // leads rId5 to slides/slide3.xml.
        for (std::size_t i = 0; i < document.Slides.size(); ++i)
            xml += "<p:sldId id=\"" + QByteArray::number(FirstSlideId + i) + "\" r:id=\"rId"
                + QByteArray::number(FirstSlideRelationship + i) + "\"/>";
        xml += "</p:sldIdLst>";
    }
    // Notes pages stay the usual portrait 7.5 × 10 inches.
    xml += "<p:sldSz cx=\"" + Emu(document.SlideWidth) + "\" cy=\"" + Emu(document.SlideHeight) + "\"/><p:notesSz cx=\""
        + Emu(540) + "\" cy=\"" + Emu(720) + "\"/></p:presentation>";
    return xml;
}

QByteArray PresentationRelationshipsPart(const TPptxDocument &document)
{
    // The master and the theme take rId1 and rId2, which is why slides begin at
    // FirstSlideRelationship.
    QByteArray xml = Declaration + QByteArray(RelationshipsStart);
    xml += Relationship(1, "slideMaster", QStringLiteral("slideMasters/slideMaster1.xml"));
    xml += Relationship(2, "theme", QStringLiteral("theme/theme1.xml"));
    for (std::size_t i = 0; i < document.Slides.size(); ++i)
        xml += Relationship(FirstSlideRelationship + int(i), "slide", QStringLiteral("slides/slide%1.xml").arg(i + 1));
    return xml + RelationshipsEnd;
}

QByteArray SlideMasterPart()
{
    // The background is white by way of the colour map: bg1 stands for lt1, which the theme
    // defines as FFFFFF. The layout's rId1 is resolved by SlideMasterRelationshipsPart.
    QByteArray xml = Declaration;
    xml += QByteArray("<p:sldMaster ") + PresentationNamespaces
        + "><p:cSld><p:bg><p:bgPr><a:solidFill><a:schemeClr val=\"bg1\"/></a:solidFill><a:effectLst/></p:bgPr>"
          "</p:bg><p:spTree>"
        + GroupProperties
        + "</p:spTree></p:cSld>"
          "<p:clrMap bg1=\"lt1\" tx1=\"dk1\" bg2=\"lt2\" tx2=\"dk2\" accent1=\"accent1\" accent2=\"accent2\" "
          "accent3=\"accent3\" accent4=\"accent4\" accent5=\"accent5\" accent6=\"accent6\" hlink=\"hlink\" "
          "folHlink=\"folHlink\"/><p:sldLayoutIdLst><p:sldLayoutId id=\""
        + QByteArray::number(LayoutId) + "\" r:id=\"rId1\"/></p:sldLayoutIdLst><p:txStyles>";
    // The three styles are alike and take their faces from the theme's minor font, so text without
    // a face of its own follows ThemePart.
    for (const char *style : { "p:titleStyle", "p:bodyStyle", "p:otherStyle" })
        xml += QByteArray("<") + style
            + "><a:lvl1pPr><a:defRPr sz=\"1800\"><a:latin typeface=\"+mn-lt\"/><a:ea typeface=\"+mn-ea\"/>"
              "<a:cs typeface=\"+mn-cs\"/></a:defRPr></a:lvl1pPr></"
            + style + ">";
    return xml + "</p:txStyles></p:sldMaster>";
}

QByteArray SlideMasterRelationshipsPart()
{
    // rId1 must stay the layout, because the master's layout list names it. The theme is found by
    // its relationship type.
    return Declaration + QByteArray(RelationshipsStart)
        + Relationship(1, "slideLayout", QStringLiteral("../slideLayouts/slideLayout1.xml"))
        + Relationship(2, "theme", QStringLiteral("../theme/theme1.xml")) + RelationshipsEnd;
}

QByteArray SlideLayoutPart()
{
    // The one layout, holding no placeholders, which suits the blank slides the automation allows.
    // It takes its colours from the master.
    return Declaration + QByteArray("<p:sldLayout ") + PresentationNamespaces
        + " type=\"blank\" preserve=\"1\"><p:cSld name=\"Blank\"><p:spTree>" + GroupProperties
        + "</p:spTree></p:cSld><p:clrMapOvr><a:masterClrMapping/></p:clrMapOvr></p:sldLayout>";
}

QByteArray SlideLayoutRelationshipsPart()
{
    // The layout's XML never mentions this id; a reader finds the master by the relationship type.
    return Declaration + QByteArray(RelationshipsStart)
        + Relationship(1, "slideMaster", QStringLiteral("../slideMasters/slideMaster1.xml")) + RelationshipsEnd;
}

QByteArray ThemePart()
{
    QByteArray xml = Declaration;
    xml += "<a:theme xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" name=\"Quillmark\">"
           "<a:themeElements><a:clrScheme name=\"Quillmark\">";
    // Each name becomes an element of its own, and the schema fixes their order, so entries may be
    // recoloured but not rearranged.
    const std::pair<const char *, const char *> colours[] = {
        { "dk1", "000000" },
        { "lt1", "FFFFFF" },
        { "dk2", "1F3A5F" },
        { "lt2", "EEF1F5" },
        { "accent1", "2E6DB4" },
        { "accent2", "D9822B" },
        { "accent3", "7F7F7F" },
        { "accent4", "E3B505" },
        { "accent5", "3C9D9B" },
        { "accent6", "5A9E3A" },
        { "hlink", "1F5FBF" },
        { "folHlink", "7A3E9D" },
    };
    for (const auto &[name, rgb] : colours)
        xml += QByteArray("<a:") + name + "><a:srgbClr val=\"" + rgb + "\"/></a:" + name + ">";
    xml += "</a:clrScheme><a:fontScheme name=\"Quillmark\">";
    // Headings and body text share the same faces; the entry for the Jpan script names the
    // Japanese face once more for readers that choose by script.
    for (const char *font : { "a:majorFont", "a:minorFont" })
        xml += QByteArray("<") + font + "><a:latin typeface=\"" + LatinFace + "\"/><a:ea typeface=\"" + JapaneseFace
            + "\"/><a:cs typeface=\"\"/><a:font script=\"Jpan\" typeface=\"" + JapaneseFace + "\"/></" + font + ">";
    // The format scheme needs at least three entries in each list.
    const QByteArray fill = "<a:solidFill><a:schemeClr val=\"phClr\"/></a:solidFill>";
    xml += "</a:fontScheme><a:fmtScheme name=\"Quillmark\"><a:fillStyleLst>" + fill + fill + fill
        + "</a:fillStyleLst><a:lnStyleLst>";
    // Widths are in English Metric Units: 0.5, 1 and 1.5 points.
    for (const char *width : { "6350", "12700", "19050" })
        xml += QByteArray("<a:ln w=\"") + width + "\">" + fill + "</a:ln>";
    xml += "</a:lnStyleLst><a:effectStyleLst>";
    for (int i = 0; i < 3; ++i)
        xml += "<a:effectStyle><a:effectLst/></a:effectStyle>";
    xml += "</a:effectStyleLst><a:bgFillStyleLst>" + fill + fill + fill
        + "</a:bgFillStyleLst></a:fmtScheme></a:themeElements></a:theme>";
    return xml;
}

QByteArray SlidePart(const TPptxSlide &slide)
{
    QByteArray xml = Declaration;
    xml += QByteArray("<p:sld ") + PresentationNamespaces + "><p:cSld><p:spTree>" + GroupProperties;
    // Id 1 is taken by the group at the root of the shape tree.
    int id = 2;
    int relationship = FirstPictureRelationship;
    // Every shape uses up an id, but only a picture uses up a relationship. Picture, text box,
    // picture gives ids 2, 3 and 4, with rId2 and rId3 for the pictures. Later shapes are drawn
    // over earlier ones.
    for (const TPptxShape &shape : slide.Shapes) {
        if (shape.Kind == TPptxShape::skPicture)
            xml += Picture(shape, id, relationship++);
        else
            xml += TextBox(shape, id);
        ++id;
    }
    return xml + "</p:spTree></p:cSld><p:clrMapOvr><a:masterClrMapping/></p:clrMapOvr></p:sld>";
}

QByteArray SlideRelationshipsPart(const QStringList &mediaNames)
{
    QByteArray xml = Declaration + QByteArray(RelationshipsStart);
    xml += Relationship(1, "slideLayout", QStringLiteral("../slideLayouts/slideLayout1.xml"));
    // The k-th name must belong to the k-th picture in the slide's shapes: index 1 becomes rId3,
    // the id SlidePart gave the second picture.
    for (int k = 0; k < mediaNames.size(); ++k)
        xml += Relationship(FirstPictureRelationship + k, "image", QStringLiteral("../media/") + mediaNames[k]);
    return xml + RelationshipsEnd;
}
