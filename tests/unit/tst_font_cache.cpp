#include "drawing/font_cache.h"
#include "support/test_main.h"

namespace {
TDrawText Text(const QString &family, int size = 12)
{
    TDrawText t;
    t.Text = QStringLiteral("a");
    t.Size = size;
    t.FontName = family;
    return t;
}

QString Family(int i)
{
    return QStringLiteral("Family %1").arg(i);
}
} // namespace

class TestFontCache : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void sameFaceIsResolvedOnce();
    void fullCacheDropsTheFontUsedLongestAgo();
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
    for (; next < 127; ++next)
        cache.Font(Text(Family(next)), 1);
    QCOMPARE(&cache.Font(kept, 1), keptFont);
    for (int round = 0; round < 3; ++round) {
        cache.Font(Text(Family(next++)), 1);
        QVERIFY(cache.Holds(kept, 1));
        QCOMPARE(&cache.Font(kept, 1), keptFont);
    }
    // The oldest ones made room, the newer ones stay.
    for (int i = 0; i < 3; ++i)
        QVERIFY2(!cache.Holds(Text(Family(i)), 1), qPrintable(Family(i)));
    for (int i = 3; i < next; ++i)
        QVERIFY2(cache.Holds(Text(Family(i)), 1), qPrintable(Family(i)));
}

QM_TEST_MAIN(TestFontCache)
#include "tst_font_cache.moc"
