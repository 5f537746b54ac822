/*
 * Checks that TFontCache hands out one lasting font per face and size, drops the least recently
 * used one when full, and gives families the system does not know the default face. Identity is
 * tested by comparing the addresses of returned references, so an equal copy elsewhere would fail.
 * Each case builds its own cache and therefore starts with no fonts in it.
 */
#include "drawing/annotation_painter.h"
#include "drawing/font_cache.h"
#include "drawing/font_family.h"
#include "support/test_main.h"

#include <QFontDatabase>
#include <QPainter>

namespace {
TDrawText Text(const QString &family, int size = 12)
{
    TDrawText t;
    t.Text = QStringLiteral("a");
    t.Size = size;
    t.FontName = family;
    return t;
}

// The fonts of one face at other sizes.
TDrawText Sized(int i)
{
    return Text(QStringLiteral("Serif"), 100 + i);
}
} // namespace

class TestFontCache : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void sameFaceIsResolvedOnce();
    void fullCacheDropsTheFontUsedLongestAgo();
    void unknownFamiliesShareTheDefaultFace();
    void knownFamiliesKeepTheirOwn_data();
    void knownFamiliesKeepTheirOwn();
};

void TestFontCache::sameFaceIsResolvedOnce()
{
    TFontCache cache;
    const QFont *first = &cache.Font(Text(QStringLiteral("Serif")), 1);
    QCOMPARE(&cache.Font(Text(QStringLiteral("Serif")), 1), first);
    QCOMPARE(first->pointSize(), 12);
    // Another scale is another size, so another font.
    QCOMPARE(cache.Font(Text(QStringLiteral("Serif")), 2).pointSize(), 24);
    QVERIFY(cache.Holds(Text(QStringLiteral("Serif")), 1));
}

void TestFontCache::fullCacheDropsTheFontUsedLongestAgo()
{
    TFontCache cache;
    // The fonts of one repaint, asked for again and again while others come and go.
    const TDrawText kept = Text(QStringLiteral("Kept"));
    const QFont *keptFont = &cache.Font(kept, 1);
    int next = 0;
    // With Kept this makes 128 fonts, which the cache must hold at once. Asking for Kept again
    // below also makes it the most recently used.
    for (; next < 127; ++next)
        cache.Font(Sized(next), 1);
    QCOMPARE(&cache.Font(kept, 1), keptFont);
    for (int round = 0; round < 3; ++round) {
        cache.Font(Sized(next++), 1);
        QVERIFY(cache.Holds(kept, 1));
        QCOMPARE(&cache.Font(kept, 1), keptFont);
    }
    // The oldest ones made room, the newer ones stay.
    for (int i = 0; i < 3; ++i)
        QVERIFY2(!cache.Holds(Sized(i), 1), qPrintable(QString::number(i)));
    // After three rounds next is 130, so sizes 103 to 229 remain: 127 fonts, and Kept is the
    // 128th.
    for (int i = 3; i < next; ++i)
        QVERIFY2(cache.Holds(Sized(i), 1), qPrintable(QString::number(i)));
}

void TestFontCache::unknownFamiliesShareTheDefaultFace()
{
    TFontCache cache;
    const QFont *first = &cache.Font(Text(QStringLiteral("No such family 1")), 1);
    QCOMPARE(first->family(), DefaultTextFamily);
    for (int i = 2; i < 300; ++i)
        QCOMPARE(&cache.Font(Text(QStringLiteral("No such family %1").arg(i)), 1), first);
    // Drawn exactly as the default family is.
    QImage unknown(120, 40, QImage::Format_RGB32), fallback(unknown.size(), QImage::Format_RGB32);
    for (auto [image, family] :
        { std::pair { &unknown, QStringLiteral("No such family") }, std::pair { &fallback, DefaultTextFamily } }) {
        // A new QImage has undefined pixels, so both need the same background before they can be
        // compared.
        image->fill(Qt::white);
        // The painter ends with each pass of the loop, before the images are compared.
        QPainter p(image);
        TDrawText t = Text(family, 20);
        t.Text = QStringLiteral("Wag");
        PaintText(p, TFitTransform::Identity(image->size()), t);
    }
    QCOMPARE(unknown, fallback);
}

void TestFontCache::knownFamiliesKeepTheirOwn_data()
{
    QTest::addColumn<QString>("family");
    const QStringList installed = QFontDatabase::families();
    // Leaves before first() is called on an empty list.
    QVERIFY(!installed.isEmpty());
    QTest::newRow("installed") << installed.first();
    QTest::newRow("installed, other case") << installed.first().toUpper();
    // Substitutions belong to the whole process, so this one is still there when the row runs. The
    // alias must keep its own name instead of turning into the default or the family behind it.
    QFont::insertSubstitution(QStringLiteral("Alias Of An Installed One"), installed.first());
    QTest::newRow("substituted") << QStringLiteral("Alias Of An Installed One");
}

void TestFontCache::knownFamiliesKeepTheirOwn()
{
    QFETCH(QString, family);
    TFontCache cache;
    QCOMPARE(cache.Font(Text(family), 1).family(), family);
    QCOMPARE(AnnotationFont(Text(family), 1).family(), family);
}

QM_TEST_MAIN(TestFontCache)
#include "tst_font_cache.moc"
