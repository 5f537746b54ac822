#include "drawing/effects_cache.h"
#include "drawing/image_part.h"
#include "model/annotation_shift.h"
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
    void followsCrops();
    void imageParts();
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

// Crops told to the cache, as the capture window tells it, each followed by a few edits:
// areas inside the cut, across it, overlapping one across it, and outside the picture.
void TestEffectsCache::followsCrops()
{
    QRandomGenerator rng(5);
    for (int round = 0; round < 40; ++round) {
        QImage picture = Noise(200, 150, quint32(round));
        TCaptureModel a;
        for (int i = 0; i < 8; ++i) {
            Place(*a.Mosaics.Add(std::make_unique<TMosaicArea>()), rng, picture.size());
            a.Mosaics[i]->BlockSize = 3 + rng.bounded(8);
            Place(*a.BlurAreas.Add(std::make_unique<TBlurArea>()), rng, picture.size());
            a.BlurAreas[i]->Radius = 2 + rng.bounded(8);
        }
        TEffectsCache cache;
        QSize display(300, 225);
        QCOMPARE(cache.Fitted(picture, a.Lists(), display), FittedPicture(picture, a.Lists(), display));
        for (int crop = 0; crop < 3; ++crop) {
            const int l = rng.bounded(std::max(1, picture.width() / 2));
            const int t = rng.bounded(std::max(1, picture.height() / 2));
            const QRect r(l, t, 1 + rng.bounded(picture.width() - l), 1 + rng.bounded(picture.height() - t));
            const TShift d { -l, -t };
            ShiftAnnotations(a.Mosaics, d);
            ShiftAnnotations(a.BlurAreas, d);
            picture = crop % 2 ? ImagePart(picture, r) : picture.copy(r);
            cache.PictureCropped(r, picture);
            // Once on a display of the same size, once on another.
            if (crop == 1)
                display = QSize(160, 90);
            const QString where = QStringLiteral("round %1, crop %2").arg(round).arg(crop);
            QVERIFY2(cache.Fitted(picture, a.Lists(), display) == FittedPicture(picture, a.Lists(), display),
                qPrintable(where));
            a.Mosaics[0]->Left += 3;
            a.BlurAreas[1]->Radius += 1;
            QVERIFY2(cache.Fitted(picture, a.Lists(), display) == FittedPicture(picture, a.Lists(), display),
                qPrintable(where + QStringLiteral(", edited")));
        }
    }

    // A hint that the next picture then contradicts is only a lost saving.
    const QImage picture = Noise(100, 80, 9);
    TCaptureModel a;
    *a.Mosaics.Add(std::make_unique<TMosaicArea>()) = TMosaicArea { 10, 10, 60, 50, 7 };
    TEffectsCache cache;
    cache.Fitted(picture, a.Lists(), QSize(100, 80));
    cache.PictureCropped(QRect(5, 5, 50, 40), picture.copy(5, 5, 50, 40));
    const QImage other = Noise(50, 40, 10);
    QCOMPARE(cache.Fitted(other, a.Lists(), QSize(50, 40)), FittedPicture(other, a.Lists(), QSize(50, 40)));
}

void TestEffectsCache::imageParts()
{
    const QImage whole = Noise(40, 30, 4);
    const QRect r(5, 7, 20, 10);
    QImage part = ImagePart(whole, r);
    QCOMPARE(part, whole.copy(r));
    QCOMPARE(part.constBits(), whole.constBits() + 7 * whole.bytesPerLine() + 5 * 4);
    // A read-only part keeps the whole as it was.
    part.setPixel(0, 0, qRgb(1, 2, 3));
    QCOMPARE(whole.pixel(5, 7), Noise(40, 30, 4).pixel(5, 7));
    QCOMPARE(part.pixel(0, 0), qRgb(1, 2, 3));

    // A writable one writes into the image it took over, and keeps it alive.
    QImage own = whole.copy();
    const uchar *pixels = own.constBits();
    QImage writable = WritableImagePart(std::move(own), r);
    QCOMPARE(writable.constBits(), pixels + 7 * whole.bytesPerLine() + 5 * 4);
    writable.setPixel(1, 1, qRgb(4, 5, 6));
    QCOMPARE(writable.constBits(), pixels + 7 * whole.bytesPerLine() + 5 * 4);
    QCOMPARE(writable.pixel(1, 1), qRgb(4, 5, 6));
    QCOMPARE(ImagePart(writable, QRect(1, 1, 2, 2)).pixel(0, 0), qRgb(4, 5, 6));

    // A writable part of a read-only part: the pixels are copied into rows of their own length
    // first, and the part is cut from that copy.
    QImage view = ImagePart(whole, r);
    const QRect inner(3, 2, 12, 8);
    const QImage expected = whole.copy(r).copy(inner);
    const QImage cut = WritableImagePart(std::move(view), inner);
    QCOMPARE(cut, expected);
    QCOMPARE(cut.bytesPerLine(), r.width() * 4);
}

QM_TEST_MAIN(TestEffectsCache)
#include "tst_effects_cache.moc"
