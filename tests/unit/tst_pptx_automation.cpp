/*
 * Drives the PPTX-writing application through PowerPoint-like automation calls (presentations,
 * slides, shapes) and then reads back the package it wrote. A visible application writes its
 * presentation to a new file in FOut and hands it to the opener, here a TCapturingOpener that
 * notes the path instead of opening it; ReadPackage unpacks that file for the checks. Writing can
 * happen on SetVisible, on Activate and when the application is released, so many tests keep the
 * application in an inner block and look at the result after it. init() gives each run fresh
 * dialogs, opener and folders.
 */
#include "base/app_error.h"
#include "export/automation_factory.h"
#include "export/pptx_automation.h"
#include "export/presentation_builder.h"
#include "support/quadrant_picture.h"
#include "support/scripted_dialogs.h"
#include "support/test_main.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <zip.h>

namespace {
using TAction = std::function<void(TPptApplication &)>;

// Stands in for the desktop. The path is noted before the failure is raised, so a test can still
// find the written file when Fail is set.
class TCapturingOpener : public TDesktopOpener
{
public:
    QStringList Opened;
    bool Fail = false;
    void Open(const QString &path) override
    {
        Opened << path;
        if (Fail)
            throw TAppError(QStringLiteral("開けません：") + path);
    }
};

// Names keeps the order of the entries in the archive, which the hash in Parts would lose.
struct TPackage
{
    QStringList Names;
    QHash<QString, QByteArray> Parts;
};

TPackage ReadPackage(const QString &path)
{
    TPackage package;
    int error = 0;
    zip_t *zip = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &error);
    // A file that cannot be opened gives an empty package, so it is the caller's checks on the
    // parts that fail, not this helper.
    if (!zip)
        return package;
    for (zip_int64_t i = 0; i < zip_get_num_entries(zip, 0); ++i) {
        zip_stat_t stat;
        zip_stat_index(zip, i, 0, &stat);
        QByteArray bytes(qsizetype(stat.size), Qt::Uninitialized);
        zip_file_t *file = zip_fopen_index(zip, i, 0);
        zip_fread(file, bytes.data(), stat.size);
        zip_fclose(file);
        package.Names << QString::fromUtf8(stat.name);
        package.Parts.insert(QString::fromUtf8(stat.name), bytes);
    }
    zip_close(zip);
    return package;
}

QByteArray ReadFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void WriteFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    // QVERIFY leaves by a plain return, so the helper has to be void; a failure here marks the
    // test as failed, but the caller goes on.
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

QByteArray Encoded(const QImage &image, const char *format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

QImage Picture(QSize size, int dotsPerMetre = 3780)
{
    const QColor colours[4] = { Qt::red, Qt::green, Qt::blue, Qt::yellow };
    QImage image = QuadrantPicture(size, colours);
    // 3780 dots per metre are 3780 x 0.0254 = 96.01 per inch, so by default one pixel measures
    // 0.75 points.
    image.setDotsPerMeterX(dotsPerMetre);
    image.setDotsPerMeterY(dotsPerMetre);
    return image;
}

// The JFIF segment Qt writes right after the start of image, with its density changed.
QByteArray WithJfifDensity(QByteArray jpeg, char units, quint16 density)
{
    // Works with fixed offsets: after the two-byte start of image come marker and length, then the
    // name at 6, the version at 11, the unit at 13 and the two densities at 14 and 16, high byte
    // first. It therefore has to run before any helper that moves the segment.
    Q_ASSERT(jpeg.mid(6, 5) == QByteArray("JFIF\0", 5));
    jpeg[13] = units;
    for (int at : { 14, 16 }) {
        jpeg[at] = char(density >> 8);
        jpeg[at + 1] = char(density & 0xFF);
    }
    return jpeg;
}

QByteArray WithoutJfif(QByteArray jpeg)
{
    // The length counts its own two bytes but not the two of the marker, so 2 + length bytes go.
    // The casts stop a signed char from spreading its sign into the sum.
    const int length = (quint8(jpeg[4]) << 8) | quint8(jpeg[5]);
    return jpeg.remove(2, 2 + length);
}

// The Exif segment our own captures carry before the encoder's segments.
QByteArray WithExifFirst(QByteArray jpeg)
{
    const QByteArray exif = QByteArray::fromHex("ffe10036"
                                                "457869660000"
                                                "49492a0008000000"
                                                "0100"
                                                "3101"
                                                "0200"
                                                "14000000"
                                                "1a000000"
                                                "00000000")
        + QByteArray("Quillmark Ver.1.0.1", 20);
    // Position 2 is right behind the start of image, so the JFIF segment moves back and is no
    // longer at its usual offset.
    return jpeg.insert(2, exif);
}

QByteArray WithoutPhys(QByteArray png)
{
    // The name is the second field of a PNG chunk: 4 bytes of length stand before it, 9 of data
    // and 4 of checksum follow. All 21 bytes go, and as each chunk has its own checksum the rest
    // stays valid.
    const qsizetype at = png.indexOf("pHYs");
    Q_ASSERT(at > 0);
    return png.remove(at - 4, 4 + 4 + 9 + 4);
}

// The text of every a:t element of a slide, paragraph by paragraph.
QStringList Paragraphs(const QByteArray &xml)
{
    // Several runs in one paragraph are joined. An a:t is expected only inside an a:p, since
    // last() needs an entry.
    QStringList paragraphs;
    QXmlStreamReader reader(xml);
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement() && reader.qualifiedName() == QLatin1String("a:p"))
            paragraphs << QString();
        else if (reader.isStartElement() && reader.qualifiedName() == QLatin1String("a:t"))
            paragraphs.last() += reader.readElementText();
    }
    return paragraphs;
}

// The attributes of each element of the given name.
QList<QXmlStreamAttributes> Elements(const QByteArray &xml, const QString &name)
{
    // Matches the prefixed name as written and keeps document order, which the checks on positions
    // rely on. Missing or broken XML ends the loop early with what was found so far, so an empty
    // list alone does not prove that the part exists.
    QList<QXmlStreamAttributes> found;
    QXmlStreamReader reader(xml);
    while (!reader.atEnd())
        if (reader.readNext() == QXmlStreamReader::StartElement && reader.qualifiedName() == name)
            found << reader.attributes();
    return found;
}

QString Attribute(const QXmlStreamAttributes &attributes, const char *name)
{
    return attributes.value(QString::fromLatin1(name)).toString();
}
} // namespace

Q_DECLARE_METATYPE(TAction)

class TestPptxAutomation : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void pageSetupIsWidescreenInPoints();
    void ownSizeFollowsDeclaredResolution_data();
    void ownSizeFollowsDeclaredResolution();
    void picturesAreEmbeddedAsInserted();
    void otherFormatsAreEmbeddedAsPng();
    void unreadablePictureFailsAtItsSlide_data();
    void unreadablePictureFailsAtItsSlide();
    void packageIsCompleteAndConsistent();
    void changesAreShownInNewFilesOnly();
    void releaseShowsOnlyAVisibleApplication_data();
    void releaseShowsOnlyAVisibleApplication();
    void openerFailureNamesTheWrittenFile();
    void failureAtReleaseIsReported();
    void refusesWhatItCannotWrite_data();
    void refusesWhatItCannotWrite();
    void factoryKnowsOnlyThePresentationProgram();
    void missingPictureKeepsTheSlidesBefore();

private:
    // Each application writes into FOut and reports to the same opener, so FOpener->Opened lists
    // the files of all applications a test creates, in order.
    std::unique_ptr<TPptApplication> NewApplication() { return CreatePptxApplication(FOpener, FOut->path()); }
    QString Source(const QString &name) const { return FIn->filePath(name); }

    TScriptedDialogs FDialogs;
    std::shared_ptr<TCapturingOpener> FOpener;
    std::unique_ptr<QTemporaryDir> FIn;
    std::unique_ptr<QTemporaryDir> FOut;
};

void TestPptxAutomation::init()
{
    // Qt Test calls init() before each test function and each data row, but only after the _data
    // function has filled the table. Replacing the QTemporaryDir objects also deletes the folders
    // of the run before.
    FDialogs = {};
    SetDialogs(&FDialogs);
    FOpener = std::make_shared<TCapturingOpener>();
    FIn = std::make_unique<QTemporaryDir>();
    FOut = std::make_unique<QTemporaryDir>();
    QVERIFY(FIn->isValid() && FOut->isValid());
}

void TestPptxAutomation::cleanup()
{
    // FDialogs is a member of this object, so the pointer given out in init() is withdrawn after
    // each run, failed ones included.
    SetDialogs(nullptr);
}

void TestPptxAutomation::pageSetupIsWidescreenInPoints()
{
    const auto app = NewApplication();
    TPptPageSetup &setup = app->Presentations().Add().PageSetup();
    // 960 x 540 points at 12700 units a point are the 12192000 x 6858000 that
    // packageIsCompleteAndConsistent finds in the file.
    QCOMPARE(setup.SlideWidth(), TAutomationValue(960.0f));
    QCOMPARE(setup.SlideHeight(), TAutomationValue(540.0f));
}

void TestPptxAutomation::ownSizeFollowsDeclaredResolution_data()
{
    // The rows carry bytes and not paths, because the row's own FIn does not exist yet while the
    // table is filled.
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QSizeF>("points");

    const QSize full(1920, 1080);
    const QByteArray jpeg96 = Encoded(Picture(full), "JPEG");
    const QByteArray png96 = Encoded(Picture(full), "PNG");
    // Points are pixels x 72 / dots per inch: 1920 x 72 / 96 = 1440 and 1080 x 72 / 96 = 810.
    QTest::newRow("JPEG, 96 per inch") << jpeg96 << QSizeF(1440, 810);
    QTest::newRow("JPEG, 72 per inch") << Encoded(Picture(full, 2835), "JPEG") << QSizeF(1920, 1080);
    // 118 per cm is 299.72 per inch, and the expected size takes it as 300: 1920 x 72 / 300 =
    // 460.8.
    QTest::newRow("JPEG, 118 per cm") << WithJfifDensity(jpeg96, 2, 118) << QSizeF(460.8, 259.2);
    // Unit 0 gives only the shape of a pixel, so the density of 1 is not used and the size falls
    // back to 96 per inch.
    QTest::newRow("JPEG, aspect ratio only") << WithJfifDensity(jpeg96, 0, 1) << QSizeF(1440, 810);
    // The segment says 72 before it is removed; expecting 1440 shows that 96 is assumed when no
    // density is left.
    QTest::newRow("JPEG without JFIF") << WithoutJfif(WithJfifDensity(jpeg96, 1, 72)) << QSizeF(1440, 810);
    // Here 72 has to be found behind the Exif segment; a reader stopping at the first segment
    // would fall back to 96 and give 1440 x 810.
    QTest::newRow("JPEG with Exif first") << WithExifFirst(WithJfifDensity(jpeg96, 1, 72)) << QSizeF(1920, 1080);
    QTest::newRow("PNG, 3780 per metre") << png96 << QSizeF(1440, 810);
    QTest::newRow("PNG, 300 per inch") << Encoded(Picture(full, 11811), "PNG") << QSizeF(460.8, 259.2);
    QTest::newRow("PNG without pHYs") << WithoutPhys(Encoded(Picture(full, 11811), "PNG")) << QSizeF(1440, 810);
}

void TestPptxAutomation::ownSizeFollowsDeclaredResolution()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QSizeF, points);

    // The name ends in .jpg for the PNG rows too, so format and size must come from the bytes.
    WriteFile(Source(QStringLiteral("p.jpg")), bytes);
    const auto app = NewApplication();
    // Layout 12 is the blank one; a width and height of -1 ask for the picture's own size.
    TPptShape &shape = app->Presentations()
                           .Add()
                           .Slides()
                           .Add(std::int32_t(1), std::int32_t(12))
                           .Shapes()
                           .AddPicture(Source(QStringLiteral("p.jpg")), false, true, std::int32_t(0), std::int32_t(0),
                               std::int8_t(-1), std::int8_t(-1));
    QCOMPARE(shape.Width(), TAutomationValue(float(points.width())));
    QCOMPARE(shape.Height(), TAutomationValue(float(points.height())));
}

void TestPptxAutomation::picturesAreEmbeddedAsInserted()
{
    const QByteArray jpeg = Encoded(Picture({ 640, 360 }), "JPEG");
    const QByteArray png = Encoded(Picture({ 64, 128 }), "PNG");
    WriteFile(Source(QStringLiteral("a.jpg")), jpeg);
    WriteFile(Source(QStringLiteral("b.png")), png);
    {
        const auto app = NewApplication();
        // Nothing is opened here, as there is no presentation yet. The single file comes from
        // Activate(), and the release adds none because nothing has changed since.
        app->SetVisible(true);
        TPptSlides &slides = app->Presentations().Add().Slides();
        for (const char *name : { "a.jpg", "b.png" })
            slides.Add(std::int32_t(1), std::int32_t(12))
                .Shapes()
                .AddPicture(Source(QString::fromLatin1(name)), false, true, std::int32_t(0), std::int32_t(0),
                    std::int8_t(-1), std::int8_t(-1));
        // What happens to the files afterwards does not reach the presentation.
        WriteFile(Source(QStringLiteral("a.jpg")), "changed");
        QVERIFY(QFile::remove(Source(QStringLiteral("b.png"))));
        app->Activate();
    }
    QCOMPARE(FOpener->Opened.size(), 1);
    const TPackage package = ReadPackage(FOpener->Opened.first());
    // b.png was inserted at position 1, before a.jpg.
    const QByteArray firstRels = package.Parts.value(QStringLiteral("ppt/slides/_rels/slide1.xml.rels"));
    const QByteArray secondRels = package.Parts.value(QStringLiteral("ppt/slides/_rels/slide2.xml.rels"));
    // Targets are relative to the slide's folder, so ../media/x becomes ppt/media/x. A TargetMode
    // attribute marks a picture left outside the package; the word returned for it is no part
    // name, so the comparison with the bytes fails.
    const auto imageTarget = [](const QByteArray &rels) {
        for (const QXmlStreamAttributes &r : Elements(rels, QStringLiteral("Relationship")))
            if (Attribute(r, "Type").endsWith(QLatin1String("/image"))) {
                if (!Attribute(r, "TargetMode").isEmpty())
                    return QStringLiteral("linked");
                return QDir::cleanPath(QStringLiteral("ppt/slides/") + Attribute(r, "Target"));
            }
        return QString();
    };
    QCOMPARE(package.Parts.value(imageTarget(firstRels)), png);
    QCOMPARE(package.Parts.value(imageTarget(secondRels)), jpeg);
    QVERIFY(imageTarget(firstRels).endsWith(QLatin1String(".png")));
    QVERIFY(imageTarget(secondRels).endsWith(QLatin1String(".jpeg")));
}

void TestPptxAutomation::otherFormatsAreEmbeddedAsPng()
{
    const QImage picture = Picture({ 48, 32 });
    // The name says JPEG but the bytes are BMP, which goes into the package converted to PNG.
    WriteFile(Source(QStringLiteral("bitmap.jpg")), Encoded(picture, "BMP"));
    {
        const auto app = NewApplication();
        app->SetVisible(true);
        TPptShape &shape = app->Presentations()
                               .Add()
                               .Slides()
                               .Add(std::int32_t(1), std::int32_t(12))
                               .Shapes()
                               .AddPicture(Source(QStringLiteral("bitmap.jpg")), false, true, std::int32_t(0),
                                   std::int32_t(0), std::int8_t(-1), std::int8_t(-1));
        // At 96 dots per inch, 48 x 0.75 = 36 and 32 x 0.75 = 24 points.
        QCOMPARE(shape.Width(), TAutomationValue(36.0f));
        QCOMPARE(shape.Height(), TAutomationValue(24.0f));
        app->Activate();
    }
    const TPackage package = ReadPackage(FOpener->Opened.value(0));
    const QByteArray media = package.Parts.value(QStringLiteral("ppt/media/image1.png"));
    QImage embedded;
    QVERIFY(embedded.loadFromData(media, "PNG"));
    QCOMPARE(embedded.convertToFormat(QImage::Format_RGB32), picture);
}

void TestPptxAutomation::unreadablePictureFailsAtItsSlide_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("exists");
    QTest::addColumn<QString>("errorStart");

    QTest::newRow("missing") << QByteArray() << false << QStringLiteral("ファイルが見つかりません：");
    QTest::newRow("empty") << QByteArray() << true << QStringLiteral("画像を読み込めません：");
    QTest::newRow("text") << QByteArray("not a picture\n") << true << QStringLiteral("画像を読み込めません：");
    // The length is given because a NUL stands in the middle. The row has a JPEG's opening bytes
    // and no picture, so recognising the header is not enough to accept a file.
    QTest::newRow("JPEG header only") << QByteArray("\xFF\xD8\xFF\xE0\x00\x10JFIF", 10) << true
                                      << QStringLiteral("画像を読み込めません：");
}

void TestPptxAutomation::unreadablePictureFailsAtItsSlide()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, exists);
    QFETCH(QString, errorStart);

    const QString path = Source(QStringLiteral("broken.jpg"));
    if (exists)
        WriteFile(path, bytes);
    {
        const auto app = NewApplication();
        app->SetVisible(true);
        TPptShapes &shapes = app->Presentations().Add().Slides().Add(std::int32_t(1), std::int32_t(12)).Shapes();
        try {
            shapes.AddPicture(path, false, true, std::int32_t(0), std::int32_t(0), std::int8_t(-1), std::int8_t(-1));
            QFAIL("an unreadable picture was inserted");
        } catch (const TAppError &e) {
            QCOMPARE(e.Text(), errorStart + path);
        }
    }
    // The slide stays, blank.
    const TPackage package = ReadPackage(FOpener->Opened.value(0));
    const QByteArray slide = package.Parts.value(QStringLiteral("ppt/slides/slide1.xml"));
    // Checked first, since a missing part would also contain no picture.
    QVERIFY(!slide.isEmpty());
    QVERIFY(Elements(slide, QStringLiteral("p:pic")).isEmpty());
    QVERIFY(!package.Parts.contains(QStringLiteral("ppt/slides/slide2.xml")));
}

void TestPptxAutomation::packageIsCompleteAndConsistent()
{
    WriteFile(Source(QStringLiteral("a.jpg")), Encoded(Picture({ 1920, 1080 }), "JPEG"));
    {
        const auto app = NewApplication();
        app->SetVisible(true);
        TPptPresentation &presentation = app->Presentations().Add();
        for (int i = 1; i <= 2; ++i) {
            TPptShapes &shapes = presentation.Slides().Add(std::int32_t(i), std::int32_t(12)).Shapes();
            TPptShape &picture = shapes.AddPicture(Source(QStringLiteral("a.jpg")), false, true, std::int32_t(0),
                std::int32_t(0), std::int8_t(-1), std::int8_t(-1));
            // 610 x 9 / 16 = 343.125 keeps the shape of the picture, and (540 - 343.125) / 2 =
            // 98.4375 centres it on the slide's height.
            picture.SetWidth(610.0f);
            picture.SetHeight(343.125f);
            picture.SetLeft(15.0);
            picture.SetTop(98.4375);
            // The text tests three things: markup characters have to be escaped, CR LF starts a
            // new paragraph, and the control character, which XML 1.0 forbids, must be left out.
            shapes.AddTextbox(std::int32_t(1), 650.0, 40.0f, 300.0, 480.0)
                .TextFrame()
                .TextRange()
                .SetText(QStringLiteral("<A & \"B\">\r\n2行目\x01"));
        }
        app->Activate();
    }
    // Handed over as a template, which the presentation program opens as a new, untitled presentation.
    QVERIFY2(FOpener->Opened.value(0).endsWith(QLatin1String(".potx")), qPrintable(FOpener->Opened.value(0)));
    const TPackage package = ReadPackage(FOpener->Opened.value(0));
    QCOMPARE(package.Names.value(0), QStringLiteral("[Content_Types].xml"));

    // Every part is well-formed XML or media, has a content type, and every relationship
    // reaches a part of the package.
    const QByteArray types = package.Parts.value(QStringLiteral("[Content_Types].xml"));
    // A part gets its type either by extension, from a Default, or by name, from an Override.
    QSet<QString> defaults;
    for (const QXmlStreamAttributes &d : Elements(types, QStringLiteral("Default")))
        defaults << Attribute(d, "Extension");
    QSet<QString> overridden;
    // Part names begin with a slash and archive entries do not, so it is cut off.
    for (const QXmlStreamAttributes &o : Elements(types, QStringLiteral("Override")))
        overridden << Attribute(o, "PartName").mid(1);
    for (const QString &name : package.Names) {
        if (name == QLatin1String("[Content_Types].xml"))
            continue;
        QVERIFY2(overridden.contains(name) || defaults.contains(name.section(QLatin1Char('.'), -1)), qPrintable(name));
        if (name.endsWith(QLatin1String(".xml")) || name.endsWith(QLatin1String(".rels"))) {
            QXmlStreamReader reader(package.Parts.value(name));
            while (!reader.atEnd())
                reader.readNext();
            QVERIFY2(!reader.hasError(), qPrintable(name + QStringLiteral(": ") + reader.errorString()));
        }
        if (!name.endsWith(QLatin1String(".rels")))
            continue;
        // ppt/slides/_rels/slide1.xml.rels belongs to ppt/slides/slide1.xml, so its targets start
        // from ppt/slides/. For _rels/.rels the five characters cut off leave nothing, and targets
        // start from the root of the package.
        const QString source = QString(name).remove(QStringLiteral("_rels/")).chopped(5);
        const QString base = source.contains(QLatin1Char('/')) ? source.section(QLatin1Char('/'), 0, -2) + '/' : "";
        for (const QXmlStreamAttributes &r : Elements(package.Parts.value(name), QStringLiteral("Relationship"))) {
            const QString target = QDir::cleanPath(base + Attribute(r, "Target"));
            QVERIFY2(package.Parts.contains(target), qPrintable(name + QStringLiteral(" → ") + target));
        }
    }
    for (const QString &name : overridden)
        QVERIFY2(package.Parts.contains(name), qPrintable(name));
    const QList<QXmlStreamAttributes> overrides = Elements(types, QStringLiteral("Override"));
    // The main part's type has to say template as well, to agree with the .potx ending.
    const auto main = std::find_if(overrides.begin(), overrides.end(), [](const QXmlStreamAttributes &o) {
        return Attribute(o, "PartName") == QLatin1String("/ppt/presentation.xml");
    });
    QVERIFY(main != overrides.end());
    QCOMPARE(Attribute(*main, "ContentType"),
        QStringLiteral("application/vnd.openxmlformats-officedocument.presentationml.template.main+xml"));

    const QByteArray presentation = package.Parts.value(QStringLiteral("ppt/presentation.xml"));
    const QXmlStreamAttributes size = Elements(presentation, QStringLiteral("p:sldSz")).value(0);
    QCOMPARE(Attribute(size, "cx"), QStringLiteral("12192000"));
    QCOMPARE(Attribute(size, "cy"), QStringLiteral("6858000"));
    QCOMPARE(Elements(presentation, QStringLiteral("p:sldId")).size(), 2);

    const QByteArray slide = package.Parts.value(QStringLiteral("ppt/slides/slide2.xml"));
    // 12700 units a point: the picture at 15, 98.4375 with 610 × 343.125, the box at 650, 40 with 300 × 480.
    const QList<QXmlStreamAttributes> offsets = Elements(slide, QStringLiteral("a:off"));
    const QList<QXmlStreamAttributes> extents = Elements(slide, QStringLiteral("a:ext"));
    QCOMPARE(offsets.size(), 3); // the group, the picture, the text box
    // Results are rounded to the nearest unit: 98.4375 x 12700 = 1250156.25 is written as 1250156,
    // and 343.125 x 12700 = 4357687.5 as 4357688.
    QCOMPARE(Attribute(offsets[1], "x") + ',' + Attribute(offsets[1], "y"), QStringLiteral("190500,1250156"));
    QCOMPARE(Attribute(extents[1], "cx") + ',' + Attribute(extents[1], "cy"), QStringLiteral("7747000,4357688"));
    QCOMPARE(Attribute(offsets[2], "x") + ',' + Attribute(offsets[2], "y"), QStringLiteral("8255000,508000"));
    QCOMPARE(Attribute(extents[2], "cx") + ',' + Attribute(extents[2], "cy"), QStringLiteral("3810000,6096000"));
    QCOMPARE(Paragraphs(slide), (QStringList { QStringLiteral("<A & \"B\">"), QStringLiteral("2行目") }));
    const QList<QXmlStreamAttributes> runs = Elements(slide, QStringLiteral("a:rPr"));
    // An empty list would let the loop below pass without checking anything.
    QVERIFY(!runs.isEmpty());
    for (const QXmlStreamAttributes &run : runs)
        QCOMPARE(Attribute(run, "lang"), QStringLiteral("ja-JP"));
}

void TestPptxAutomation::changesAreShownInNewFilesOnly()
{
    const QString earlier = FOut->filePath(QStringLiteral("Quillmark-earlier.potx"));
    // Stands for a file left in the folder before: its name must not be reused and its bytes must
    // stay.
    WriteFile(earlier, "an earlier presentation");
    WriteFile(Source(QStringLiteral("a.jpg")), Encoded(Picture({ 160, 90 }), "JPEG"));
    const auto addSlide = [this](TPptPresentation &presentation, int index) {
        presentation.Slides()
            .Add(std::int32_t(index), std::int32_t(12))
            .Shapes()
            .AddPicture(Source(QStringLiteral("a.jpg")), false, true, std::int32_t(0), std::int32_t(0), std::int8_t(-1),
                std::int8_t(-1));
    };
    // Holds each file's bytes as they were when it was opened, to compare at the end, after more
    // files have been written.
    QHash<QString, QByteArray> shown;
    {
        const auto app = NewApplication();
        app->SetVisible(true);
        QCOMPARE(FOpener->Opened.size(), 0); // nothing to show yet
        TPptPresentation &presentation = app->Presentations().Add();
        addSlide(presentation, 1);
        app->SetVisible(true);
        QCOMPARE(FOpener->Opened.size(), 1);
        app->Activate(); // nothing changed since
        QCOMPARE(FOpener->Opened.size(), 1);
        shown.insert(FOpener->Opened[0], ReadFile(FOpener->Opened[0]));
        addSlide(presentation, 2);
        app->Activate();
        QCOMPARE(FOpener->Opened.size(), 2);
        shown.insert(FOpener->Opened[1], ReadFile(FOpener->Opened[1]));
    }
    QCOMPARE(FOpener->Opened.size(), 2); // released unchanged
    {
        const auto app = NewApplication();
        addSlide(app->Presentations().Add(), 1);
        // Opened at once, because the slide is already there; the release then finds no change and
        // adds no fourth file.
        app->SetVisible(true);
    }
    QCOMPARE(FOpener->Opened.size(), 3);
    QCOMPARE(QSet<QString>(FOpener->Opened.begin(), FOpener->Opened.end()).size(), 3);
    QVERIFY(!FOpener->Opened.contains(earlier));
    QCOMPARE(ReadFile(earlier), QByteArray("an earlier presentation"));
    for (auto it = shown.cbegin(); it != shown.cend(); ++it)
        QCOMPARE(ReadFile(it.key()), it.value());
    // The first file is a snapshot from before slide 2 was added.
    QCOMPARE(ReadPackage(FOpener->Opened[0]).Parts.contains(QStringLiteral("ppt/slides/slide2.xml")), false);
    QCOMPARE(ReadPackage(FOpener->Opened[1]).Parts.contains(QStringLiteral("ppt/slides/slide2.xml")), true);
}

void TestPptxAutomation::releaseShowsOnlyAVisibleApplication_data()
{
    QTest::addColumn<bool>("visible");
    QTest::newRow("visible") << true;
    QTest::newRow("hidden") << false;
}

void TestPptxAutomation::releaseShowsOnlyAVisibleApplication()
{
    QFETCH(bool, visible);
    {
        const auto app = NewApplication();
        // Set while there is nothing to show, so a file can only come from the release.
        app->SetVisible(visible);
        app->Presentations().Add().Slides().Add(std::int32_t(1), std::int32_t(12));
    }
    QCOMPARE(FOpener->Opened.size(), visible ? 1 : 0);
    QCOMPARE(QDir(FOut->path()).entryList(QDir::Files).size(), visible ? 1 : 0);
}

void TestPptxAutomation::openerFailureNamesTheWrittenFile()
{
    FOpener->Fail = true;
    {
        const auto app = NewApplication();
        app->Presentations().Add().Slides().Add(std::int32_t(1), std::int32_t(12));
        try {
            app->SetVisible(true);
            QFAIL("the failure to open was not raised");
        } catch (const TAppError &e) {
            // The error passes out of SetVisible with its text unchanged, and the file it names
            // has already been written.
            QCOMPARE(e.Text(), QStringLiteral("開けません：") + FOpener->Opened.value(0));
        }
    }
    // Released without changes since: it is not written or opened again.
    QCOMPARE(FOpener->Opened.size(), 1);
    QVERIFY(ReadPackage(FOpener->Opened[0]).Parts.contains(QStringLiteral("ppt/slides/slide1.xml")));
    // The caller got the exception, so it is not reported a second time in a dialog.
    QCOMPARE(FDialogs.Messages, QStringList());
}

void TestPptxAutomation::failureAtReleaseIsReported()
{
    {
        const auto app = NewApplication();
        app->SetVisible(true);
        app->Presentations().Add();
        // Set only now, so that the failure comes while the application is being destroyed. An
        // exception must not leave a destructor, so the error has to reach the user through the
        // dialogs instead.
        FOpener->Fail = true;
    }
    QCOMPARE(FDialogs.Messages, QStringList { QStringLiteral("開けません：") + FOpener->Opened.value(0) });
}

void TestPptxAutomation::refusesWhatItCannotWrite_data()
{
    QTest::addColumn<TAction>("action");
    QTest::addColumn<QString>("error");

    // The return type is spelled out because plain auto would return a copy of the object instead
    // of a reference to it.
    const auto slides = [](TPptApplication &app) -> TPptSlides & { return app.Presentations().Add().Slides(); };
    // Captured by value, here and in the rows, as the actions run after this function has
    // returned.
    const auto shapes = [=](TPptApplication &app) -> TPptShapes & {
        return slides(app).Add(std::int32_t(1), std::int32_t(12)).Shapes();
    };
    const QString outOfRange = QStringLiteral("スライドの位置が範囲外です。");
    // Each action starts with a new, empty presentation, where 1 is the only position allowed.
    QTest::newRow("slide 0") << TAction([=](auto &app) { slides(app).Add(std::int32_t(0), std::int32_t(12)); })
                             << outOfRange;
    QTest::newRow("slide beyond the end")
        << TAction([=](auto &app) { slides(app).Add(std::int32_t(2), std::int32_t(12)); }) << outOfRange;
    QTest::newRow("slide 1.5") << TAction([=](auto &app) { slides(app).Add(1.5, std::int32_t(12)); }) << outOfRange;
    QTest::newRow("title layout") << TAction([=](auto &app) { slides(app).Add(std::int32_t(1), std::int32_t(1)); })
                                  << QStringLiteral("白紙以外のレイアウトには対応していません。");
    const QString embedOnly = QStringLiteral("画像は文書に埋め込む形でのみ挿入できます。");
    // The test writes no such file, yet the error expected is about embedding, so the flags have
    // to be checked before the file is read.
    QTest::newRow("linked picture") << TAction([=](auto &app) {
        shapes(app).AddPicture(
            QStringLiteral("/x.jpg"), true, true, std::int32_t(0), std::int32_t(0), std::int8_t(-1), std::int8_t(-1));
    }) << embedOnly;
    QTest::newRow("picture not saved") << TAction([=](auto &app) {
        shapes(app).AddPicture(
            QStringLiteral("/x.jpg"), false, false, std::int32_t(0), std::int32_t(0), std::int8_t(-1), std::int8_t(-1));
    }) << embedOnly;
    QTest::newRow("vertical text box") << TAction([=](auto &app) {
        shapes(app).AddTextbox(std::int32_t(5), 0.0, 0.0, 10.0, 10.0);
    }) << QStringLiteral("横書き以外のテキスト ボックスには対応していません。");
    // Text is not converted, even when it spells a number.
    QTest::newRow("number as text") << TAction([=](auto &app) {
        shapes(app).AddTextbox(std::int32_t(1), QStringLiteral("10"), 0.0, 10.0, 10.0);
    }) << QStringLiteral("型が一致しません。");
    // The picture is written inside the action, since the row's FIn is only made by init(), after
    // the table has been filled.
    QTest::newRow("text frame of a picture") << TAction([this, shapes](auto &app) {
        WriteFile(Source(QStringLiteral("a.png")), Encoded(Picture({ 8, 8 }), "PNG"));
        shapes(app)
            .AddPicture(Source(QStringLiteral("a.png")), false, true, std::int32_t(0), std::int32_t(0), std::int8_t(-1),
                std::int8_t(-1))
            .TextFrame();
    }) << QStringLiteral("この図形にはテキスト フレームがありません。");
}

void TestPptxAutomation::refusesWhatItCannotWrite()
{
    QFETCH(TAction, action);
    QFETCH(QString, error);

    const auto app = NewApplication();
    try {
        action(*app);
        QFAIL("accepted");
    } catch (const TAppError &e) {
        QCOMPARE(e.Text(), error);
    }
}

void TestPptxAutomation::factoryKnowsOnlyThePresentationProgram()
{
    QVERIFY(CreateAutomationObject(QStringLiteral("PowerPoint.Application")) != nullptr);
    try {
        CreateAutomationObject(QStringLiteral("Excel.Application"));
        QFAIL("an unknown program was created");
    } catch (const TAppError &e) {
        QCOMPARE(e.Text(), QStringLiteral("クラス文字列が無効です: Excel.Application"));
    }
}

void TestPptxAutomation::missingPictureKeepsTheSlidesBefore()
{
    for (const char *name : { "a.jpg", "b.jpg", "c.jpg" })
        WriteFile(Source(QString::fromLatin1(name)), Encoded(Picture({ 192, 108 }), "JPEG"));
    QVERIFY(QFile::remove(Source(QStringLiteral("b.jpg"))));

    // The last argument supplies the application under test, writing to FOut, whatever program
    // name it is called with.
    CreatePresentation(nullptr, { "a.jpg", "b.jpg", "c.jpg" }, FIn->path(), plPictureWithComment,
        [this](const QString &) { return NewApplication(); });

    QCOMPARE(FDialogs.Messages,
        QStringList { QStringLiteral("PowerPointを起動できませんでした。\r\n")
            + QStringLiteral("ファイルが見つかりません：") + Source(QStringLiteral("b.jpg")) });
    // One file is still opened, so the failure does not lose what was built up to then.
    QCOMPARE(FOpener->Opened.size(), 1);
    const TPackage package = ReadPackage(FOpener->Opened[0]);
    const QByteArray first = package.Parts.value(QStringLiteral("ppt/slides/slide1.xml"));
    const QByteArray second = package.Parts.value(QStringLiteral("ppt/slides/slide2.xml"));
    QCOMPARE(Elements(first, QStringLiteral("p:pic")).size(), 1);
    QCOMPARE(Paragraphs(first), QStringList { QStringLiteral("コメントを入力してください") });
    QVERIFY(!second.isEmpty());
    // Slide 2 was added before its picture failed; it stays without picture or text box, and slide
    // 3 is not begun.
    QCOMPARE(Elements(second, QStringLiteral("p:pic")).size() + Elements(second, QStringLiteral("p:sp")).size(), 0);
    QVERIFY(!package.Parts.contains(QStringLiteral("ppt/slides/slide3.xml")));
}

QM_TEST_MAIN(TestPptxAutomation)
#include "tst_pptx_automation.moc"
