/*
 * Encodes each picture with EncodeFastPng and with EncodeQuickPng, decodes the bytes with Qt's
 * image reader and expects the same pixels back. The pictures are generated: random noise, which
 * hardly compresses, and screen-like drawings with large flat areas. Sizes and formats go to the
 * edges of what an encoder meets, such as a single row or padded scan lines.
 */
#include "files/png_encoder.h"
#include "support/test_main.h"

#include <QBuffer>
#include <QImageReader>
#include <QPainter>
#include <QRandomGenerator>

namespace {

QImage Noise(QSize ASize, QImage::Format AFormat)
{
    QImage img(ASize, QImage::Format_ARGB32);
    // Seeded from the size, so a failing picture comes back the same on the next run.
    QRandomGenerator rng(ASize.width() * 31 + ASize.height());
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            img.setPixel(x, y, rng.generate());
    return img.convertToFormat(AFormat);
}

// Flat areas, text and edges, as on a screen.
QImage Screen(QSize ASize)
{
    QImage img(ASize, QImage::Format_RGB32);
    img.fill(QColor(240, 240, 240));
    QPainter p(&img);
    p.fillRect(0, 0, ASize.width(), 12, QColor(40, 80, 160));
    p.setPen(Qt::black);
    for (int y = 20; y < ASize.height(); y += 14)
        p.drawText(4, y, QStringLiteral("Quillmark 画面 0123456789 abcdefghij"));
    return img;
}

} // namespace

class TestPngEncoder : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void decodesToTheSamePixels_data();
    void decodesToTheSamePixels();
};

void TestPngEncoder::decodesToTheSamePixels_data()
{
    QTest::addColumn<QImage>("picture");
    // In the 24-bit entry, 33 pixels of 3 bytes make 99, which QImage pads to 100; the padding
    // must not be encoded as pixels.
    const struct
    {
        const char *Row;
        QImage Picture;
    } pictures[] = {
        { "screen", Screen(QSize(301, 157)) },
        { "noise, every byte value", Noise(QSize(97, 61), QImage::Format_RGB32) },
        { "one pixel", Noise(QSize(1, 1), QImage::Format_RGB32) },
        { "one row", Noise(QSize(500, 1), QImage::Format_RGB32) },
        { "one column", Noise(QSize(1, 300), QImage::Format_RGB32) },
        { "24-bit rows with padding", Noise(QSize(33, 17), QImage::Format_RGB888) },
        { "alpha is dropped", Noise(QSize(40, 30), QImage::Format_ARGB32) },
        // Tall enough for the quick encoder's bands, which then join within flat areas and noise.
        { "bands of a screen", Screen(QSize(640, 1001)) },
        { "bands of noise", Noise(QSize(300, 777), QImage::Format_RGB32) },
    };
    // Each picture is made once and gives two rows, one for each encoder. Columns must be declared
    // before the first row is added.
    QTest::addColumn<bool>("quick");
    for (const auto &p : pictures) {
        QTest::addRow("%s", p.Row) << p.Picture << false;
        QTest::addRow("%s, quick", p.Row) << p.Picture << true;
    }
}

void TestPngEncoder::decodesToTheSamePixels()
{
    QFETCH(QImage, picture);
    QFETCH(bool, quick);
    QByteArray png = quick ? EncodeQuickPng(picture) : EncodeFastPng(picture);
    QBuffer buffer(&png);
    QImageReader reader(&buffer, "png");
    const QImage decoded = reader.read();
    QVERIFY2(!decoded.isNull(), qPrintable(reader.errorString()));
    // Opaque truecolour, as the capture is.
    QCOMPARE(decoded.format(), QImage::Format_RGB32);
    // The expected side drops alpha without blending it, so the colour bytes under a transparent
    // pixel must come back unchanged.
    QCOMPARE(decoded, picture.convertToFormat(QImage::Format_RGB32));
}

QM_TEST_MAIN(TestPngEncoder)
#include "tst_png_encoder.moc"
