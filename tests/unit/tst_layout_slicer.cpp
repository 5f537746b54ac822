/*
 * Paints a whole desktop as one picture, a plain colour for each monitor, and has it cut back into
 * one picture per monitor. The data rows give the monitors, the scale of the painted layout and
 * the sizes expected back. PaintedLayout builds the input from the same geometry that the slicer
 * receives, so a wrong offset or rounding shows as a foreign colour or a wrong size. A null
 * picture must give an empty result.
 */
#include "platform/layout_slicer.h"
#include "support/test_main.h"

#include <QPainter>

namespace {
// Each screen's logical area filled with its own colour, at the layout's scale.
QImage PaintedLayout(const std::vector<TFrozenScreen> &AScreens, qreal AScale, const QList<QColor> &AColors)
{
    // A null rectangle united with another gives the other, so the layout starts as the first
    // screen's area and does not take in the origin by itself.
    QRect layout;
    for (const TFrozenScreen &screen : AScreens)
        layout |= screen.Geometry;
    QImage picture((layout.size().toSizeF() * AScale).toSize(), QImage::Format_ARGB32);
    // Whatever no monitor covers stays magenta, a colour that no monitor is given, so a slice
    // reaching into a gap is noticed.
    picture.fill(Qt::magenta);
    QPainter painter(&picture);
    for (std::size_t i = 0; i < AScreens.size(); ++i) {
        // The picture's first pixel is the layout's top left corner, which may be negative: with a
        // layout from (-80, -60), a screen at (-80, 0) is painted at (0, 60).
        const QRect g = AScreens[i].Geometry.translated(-layout.topLeft());
        painter.fillRect(QRectF(g.topLeft().toPointF() * AScale, g.size().toSizeF() * AScale), AColors[int(i)]);
    }
    return picture;
}
} // namespace

using TScreens = std::vector<TFrozenScreen>;
// Lets QTest carry the vector in a data column; the alias is needed because the macro takes a
// plain type name.
Q_DECLARE_METATYPE(TScreens)

class TestLayoutSlicer : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void slicesEachMonitor_data();
    void slicesEachMonitor();
    void emptyPictureGivesNothing();
};

void TestLayoutSlicer::slicesEachMonitor_data()
{
    QTest::addColumn<TScreens>("screens");
    QTest::addColumn<qreal>("scale");
    QTest::addColumn<QList<QSize>>("sizes");

    // An expected size is the monitor's logical size times its own scale, not times the layout's:
    // 128 × 72 at scale 2 gives 256 × 144, also where the layout's scale is the same 2.
    QTest::newRow("one monitor") << TScreens { { "A", QRect(0, 0, 192, 108), 1, {} } } << qreal(1)
                                 << QList<QSize> { { 192, 108 } };
    QTest::newRow("side by side") << TScreens { { "A", QRect(0, 0, 192, 108), 1, {} },
        { "B", QRect(192, 0, 128, 102), 1, {} } } << qreal(1)
                                  << QList<QSize> { { 192, 108 }, { 128, 102 } };
    // The portal draws the whole layout at the highest scale: the scale-1 monitor comes back halved.
    QTest::newRow("1080p beside 1440p at 2") << TScreens { { "A", QRect(0, 0, 192, 108), 1, {} },
        { "B", QRect(192, 0, 128, 72), 2, {} } } << qreal(2)
                                             << QList<QSize> { { 192, 108 }, { 256, 144 } };
    // 55 pixels each: a part rounded outward would take the neighbour's first column, or one past
    // the picture, and be squeezed back to 55.
    QTest::newRow("two 50-pixel monitors at 1.1")
        << TScreens { { "A", QRect(0, 0, 50, 50), 1.1, {} }, { "B", QRect(50, 0, 50, 50), 1.1, {} } } << qreal(1.1)
        << QList<QSize> { { 55, 55 }, { 55, 55 } };
    // Both monitors have negative x, and the second starts at y 0, which is 50 × 1.1 = 55 rows
    // down in the picture.
    QTest::newRow("stacked at 1.1, the layout not at origin")
        << TScreens { { "A", QRect(-50, -50, 50, 50), 1.1, {} }, { "B", QRect(-50, 0, 50, 50), 1.1, {} } }
        << qreal(1.1) << QList<QSize> { { 55, 55 }, { 55, 55 } };
    // The layout is 182 × 137, so 102 columns to the right of the upper monitor stay magenta for
    // its 60 rows.
    QTest::newRow("layout not at origin, above and below")
        << TScreens { { "A", QRect(-80, -60, 80, 60), 1, {} }, { "B", QRect(-80, 0, 102, 77), 1, {} } }
        << qreal(1) << QList<QSize> { { 80, 60 }, { 102, 77 } };
}

void TestLayoutSlicer::slicesEachMonitor()
{
    QFETCH(TScreens, screens);
    QFETCH(qreal, scale);
    QFETCH(QList<QSize>, sizes);
    const QList<QColor> colors { Qt::red, Qt::green, Qt::blue };

    // The result must keep the order of the screens passed in, as the loop below pairs both lists
    // by index.
    const TScreens sliced = SliceLayoutPicture(PaintedLayout(screens, scale, colors), screens);

    QCOMPARE(int(sliced.size()), int(screens.size()));
    for (std::size_t i = 0; i < sliced.size(); ++i) {
        const TFrozenScreen &s = sliced[i];
        QCOMPARE(s.Name, screens[i].Name);
        QCOMPARE(s.Geometry, screens[i].Geometry);
        QCOMPARE(s.Picture.size(), sizes[int(i)]);
        // The painted layout is ARGB32, so the slices must have been converted to the format
        // without alpha.
        QCOMPARE(s.Picture.format(), QImage::Format_RGB32);
        // Corners and middle are this monitor's colour: nothing of a neighbour or of the gap.
        const QImage &p = s.Picture;
        // A slice shifted or enlarged by one pixel shows first at a corner. The last column is
        // width - 1, 54 for a 55-pixel slice.
        for (const QPoint at : { QPoint(0, 0), QPoint(p.width() - 1, 0), QPoint(0, p.height() - 1),
                 QPoint(p.width() - 1, p.height() - 1), QPoint(p.width() / 2, p.height() / 2) })
            QCOMPARE(QColor(p.pixel(at)), colors[int(i)]);
    }
}

void TestLayoutSlicer::emptyPictureGivesNothing()
{
    QVERIFY(SliceLayoutPicture(QImage(), { { "A", QRect(0, 0, 10, 10), 1, {} } }).empty());
}

QM_TEST_MAIN(TestLayoutSlicer)
#include "tst_layout_slicer.moc"
