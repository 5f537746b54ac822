#include "drawing/clipped_ellipse.h"
#include "support/test_main.h"

#include <QPainter>
#include <QPicture>

namespace {
const QRectF Guard(-10, -10, 220, 170);

// Whether the centre of pixel (x, y) lies inside the ellipse inscribed in `area`.
bool Inside(const QRectF &area, int x, int y)
{
    const double dx = (x + 0.5 - area.center().x()) / (area.width() / 2);
    const double dy = (y + 0.5 - area.center().y()) / (area.height() / 2);
    return dx * dx + dy * dy < 1;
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
    const QRectF around(-1e6, -1e6, 2e6, 2e6);
    const QRectF edgeInView(0, -1e6, 2e6, 2e6);
    QTest::newRow("fill around the view") << around << false;
    QTest::newRow("outline around the view") << around << true;
    QTest::newRow("fill, edge in view") << edgeInView << false;
    QTest::newRow("outline, edge in view") << edgeInView << true;
}

void TestClippedEllipse::farEllipseReachesThePainterCut()
{
    QFETCH(QRectF, area);
    QFETCH(bool, outline);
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
    QVERIFY(!reached.isEmpty());
    QVERIFY2(Guard.adjusted(-3, -3, 3, 3).contains(reached),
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
    int wrong = 0, filled = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const bool black = image.pixel(x, y) == qRgb(0, 0, 0);
            filled += black;
            wrong += black != Inside(area, x, y);
        }
    QVERIFY(filled > 0);
    // Only pixels whose centres lie within a twentieth of a pixel of the edge may differ.
    QVERIFY2(wrong <= 2, qPrintable(QString::number(wrong)));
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
    b.drawEllipse(area);
    b.drawEllipse(area);
    a.end();
    b.end();
    QCOMPARE(ours, qts);
}

QM_TEST_MAIN(TestClippedEllipse)
#include "tst_clipped_ellipse.moc"
