// The .pptx engine's output, read by LibreOffice: it converts the presentation to PDF, and
// poppler's tools read the pages back.
#include "export/pptx_automation.h"
#include "export/presentation_builder.h"
#include "support/quadrant_picture.h"
#include "support/scripted_dialogs.h"
#include "support/test_main.h"

#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {
const QString Prompt = QStringLiteral("コメントを入力してください");

// Records each path instead of launching a viewer, which is how the test learns where the
// presentation was written.
class TCapturingOpener : public TDesktopOpener
{
public:
    QStringList Opened;
    void Open(const QString &path) override { Opened << path; }
};

// Runs a tool to its end; its standard output, or a failure with what it said.
QByteArray Run(const QString &program, const QStringList &arguments, int timeoutMs = 60000)
{
    QProcess process;
    process.start(program, arguments);
    // False on a timeout and also when the program could not be started. Both end in the warning
    // below and an empty result, not in a test failure, so callers have to check what the tool
    // should have produced.
    const bool finished = process.waitForFinished(timeoutMs);
    if (!finished)
        process.kill();
    if (!finished || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        qWarning().noquote() << program << arguments.join(QLatin1Char(' ')) << "failed:" << process.errorString()
                             << process.readAllStandardError();
        return {};
    }
    return process.readAllStandardOutput();
}

// One probe on a page rendered at 72 pixels per inch, so pixels are points.
struct TProbe
{
    QPointF At;
    QColor Colour;
};

bool Near(QColor a, QColor b)
{
    // The slack of 48 a channel absorbs JPEG loss and rendering differences, yet within each of
    // the test's two colour sets every pair lies further apart in some channel. Red (220, 30, 30)
    // and yellow (240, 220, 20), for example, differ by 190 in green, so swapped quadrants are
    // noticed.
    return std::abs(a.red() - b.red()) <= 48 && std::abs(a.green() - b.green()) <= 48
        && std::abs(a.blue() - b.blue()) <= 48;
}

// Probes at the centre of each quadrant and just inside each corner of the placed
// picture, and the white page just outside its edges.
QList<TProbe> PictureProbes(const QRectF &placed, const QColor (&colours)[4])
{
    const QRectF r = placed;
    // Four points keep a probe clear of blended edge pixels while still catching a picture that is
    // shifted or scaled by more than that. For a picture spanning 15 to 625 across, the side
    // probes look for colour at 19 and 621 and for white at 11 and 629.
    const double in = 4;
    // The colours run top left, top right, bottom left, bottom right, so a mirrored or rotated
    // picture fails as well.
    QList<TProbe> probes = {
        { { r.left() + r.width() / 4, r.top() + r.height() / 4 }, colours[0] },
        { { r.left() + 3 * r.width() / 4, r.top() + r.height() / 4 }, colours[1] },
        { { r.left() + r.width() / 4, r.top() + 3 * r.height() / 4 }, colours[2] },
        { { r.left() + 3 * r.width() / 4, r.top() + 3 * r.height() / 4 }, colours[3] },
        { { r.left() + in, r.top() + in }, colours[0] },
        { { r.right() - in, r.top() + in }, colours[1] },
        { { r.left() + in, r.bottom() - in }, colours[2] },
        { { r.right() - in, r.bottom() - in }, colours[3] },
    };
    const QColor white = Qt::white;
    const QPointF centre = r.center();
    for (const QPointF &p : { QPointF(r.left() - in, centre.y()), QPointF(r.right() + in, centre.y()),
             QPointF(centre.x(), r.top() - in), QPointF(centre.x(), r.bottom() + in) })
        probes.push_back({ p, white });
    return probes;
}
} // namespace

// The one test builds a presentation from three pictures, converts it to PDF and then checks that
// PDF in turn for page count, page size, fonts, comment text and pixels. Each stage reads files
// the previous one left in the temporary folder, so their order matters.
class TestPptxConformance : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void libreOfficeRendersThreePicturesWithComments();
};

void TestPptxConformance::initTestCase()
{
    // A missing tool fails here under its own name, and Qt Test then skips the test itself, rather
    // than leaving a confusing failure halfway through the conversion.
    for (const char *tool : { "soffice", "pdfinfo", "pdftotext", "pdftoppm", "pdffonts" })
        QVERIFY2(!QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty(), tool);
}

void TestPptxConformance::libreOfficeRendersThreePicturesWithComments()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QColor landscape[4] = { QColor(220, 30, 30), QColor(30, 170, 40), QColor(30, 60, 220), QColor(240, 220, 20) };
    const QColor portrait[4] = { QColor(20, 20, 20), QColor(230, 120, 20), QColor(150, 40, 170), QColor(20, 190, 200) };
    // The set covers a landscape and a portrait shape as well as both JPEG and PNG input.
    QVERIFY(QuadrantPicture({ 1920, 1080 }, landscape).save(folder.filePath(QStringLiteral("a.jpg")), "JPEG", 95));
    QVERIFY(QuadrantPicture({ 1080, 1920 }, portrait).save(folder.filePath(QStringLiteral("b.jpg")), "JPEG", 95));
    QVERIFY(QuadrantPicture({ 1920, 1080 }, landscape).save(folder.filePath(QStringLiteral("c.png")), "PNG"));

    TScriptedDialogs dialogs;
    SetDialogs(&dialogs);
    // Shared, so the test can still read Opened after the application object that used it is gone.
    auto opener = std::make_shared<TCapturingOpener>();
    CreatePresentation(nullptr, { "a.jpg", "b.jpg", "c.png" }, folder.path(), 1,
        [&](const QString &) { return CreatePptxApplication(opener, folder.path()); });
    // Taken out before the first check, because a failing QCOMPARE returns from the function at
    // once and would leave the global pointer aimed at a destroyed local.
    SetDialogs(nullptr);
    QCOMPARE(dialogs.Messages, QStringList());
    QCOMPARE(opener->Opened.size(), 1);
    const QString pptx = opener->Opened.first();

    // A profile of its own keeps the conversion away from the user's settings and from an office
    // already running, which would otherwise take over the request. The option expects a URL, not
    // a plain path.
    const QString profile = QUrl::fromLocalFile(folder.filePath(QStringLiteral("profile"))).toString();
    Run(QStringLiteral("soffice"),
        { QStringLiteral("-env:UserInstallation=") + profile, QStringLiteral("--headless"),
            QStringLiteral("--convert-to"), QStringLiteral("pdf"), QStringLiteral("--outdir"), folder.path(), pptx },
        180000);
    // LibreOffice names its output after the input with only the last suffix replaced, which
    // completeBaseName() mirrors.
    const QString pdf = folder.filePath(QFileInfo(pptx).completeBaseName() + QStringLiteral(".pdf"));
    QVERIFY2(QFileInfo::exists(pdf), "LibreOffice made no PDF of the presentation");

    const QString info = QString::fromUtf8(Run(QStringLiteral("pdfinfo"), { pdf }));
    // Multiline mode lets ^ and $ match at the line's own ends, so a count of 13 or 30 does not
    // pass for 3.
    QVERIFY2(info.contains(QRegularExpression(QStringLiteral("^Pages:\\s+3$"), QRegularExpression::MultilineOption)),
        qPrintable(info));
    const QRegularExpressionMatch size
        = QRegularExpression(QStringLiteral("Page size:\\s+([\\d.]+) x ([\\d.]+) pts")).match(info);
    QVERIFY2(size.hasMatch(), qPrintable(info));
    QCOMPARE(qRound(size.captured(1).toDouble()), 960);
    QCOMPARE(qRound(size.captured(2).toDouble()), 540);

    // Japanese set in a Japanese face, not a Chinese or Korean fallback.
    const QString fonts = QString::fromUtf8(Run(QStringLiteral("pdffonts"), { pdf }));
    QVERIFY2(fonts.contains(QRegularExpression(QStringLiteral("IPA|CJKjp|CJK JP"))), qPrintable(fonts));

    // Where the builder places a 1440 × 810 and an 810 × 1440 point picture in layout 1.
    const QRectF wide(15, 98.4375, 610, 343.125);
    // Both rectangles are fitted into a 610 × 510 area that starts at (15, 15) and are centred on
    // (320, 270). The wide one is limited by width, 810 × 610 / 1440 = 343.125 high; the tall one
    // by height, 810 × 510 / 1440 = 286.875 wide.
    const QRectF tall(176.5625, 15, 286.875, 510);
    // In the order the files were passed to CreatePresentation, so the loop's page 1 is entry 0.
    const QList<QList<TProbe>> pages
        = { PictureProbes(wide, landscape), PictureProbes(tall, portrait), PictureProbes(wide, landscape) };
    for (int page = 1; page <= 3; ++page) {
        const QString number = QString::number(page);
        const QString text = QString::fromUtf8(Run(QStringLiteral("pdftotext"),
            { QStringLiteral("-f"), number, QStringLiteral("-l"), number, pdf, QStringLiteral("-") }));
        QVERIFY2(text.contains(Prompt), qPrintable(QStringLiteral("page %1: %2").arg(page).arg(text)));

        const QString prefix = folder.filePath(QStringLiteral("page"));
        // With -singlefile the page number is left out of the name, so each page is written to the
        // same page.png. At 72 pixels per inch, probe positions in points serve directly as pixel
        // positions.
        Run(QStringLiteral("pdftoppm"),
            { QStringLiteral("-f"), number, QStringLiteral("-l"), number, QStringLiteral("-r"), QStringLiteral("72"),
                QStringLiteral("-png"), QStringLiteral("-singlefile"), pdf, prefix });
        // An image that could not be loaded is 0 × 0 and fails the size check, before any pixel is
        // read.
        const QImage rendered(prefix + QStringLiteral(".png"));
        // LibreOffice keeps sizes in hundredths of a millimetre: 960 points come back as 960.009.
        QVERIFY2(qAbs(rendered.width() - 960) <= 1 && qAbs(rendered.height() - 540) <= 1,
            qPrintable(QStringLiteral("%1 × %2").arg(rendered.width()).arg(rendered.height())));
        for (const TProbe &probe : pages[page - 1]) {
            // toPoint() rounds to the nearest pixel, so a probe at y = 184.21875 reads row 184.
            const QColor seen = rendered.pixelColor(probe.At.toPoint());
            QVERIFY2(Near(seen, probe.Colour),
                qPrintable(QStringLiteral("page %1 at (%2, %3): %4, expected %5")
                               .arg(page)
                               .arg(probe.At.x())
                               .arg(probe.At.y())
                               .arg(seen.name(), probe.Colour.name())));
        }
        // The comment column right of the picture area is free of the picture.
        QVERIFY(Near(rendered.pixelColor(800, 500), Qt::white));
    }
}

QM_TEST_MAIN(TestPptxConformance)
#include "tst_pptx_conformance.moc"
