/*
 * Paints DrawSelectionOverlay onto small in-memory images and compares the result pixel by pixel.
 * Overlay starts from a magenta canvas and a white screen, so a pixel that is never painted stays
 * magenta and fails. The data-driven test works out from the two corners alone what each pixel
 * must be; the other two run without a selection.
 */
#include "drawing/selection_overlay.h"
#include "support/test_main.h"

#include <QPainter>

namespace {

const QRgb White = qRgb(255, 255, 255), Dimmed = qRgb(155, 155, 155), Red = qRgb(255, 0, 0);

QImage Overlay(bool show, QPoint corner1, QPoint corner2)
{
    QImage screen(300, 200, QImage::Format_RGB32);
    screen.fill(White);
    QImage canvas(300, 200, QImage::Format_RGB32);
    canvas.fill(Qt::magenta);
    QPainter painter(&canvas);
    DrawSelectionOverlay(painter, canvas.size(), screen, show, corner1, corner2);
    return canvas;
}

} // namespace

class TestSelectionOverlay : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void dimsOutsideAndFramesTheSelection_data();
    void dimsOutsideAndFramesTheSelection();
    void noSelectionShowsTheScreenAsItIs();
    void screenIsDrawnUnscaledAtTheOrigin();
};

void TestSelectionOverlay::dimsOutsideAndFramesTheSelection_data()
{
    QTest::addColumn<QPoint>("corner1");
    QTest::addColumn<QPoint>("corner2");
    QTest::newRow("dragged down and right") << QPoint(50, 40) << QPoint(200, 150);
    // The same rectangle with its corners swapped must give the same picture.
    QTest::newRow("dragged up and left") << QPoint(200, 150) << QPoint(50, 40);
    QTest::newRow("whole canvas") << QPoint(0, 0) << QPoint(300, 200);
    // Only the top side, row 120, falls on the canvas; the other three lie outside it.
    QTest::newRow("beyond the canvas") << QPoint(-30, 120) << QPoint(350, 260);
    QTest::newRow("a click") << QPoint(120, 80) << QPoint(120, 80);
    QTest::newRow("one column") << QPoint(120, 80) << QPoint(121, 130);
}

void TestSelectionOverlay::dimsOutsideAndFramesTheSelection()
{
    QFETCH(QPoint, corner1);
    QFETCH(QPoint, corner2);
    const QImage out = Overlay(true, corner1, corner2);
    const int L = std::min(corner1.x(), corner2.x()), R = std::max(corner1.x(), corner2.x());
    const int T = std::min(corner1.y(), corner2.y()), B = std::max(corner1.y(), corner2.y());
    int frameRed = 0;
    for (int y = 0; y < out.height(); ++y)
        for (int x = 0; x < out.width(); ++x) {
            const QRgb c = out.pixel(x, y);
            // Right and bottom are exclusive: corners at x 50 and 200 cover columns 50 to 199. For
            // a click L equals R, so no pixel is inside and the whole canvas must be dimmed.
            const bool inside = x >= L && x < R && y >= T && y < B;
            const bool onFrame = inside && (x == L || x == R - 1 || y == T || y == B - 1);
            const bool ok = !inside ? c == Dimmed : onFrame ? (c == Red || c == White) : c == White;
            if (!ok)
                QFAIL(qPrintable(QStringLiteral("pixel %1,%2 is %3").arg(x).arg(y).arg(c, 8, 16)));
            frameRed += c == Red;
        }
    // Dashed: each visible side has red and gaps.
    const int visibleFrame = R > L && B > T ? (std::min(R, 300) - std::max(L, 0)) : 0;
    // The one-column case has a width of 1, too short to judge dashes by.
    if (visibleFrame > 20) {
        QVERIFY(frameRed > visibleFrame / 2);
        QVERIFY(frameRed < 4 * visibleFrame);
    }
}

void TestSelectionOverlay::noSelectionShowsTheScreenAsItIs()
{
    const QImage out = Overlay(false, QPoint(50, 40), QPoint(200, 150));
    QImage screen(300, 200, QImage::Format_RGB32);
    screen.fill(White);
    QCOMPARE(out, screen);
}

void TestSelectionOverlay::screenIsDrawnUnscaledAtTheOrigin()
{
    QImage screen(100, 50, QImage::Format_RGB32);
    // Each pixel encodes its own position, so a shift or scaling shows up.
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 100; ++x)
            screen.setPixel(x, y, qRgb(x, y, 7));
    QImage canvas(120, 60, QImage::Format_RGB32);
    canvas.fill(Qt::magenta);
    {
        QPainter painter(&canvas);
        DrawSelectionOverlay(painter, canvas.size(), screen, false, QPoint(), QPoint());
    }
    QCOMPARE(canvas.copy(0, 0, 100, 50), screen);
    // Beyond the 100x50 screen the canvas must turn black, not stay magenta.
    QCOMPARE(canvas.pixel(110, 55), qRgb(0, 0, 0));
}

QM_TEST_MAIN(TestSelectionOverlay)
#include "tst_selection_overlay.moc"
