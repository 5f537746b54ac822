/*
 * Checks the picture that FlattenCapture produces from a capture and its annotation lists. A test
 * fills a TCaptureModel, passes its Lists() along with a base image, and examines the returned
 * copy. Expected results come from pixels worked out by hand, from painting the same thing
 * directly with QPainter or the pixel effects, or from a second FlattenCapture call that must
 * agree. The helpers reduce a result to single colours or to the rectangle where it differs from
 * the base, which catches stray pixels as well as missing ones.
 */
#include "drawing/canvas_renderer.h"
#include "drawing/pixel_effects.h"
#include "files/flatten.h"
#include "support/capture_model.h"
#include "support/test_main.h"

#include <QFontMetrics>
#include <QPainter>

#include <cmath>
#include <functional>

namespace {

// The format matters: QImage equality requires equal formats, and the flattened copy is RGB32.
QImage White(int w = 300, int h = 200)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(Qt::white);
    return img;
}

// Every pixel differs from its neighbours, so pixel effects show.
QImage Pattern(int w = 120, int h = 90)
{
    // The channels wrap at 256, red for instance returning to 0 at x = 128, so wider pictures work
    // too.
    QImage img(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.setPixel(x, y, qRgb(x * 2 & 0xFF, y * 3 & 0xFF, (x * y) & 0xFF));
    return img;
}

// Forces the alpha byte to opaque, so that comparisons see colour alone and match the values of
// qRgb and Rgb.
QRgb At(const QImage &img, int x, int y)
{
    return img.pixel(x, y) | 0xFF000000;
}

QRgb Rgb(TColor c)
{
    return ToQColor(c).rgb();
}

// Where AOut differs from ABase, as a bounding rectangle (empty when nothing changed).
QRect ChangedArea(const QImage &ABase, const QImage &AOut)
{
    // Starts as a null rectangle, which a union ignores, so the first differing pixel sets the
    // position. The loops follow ABase's size, so AOut must be at least as large.
    QRect r;
    for (int y = 0; y < ABase.height(); ++y)
        for (int x = 0; x < ABase.width(); ++x)
            if (At(ABase, x, y) != At(AOut, x, y))
                r |= QRect(x, y, 1, 1);
    return r;
}

// The smallest rectangle holding all the points.
QRect Span(std::initializer_list<QPoint> points)
{
    // Points count as whole pixels, so the right and bottom ends are included, as in ChangedArea.
    QRect r;
    for (const QPoint &p : points)
        r |= QRect(p, QSize(1, 1));
    return r;
}

} // namespace

class TestFlatten : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void withoutAnnotationsTheCopyIsThePicture();
    void mosaicsThenBlursOnNormalisedRectangles();
    void strokesOfOnePointAreSkipped();
    void plainStrokeIsOpaque();
    void longStrokeKeepsThePixelsOfOneOutline_data();
    void longStrokeKeepsThePixelsOfOneOutline();
    void farEndsKeepThePixelsInside_data();
    void farEndsKeepThePixelsInside();
    void negativeWidthIsOnePixelAsOnTheCanvas();
    void highlighterBlendsSegmentBySegment();
    void rectanglesIgnoreDragDirection_data();
    void rectanglesIgnoreDragDirection();
    void rectangleOutlineCoversLeftToRightMinusOne();
    void filledRectangleBlendsFillAlpha();
    void triangleApexAtTopMiddle();
    void triangleOutlineMeetsTheFillsApex();
    void arrowHeadSitsWhereTheDragEnded_data();
    void arrowHeadSitsWhereTheDragEnded();
    void arrowsAndRightTrianglesAreNeverFilled();
    void arrowOutsideThePictureKeepsItsBarbs();
    void textHasNoBackgroundAndStartsAtItsCorner();
    void textSizeIgnoresThePicturesDeclaredResolution();
    void bandsJoinWithoutSeams_data();
    void bandsJoinWithoutSeams();
};

// The input is given another format on purpose: the copy comes out as RGB32 whatever the source
// had.
void TestFlatten::withoutAnnotationsTheCopyIsThePicture()
{
    TCaptureModel m;
    const QImage picture = Pattern().convertToFormat(QImage::Format_ARGB32);
    const QImage out = FlattenCapture(picture, m.Lists());
    QCOMPARE(out.format(), QImage::Format_RGB32);
    QCOMPARE(out, picture.convertToFormat(QImage::Format_RGB32));
}

// Both areas are given with their corners reversed, and they overlap in columns 40 to 70 and rows
// 30 to 60. Blurring mosaic blocks differs from pixelating a blur, so the overlap shows whether
// the mosaic went first.
void TestFlatten::mosaicsThenBlursOnNormalisedRectangles()
{
    TCaptureModel m;
    m.AddMosaic(70, 60, 10, 5, 10);
    m.AddBlur(100, 80, 40, 30, 8);
    const QImage picture = Pattern();
    const QImage out = FlattenCapture(picture, m.Lists());

    QImage expected = picture;
    ApplyMosaic(expected, 10, TRect { 10, 5, 70, 60 });
    ApplyBlur(expected, 8, TRect { 40, 30, 100, 80 });
    QCOMPARE(out, expected);
    QVERIFY(out != picture);
    // The source picture must remain unchanged, even though QImage copies share their pixels until
    // written.
    QCOMPARE(picture, Pattern());
}

// With a round pen 20 wide, a lone point would otherwise leave a visible dot. The second stroke is
// a highlighter.
void TestFlatten::strokesOfOnePointAreSkipped()
{
    TCaptureModel m;
    m.AddLine({ QPoint(50, 50) }, clRed, 20);
    m.AddLine({ QPoint(80, 50) }, clYellow, 20, true);
    QCOMPARE(FlattenCapture(White(), m.Lists()), White());
}

// A width of 9 centred on row 50 covers rows 46 to 54, so both edge rows are tested, and row 57
// must stay white.
void TestFlatten::plainStrokeIsOpaque()
{
    TCaptureModel m;
    m.AddLine({ QPoint(20, 50), QPoint(120, 50), QPoint(120, 150) }, clBlue, 9);
    const QImage out = FlattenCapture(White(), m.Lists());
    QCOMPARE(At(out, 70, 50), Rgb(clBlue));
    QCOMPARE(At(out, 70, 46), Rgb(clBlue));
    QCOMPARE(At(out, 70, 54), Rgb(clBlue));
    QCOMPARE(At(out, 70, 57), qRgb(255, 255, 255));
    QCOMPARE(At(out, 120, 100), Rgb(clBlue));
    // The ordinary pen has round ends, reaching past the first point.
    QCOMPARE(At(out, 17, 50), Rgb(clBlue));
}

void TestFlatten::longStrokeKeepsThePixelsOfOneOutline_data()
{
    QTest::addColumn<int>("width");
    QTest::newRow("one pixel") << 1;
    QTest::newRow("three") << 3;
    QTest::newRow("twelve") << 12;
}

// However the stroke is split for painting, the result must equal one drawPolyline call over all
// 10000 points. A wrong cap or join at a split would change pixels. The reference painter uses no
// antialiasing, so neither may the flattened stroke.
void TestFlatten::longStrokeKeepsThePixelsOfOneOutline()
{
    QFETCH(int, width);
    // Long enough to be drawn in several pieces, turning at every point, crossing itself.
    std::vector<QPoint> points;
    for (int i = 0; i < 10000; ++i)
        points.emplace_back(150 + int(120 * std::sin(i * 0.013)) + i % 3, 100 + int(80 * std::cos(i * 0.0071)) - i % 2);
    TCaptureModel m;
    m.AddLine(points, clGreen, width);
    QImage expected = White();
    QPainter p(&expected);
    p.setPen(QPen(ToQColor(clGreen), width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPolyline(points.data(), int(points.size()));
    p.end();
    QCOMPARE(FlattenCapture(White(), m.Lists()), expected);
}

// Objects whose edges run along the same lines, reaching r pixels beyond the picture.
using TReaching = std::function<void(TCaptureModel &, int r)>;

// Each row places an object so that its visible edges follow the same lines for any r. Two
// different reaches can then be compared pixel by pixel.
void TestFlatten::farEndsKeepThePixelsInside_data()
{
    QTest::addColumn<TReaching>("add");
    QTest::newRow("pen stroke") << TReaching([](TCaptureModel &m, int r) {
        m.AddLine({ QPoint(100 - r, 100 - r), QPoint(100, 100), QPoint(150, 60), QPoint(150 + r, 60) }, clRed, 12);
    });
    // The apex stays at (150, 20) and the sides fall r rows over r columns, so they run at 45
    // degrees for any r.
    QTest::newRow("filled triangle") << TReaching([](TCaptureModel &m, int r) {
        m.AddShape(stTriangle, 150 - r, 20, 150 + r, 20 + r, clRed, 3, true, clBlue, 255);
    });
    // Its edge cuts the picture's corner: all that is seen of it is a triangle there.
    QTest::newRow("filled triangle seen only at a corner") << TReaching([](TCaptureModel &m, int r) {
        // The apex is at (460 + s, -s) and the left corner at (260 - s, 200 + s), so the left side
        // follows x + y = 460 for any s. It crosses the 300 × 200 picture from (300, 160) to (260,
        // 200), and the other sides stay outside.
        const int s = r / 4;
        m.AddShape(stTriangle, 260 - s, -s, 660 + 3 * s, 200 + s, clRed, 3, true, clBlue, 255);
    });
    QTest::newRow("outlined triangle") << TReaching(
        [](TCaptureModel &m, int r) { m.AddShape(stTriangle, 150 - r, 20, 150 + r, 20 + r, clRed, 5); });
    QTest::newRow("line") << TReaching(
        [](TCaptureModel &m, int r) { m.AddShape(stLine, 150 - r, 100 - r, 150 + r, 100 + r, clRed, 4); });
    // The tip is fixed at (150, 100) and the shaft keeps its slope of 2, so the visible head must
    // not depend on the shaft's length.
    QTest::newRow("arrow") << TReaching(
        [](TCaptureModel &m, int r) { m.AddShape(stArrow, 150 - r, 100 - 2 * r, 150, 100, clRed, 4); });
    // Just the left and top edges move away. The right and bottom edges stay in view, along with
    // the half-transparent fill.
    QTest::newRow("filled rectangle") << TReaching([](TCaptureModel &m, int r) {
        m.AddShape(stRectangle, 100 - r, 50 - r, 200, 150, clRed, 7, true, clBlue, 128);
    });
}

void TestFlatten::farEndsKeepThePixelsInside()
{
    QFETCH(TReaching, add);
    TCaptureModel nearby, far;
    add(nearby, 1000);
    add(far, 499'000);
    const QImage expected = FlattenCapture(White(), nearby.Lists());
    // Without this, two blank pictures would pass as equal.
    QVERIFY(expected != White());
    QCOMPARE(FlattenCapture(White(), far.Lists()), expected);
}

// The segments are blended one after another, unlike a plain stroke, so the colour is denser where
// they meet.
void TestFlatten::highlighterBlendsSegmentBySegment()
{
    TCaptureModel m;
    m.AddLine({ QPoint(20, 50), QPoint(120, 50), QPoint(120, 150) }, clYellow, 10, true);
    const QImage out = FlattenCapture(White(), m.Lists());
    // Yellow at alpha 100 over white: blue 255 × 155 / 255.
    const QRgb once = At(out, 70, 50);
    QCOMPARE(qRed(once), 255);
    QCOMPARE(qGreen(once), 255);
    QVERIFY2(qAbs(qBlue(once) - 155) <= 2, qPrintable(QString::number(qBlue(once))));
    // Where the two segments overlap at the bend the colour is laid down twice.
    const QRgb twice = At(out, 117, 52);
    // The second layer works on the first one's result: 155 × 155 / 255 is about 94. The point
    // (117, 52) lies in both segments, which cover rows 45 to 54 and columns 115 to 124.
    QVERIFY2(qAbs(qBlue(twice) - 94) <= 3, qPrintable(QString::number(qBlue(twice))));
    QCOMPARE(At(out, 70, 60), qRgb(255, 255, 255));
}

void TestFlatten::rectanglesIgnoreDragDirection_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("fill");
    QTest::newRow("rectangle") << int(stRectangle) << false;
    QTest::newRow("filled rectangle") << int(stRectangle) << true;
    QTest::newRow("ellipse") << int(stEllipse) << false;
    QTest::newRow("filled ellipse") << int(stEllipse) << true;
}

void TestFlatten::rectanglesIgnoreDragDirection()
{
    QFETCH(int, type);
    QFETCH(bool, fill);
    // The same rectangle, dragged from each of its four corners. The first result becomes the
    // reference for the others.
    const int corners[4][4]
        = { { 30, 40, 200, 150 }, { 200, 150, 30, 40 }, { 200, 40, 30, 150 }, { 30, 150, 200, 40 } };
    QImage first;
    for (const auto &c : corners) {
        TCaptureModel m;
        m.AddShape(TShapeType(type), c[0], c[1], c[2], c[3], clRed, 3, fill, clBlue, 128);
        const QImage out = FlattenCapture(White(), m.Lists());
        if (first.isNull())
            first = out;
        QCOMPARE(out, first);
    }
    QVERIFY(first != White());
}

void TestFlatten::rectangleOutlineCoversLeftToRightMinusOne()
{
    TCaptureModel m;
    m.AddShape(stRectangle, 30, 40, 200, 150, clRed, 1);
    const QImage out = FlattenCapture(White(), m.Lists());
    // Right and bottom are exclusive for rectangles: a shape reaching 200, 150 paints its last
    // column at 199 and its last row at 149.
    QCOMPARE(ChangedArea(White(), out), QRect(QPoint(30, 40), QPoint(199, 149)));
    QCOMPARE(At(out, 199, 100), Rgb(clRed));
    QCOMPARE(At(out, 100, 149), Rgb(clRed));
    QCOMPARE(At(out, 100, 100), qRgb(255, 255, 255));
}

// A width of -3 must neither hide the line nor widen it: the changed area is a single row high.
void TestFlatten::negativeWidthIsOnePixelAsOnTheCanvas()
{
    TCaptureModel m;
    m.AddLine({ QPoint(20, 50), QPoint(120, 50) }, clBlue, -3);
    const QImage out = FlattenCapture(White(), m.Lists());
    QCOMPARE(ChangedArea(White(), out), QRect(20, 50, 101, 1));

    // The canvas at the picture's own size shows the same line.
    TCanvasScene scene { .Picture = White(), .Lists = m.Lists() };
    // The image starts with undefined pixels. RenderCanvas has to paint all of it, otherwise the
    // comparison with white below would pick up leftovers.
    QImage canvas(White().size(), QImage::Format_RGB32);
    QPainter painter(&canvas);
    RenderCanvas(painter, canvas.size(), scene, nullptr);
    painter.end();
    QCOMPARE(At(canvas, 70, 50), Rgb(clBlue));
    // The canvas line ends at column 119, while the flattened one includes its end point at 120,
    // hence 100 columns here and 101 above.
    QCOMPARE(ChangedArea(White(), canvas), QRect(20, 50, 100, 1));
}

void TestFlatten::filledRectangleBlendsFillAlpha()
{
    TCaptureModel m;
    m.AddShape(stRectangle, 30, 40, 200, 150, clGreen, 3, true, clRed, 128);
    const QImage out = FlattenCapture(White(), m.Lists());
    // Red at alpha 128 over white keeps red at 255 and lowers green and blue to 255 × 127 / 255 =
    // 127. The outline is opaque.
    const QRgb inside = At(out, 100, 100);
    QCOMPARE(qRed(inside), 255);
    QVERIFY(qAbs(qGreen(inside) - 127) <= 1);
    QVERIFY(qAbs(qBlue(inside) - 127) <= 1);
    QCOMPARE(At(out, 30, 100), Rgb(clGreen));
}

void TestFlatten::triangleApexAtTopMiddle()
{
    TCaptureModel m;
    m.AddShape(stTriangle, 41, 20, 200, 180, clBlack, 1, true, clBlue, 255);
    const QImage out = FlattenCapture(White(), m.Lists());
    // Apex at ((41 + 200) div 2, 20) = (120, 20); base along y = 180.
    const QRect changed = ChangedArea(White(), out);
    QCOMPARE(changed.topLeft(), QPoint(41, 20));
    // Unlike a rectangle's bottom edge, the base is painted on row 180 itself. The right end may
    // fall on either of two columns.
    QCOMPARE(changed.bottom(), 180);
    QVERIFY(changed.right() >= 199 && changed.right() <= 200);
    QCOMPARE(At(out, 120, 20), Rgb(clBlack));
    QCOMPARE(At(out, 120, 100), Rgb(clBlue));
    QCOMPARE(At(out, 60, 40), qRgb(255, 255, 255));
}

void TestFlatten::triangleOutlineMeetsTheFillsApex()
{
    // (41 + 202) / 2 = 121.5: the fill's apex is at 121 (div 2), and so is the outline's.
    TCaptureModel m;
    m.AddShape(stTriangle, 41, 20, 202, 180, clBlack, 1, true, clBlue, 255);
    const QImage out = FlattenCapture(White(), m.Lists());
    QCOMPARE(ChangedArea(White(), out).top(), 20);
    // Row 20 is cut out as an image one pixel high. A single changed pixel at column 121 means
    // that outline and fill share the apex, since an outline rounded to 122 would add a second
    // one.
    QCOMPARE(ChangedArea(White(300, 1), out.copy(0, 20, 300, 1)), QRect(121, 0, 1, 1));
}

void TestFlatten::arrowHeadSitsWhereTheDragEnded_data()
{
    QTest::addColumn<QPoint>("from");
    QTest::addColumn<QPoint>("to");
    QTest::addColumn<QPoint>("barb1");
    QTest::addColumn<QPoint>("barb2");
    // For width 1 the barbs end 10 pixels back along the shaft and 6 to either side: from the tip
    // (200, 100) to (190, 106) and (190, 94).
    QTest::newRow("left to right") << QPoint(100, 100) << QPoint(200, 100) << QPoint(190, 106) << QPoint(190, 94);
    QTest::newRow("right to left") << QPoint(200, 100) << QPoint(100, 100) << QPoint(110, 94) << QPoint(110, 106);
    QTest::newRow("downwards") << QPoint(150, 20) << QPoint(150, 120) << QPoint(144, 110) << QPoint(156, 110);
}

void TestFlatten::arrowHeadSitsWhereTheDragEnded()
{
    QFETCH(QPoint, from);
    QFETCH(QPoint, to);
    QFETCH(QPoint, barb1);
    QFETCH(QPoint, barb2);
    TCaptureModel m;
    m.AddShape(stArrow, from.x(), from.y(), to.x(), to.y(), clRed, 1);
    const QImage out = FlattenCapture(White(), m.Lists());
    QCOMPARE(At(out, barb1.x(), barb1.y()), Rgb(clRed));
    QCOMPARE(At(out, barb2.x(), barb2.y()), Rgb(clRed));
    QCOMPARE(At(out, to.x(), to.y()), Rgb(clRed));
    // The changed area must be exactly the box around shaft and barbs, so a second head at the
    // starting point would show.
    QCOMPARE(ChangedArea(White(), out), Span({ from, to, barb1, barb2 }));
}

void TestFlatten::arrowsAndRightTrianglesAreNeverFilled()
{
    TCaptureModel m;
    m.AddShape(stArrow, 10, 10, 150, 150, clRed, 1, true, clBlue, 255);
    m.AddShape(stRightTriangle, 160, 10, 290, 190, clRed, 5, true, clBlue, 255);
    const QImage out = FlattenCapture(White(), m.Lists());
    QCOMPARE(At(out, 120, 30), qRgb(255, 255, 255));
    // The right triangle leaves no mark at all, not even its outline: the changed area is the
    // arrow's box alone. The white pixel at (120, 30) lies inside that box but off the shaft, so
    // the arrow's fill setting has no effect.
    QCOMPARE(ChangedArea(White(), out), QRect(QPoint(10, 10), QPoint(150, 150)));
}

// Judging visibility by the two end points alone would drop this arrow, as both lie above the
// picture.
void TestFlatten::arrowOutsideThePictureKeepsItsBarbs()
{
    // The shaft runs 5 rows above the picture; one barb reaches down to (190, 1).
    TCaptureModel m;
    m.AddShape(stArrow, 100, -5, 200, -5, clRed, 1);
    const QImage out = FlattenCapture(White(), m.Lists());
    QCOMPARE(At(out, 190, 1), Rgb(clRed));
    const QRect changed = ChangedArea(White(), out);
    // The barb falls 6 rows over 10 columns from (200, -5), so rows 0 and 1 meet it at about
    // columns 192 to 190.
    QVERIFY2(QRect(190, 0, 3, 2).contains(changed),
        qPrintable(QStringLiteral("%1,%2 %3x%4")
                       .arg(changed.x())
                       .arg(changed.y())
                       .arg(changed.width())
                       .arg(changed.height())));
}

void TestFlatten::textHasNoBackgroundAndStartsAtItsCorner()
{
    TCaptureModel m;
    const QImage base = Pattern(300, 200);
    m.AddText(40, 30, QStringLiteral("Wg日本"), clRed, 20, QStringLiteral("ＭＳ ゴシック"), true);
    const QImage out = FlattenCapture(base, m.Lists());
    const QRect changed = ChangedArea(base, out);
    QVERIFY(!changed.isEmpty());
    // The cell begins at the text's corner.
    QFont font(QStringLiteral("ＭＳ ゴシック"));
    font.setPointSize(20);
    font.setBold(true);
    // Metrics are taken for the output image, because the pixel size of a font given in points
    // depends on the device's resolution.
    const QFontMetrics fm(font, &out);
    const QRect cell(40, 30, fm.horizontalAdvance(QStringLiteral("Wg日本")), fm.height());
    QVERIFY2(cell.adjusted(-2, -2, 2, 2).contains(changed),
        qPrintable(QStringLiteral("%1,%2 %3x%4")
                       .arg(changed.x())
                       .arg(changed.y())
                       .arg(changed.width())
                       .arg(changed.height())));
    QVERIFY(changed.height() > 20);
    // A painted background would leave few pixels equal to the base, so more than a third of the
    // cell must be untouched. Enough pixels in the pure text colour show that the text was really
    // drawn.
    int untouched = 0, red = 0;
    for (int y = cell.top(); y <= cell.bottom(); ++y)
        for (int x = cell.left(); x <= cell.right(); ++x) {
            untouched += At(out, x, y) == At(base, x, y);
            red += At(out, x, y) == Rgb(clRed);
        }
    QVERIFY(untouched > cell.width() * cell.height() / 3);
    QVERIFY(red > 20);
}

void TestFlatten::textSizeIgnoresThePicturesDeclaredResolution()
{
    TCaptureModel m;
    m.AddText(10, 10, QStringLiteral("Size"), clBlack, 24, QStringLiteral("ＭＳ ゴシック"));
    QImage declared72 = White();
    // 2835 dots per metre is 72 dpi. QPainter derives the pixel size of point-sized fonts from
    // this value, so text would change size with the picture's metadata if it were used as it
    // stands.
    declared72.setDotsPerMeterX(2835);
    declared72.setDotsPerMeterY(2835);
    QCOMPARE(FlattenCapture(declared72, m.Lists()), FlattenCapture(White(), m.Lists()));
}

void TestFlatten::bandsJoinWithoutSeams_data()
{
    QTest::addColumn<int>("bands");
    QTest::newRow("2") << 2;
    QTest::newRow("3") << 3;
    // The picture has 301 rows, so here each band is one row high. With 2 or 3 bands the height
    // does not divide evenly.
    QTest::newRow("a band a row") << 301;
}


void TestFlatten::bandsJoinWithoutSeams()
{
    // Marks of every kind across the rows where bands meet, painted in one pass and in bands.
    QFETCH(int, bands);
    QImage picture(240, 301, QImage::Format_RGB32);
    picture.fill(qRgb(200, 210, 220));
    TCaptureModel m;
    m.AddLine({ QPoint(10, 10), QPoint(200, 290), QPoint(30, 280), QPoint(220, 20) }, clRed, 9);
    m.AddLine({ QPoint(120, 0), QPoint(121, 300), QPoint(0, 149), QPoint(239, 152) }, clBlue, 3);
    m.AddLine({ QPoint(5, 150), QPoint(235, 151), QPoint(120, 100), QPoint(121, 200) }, clYellow, 20, true);
    m.AddShape(stEllipse, 20, 90, 220, 210, clGreen, 5, true, clWhite, 128);
    m.AddShape(stArrow, 200, 280, 40, 30, clBlack, 7, false, clWhite, 255);
    m.AddShape(stTriangle, 60, 60, 180, 240, clRed, 3, true, clBlue, 64);
    m.AddText(30, 85, QStringLiteral("境界をまたぐ Text"), clBlack, 48, QStringLiteral("ＭＳ ゴシック"), true, false);
    m.AddText(10, 190, QStringLiteral("斜体 italic"), clBlue, 36, QStringLiteral("メイリオ"), false, true);
    m.AddStep(118, 148, 40, 260, clRed);
    m.AddStep(60, 101, 60, 101, clYellow);
    m.AddCallout(QRect(130, 120, 100, 70), QPoint(20, 30), QStringLiteral("ここを押す。次に「保存」"), clBlue, 14);
    m.AddRedaction(150, 95, 230, 205);
    // The third argument is the number of bands. One band serves as the reference, so text,
    // blended fills and highlighter overlaps must come out the same when cut anywhere.
    const QImage whole = FlattenCapture(picture, m.Lists(), 1);
    QCOMPARE(FlattenCapture(picture, m.Lists(), bands), whole);

    // A broken line's pattern would start anew at each band: the capture is painted whole.
    TDrawLine *dashed = m.AddLine({ QPoint(0, 0), QPoint(239, 300), QPoint(0, 300), QPoint(239, 0) }, clBlue, 1);
    dashed->Style = psDash;
    QImage tall(240, 1000, QImage::Format_RGB32);
    tall.fill(qRgb(200, 210, 220));
    // Without the third argument FlattenCapture chooses for itself, and with a dashed line present
    // the result must equal a single pass.
    QCOMPARE(FlattenCapture(tall, m.Lists()), FlattenCapture(tall, m.Lists(), 1));
}

QM_TEST_MAIN(TestFlatten)
#include "tst_flatten.moc"
