/*
 * Renders small scenes into an image and checks single pixels, colour counts or whole images.
 * Helpers fill a capture model with strokes, shapes, texts and areas, and Render() turns it into a
 * scene, lets the test adjust the editing state and calls RenderCanvas on a magenta canvas. Most
 * cases pass no caches. The last two keep one set of caches through many edits and demand the same
 * pixels as a repaint without them. Expected positions follow one mapping: the picture is scaled
 * to fit and centred, with black margins.
 */
#include "drawing/annotation_painter.h"
#include "drawing/canvas_renderer.h"
#include "drawing/pixel_effects.h"
#include "model/stroke_eraser.h"
#include "support/capture_model.h"
#include "support/test_main.h"

#include <QPainter>
#include <QRandomGenerator>
#include <climits>
#include <functional>

namespace {

// The state callback runs after the scene has its picture and lists and before painting, so it can
// select objects or switch modes. Without caches the result is a repaint from nothing, which
// serves as the reference for the cached one.
QImage Render(const QImage &picture, const TCaptureModel &model, QSize canvas,
    const std::function<void(TCanvasScene &)> &state = {}, TCanvasCaches *caches = nullptr)
{
    TCanvasScene scene { .Picture = picture, .Lists = model.Lists() };
    if (state)
        state(scene);
    QImage out(canvas, QImage::Format_RGB32);
    out.fill(Qt::magenta); // anything the renderer leaves unpainted shows
    QPainter painter(&out);
    RenderCanvas(painter, canvas, scene, caches);
    return out;
}

QImage Filled(QSize size, QRgb colour)
{
    QImage img(size, QImage::Format_RGB32);
    img.fill(colour);
    return img;
}

// Gives pixels distinct colours so that a shifted or blended one is noticed: red and green hold
// the low bytes of x and y, blue the higher bits. Pixel 300,10 becomes 44, 10, 136. Colours stay
// unique up to 4096 x 2048.
QImage Numbered(int w, int h)
{
    QImage img(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.setPixel(x, y, qRgb(x & 0xFF, y & 0xFF, 128 + (x >> 8) * 8 + (y >> 8)));
    return img;
}

// The list owns the stroke; the returned pointer is only for further changes. An alpha other than
// 255 also marks the stroke as a highlighter.
TDrawLine *AddStroke(TCaptureModel &m, std::vector<QPoint> points, TColor colour, int width, std::uint8_t alpha = 255)
{
    auto line = std::make_unique<TDrawLine>();
    line->Points = std::move(points);
    line->Color = colour;
    line->Width = width;
    line->Alpha = alpha;
    line->IsHighlighter = alpha != 255;
    return m.Lines.Add(std::move(line));
}

// Stores the corners in the order given, without sorting, so tests can imitate a drag in any
// direction.
TDrawShape *AddShape(TCaptureModel &m, TShapeType type, TRect corners, int border, TColor colour = clRed)
{
    auto s = std::make_unique<TDrawShape>();
    s->ShapeType = type;
    s->Left = corners.Left;
    s->Top = corners.Top;
    s->Right = corners.Right;
    s->Bottom = corners.Bottom;
    s->BorderColor = colour;
    s->BorderWidth = border;
    return m.Shapes.Add(std::move(s));
}

TDrawText *AddText(TCaptureModel &m, int x, int y, const QString &text, int size = 20)
{
    auto t = std::make_unique<TDrawText>();
    t->X = x;
    t->Y = y;
    t->Text = text;
    t->Color = clBlack;
    t->Size = size;
    t->FontName = QStringLiteral("DejaVu Sans");
    return m.Texts.Add(std::move(t));
}

template <class T> T *AddArea(TOwningList<T> &list, TRect r, int strength)
{
    auto a = std::make_unique<T>();
    a->Left = r.Left;
    a->Top = r.Top;
    a->Right = r.Right;
    a->Bottom = r.Bottom;
    // The branch not taken is discarded at compile time, so each area type needs only its own
    // strength field.
    if constexpr (std::is_same_v<T, TMosaicArea>)
        a->BlockSize = strength;
    else
        a->Radius = strength;
    return list.Add(std::move(a));
}

// Consecutive pixels different from `background` starting at (x, y) going down.
int ThicknessDown(const QImage &img, int x, int y, QRgb background)
{
    while (y < img.height() && img.pixel(x, y) == background)
        ++y;
    // Counts the first run only. With no other colour in the column it returns 0.
    int n = 0;
    while (y < img.height() && img.pixel(x, y) != background)
        ++n, ++y;
    return n;
}

// Matches exact colours, so antialiased or blended pixels do not count. The rectangle has to lie
// inside the image.
int CountColour(const QImage &img, QRgb colour, QRect where)
{
    int n = 0;
    for (int y = where.top(); y <= where.bottom(); ++y)
        for (int x = where.left(); x <= where.right(); ++x)
            n += img.pixel(x, y) == colour;
    return n;
}

const QRgb White = qRgb(255, 255, 255), Black = qRgb(0, 0, 0), Red = qRgb(255, 0, 0), Grey = qRgb(128, 128, 128),
           Blue = qRgb(0, 0, 255);

} // namespace

class TestCanvasRenderer : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void fitsWithBlackMargins_data();
    void fitsWithBlackMargins();
    void enlargesIntoBlocks();
    void emptyPictureLeavesBlackCanvas();
    void areasApplyToACopyInListOrder();
    void onePointStrokeIsNotDrawn();
    void highlighterBlendsAndOverlapsTwice();
    void strokeWidthIgnoresScale_data();
    void strokeWidthIgnoresScale();
    void borderWidthFollowsScale_data();
    void borderWidthFollowsScale();
    void arrowHasOpenBarbs();
    void rectangleOutlineAndFill();
    void triangleAndRightTriangle();
    void drawingIsClippedToThePicture();
    void textIsHiddenWhileEditedInPlace();
    void areaMarks();
    void shapeSelectionMarks_data();
    void shapeSelectionMarks();
    void cropFrameAndEraserCursor();
    void farCoordinatesRenderAtOnce();
    void cachesNeverChangeThePixels();
    void erasingRepaintsLikeFromNothing_data();
    void erasingRepaintsLikeFromNothing();
};

void TestCanvasRenderer::fitsWithBlackMargins_data()
{
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<QSize>("canvas");
    QTest::addColumn<QRect>("shown");
    // The height limits the scale: 1000 / 1080 makes 1920 about 1777.8, rounded to 1778, and (1920
    // - 1778) / 2 leaves 71 on each side.
    QTest::newRow("1920x1080 on 1920x1000") << QSize(1920, 1080) << QSize(1920, 1000) << QRect(71, 0, 1778, 1000);
    // The width limits the scale to 5, giving 1000 x 500 with (800 - 500) / 2 = 150 black rows
    // above and below.
    QTest::newRow("200x100 on 1000x800") << QSize(200, 100) << QSize(1000, 800) << QRect(0, 150, 1000, 500);
}

void TestCanvasRenderer::fitsWithBlackMargins()
{
    QFETCH(QSize, picture);
    QFETCH(QSize, canvas);
    QFETCH(QRect, shown);
    const QRgb green = qRgb(0, 200, 0);
    const QImage out = Render(Filled(picture, green), TCaptureModel {}, canvas);
    QCOMPARE(CountColour(out, green, out.rect()), shown.width() * shown.height());
    // The same count in the whole canvas and inside the expected rectangle means that the
    // rectangle is full and nothing green lies outside it.
    QCOMPARE(CountColour(out, green, shown), shown.width() * shown.height());
    // The rest must be black, so a margin left unpainted, still magenta, fails here.
    QCOMPARE(CountColour(out, Black, out.rect()), canvas.width() * canvas.height() - shown.width() * shown.height());
}

void TestCanvasRenderer::enlargesIntoBlocks()
{
    const QImage picture = Numbered(200, 100);
    const QImage out = Render(picture, TCaptureModel {}, QSize(1000, 800));
    // At scale 5 each picture pixel becomes a 5 x 5 block without smoothing. Canvas pixel 12,163
    // shows picture pixel 2,2, since (163 - 150) / 5 rounds down to 2.
    for (int y = 150; y < 650; ++y)
        for (int x = 0; x < 1000; ++x)
            if (out.pixel(x, y) != picture.pixel(x / 5, (y - 150) / 5))
                QFAIL(qPrintable(QStringLiteral("canvas pixel %1,%2").arg(x).arg(y)));
}

void TestCanvasRenderer::emptyPictureLeavesBlackCanvas()
{
    // A null picture has no size to derive a scale from, and the canvas must still be painted.
    const QImage out = Render(QImage(), TCaptureModel {}, QSize(64, 48));
    QCOMPARE(out, Filled(QSize(64, 48), Black));
}

void TestCanvasRenderer::areasApplyToACopyInListOrder()
{
    const QImage picture = Numbered(120, 90);
    const QImage before = picture.copy();
    TCaptureModel m;
    // Added to the model before the mosaics, although it has to be applied after them.
    AddArea(m.BlurAreas, TRect { 50, 40, 10, 5 }, 8); // dragged up and left: normalised
    AddArea(m.Mosaics, TRect { 0, 0, 70, 60 }, 10);
    AddArea(m.Mosaics, TRect { 30, 20, 100, 80 }, 5);
    const QImage out = Render(picture, m, picture.size());
    // The effects work on a copy; the caller's picture keeps its pixels.
    QCOMPARE(picture, before);

    QImage expected = picture.copy();
    // The mosaics overlap between 30,20 and 70,60, so the second reads pixels the first has
    // changed and their list order shows. The blur comes last, with its corners sorted.
    ApplyMosaic(expected, 10, TRect { 0, 0, 70, 60 });
    ApplyMosaic(expected, 5, TRect { 30, 20, 100, 80 });
    ApplyBlur(expected, 8, TRect { 10, 5, 50, 40 });
    QCOMPARE(out, expected);

    QImage blurFirst = picture.copy();
    ApplyBlur(blurFirst, 8, TRect { 10, 5, 50, 40 });
    ApplyMosaic(blurFirst, 10, TRect { 0, 0, 70, 60 });
    ApplyMosaic(blurFirst, 5, TRect { 30, 20, 100, 80 });
    // Guards the test itself: if both orders gave the same image, the comparison above would prove
    // nothing about the order.
    QVERIFY(out != blurFirst);
}

void TestCanvasRenderer::onePointStrokeIsNotDrawn()
{
    const QImage picture = Filled(QSize(50, 50), White);
    TCaptureModel m;
    AddStroke(m, { QPoint(20, 20) }, clRed, 8);
    // A stroke without any points must be passed over as well.
    AddStroke(m, {}, clRed, 8);
    QCOMPARE(Render(picture, m, picture.size()), picture);
}

void TestCanvasRenderer::highlighterBlendsAndOverlapsTwice()
{
    const QImage picture = Filled(QSize(100, 100), White);
    TCaptureModel m;
    AddStroke(m, { QPoint(10, 20), QPoint(90, 20) }, clYellow, 10, 100);
    const QImage once = Render(picture, m, picture.size());
    QCOMPARE(qRed(once.pixel(50, 20)), 255);
    QCOMPARE(qGreen(once.pixel(50, 20)), 255);
    // Yellow has no blue, so alpha 100 over white leaves 255 * (255 - 100) / 255 = 155. Red and
    // green stay at 255.
    QVERIFY(std::abs(qBlue(once.pixel(50, 20)) - 155) <= 2);

    AddStroke(m, { QPoint(50, 5), QPoint(50, 95) }, clYellow, 10, 100);
    const QImage crossed = Render(picture, m, picture.size());
    // Where the strokes cross, blue is reduced twice: 155 * 155 / 255 is about 94, some 61 below
    // the single stroke.
    QVERIFY(qBlue(crossed.pixel(50, 20)) < qBlue(once.pixel(50, 20)) - 40);

    // A stroke that turns back on itself lays its colour down twice where it overlaps.
    TCaptureModel folded;
    AddStroke(folded, { QPoint(10, 60), QPoint(90, 60), QPoint(40, 60) }, clYellow, 10, 100);
    const QImage out = Render(picture, folded, picture.size());
    // Column 20 is passed once and column 60 twice, because the stroke runs to 90 and returns to
    // 40. Painting the whole stroke as one flat shape would give 155 at both places.
    QVERIFY(std::abs(qBlue(out.pixel(20, 60)) - 155) <= 2);
    QVERIFY(std::abs(qBlue(out.pixel(60, 60)) - 94) <= 3);
}

void TestCanvasRenderer::strokeWidthIgnoresScale_data()
{
    QTest::addColumn<QSize>("canvas");
    QTest::newRow("s = 0.2") << QSize(200, 200);
    QTest::newRow("s = 0.6") << QSize(600, 600);
    QTest::newRow("s = 1") << QSize(1000, 1000);
    QTest::newRow("s = 2.5") << QSize(2500, 2500);
}

void TestCanvasRenderer::strokeWidthIgnoresScale()
{
    QFETCH(QSize, canvas);
    TCaptureModel m;
    AddStroke(m, { QPoint(100, 500), QPoint(900, 500) }, clBlue, 3);
    const QImage out = Render(Filled(QSize(1000, 1000), White), m, canvas);
    // Stroke width counts canvas pixels, so it stays 3 while the picture is scaled. The square
    // canvas leaves no black margin that would be counted as stroke.
    QCOMPARE(ThicknessDown(out, canvas.width() / 2, 0, White), 3);
}

void TestCanvasRenderer::borderWidthFollowsScale_data()
{
    QTest::addColumn<QSize>("canvas");
    QTest::addColumn<int>("thickness");
    QTest::newRow("s = 1") << QSize(1000, 1000) << 3;
    // Border width is scaled and rounded: 3 * 0.6 = 1.8 gives 2, 3 * 0.2 = 0.6 gives 1 and 3 * 2.5
    // = 7.5 gives 8.
    QTest::newRow("s = 0.6") << QSize(600, 600) << 2;
    QTest::newRow("s = 0.2") << QSize(200, 200) << 1;
    QTest::newRow("s = 2.5") << QSize(2500, 2500) << 8;
}

void TestCanvasRenderer::borderWidthFollowsScale()
{
    QFETCH(QSize, canvas);
    QFETCH(int, thickness);
    TCaptureModel m;
    AddShape(m, stRectangle, TRect { 100, 100, 900, 900 }, 3, clBlue);
    const QImage out = Render(Filled(QSize(1000, 1000), White), m, canvas);
    // The search starts at the top of the middle column, so it measures the upper border and stops
    // before the lower one.
    QCOMPARE(ThicknessDown(out, canvas.width() / 2, 0, White), thickness);
}

void TestCanvasRenderer::arrowHasOpenBarbs()
{
    // The offsets are subtracted from the head. For a head at 200,100 they give 190,106 and
    // 190,94, the barb ends checked below.
    const TArrowBarbs barbs = ArrowBarbOffsets(100, 0, 12);
    QCOMPARE(barbs.Offset1, QPoint(10, -6));
    QCOMPARE(barbs.Offset2, QPoint(10, 6));

    TCaptureModel m;
    AddShape(m, stArrow, TRect { 100, 100, 200, 100 }, 1);
    const QImage out = Render(Filled(QSize(300, 200), White), m, QSize(300, 200));
    QCOMPARE(out.pixel(190, 106), Red);
    QCOMPARE(out.pixel(190, 94), Red);
    QCOMPARE(out.pixel(150, 100), Red);
    // The shaft runs on between the barbs up to the head.
    QCOMPARE(out.pixel(195, 100), Red);
    QCOMPARE(out.pixel(191, 100), Red);
    QCOMPARE(out.pixel(190, 101), White); // open head: nothing between the barbs
    QCOMPARE(out.pixel(193, 98), White);
}

void TestCanvasRenderer::rectangleOutlineAndFill()
{
    TCaptureModel m;
    TDrawShape *s = AddShape(m, stRectangle, TRect { 60, 40, 20, 20 }, 1); // dragged up and left
    s->FillEnabled = true;
    s->FillColor = clBlue;
    s->FillAlpha = 128;
    const QImage out = Render(Filled(QSize(100, 100), White), m, QSize(100, 100));
    // Outline on columns 20..59 and rows 20..39.
    QCOMPARE(out.pixel(20, 30), Red);
    QCOMPARE(out.pixel(59, 30), Red);
    QCOMPARE(out.pixel(40, 20), Red);
    QCOMPARE(out.pixel(40, 39), Red);
    // Right and bottom are exclusive: the outline's last column is 59 and its last row 39, so
    // column 60 and row 40 stay white.
    QCOMPARE(out.pixel(19, 30), White);
    QCOMPARE(out.pixel(60, 30), White);
    QCOMPARE(out.pixel(40, 40), White);
    const QRgb inside = out.pixel(40, 30);
    QCOMPARE(qBlue(inside), 255);
    // Blue with alpha 128 over white keeps blue at 255 and lowers red to 255 - 128 = 127.
    QVERIFY(std::abs(qRed(inside) - 127) <= 2);
}

void TestCanvasRenderer::triangleAndRightTriangle()
{
    TCaptureModel m;
    TDrawShape *t = AddShape(m, stTriangle, TRect { 20, 20, 80, 80 }, 1);
    t->FillEnabled = true;
    t->FillColor = clGreen;
    t->FillAlpha = 255;
    // Covers the whole picture and has its fill on, so anything it painted would spoil the white
    // pixels checked below.
    TDrawShape *r = AddShape(m, stRightTriangle, TRect { 0, 0, 100, 100 }, 5);
    r->FillEnabled = true;
    const QImage out = Render(Filled(QSize(100, 100), White), m, QSize(100, 100));
    // The apex lies halfway between the sides, at (20 + 80) / 2 = 50.
    QCOMPARE(out.pixel(50, 20), Red); // apex
    QCOMPARE(out.pixel(50, 60), qRgb(0, 128, 0)); // filled inside
    // At row 40 the left side has reached column 40, a third of the way from 50,20 to 20,80, so
    // column 22 is well outside.
    QCOMPARE(out.pixel(22, 40), White); // outside the slanted side
    QCOMPARE(out.pixel(5, 95), White); // the right triangle draws nothing
}

void TestCanvasRenderer::drawingIsClippedToThePicture()
{
    // 100 x 50 on 100 x 100: shown at 0,25 to 100,75.
    TCaptureModel m;
    // With the 25-row margin its horizontal borders would fall near canvas rows 5 and 95, inside
    // the black bands, if drawing were not clipped.
    AddShape(m, stRectangle, TRect { -20, -20, 120, 70 }, 5);
    AddStroke(m, { QPoint(-50, -50), QPoint(150, 100) }, clRed, 9);
    AddText(m, 10, -30, QStringLiteral("Clipped"), 60);
    const QImage out = Render(Filled(QSize(100, 50), White), m, QSize(100, 100));
    QCOMPARE(CountColour(out, Black, QRect(0, 0, 100, 25)), 100 * 25);
    QCOMPARE(CountColour(out, Black, QRect(0, 75, 100, 25)), 100 * 25);
    // The diagonal stroke passes through the picture at 50,25, so clipping must not remove it
    // altogether.
    QVERIFY(CountColour(out, Red, QRect(0, 25, 100, 50)) > 0);
}

void TestCanvasRenderer::textIsHiddenWhileEditedInPlace()
{
    const QImage picture = Filled(QSize(200, 100), White);
    TCaptureModel m;
    TDrawText *t = AddText(m, 40, 30, QStringLiteral("Quill"));
    const QImage none = Render(picture, TCaptureModel {}, picture.size());
    const QImage shown = Render(picture, m, picture.size());
    QVERIFY(CountColour(shown, Black, shown.rect()) > 20);

    const QImage selected = Render(picture, m, picture.size(), [&](TCanvasScene &s) { s.SelectedText = t; });
    // The extent is measured with the font at scale 1 because the canvas has the picture's size.
    // The frame lies 3 pixels outside the text at 40,30, so it starts at 37,27 and is 6 wider and
    // higher than the extent.
    const QSize extent = TextExtent(AnnotationFont(*t, 1), t->Text, &selected);
    QVERIFY(CountColour(selected, Blue, QRect(37, 27, extent.width() + 6, 1)) > 0);
    QVERIFY(CountColour(selected, Blue, QRect(37 + extent.width() + 5, 27, 1, extent.height() + 6)) > 0);
    // The column just after the frame's right side must be clear, which fixes its width exactly.
    QCOMPARE(CountColour(selected, Blue, QRect(37 + extent.width() + 6, 0, 1, 100)), 0);

    const QImage editing = Render(picture, m, picture.size(), [&](TCanvasScene &s) {
        s.SelectedText = t;
        s.EditingText = true;
    });
    // While the text is being edited in place, both the text and its selection frame have to
    // vanish, even though it is still the selected one.
    QCOMPARE(editing, none);
}

void TestCanvasRenderer::areaMarks()
{
    const QImage picture = Filled(QSize(200, 200), White);
    TCaptureModel m;
    TBlurArea *creating = AddArea(m.BlurAreas, TRect { 10, 10, 60, 50 }, 4);
    // Dragged up and left: sorted, it covers 100,80 to 150,120, so its lower right corner is the
    // drag's start.
    TBlurArea *selectedBlur = AddArea(m.BlurAreas, TRect { 150, 120, 100, 80 }, 4);
    TMosaicArea *mosaic = AddArea(m.Mosaics, TRect { 10, 120, 60, 180 }, 5);
    const QImage out = Render(picture, m, picture.size(), [&](TCanvasScene &s) {
        s.BlurMode = true;
        s.CurrentBlur = creating;
        s.SelectedBlur = selectedBlur;
        s.CurrentMosaic = mosaic;
    });
    // Dashed grey frames on the first row of the area, none above it.
    QVERIFY(CountColour(out, Grey, QRect(10, 10, 50, 1)) > 10);
    QCOMPARE(CountColour(out, Grey, QRect(10, 9, 50, 1)), 0);
    QVERIFY(CountColour(out, Grey, QRect(10, 120, 50, 1)) > 10);
    // The selected area: red frame, handle centred on its lower right corner.
    QVERIFY(CountColour(out, Red, QRect(100, 79, 50, 3)) > 50);
    // Black at 4 pixels on each side of 150,120 and white up to 3 pixels away make a 9 x 9 handle
    // with a one-pixel outline.
    QCOMPARE(out.pixel(146, 120), Black);
    QCOMPARE(out.pixel(154, 120), Black);
    QCOMPARE(out.pixel(150, 116), Black);
    QCOMPARE(out.pixel(150, 124), Black);
    QCOMPARE(out.pixel(150, 120), White);
    QCOMPARE(out.pixel(153, 123), White);

    const QImage blurOff = Render(picture, m, picture.size(), [&](TCanvasScene &s) { s.CurrentBlur = creating; });
    // Without BlurMode the area under construction gets no frame, although the scene still points
    // to it.
    QCOMPARE(CountColour(blurOff, Grey, blurOff.rect()), 0);
    const QImage selectedMosaic
        = Render(picture, m, picture.size(), [&](TCanvasScene &s) { s.SelectedMosaic = mosaic; });
    // The red frame is 3 pixels thick and centred on the area's first row, 120, so it covers rows
    // 119 to 121.
    QVERIFY(CountColour(selectedMosaic, Red, QRect(10, 119, 50, 3)) > 50);
    QCOMPARE(selectedMosaic.pixel(56, 180), Black);
}

void TestCanvasRenderer::shapeSelectionMarks_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QPoint>("handle");
    // Both shapes dragged from (120, 110) up and left to (40, 30).
    QTest::newRow("rectangle: lower right corner") << int(stRectangle) << QPoint(120, 110);
    // An arrow is grabbed at its head, the stored Right and Bottom, which is not the lower right
    // corner when it was dragged up and left.
    QTest::newRow("arrow: its head") << int(stArrow) << QPoint(40, 30);
}

void TestCanvasRenderer::shapeSelectionMarks()
{
    QFETCH(int, type);
    QFETCH(QPoint, handle);
    TCaptureModel m;
    TDrawShape *s = AddShape(m, TShapeType(type), TRect { 120, 110, 40, 30 }, 1, clBlue);
    const QImage out = Render(
        Filled(QSize(200, 200), White), m, QSize(200, 200), [&](TCanvasScene &scene) { scene.SelectedShape = s; });
    QVERIFY(CountColour(out, Grey, QRect(37, 27, 80, 1)) > 10); // frame 3 pixels out
    // The row above the frame must be clear, so the distance of 3 pixels is exact.
    QCOMPARE(CountColour(out, Grey, QRect(50, 26, 60, 1)), 0);
    QCOMPARE(out.pixel(handle.x() - 4, handle.y()), Grey);
    QCOMPARE(out.pixel(handle.x() + 4, handle.y()), Grey);
    // The handle is painted over the shape: in the arrow row this pixel would otherwise show the
    // blue head.
    QCOMPARE(out.pixel(handle), White);
}

void TestCanvasRenderer::cropFrameAndEraserCursor()
{
    const QImage picture = Filled(QSize(100, 100), White);
    const QImage out = Render(picture, TCaptureModel {}, QSize(200, 200), [&](TCanvasScene &s) {
        s.CropMode = true;
        s.CropSelected = true;
        // Given backwards on purpose. Sorted, the crop is 10,20 to 80,70 and at scale 2 covers
        // 20,40 to 160,140, with 139 as its last row.
        s.CropStart = QPoint(80, 70);
        s.CropEnd = QPoint(10, 20);
        s.EraserMode = true;
        s.EraserCursorVisible = true;
        s.EraserCursorPos = QPoint(50, 50);
        s.EraserRadius = 12;
    });
    // s = 2: the crop frame runs along rows 40 and 139, the circle of radius 24 around 100,100.
    QVERIFY(CountColour(out, Grey, QRect(20, 40, 140, 1)) > 20);
    QCOMPARE(CountColour(out, Grey, QRect(20, 39, 140, 1)), 0);
    QVERIFY(CountColour(out, Grey, QRect(20, 139, 140, 1)) > 20);
    // Radius 12 doubles to 24, so the circle spans 76 to 124 on both axes, which is 49 pixels.
    QVERIFY(CountColour(out, Red, QRect(76, 76, 49, 49)) > 30);
    // The corners of this square are about 20 from the centre, inside the circle, so red here
    // would mean a filled disc.
    QCOMPARE(CountColour(out, Red, QRect(86, 86, 29, 29)), 0);

    const QImage cropIdle = Render(picture, TCaptureModel {}, QSize(200, 200), [&](TCanvasScene &s) {
        s.CropMode = true;
        s.CropEnd = QPoint(90, 90);
        s.EraserCursorVisible = true;
    });
    // Crop mode without a selection draws no frame, and a visible eraser cursor needs eraser mode
    // too. The result must match a scene with no state set.
    QCOMPARE(cropIdle, Render(picture, TCaptureModel {}, QSize(200, 200)));
}

void TestCanvasRenderer::farCoordinatesRenderAtOnce()
{
    // Objects anywhere in the 32-bit range, on an enlarged picture: the mosaic covers the
    // picture with the grid of its own corner, nothing far away shows, and the one stroke
    // that crosses the picture is drawn where it crosses.
    const QImage picture = Numbered(40, 30);
    TCaptureModel m;
    const TRect far { -2000000000, -2000000000, 2000000000, 2000000000 };
    // The area is 4000000000 wide, more than an int holds, and the scale of 10 goes further still.
    // Sizes need a wider type, and work has to be limited to the part that meets the picture.
    AddArea(m.Mosaics, far, 10);
    AddArea(m.BlurAreas, TRect { 2000000000, 0, 2147483647, 30 }, 16);
    // The bounding box reaches across the picture's columns but ends at row 0, and the lowest
    // point of the ellipse is far to the left, so neither fill nor border may show.
    AddShape(m, stEllipse, TRect { -2000000000, -2000000000, 100000000, 0 }, 8)->FillEnabled = true;
    AddShape(m, stRectangle, TRect { 2000000000, 2000000000, 2000000100, 2000000100 }, 3)->FillEnabled = true;
    AddShape(m, stArrow, TRect { -2000000000, -2000000000, -1999999900, -1999999900 }, 3);
    AddShape(m, stTriangle, TRect { 2000000000, -2000000000, 2100000000, -1900000000 }, 3)->FillEnabled = true;
    // Selected below, so its frame is placed 3 pixels outside corners that already lie at INT_MIN
    // and INT_MAX.
    TDrawShape *selected = AddShape(m, stRectangle, TRect { INT_MIN, INT_MIN, INT_MAX, INT_MIN + 5 }, 1);
    AddStroke(m, { QPoint(-2000000000, 10), QPoint(2000000000, 10) }, clBlue, 3);
    AddStroke(m, { QPoint(2000000000, 2000000000), QPoint(-2000000000, 2000000000) }, clRed, 2000000000);
    AddText(m, 2000000000, 2000000000, QStringLiteral("far"), 2000000000);
    AddText(m, -2000000000, 5, QStringLiteral("far"), 20);
    const QImage out = Render(picture, m, QSize(400, 300), [&](TCanvasScene &s) { s.SelectedShape = selected; });

    QImage mosaic = picture.copy();
    // Uses the same far corner, because the position of the blocks depends on the area's own
    // corner and not on the picture's.
    ApplyMosaic(mosaic, 10, far);
    const QImage expected = Render(mosaic, TCaptureModel {}, QSize(400, 300));
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 400; ++x) {
            // Picture row 10 is canvas row 100 at scale 10. The unscaled width of 3 covers rows 99
            // to 101.
            const bool onStroke = y >= 99 && y <= 101;
            if (onStroke ? out.pixel(x, y) != Blue : out.pixel(x, y) != expected.pixel(x, y))
                QFAIL(qPrintable(QStringLiteral("canvas pixel %1,%2").arg(x).arg(y)));
        }
}

// A drawing session of random edits, each repaint through caches kept from the last one
// compared with a repaint from nothing.
void TestCanvasRenderer::cachesNeverChangeThePixels()
{
    const QImage picture = Numbered(300, 200);
    TCaptureModel m;
    TCanvasCaches caches;
    // The fixed seed repeats the same edits in each run, so the step number in a failure is enough
    // to find the case again.
    QRandomGenerator rng(99);
    QSize canvas(450, 330);
    // Points reach up to 20 pixels beyond the 300 x 200 picture, so clipped objects are part of
    // the mix.
    const auto point = [&] { return QPoint(rng.bounded(-20, 320), rng.bounded(-20, 220)); };
    for (int step = 0; step < 150; ++step) {
        switch (rng.bounded(8)) {
        case 0:
        case 1: // the pen: a new stroke, then points added to it
            // Starts a new stroke when there is none and otherwise about one time in three. The
            // point added afterwards gives a new stroke its second point, so it is drawn, or
            // lengthens the newest one.
            if (m.Lines.IsEmpty() || rng.bounded(3) == 0)
                AddStroke(m, { point() }, clRed, 1 + rng.bounded(12), rng.bounded(2) ? 255 : 100);
            m.Lines[m.Lines.Count() - 1]->Points.push_back(point());
            break;
        case 2: // an older stroke changed, or erased
            if (m.Lines.Count() > 1) {
                // Moving a point changes neither the number of strokes nor the number of points. A
                // cache that compared only counts would show the old stroke.
                if (rng.bounded(2))
                    m.Lines[rng.bounded(m.Lines.Count())]->Points.back() += QPoint(3, 0);
                else
                    m.Lines.Delete(rng.bounded(m.Lines.Count()));
            }
            break;
        case 3: {
            const QPoint a = point(), b = point();
            AddShape(m, TShapeType(rng.bounded(5)), TRect { a.x(), a.y(), b.x(), b.y() }, 1 + rng.bounded(8))
                ->FillEnabled
                = rng.bounded(2);
            break;
        }
        case 4:
            AddText(m, point().x(), point().y(), QStringLiteral("T%1").arg(step), 8 + rng.bounded(30));
            break;
        case 5: {
            const QPoint a = point(), b = point();
            AddArea(m.Mosaics, TRect { a.x(), a.y(), b.x(), b.y() }, 5 + rng.bounded(10));
            break;
        }
        case 6:
            // The area is changed in place, so its address and the length of the list stay the
            // same while the pixels differ.
            if (!m.Mosaics.IsEmpty())
                m.Mosaics[rng.bounded(m.Mosaics.Count())]->Right += 4;
            break;
        default:
            // A new canvas size changes the scale and the margins, so layers kept for the old size
            // no longer fit.
            canvas = QSize(300 + rng.bounded(300), 200 + rng.bounded(200));
        }
        // Keeps the first text selected, so the selection frame is drawn along with the cached
        // content.
        const TDrawText *selected = m.Texts.IsEmpty() ? nullptr : m.Texts[0];
        const auto state = [&](TCanvasScene &s) { s.SelectedText = selected; };
        // Qt rasterises a glyph at a new size a little differently the first time.
        Render(picture, m, canvas, state);
        // Both images come from the same model and state; the only difference is the caches
        // carried over from earlier steps.
        if (Render(picture, m, canvas, state, &caches) != Render(picture, m, canvas, state))
            QFAIL(qPrintable(QStringLiteral("step %1").arg(step)));
    }
}

void TestCanvasRenderer::erasingRepaintsLikeFromNothing_data()
{
    QTest::addColumn<QSize>("canvas");
    QTest::newRow("scale 1") << QSize(300, 200);
    QTest::newRow("reduced") << QSize(170, 150);
    // The scale is 700 / 300, about 2.33, which leaves margins of roughly 66 rows above and below.
    // Redrawn regions must be shifted by that margin as well as scaled.
    QTest::newRow("enlarged, letterboxed") << QSize(700, 600);
}

// An eraser drag over crossing strokes of every width, thin and translucent ones among
// them: after each cut the kept layer, redrawn only where the strokes changed, shows what
// a repaint from nothing shows.
void TestCanvasRenderer::erasingRepaintsLikeFromNothing()
{
    QFETCH(QSize, canvas);
    const QImage picture = Numbered(300, 200);
    TCaptureModel m;
    QRandomGenerator rng(7);
    const int widths[] = { 0, 1, 2, 3, 5, 8, 12, 20 };
    // Width follows i % 8 and alpha i % 3. These have no common factor, so within 40 strokes each
    // width occurs both opaque and translucent.
    for (int i = 0; i < 40; ++i) {
        std::vector<QPoint> points { QPoint(rng.bounded(300), rng.bounded(200)) };
        // A random walk of 30 points with steps of up to 15 pixels per axis makes strokes that
        // cross themselves and each other, so one cut often touches several.
        for (int k = 1; k < 30; ++k)
            points.push_back(points.back() + QPoint(rng.bounded(-15, 16), rng.bounded(-15, 16)));
        AddStroke(m, std::move(points), i % 2 ? clBlue : clRed, widths[i % 8], i % 3 ? 255 : 100);
    }
    TCanvasCaches caches;
    // Fills the caches before the first cut, so that the loop exercises the update of a kept layer
    // and not its first construction.
    Render(picture, m, canvas, {}, &caches);
    for (int step = 0; step < 120; ++step) {
        const QPoint at(rng.bounded(300), rng.bounded(200));
        // The pieces replace the whole list, so the cache cannot rely on the old stroke objects
        // and has to work out what really changed.
        m.Lines = EraseStrokes(m.Lines, at, 12).Pieces;
        // Every tenth step adds a stroke after the cut, so one repaint has to handle a removal and
        // an addition together.
        if (step % 10 == 0) // the pen goes on meanwhile
            AddStroke(m, { at, at + QPoint(40, 25), at + QPoint(80, -10) }, clGreen, widths[step % 8]);
        // A region redrawn too small leaves traces of erased strokes, and translucent strokes
        // painted twice come out darker; either makes the images differ.
        if (Render(picture, m, canvas, {}, &caches) != Render(picture, m, canvas))
            QFAIL(qPrintable(QStringLiteral("step %1").arg(step)));
    }
}

QM_TEST_MAIN(TestCanvasRenderer)
#include "tst_canvas_renderer.moc"
