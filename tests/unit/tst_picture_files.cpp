/*
 * Writes small pictures in several formats and checks how they are read back or refused. One group
 * counts the scans in JPEG data, another reads files in a format fixed by the caller, and the last
 * reads pictures whose format only the content tells, from a file and from memory. JPEGs with very
 * many scans run through all of them, as they must be refused before decoding. A refusal is
 * compared through ErrorText, whose text is empty when nothing was thrown.
 */
#include "files/capture_limits.h"
#include "files/image_file.h"
#include "files/jpeg_scans.h"
#include "support/error_text.h"
#include "support/scan_bomb.h"
#include "support/test_main.h"
#include "support/tiny_gif.h"

#include <QBuffer>
#include <QFile>
#include <QImageWriter>
#include <QTemporaryDir>

namespace {
// Neighbouring pixels differ, so shifted or swapped rows would show in a comparison. At width 64
// the red of the last column is 63 * 255 / 64 = 251.
QImage Gradient(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, qRgb(x * 255 / size.width(), y * 255 / size.height(), 90));
    return image;
}

QByteArray Encoded(const QImage &image, const char *format, bool progressive = false)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    // Only the JPEG rows ask for this; with false the picture is written as a single scan.
    writer.setProgressiveScanWrite(progressive);
    writer.write(image);
    return buffer.data();
}

// Taken by value because QBuffer needs a pointer to an array that is not const.
int Scans(QByteArray bytes)
{
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    return CountJpegScans(buffer, MaxJpegScans);
}
} // namespace

// QTest needs both enums as meta types to hold them in data columns.
Q_DECLARE_METATYPE(TPictureFormat)
Q_DECLARE_METATYPE(TScanDisguise)

class TestPictureFiles : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // QTest calls this before every data row. Replacing the pointer deletes the former directory,
    // so no row finds another's files.
    void init();
    void scansCountedAsTheDecoderFindsThem_data();
    void scansCountedAsTheDecoderFindsThem();
    void decodedOnlyInTheFormatOfItsRole_data();
    void decodedOnlyInTheFormatOfItsRole();
    void scanBombRefusedBeforeDecoding();
    void scansUpToTheLimitAreDecoded_data();
    void scansUpToTheLimitAreDecoded();
    void previewDecodedAtItsSize();
    void foreignPictureReadByItsContent_data();
    void foreignPictureReadByItsContent();

private:
    QString Write(const QString &name, const QByteArray &bytes);
    std::unique_ptr<QTemporaryDir> FDir;
};

void TestPictureFiles::init()
{
    FDir = std::make_unique<QTemporaryDir>();
}

// Gives the full path back, which the tests also expect at the start of the error text.
QString TestPictureFiles::Write(const QString &name, const QByteArray &bytes)
{
    const QString path = FDir->filePath(name);
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(bytes);
    return path;
}

void TestPictureFiles::scansCountedAsTheDecoderFindsThem_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("scans");
    const QImage picture = Gradient(QSize(64, 48));
    QTest::newRow("baseline") << Encoded(picture, "jpeg") << 1;
    // The encoder's own progression: DC, then bands of luminance and chrominance, refined.
    QTest::newRow("progressive") << Encoded(picture, "jpeg", true) << 10;
    // Counting ends at the first scan over the limit: with a limit of 64 the answer is 65, not
    // 5000.
    QTest::newRow("scan bomb, counting stops past the limit") << ScanBombJpeg(QSize(64, 64), 5000) << MaxJpegScans + 1;
    // Fewer scans than the comment is long: a reader that skips too far finds none.
    QTest::newRow("scan bomb with a fill byte before each scan")
        << ScanBombJpeg(QSize(64, 64), 1000, TScanDisguise::FillBytes) << MaxJpegScans + 1;
    QTest::newRow("scan bomb behind a comment longer than the read buffer")
        << ScanBombJpeg(QSize(64, 64), 1000, TScanDisguise::LongComment) << MaxJpegScans + 1;
    // Marker-like bytes inside a segment are skipped with it.
    QByteArray hidden = Encoded(picture, "jpeg");
    // The length 0x000E is 14: its own 2 bytes and three times 4 bytes of content. The explicit
    // sizes are needed because a zero byte would end the literal.
    const QByteArray comment = QByteArray("\xFF\xFE\x00\x0E", 4) + QByteArray("\xFF\xDA\x00\x02", 4).repeated(3);
    // Position 2 is right behind the two-byte marker that starts a JPEG, where a segment may
    // stand.
    hidden.insert(2, comment);
    QTest::newRow("scan markers inside a comment") << hidden << 1;
    // Data that is no JPEG counts 0 scans and is not an error.
    QTest::newRow("no JPEG") << Encoded(picture, "png") << 0;
    QTest::newRow("empty") << QByteArray() << 0;
}

void TestPictureFiles::scansCountedAsTheDecoderFindsThem()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, scans);
    QCOMPARE(Scans(bytes), scans);
}

// A picture is accepted only if its bytes are of the format asked for; a valid picture of another
// kind is refused as well.
void TestPictureFiles::decodedOnlyInTheFormatOfItsRole_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<TPictureFormat>("format");
    QTest::addColumn<bool>("read");
    const QImage picture = Gradient(QSize(32, 24));
    QTest::newRow("PNG as PNG") << Encoded(picture, "png") << TPictureFormat::Png << true;
    QTest::newRow("JPEG as JPEG") << Encoded(picture, "jpeg") << TPictureFormat::Jpeg << true;
    QTest::newRow("JPEG bytes as PNG") << Encoded(picture, "jpeg") << TPictureFormat::Png << false;
    QTest::newRow("PNG bytes as JPEG") << Encoded(picture, "png") << TPictureFormat::Jpeg << false;
    QTest::newRow("BMP bytes as PNG") << Encoded(picture, "bmp") << TPictureFormat::Png << false;
    // The scan bomb must not get past a PNG's name either.
    QTest::newRow("scan bomb as PNG") << ScanBombJpeg(QSize(7680, 4320), 2000) << TPictureFormat::Png << false;
}

void TestPictureFiles::decodedOnlyInTheFormatOfItsRole()
{
    QFETCH(QByteArray, bytes);
    QFETCH(TPictureFormat, format);
    QFETCH(bool, read);
    // The extension follows the requested format, so in the refused rows it is the bytes that
    // disagree, not the name.
    const QString path
        = Write(format == TPictureFormat::Png ? QStringLiteral("a.png") : QStringLiteral("a.jpg"), bytes);
    QImage picture;
    const QString error = ErrorText([&] { picture = ReadPictureFile(path, format); });
    if (read) {
        QCOMPARE(error, QString());
        QCOMPARE(picture.size(), QSize(32, 24));
    } else {
        // Only the first line, the path, is compared, since the reason differs from row to row.
        QVERIFY2(error.startsWith(path + QStringLiteral("\r\n")), qPrintable(error));
        // The error leaves the read before the assignment, so the picture stays null.
        QVERIFY(picture.isNull());
    }
}

void TestPictureFiles::scanBombRefusedBeforeDecoding()
{
    // 2,000 scans over an 8K picture: several seconds of decoding, refused unread.
    const QString path = Write(QStringLiteral("bomb.jpg"), ScanBombJpeg(QSize(7680, 4320), 2000));
    // Reading in full and reading a preview must refuse with the same text, so the scans are
    // checked on both ways.
    const QString expected = path + QStringLiteral("\r\nJPEG画像のスキャン数が多すぎます（64 まで）。");
    QCOMPARE(ErrorText([&] { ReadPictureFile(path, TPictureFormat::Jpeg); }), expected);
    QCOMPARE(ErrorText([&] { ReadPicturePreview(path, TPictureFormat::Jpeg, QSize(100, 100)); }), expected);
}

void TestPictureFiles::scansUpToTheLimitAreDecoded_data()
{
    QTest::addColumn<TScanDisguise>("disguise");
    QTest::newRow("plain") << TScanDisguise::None;
    QTest::newRow("fill bytes") << TScanDisguise::FillBytes;
    QTest::newRow("long comment") << TScanDisguise::LongComment;
}

void TestPictureFiles::scansUpToTheLimitAreDecoded()
{
    // The disguises are a decoder's JPEG as much as the plain bomb.
    QFETCH(TScanDisguise, disguise);
    // Exactly the limit is still accepted; refusal starts with one scan more.
    const QString path = Write(QStringLiteral("many.jpg"), ScanBombJpeg(QSize(40, 24), MaxJpegScans, disguise));
    QImage picture;
    QCOMPARE(ErrorText([&] { picture = ReadPictureFile(path, TPictureFormat::Jpeg); }), QString());
    QCOMPARE(picture.size(), QSize(40, 24));
}

void TestPictureFiles::previewDecodedAtItsSize()
{
    const QImage picture = Gradient(QSize(640, 160));
    const QString path = Write(QStringLiteral("wide.jpg"), Encoded(picture, "jpeg"));
    // 640 × 160 is fitted into 100 × 100 by the width: 160 * 100 / 640 = 25, so the proportions
    // stay.
    QCOMPARE(ReadPicturePreview(path, TPictureFormat::Jpeg, QSize(100, 100)).size(), QSize(100, 25));
    // Never enlarged.
    QCOMPARE(ReadPicturePreview(path, TPictureFormat::Jpeg, QSize(2000, 2000)).size(), QSize(640, 160));
}


namespace {
// A BMP whose header announces another size than its pixels have.
QByteArray BmpAnnouncing(QSize announced)
{
    QByteArray bytes = Encoded(Gradient(QSize(32, 24)), "bmp");
    // Writes a 32-bit number with its lowest byte first, as BMP headers store it: 10000 is 0x2710
    // and becomes 10 27 00 00.
    const auto put = [&](int at, qint32 v) {
        for (int i = 0; i < 4; ++i)
            bytes[at + i] = char(v >> (8 * i) & 0xFF);
    };
    // Width and height stand at bytes 18 and 22 of the file. The pixel data stays that of 32 × 24.
    put(18, announced.width());
    put(22, announced.height());
    return bytes;
}
} // namespace

void TestPictureFiles::foreignPictureReadByItsContent_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("name");
    // Set for the rows whose pixels must come back unchanged. JPEG is lossy, so there only size
    // and format are compared; refused rows do not use it.
    QTest::addColumn<bool>("exact");
    QTest::addColumn<QString>("refusal");
    const QImage picture = Gradient(QSize(32, 24));
    // The name's extension says nothing: the content decides among the four formats.
    QTest::newRow("PNG named .jpg") << Encoded(picture, "png") << "a.jpg" << true << QString();
    QTest::newRow("JPEG named .png") << Encoded(picture, "jpeg") << "a.png" << false << QString();
    QTest::newRow("BMP") << Encoded(picture, "bmp") << "a.bmp" << true << QString();
    QTest::newRow("WebP") << Encoded(picture, "webp") << "a.webp" << false << QString();
    QTest::newRow("GIF, which Qt would read") << TinyGif() << "a.gif" << false
                                               << "開けない形式です（PNG、JPEG、BMP、WebP の画像を開けます）。";
    QTest::newRow("text") << QByteArray("not a picture") << "a.png" << false
                          << "開けない形式です（PNG、JPEG、BMP、WebP の画像を開けます）。";
    QTest::newRow("scan bomb") << ScanBombJpeg(QSize(7680, 4320), 2000) << "a.png" << false
                               << "JPEG画像のスキャン数が多すぎます（64 まで）。";
    // 10000 × 5000 is 50,000,000 pixels, over the limit of 40,000,000. The file holds only 768, so
    // the refusal has to rest on the header.
    QTest::newRow("a header larger than the limit") << BmpAnnouncing(QSize(10000, 5000)) << "a.bmp" << false
                                                    << "画像が大きすぎます（10000 × 5000 画素、40000000 画素まで）。";
}

void TestPictureFiles::foreignPictureReadByItsContent()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, name);
    QFETCH(bool, exact);
    QFETCH(QString, refusal);
    const QString path = Write(name, bytes);
    // A file and the same bytes from the clipboard are read alike.
    for (const bool fromFile : { true, false }) {
        // Bytes from memory have no path, so the caller's name for them heads the error text
        // instead.
        const QString shown = fromFile ? path : QStringLiteral("clipboard");
        QImage picture;
        const QString error
            = ErrorText([&] { picture = fromFile ? ReadForeignPicture(path) : ReadForeignPicture(bytes, shown); });
        if (!refusal.isEmpty()) {
            QCOMPARE(error, shown + QStringLiteral("\r\n") + refusal);
            QVERIFY(picture.isNull());
            // A refused picture has nothing more to compare, but the second source still has its
            // turn.
            continue;
        }
        QCOMPARE(error, QString());
        QCOMPARE(picture.size(), QSize(32, 24));
        // All four formats must arrive as RGB32. The exact comparison below relies on it too, as
        // Gradient makes its picture in that format.
        QCOMPARE(picture.format(), QImage::Format_RGB32);
        if (exact)
            QCOMPARE(picture, Gradient(QSize(32, 24)));
    }
}

QM_TEST_MAIN(TestPictureFiles)
#include "tst_picture_files.moc"
