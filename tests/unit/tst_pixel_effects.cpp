/*
 * Checks ApplyMosaic and ApplyBlur on pictures whose pixels encode their own coordinates, so a
 * wrong source pixel shows up as a wrong colour. The mosaic is compared with a slow second
 * calculation, MosaicPixel, done in 64 bits for one pixel at a time. The blur is judged by its
 * properties instead: how many blocks it leaves, and how far each pixel's colour has travelled.
 * Areas are half-open, with Right and Bottom just outside, and may reach far beyond the picture.
 */
#include "drawing/pixel_effects.h"
#include "support/test_main.h"

#include <climits>
#include <cstdint>

// Lets TRect travel through Qt Test's data tables; the macro has to stand outside any namespace.
Q_DECLARE_METATYPE(TRect)

namespace {

// Every pixel a different colour, so each output pixel tells where it came from.
QImage Numbered(int w, int h, QImage::Format format = QImage::Format_RGB32)
{
    // Red and green hold the low bytes of x and y, and blue holds the next four bits of each, so
    // colours stay distinct up to 4096 x 4096.
    QImage img(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.setPixel(x, y, qRgb(x & 0xFF, y & 0xFF, (x >> 8) * 16 + (y >> 8)));
    return img.convertToFormat(format);
}

std::int64_t FloorDiv(std::int64_t a, std::int64_t b)
{
    // Division in C++ cuts towards zero, so a negative a is rounded by hand: FloorDiv(-7, 10) is
    // -(16 / 10) = -1. b must be positive.
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

// What a pixel inside the picture must become, worked out for that pixel alone: its block
// on the grid from the area's corner, the block's centre, clamped into the picture.
QRgb MosaicPixel(const QImage &original, const TRect &r, int block, int x, int y)
{
    // 64 bits, because v - origin and start + block can leave the 32-bit range. With origin -7,
    // end 16 and block 10, column 0 lies in the block -7 to 3, whose centre -2 is clamped to 0;
    // column 14 lies in the cut block 13 to 16, whose centre is 14.
    const auto axis = [&](std::int64_t v, std::int64_t origin, std::int64_t end, std::int64_t size) {
        const std::int64_t start = origin + FloorDiv(v - origin, block) * block;
        const std::int64_t stop = std::min(start + block, end);
        return int(std::clamp<std::int64_t>(start + (stop - start) / 2, 0, size - 1));
    };
    return original.pixel(axis(x, r.Left, r.Right, original.width()), axis(y, r.Top, r.Bottom, original.height()));
}

bool Inside(const TRect &r, int x, int y)
{
    return x >= r.Left && x < r.Right && y >= r.Top && y < r.Bottom;
}

// Runs of equal colour along a row segment or a column segment.
int Runs(const QImage &img, int x, int y, int dx, int dy, int count)
{
    // Counts colour changes between neighbours, starting from one run, so two adjoining blocks of
    // the same colour would count as one.
    int runs = 1;
    for (int i = 1; i < count; ++i)
        if (img.pixel(x + i * dx, y + i * dy) != img.pixel(x + (i - 1) * dx, y + (i - 1) * dy))
            ++runs;
    return runs;
}

} // namespace

class TestPixelEffects : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void mosaicBlocksOfTheWorkedFigure();
    void mosaicMatchesItsDefinition_data();
    void mosaicMatchesItsDefinition();
    void mosaicWithoutBlockSizeChangesNothing();
    void mosaicOf24BitPicture();
    void blurReducesToRadiusBlocks_data();
    void blurReducesToRadiusBlocks();
    void blurOutsideOrWithoutRadiusChangesNothing_data();
    void blurOutsideOrWithoutRadiusChangesNothing();
    void blurIsClippedToThePicture();
};

void TestPixelEffects::mosaicBlocksOfTheWorkedFigure()
{
    const QImage original = Numbered(40, 30);
    QImage img = original;
    ApplyMosaic(img, 10, TRect { 5, 4, 28, 16 });
    // Blocks 10, 10, 3 wide and 10, 2 high, each one colour: that of its centre pixel.
    const int xs[] = { 5, 15, 25, 28 }, ys[] = { 4, 14, 16 };
    for (int by = 0; by < 2; ++by)
        for (int bx = 0; bx < 3; ++bx) {
            const int l = xs[bx], r = xs[bx + 1], t = ys[by], b = ys[by + 1];
            const QRgb centre = original.pixel(l + (r - l) / 2, t + (b - t) / 2);
            for (int y = t; y < b; ++y)
                for (int x = l; x < r; ++x)
                    QCOMPARE(img.pixel(x, y), centre);
        }
    QCOMPARE(img.pixel(27, 15), original.pixel(26, 15)); // the 3 x 2 block takes (x + 1, y + 1)
    QCOMPARE(img.pixel(4, 4), original.pixel(4, 4));
    QCOMPARE(img.pixel(28, 15), original.pixel(28, 15));
    QCOMPARE(img.pixel(5, 16), original.pixel(5, 16));
}

void TestPixelEffects::mosaicMatchesItsDefinition_data()
{
    QTest::addColumn<TRect>("area");
    QTest::addColumn<int>("block");
    QTest::newRow("inside") << TRect { 3, 2, 31, 27 } << 5;
    // The only block reaching into the picture runs from 35 to 45 and from 25 to 35; its centre
    // (40, 30) is clamped to the last pixel, (39, 29).
    QTest::newRow("past right and bottom") << TRect { 35, 25, 58, 37 } << 10;
    QTest::newRow("past left and top") << TRect { -7, -3, 16, 9 } << 10;
    QTest::newRow("larger than the picture") << TRect { -13, -11, 60, 45 } << 20;
    QTest::newRow("far outside, all round") << TRect { -2000000000, -2000000000, 2000000000, 2000000000 } << 7;
    QTest::newRow("whole 32-bit range") << TRect { INT_MIN, INT_MIN, INT_MAX, INT_MAX } << 3;
    // Column 0 is 2^31 away from the left edge, one block along, so its block starts at -1 and its
    // centre, 1073741822, is clamped to column 39. The whole picture takes the colour of its last
    // pixel.
    QTest::newRow("block of the whole range") << TRect { INT_MIN, INT_MIN, INT_MAX, INT_MAX } << INT_MAX;
    // No pixel lies inside this area or the next, so the expected picture is the original.
    QTest::newRow("wholly right") << TRect { 2000000000, 0, 2147483647, 30 } << 20;
    QTest::newRow("wholly left") << TRect { INT_MIN, 0, -1, 30 } << 5;
    QTest::newRow("block larger than the area") << TRect { 4, 4, 9, 7 } << 50;
    QTest::newRow("blocks of one pixel") << TRect { -3, 2, 31, 27 } << 1;
}

void TestPixelEffects::mosaicMatchesItsDefinition()
{
    QFETCH(TRect, area);
    QFETCH(int, block);
    const QImage original = Numbered(40, 30);
    QImage img = original;
    ApplyMosaic(img, block, area);
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QRgb want = Inside(area, x, y) ? MosaicPixel(original, area, block, x, y) : original.pixel(x, y);
            if (img.pixel(x, y) != want)
                QFAIL(qPrintable(QStringLiteral("pixel %1,%2").arg(x).arg(y)));
        }
}

void TestPixelEffects::mosaicWithoutBlockSizeChangesNothing()
{
    const QImage original = Numbered(20, 20);
    for (int block : { 0, -5, INT_MIN }) {
        QImage img = original;
        ApplyMosaic(img, block, TRect { 0, 0, 20, 20 });
        QCOMPARE(img, original);
    }
    QImage empty;
    ApplyMosaic(empty, 10, TRect { 0, 0, 20, 20 });
    QVERIFY(empty.isNull());
}

void TestPixelEffects::mosaicOf24BitPicture()
{
    const TRect area { 2, 3, 37, 21 };
    QImage rgb32 = Numbered(40, 30);
    QImage rgb888 = Numbered(40, 30, QImage::Format_RGB888);
    ApplyMosaic(rgb32, 10, area);
    ApplyMosaic(rgb888, 10, area);
    ApplyBlur(rgb32, 4, area);
    ApplyBlur(rgb888, 4, area);
    QCOMPARE(rgb888.format(), QImage::Format_RGB888);
    // QImage's == also compares formats, hence the conversion before the two results are matched.
    QCOMPARE(rgb888.convertToFormat(QImage::Format_RGB32), rgb32);
}

void TestPixelEffects::blurReducesToRadiusBlocks_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("radius");
    QTest::addColumn<int>("across");
    QTest::addColumn<int>("down");
    // Blocks along a side are the side divided by the radius, rounded down but never zero: 50 / 16
    // gives 3, and 10 / 16 gives 1.
    QTest::newRow("50 wide, radius 16") << 50 << 20 << 16 << 3 << 1;
    QTest::newRow("10 wide, radius 16") << 10 << 10 << 16 << 1 << 1;
    QTest::newRow("radius 8") << 64 << 33 << 8 << 8 << 4;
    QTest::newRow("radius 1 keeps every pixel") << 7 << 5 << 1 << 7 << 5;
}

void TestPixelEffects::blurReducesToRadiusBlocks()
{
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(int, radius);
    QFETCH(int, across);
    QFETCH(int, down);
    const QImage original = Numbered(100, 60);
    QImage img = original;
    const int l = 10, t = 5;
    ApplyBlur(img, radius, TRect { l, t, l + width, t + height });
    for (int y = t; y < t + height; ++y)
        QCOMPARE(Runs(img, l, y, 1, 0, width), across);
    for (int x = l; x < l + width; ++x)
        QCOMPARE(Runs(img, x, t, 0, 1, height), down);
    // Each block keeps a pixel of its own, so the result stays a picture of the area.
    for (int y = t; y < t + height; ++y)
        for (int x = l; x < l + width; ++x) {
            const QRgb c = img.pixel(x, y);
            // Undoes Numbered: red and green give the low bytes, blue the high bits. The source
            // must lie less than two radii away, or less than four pixels at radius 1.
            const int sx = qRed(c) + (qBlue(c) / 16) * 256, sy = qGreen(c) + (qBlue(c) % 16) * 256;
            QVERIFY(std::abs(sx - x) < std::max(radius, 2) * 2);
            QVERIFY(std::abs(sy - y) < std::max(radius, 2) * 2);
        }
    QCOMPARE(img.pixel(l - 1, t), original.pixel(l - 1, t));
    QCOMPARE(img.pixel(l + width, t + height - 1), original.pixel(l + width, t + height - 1));
    QCOMPARE(img.pixel(l, t + height), original.pixel(l, t + height));
}

void TestPixelEffects::blurOutsideOrWithoutRadiusChangesNothing_data()
{
    QTest::addColumn<TRect>("area");
    QTest::addColumn<int>("radius");
    QTest::newRow("radius 0") << TRect { 0, 0, 40, 30 } << 0;
    QTest::newRow("negative radius") << TRect { 0, 0, 40, 30 } << -8;
    // Starts at column 40, the first one past a picture 40 wide.
    QTest::newRow("wholly outside") << TRect { 40, 0, 90, 30 } << 4;
    QTest::newRow("far outside") << TRect { -2000000000, -2000000000, -1000000000, 2000000000 } << 8;
    QTest::newRow("empty") << TRect { 10, 10, 10, 20 } << 4;
}

void TestPixelEffects::blurOutsideOrWithoutRadiusChangesNothing()
{
    QFETCH(TRect, area);
    QFETCH(int, radius);
    const QImage original = Numbered(40, 30);
    QImage img = original;
    ApplyBlur(img, radius, area);
    QCOMPARE(img, original);
}

void TestPixelEffects::blurIsClippedToThePicture()
{
    const QImage original = Numbered(40, 30);
    QImage whole = original, clipped = original;
    ApplyBlur(whole, 4, TRect { 20, 10, 40, 30 });
    // The number of blocks must come from the visible part, 20 / 4 = 5 each way, and not from the
    // huge area asked for.
    ApplyBlur(clipped, 4, TRect { 20, 10, INT_MAX, INT_MAX });
    QCOMPARE(clipped, whole);
    // Without this, a blur that did nothing would pass too.
    QVERIFY(whole != original);
}

QM_TEST_MAIN(TestPixelEffects)
#include "tst_pixel_effects.moc"
