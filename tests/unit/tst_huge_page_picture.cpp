// Screen-sized pictures in huge pages: usable as any picture, advised and aligned for huge pages,
// and unmapped with their last copy.
#include "platform/huge_page_picture.h"
#include "support/test_main.h"

#include <QFile>

namespace {
// The flags of the mapping that holds AAddress, from /proc/self/smaps; empty when none does.
QByteArray MappingFlags(const void *AAddress)
{
    // The kernel writes this file out anew when it is opened, so each call sees the mappings as
    // they are at that moment.
    QFile smaps(QStringLiteral("/proc/self/smaps"));
    if (!smaps.open(QIODevice::ReadOnly))
        return {};
    const auto address = quintptr(AAddress);
    bool inside = false;
    for (const QByteArray &line : smaps.readAll().split('\n')) {
        // A mapping's first line starts with its range, "start-end"; its fields start "Name:".
        const qsizetype space = line.indexOf(' ');
        const qsizetype dash = line.left(space).indexOf('-');
        // For "7f0000-7f2000 rw-p" the space is at 13 and the dash at 6, so the end is the 6
        // characters from 7. A field name such as "VmFlags:" has no dash and falls through.
        if (dash > 0 && !line.left(space).contains(':')) {
            const quintptr start = line.left(dash).toULongLong(nullptr, 16);
            const quintptr end = line.mid(dash + 1, space - dash - 1).toULongLong(nullptr, 16);
            // The end is exclusive, since a neighbouring mapping may start there. Each range line
            // sets this afresh, so flags of another mapping are not taken.
            inside = start <= address && address < end;
        } else if (inside && line.startsWith("VmFlags:")) {
            return line.mid(8).trimmed();
        }
    }
    return {};
}
} // namespace

class TestHugePagePicture : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void picturesAreWholeAndAdvised_data();
    void picturesAreWholeAndAdvised();
};

void TestHugePagePicture::picturesAreWholeAndAdvised_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QImage::Format>("format");
    QTest::addColumn<bool>("huge");
    QTest::newRow("full HD") << QSize(1920, 1080) << QImage::Format_RGB32 << true;
    QTest::newRow("4K") << QSize(3840, 2160) << QImage::Format_RGB32 << true;
    QTest::newRow("odd size, 3 bytes a pixel") << QSize(1921, 1081) << QImage::Format_RGB888 << true;
    // 640 × 480 × 4 is 1,228,800 bytes, less than the 2,097,152 of a 2 MiB page; full HD takes
    // 8,294,400.
    QTest::newRow("smaller than a huge page") << QSize(640, 480) << QImage::Format_RGB32 << false;
}

void TestHugePagePicture::picturesAreWholeAndAdvised()
{
    QFETCH(QSize, size);
    QFETCH(QImage::Format, format);
    QFETCH(bool, huge);

    // Kept past the block as a bare address to look up, not to read through.
    const uchar *pixels = nullptr;
    {
        QImage picture = NewHugePagePicture(size, format);
        QCOMPARE(picture.size(), size);
        QCOMPARE(picture.format(), format);
        // At 1921 pixels of 3 bytes a row needs 5763 bytes, so the multiple of 4 checked next
        // makes it at least 5764.
        QVERIFY(picture.bytesPerLine() >= size.width() * picture.depth() / 8);
        QCOMPARE(picture.bytesPerLine() % 4, 0);
        picture.fill(Qt::white);
        picture.setPixelColor(size.width() - 1, size.height() - 1, QColor(10, 20, 30));
        const QImage copy = picture;
        QCOMPARE(copy.pixelColor(size.width() - 1, size.height() - 1), QColor(10, 20, 30));
        QCOMPARE(copy.pixelColor(0, 0), QColor(Qt::white));
        // constBits() does not detach, so both images must still show the same address; bits()
        // would give the shared picture a copy of its own.
        pixels = picture.constBits();
        QCOMPARE(copy.constBits(), pixels);
        const QByteArray flags = MappingFlags(pixels);
        // "hg" is the kernel's mark for a mapping advised for huge pages. Splitting at spaces
        // compares whole flags.
        QCOMPARE(flags.split(' ').contains("hg"), huge);
        if (huge)
            QCOMPARE(quintptr(pixels) % (quintptr(2) << 20), quintptr(0));
    }
    // Gone with the last copy.
    if (huge)
        QVERIFY(MappingFlags(pixels).isEmpty());
}

QM_TEST_MAIN(TestHugePagePicture)
#include "tst_huge_page_picture.moc"
