// The editor at the scale the environment gives (the test runs at 1, 1.25, 1.5 and 2): the canvas
// shows picture pixels on device pixels, and the pointer lands on the picture pixel under it.
#include "support/capture_editor.h"
#include "support/test_main.h"

#include <QApplication>
#include <QBackingStore>
#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QMouseEvent>

namespace {

// Every pixel differs from its neighbours, so a shift or a blend by one pixel shows.
QImage Texture(QSize size)
{
    QImage picture(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            picture.setPixel(x, y, qRgb(x * 7 & 0xFF, y * 13 & 0xFF, (x + y) & 1 ? 0xFF : 0));
    return picture;
}

} // namespace

// Coordinates in these tests are device pixels unless a fit transform maps them from the picture.
// Send turns them into the logical positions Qt expects, and grabbed images are read back in
// device pixels.
class TestCaptureScale : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void canvasShowsPicturePixelForPixel();
    void strokeLandsUnderPointer_data();
    void strokeLandsUnderPointer();
    void reopenedRecordLandsOnItsPixels();
    void selectionSizeBesideTheRegion();
    void penDragShowsWhatAFullRepaintShows_data();
    void penDragShowsWhatAFullRepaintShows();

private:
    // Device pixels for each logical pixel of the canvas.
    qreal Ratio() const { return FEditor->P().Canvas()->devicePixelRatioF(); }
    // A mouse event at the logical position a device pixel arrives at from the window system.
    void Send(QEvent::Type type, QPoint device, Qt::MouseButtons buttons) const;

    std::unique_ptr<TCaptureEditor> FEditor;
};

void TestCaptureScale::init()
{
    FEditor = std::make_unique<TCaptureEditor>();
}

void TestCaptureScale::cleanup()
{
    FEditor.reset();
}

void TestCaptureScale::Send(QEvent::Type type, QPoint device, Qt::MouseButtons buttons) const
{
    QWidget *canvas = FEditor->P().Canvas();
    // Kept fractional: at a ratio of 1.25, device pixel 37 lies at 29.6. Rounded to 30 it would
    // come back as 37.5 and could land on the neighbouring pixel.
    const QPointF local = QPointF(device) / Ratio();
    // Qt reports no button as the cause of a move; the ones held down go in the buttons argument.
    // For a release that argument is empty, since the button is already up.
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, local, canvas->mapToGlobal(local), button, buttons, Qt::NoModifier);
    // Delivered at once, so the handlers have run when this returns.
    QApplication::sendEvent(canvas, &event);
}

void TestCaptureScale::canvasShowsPicturePixelForPixel()
{
    // A picture the canvas's size in device pixels is shown unscaled.
    const QSize device
        = (QSizeF(FEditor->CanvasSize()) * QGuiApplication::primaryScreen()->devicePixelRatio()).toSize();
    const QImage picture = Texture(device);
    QVERIFY(FEditor->Open(picture));
    QCOMPARE(FEditor->P().Canvas()->DeviceSize(), device);
    QImage shown = FEditor->P().Canvas()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(shown.size(), device);
    // The grab carries the canvas's ratio and the texture has 1. With both at 1, only the pixels
    // are compared.
    shown.setDevicePixelRatio(1);
    QCOMPARE(shown, picture);
}

void TestCaptureScale::strokeLandsUnderPointer_data()
{
    QTest::addColumn<QPoint>("from");
    QTest::addColumn<QPoint>("to");
    QTest::newRow("near the origin") << QPoint(1, 1) << QPoint(2, 3);
    QTest::newRow("odd pixels") << QPoint(37, 23) << QPoint(101, 77);
    // Counted back from the canvas size, which changes with the scale the test runs at.
    QTest::newRow("far corner") << QPoint(-3, -3) << QPoint(-1, -2);
}

void TestCaptureScale::strokeLandsUnderPointer()
{
    QFETCH(QPoint, from);
    QFETCH(QPoint, to);
    const QSize device
        = (QSizeF(FEditor->CanvasSize()) * QGuiApplication::primaryScreen()->devicePixelRatio()).toSize();
    // Negative rows count from the far corner.
    const auto place = [&](QPoint p) {
        // On a canvas 1000 pixels wide, -3 becomes 997, the third column from the right.
        return QPoint(p.x() < 0 ? device.width() + p.x() : p.x(), p.y() < 0 ? device.height() + p.y() : p.y());
    };
    from = place(from);
    to = place(to);
    QVERIFY(FEditor->Open(Texture(device)));
    // Picture and canvas share their pixels: device pixel p shows picture pixel p.
    Send(QEvent::MouseButtonPress, from, Qt::LeftButton);
    Send(QEvent::MouseMove, (from + to) / 2, Qt::LeftButton);
    Send(QEvent::MouseMove, to, Qt::LeftButton);
    Send(QEvent::MouseButtonRelease, to, Qt::NoButton);
    QCOMPARE(FEditor->P().Lines().Count(), 1);
    const std::vector<QPoint> &points = FEditor->P().Lines()[0]->Points;
    // No tolerance: an end that is off by one pixel through rounding fails. The points between the
    // ends are left unchecked.
    QCOMPARE(points.front(), from);
    QCOMPARE(points.back(), to);
}

void TestCaptureScale::reopenedRecordLandsOnItsPixels()
{
    // A capture of a monitor at another scale: a horizontal red stroke across a white picture.
    QTemporaryDir dir;
    const QString json = dir.filePath(QStringLiteral("capture.json"));
    QImage white(QSize(400, 300), QImage::Format_RGB32);
    white.fill(Qt::white);
    // The picture has the same base name as the record and lies beside it. The record does not
    // name it and only the record's path is passed on, so loading has to find it from there.
    QVERIFY(white.save(dir.filePath(QStringLiteral("capture.png"))));
    QFile record(json);
    QVERIFY(record.open(QIODevice::WriteOnly));
    // Color 255 is pure red, as the check below shows: red sits in the low byte. The stroke is
    // opaque and 9 wide around y = 100, so it stays well clear of y = 120.
    record.write(R"({"version": 1, "image": {"width": 400, "height": 300}, "lines": [{"color": 255, "width": 9,
        "style": 0, "highlighter": false, "alpha": 255, "points": [{"x": 50, "y": 100}, {"x": 350, "y": 100}]}]})");
    // Closed before loading, so that the whole record is on disk.
    record.close();

    TfrmCapture &w = FEditor->W();
    const TCaptureProbe probe(w);
    // A small picture comes first, so the size of 400 by 300 can only come from the loaded record.
    QVERIFY(FEditor->Open(QSize(10, 10)));
    QVERIFY(w.LoadFromJson(json));
    QCOMPARE(probe.Picture().size(), QSize(400, 300));
    QCOMPARE(probe.Lines()[0]->Points, (std::vector<QPoint> { { 50, 100 }, { 350, 100 } }));
    QImage shown = probe.Canvas()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // The same fit of picture to canvas gives the device pixel at which a picture point should
    // appear.
    const TFitTransform fit = TFitTransform::Fit(probe.Picture().size(), probe.Canvas()->DeviceSize());
    // Halfway along the stroke and on its centre line, away from edges where smoothing would blend
    // red with white.
    const QPointF on = fit.Map(200, 100);
    const QPointF off = fit.Map(200, 120);
    QCOMPARE(QColor(shown.pixel(on.toPoint())), QColor(Qt::red));
    QCOMPARE(QColor(shown.pixel(off.toPoint())), QColor(Qt::white));
}

void TestCaptureScale::selectionSizeBesideTheRegion()
{
    TfrmCapture &w = FEditor->W();
    const TCaptureProbe probe(w);
    QVERIFY(FEditor->Open(QSize(10, 10)));
    const QSize device = probe.Canvas()->DeviceSize();
    QImage screen(device, QImage::Format_RGB32);
    // On a white screen, the dark pixels found below come from the label.
    screen.fill(Qt::white);
    FEditor->Freeze(screen);
    // A region over the top-left quarter: the label has room below it.
    Send(QEvent::MouseButtonPress, QPoint(20, 20), Qt::LeftButton);
    // The button is not released: the region is still being dragged out, and the size label is
    // looked at in that state.
    Send(QEvent::MouseMove, QPoint(device.width() / 2, device.height() / 2), Qt::LeftButton);
    QVERIFY(probe.Selecting());
    QImage shown = probe.Canvas()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    shown.setDevicePixelRatio(1);
    // The text height plus 8 logical pixels, in device pixels: a text 15 high at a ratio of 1.25
    // gives 28.75, so 29.
    const int label = qRound(Ratio() * (QFontMetrics(probe.Canvas()->font()).height() + 8));
    // The column lies 2 device pixels inside the region's left edge at 20, and the first row 6
    // logical pixels below its bottom edge.
    const int x = 22, below = device.height() / 2 + qRound(6 * Ratio());
    const auto dark = [&](int y) { return qRed(shown.pixel(x, y)) < 128; };
    QVERIFY2(dark(below), "no label below the region");
    // This light row under the label also bounds the counting loop further down.
    QVERIFY(!dark(below + label + 4));
    // Just inside the region's top-left corner the screen shows unchanged: the label does not
    // cover the selection.
    QCOMPARE(shown.pixel(qRound(20 + 6 * Ratio()), qRound(20 + 6 * Ratio())), qRgb(255, 255, 255));
    // Counting starts 2 logical pixels into the label, so those are added back before comparing.
    // With a ratio of 1.25 and a label of 29, about 26 dark rows are expected, give or take 2 for
    // rounding.
    int rows = 0;
    while (dark(below + rows))
        ++rows;
    // As tall as the desktop's text makes it, in device pixels.
    QVERIFY2(std::abs(rows + qRound(2 * Ratio()) - label) <= 2, qPrintable(QString::number(rows)));
}

void TestCaptureScale::penDragShowsWhatAFullRepaintShows_data()
{
    QTest::addColumn<bool>("highlighter");
    QTest::addColumn<QSize>("picture");
    // An empty size stands for a picture as large as the canvas in device pixels, shown unscaled.
    QTest::newRow("pen, pixel for pixel") << false << QSize();
    QTest::newRow("highlighter, pixel for pixel") << true << QSize();
    // A size unlike the canvas's, so that strokes are drawn through a scaling fit.
    QTest::newRow("pen, enlarged picture") << false << QSize(301, 173);
}

// The window's backing store, built up by the repaints of single moves, is compared with a fresh
// grab of the canvas. A move that repaints too small an area leaves old pixels in the store, and
// the two differ.
void TestCaptureScale::penDragShowsWhatAFullRepaintShows()
{
    QFETCH(bool, highlighter);
    QFETCH(QSize, picture);
    TfrmCapture &w = FEditor->W();
    const TCaptureProbe probe(w);
    const QSize device
        = (QSizeF(FEditor->CanvasSize()) * QGuiApplication::primaryScreen()->devicePixelRatio()).toSize();
    QVERIFY(FEditor->Open(Texture(picture.isEmpty() ? device : picture)));
    if (highlighter)
        w.btnHighlighterClick();
    w.btnPenExtraThickClick();
    // Pending repaints are done before the drag, so that what follows is painted by the moves.
    QCoreApplication::processEvents();
    // A zigzag crossing itself, shown move by move as the window system would.
    const TFitTransform fit = TFitTransform::Fit(probe.Picture().size(), probe.Canvas()->DeviceSize());
    const auto at = [&](int x, int y) { return fit.Map(x, y).toPoint(); };
    Send(QEvent::MouseButtonPress, at(10, 10), Qt::LeftButton);
    for (int i = 1; i <= 40; ++i) {
        // Odd steps go down to y = 150, even ones back near the top: (16, 150), then (22, 14), and
        // so on to (250, 52).
        Send(QEvent::MouseMove, at(10 + i * 6, i % 2 ? 150 : 12 + i), Qt::LeftButton);
        // Each move gets a repaint of its own; without this, several could merge into one larger
        // repaint and hide a gap.
        QCoreApplication::processEvents();
    }
    QCOMPARE(probe.Lines().Count(), 1);
    // The press and 40 moves make 41 points, and the line is already in the list before the button
    // is released.
    QCOMPARE(probe.Lines()[0]->Points.size(), std::size_t(41));
    // What the window system was last given: the window's backing store.
    QPaintDevice *store = w.backingStore()->paintDevice();
    // The cast below holds only if the store really is a QImage.
    QCOMPARE(store->devType(), int(QInternal::Image));
    QImage window = static_cast<QImage *>(store)->convertToFormat(QImage::Format_RGB32);
    window.setDevicePixelRatio(1);
    // The canvas's place in the window, turned into device pixels, because the store covers the
    // whole window.
    const QRect canvas((QPointF(probe.Canvas()->mapTo(&w, QPoint(0, 0))) * Ratio()).toPoint(), device);
    QImage full = probe.Canvas()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    full.setDevicePixelRatio(1);
    QCOMPARE(window.copy(canvas), full);
    // Released only after the comparison, which is about the picture in mid-drag.
    Send(QEvent::MouseButtonRelease, at(250, 150), Qt::NoButton);
}

QM_TEST_MAIN(TestCaptureScale)
#include "tst_capture_scale.moc"
