#include "drawing/effects_cache.h"
#include "support/capture_model.h"
#include "support/test_main.h"

#include <QRandomGenerator>

namespace {

QImage Noise(int w, int h, quint32 seed)
{
    QRandomGenerator rng(seed);
    QImage img(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.setPixel(x, y, rng.generate() | 0xFF000000u);
    return img;
}

template <class T> void Place(T &area, QRandomGenerator &rng, QSize picture)
{
    // Corners in drag order, sometimes reaching past the picture.
    area.Left = rng.bounded(-20, picture.width() + 20);
    area.Top = rng.bounded(-20, picture.height() + 20);
    area.Right = area.Left + rng.bounded(-60, 60);
    area.Bottom = area.Top + rng.bounded(-60, 60);
}

} // namespace

class TestEffectsCache : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void followsEveryEdit();
    void noticesPictureChanges();
    void followsTheDisplaySize();
};

// Random edits of every kind the tools make, each checked against a fresh computation.
void TestEffectsCache::followsEveryEdit()
{
    const QImage picture = Noise(160, 120, 7);
    const QSize display(230, 173);
    TCaptureModel a;
    TEffectsCache cache;
    QRandomGenerator rng(42);
    for (int step = 0; step < 400; ++step) {
        const int mosaics = a.Mosaics.Count(), blurs = a.BlurAreas.Count();
        switch (rng.bounded(7)) {
        case 0:
            Place(*a.Mosaics.Add(std::make_unique<TMosaicArea>()), rng, picture.size());
            a.Mosaics[a.Mosaics.Count() - 1]->BlockSize = 5 * (1 + rng.bounded(4));
            break;
        case 1:
            Place(*a.BlurAreas.Add(std::make_unique<TBlurArea>()), rng, picture.size());
            a.BlurAreas[a.BlurAreas.Count() - 1]->Radius = 4 * (1 + rng.bounded(4));
            break;
        case 2: // move or resize in place
            if (mosaics) {
                TMosaicArea *m = a.Mosaics[rng.bounded(mosaics)];
                m->Left += rng.bounded(-5, 6);
                m->Bottom += rng.bounded(-5, 6);
            }
            break;
        case 3:
            if (blurs) {
                TBlurArea *b = a.BlurAreas[rng.bounded(blurs)];
                b->Top += rng.bounded(-5, 6);
                b->Right += rng.bounded(-5, 6);
            }
            break;
        case 4: // strength changes
            if (mosaics)
                a.Mosaics[rng.bounded(mosaics)]->BlockSize = rng.bounded(-1, 21);
            if (blurs)
                a.BlurAreas[rng.bounded(blurs)]->Radius = rng.bounded(-1, 17);
            break;
        case 5: // deletion from anywhere in the list
            if (mosaics)
                a.Mosaics.Delete(rng.bounded(mosaics));
            break;
        default:
            if (blurs)
                a.BlurAreas.Delete(rng.bounded(blurs));
        }
        const QImage &cached = cache.Fitted(picture, a.Lists(), display);
        if (cached != FittedPicture(picture, a.Lists(), display))
            QFAIL(qPrintable(QStringLiteral("step %1").arg(step)));
    }
}

void TestEffectsCache::noticesPictureChanges()
{
    QImage picture = Noise(80, 60, 1);
    const QSize display(80, 60);
    TCaptureModel a;
    auto *m = a.Mosaics.Add(std::make_unique<TMosaicArea>());
    *m = TMosaicArea { 10, 10, 50, 40, 10 };
    TEffectsCache cache;
    QCOMPARE(cache.Fitted(picture, a.Lists(), display), FittedPicture(picture, a.Lists(), display));

    picture.setPixel(30, 25, qRgb(1, 2, 3)); // in place, as a tool might
    QCOMPARE(cache.Fitted(picture, a.Lists(), display), FittedPicture(picture, a.Lists(), display));

    picture = Noise(80, 60, 2); // replaced, same size
    QCOMPARE(cache.Fitted(picture, a.Lists(), display), FittedPicture(picture, a.Lists(), display));

    picture = picture.copy(5, 5, 60, 40); // cropped
    QCOMPARE(cache.Fitted(picture, a.Lists(), QSize(60, 40)), FittedPicture(picture, a.Lists(), QSize(60, 40)));
}

void TestEffectsCache::followsTheDisplaySize()
{
    const QImage picture = Noise(80, 60, 3);
    TCaptureModel a;
    *a.BlurAreas.Add(std::make_unique<TBlurArea>()) = TBlurArea { 0, 0, 60, 60, 8 };
    TEffectsCache cache;
    for (QSize display : { QSize(80, 60), QSize(160, 120), QSize(40, 30) })
        QCOMPARE(cache.Fitted(picture, a.Lists(), display), FittedPicture(picture, a.Lists(), display));
}

QM_TEST_MAIN(TestEffectsCache)
#include "tst_effects_cache.moc"
