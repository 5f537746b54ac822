/*
 * Checks how DrawEllipseFill and DrawEllipseOutline treat ellipses far larger than the view and
 * ellipses that fit it. Huge ones are recorded in a QPicture to see how far the drawing reaches,
 * or filled into an image and compared pixel by pixel with the ellipse equation in PlaceOf. One
 * that lies within the guard rectangle must match QPainter::drawEllipse exactly, with no
 * tolerance.
 */
#include "drawing/clipped_ellipse.h"
#include "support/test_main.h"

#include <QPainter>
#include <QPicture>

#include <cmath>

namespace {
// The 200 by 150 image with 10 pixels to spare on each side: x from -10 to 210, y from -10 to 160.
const QRectF Guard(-10, -10, 220, 170);

struct TPlace
{
    // A centre exactly on the edge counts as outside, since f is 0 there.
    bool Inside;
    // From the ellipse's edge, in pixels (to first order).
    double Distance;
};

// Where the centre of pixel (x, y) lies against the ellipse inscribed in `area`.
TPlace PlaceOf(const QRectF &area, int x, int y)
{
    const double a = area.width() / 2, b = area.height() / 2;
    const double dx = (x + 0.5 - area.center().x()) / a, dy = (y + 0.5 - area.center().y()) / b;
    // Dividing f by the length of its gradient gives the distance. With a = b = 100 and a point
    // 101 right of the centre, f is 0.0201 and the gradient 0.0202, so about 0.995 for a true
    // distance of 1.
    const double f = dx * dx + dy * dy - 1;
    return { f < 0, std::abs(f) / std::hypot(2 * dx / a, 2 * dy / b) };
}
} // namespace

class TestClippedEllipse : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void farEllipseReachesThePainterCut_data();
    void farEllipseReachesThePainterCut();
    void farFillCoversTheEllipsesPixels_data();
    void farFillCoversTheEllipsesPixels();
    void nearEllipseIsQtsOwn();
};

void TestClippedEllipse::farEllipseReachesThePainterCut_data()
{
    QTest::addColumn<QRectF>("area");
    QTest::addColumn<bool>("outline");
    QTest::addColumn<bool>("drawn");
    const QRectF around(-1e6, -1e6, 2e6, 2e6);
    // The leftmost point is (0, 0), and the edge is almost a vertical line: at y = 160 it has
    // moved by 160² / 2e6, about 0.013 pixels.
    const QRectF edgeInView(0, -1e6, 2e6, 2e6);
    QTest::newRow("fill around the view") << around << false << true;
    // Nothing of it can be seen, so nothing is drawn.
    QTest::newRow("outline around the view") << around << true << false;
    QTest::newRow("fill, edge in view") << edgeInView << false << true;
    QTest::newRow("outline, edge in view") << edgeInView << true << true;
}

void TestClippedEllipse::farEllipseReachesThePainterCut()
{
    QFETCH(QRectF, area);
    QFETCH(bool, outline);
    QFETCH(bool, drawn);
    QPicture recorded;
    QPainter painter(&recorded);
    painter.setPen(QPen(Qt::red, 3));
    painter.setBrush(Qt::blue);
    if (outline)
        DrawEllipseOutline(painter, area, Guard);
    else
        DrawEllipseFill(painter, area, Guard);
    painter.end();
    const QRect reached = recorded.boundingRect();
    QCOMPARE(!reached.isEmpty(), drawn);
    // The pen reaches 1.5 pixels past its path and the rectangle is in whole pixels, so 3 pixels
    // of slack are allowed.
    QVERIFY2(!drawn || Guard.adjusted(-3, -3, 3, 3).contains(reached),
        qPrintable(QStringLiteral("%1 %2 %3 %4")
                       .arg(reached.x())
                       .arg(reached.y())
                       .arg(reached.width())
                       .arg(reached.height())));
}

void TestClippedEllipse::farFillCoversTheEllipsesPixels_data()
{
    QTest::addColumn<QRectF>("area");
    QTest::newRow("edge across the view") << QRectF(60.3, -40000, 80000, 80000);
    // Both long edges cross the image, at y = 20.7 and 120.7, so rows 21 to 120 are inside.
    QTest::newRow("flat, across the view") << QRectF(-500000, 20.7, 1000000, 100);
    QTest::newRow("whole view inside") << QRectF(-1e6, -1e6, 2e6, 2e6);
}

void TestClippedEllipse::farFillCoversTheEllipsesPixels()
{
    QFETCH(QRectF, area);
    QImage image(200, 150, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    DrawEllipseFill(painter, area, Guard);
    painter.end();
    int filled = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const bool black = image.pixel(x, y) == qRgb(0, 0, 0);
            filled += black;
            // Only pixels whose centres lie within a tenth of a pixel of the edge may differ.
            const TPlace place = PlaceOf(area, x, y);
            if (black != place.Inside)
                QVERIFY2(
                    place.Distance < 0.1, qPrintable(QStringLiteral("%1, %2: %3").arg(x).arg(y).arg(place.Distance)));
        }
    QVERIFY(filled > 0);
}

void TestClippedEllipse::nearEllipseIsQtsOwn()
{
    const QRectF area(20.5, 10, 150.25, 120);
    QImage ours(200, 150, QImage::Format_RGB32), qts(200, 150, QImage::Format_RGB32);
    ours.fill(Qt::white);
    qts.fill(Qt::white);
    QPainter a(&ours), b(&qts);
    for (QPainter *p : { &a, &b }) {
        p->setPen(QPen(Qt::red, 5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p->setBrush(Qt::blue);
    }
    DrawEllipseFill(a, area, Guard);
    DrawEllipseOutline(a, area, Guard);
    // Drawn twice to mirror the two calls on a; with opaque colours the second pass changes
    // nothing.
    b.drawEllipse(area);
    b.drawEllipse(area);
    a.end();
    b.end();
    QCOMPARE(ours, qts);
}

QM_TEST_MAIN(TestClippedEllipse)
#include "tst_clipped_ellipse.moc"
