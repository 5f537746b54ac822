#include "drawing/effects_cache.h"

#include "drawing/image_part.h"
#include "drawing/pixel_effects.h"
#include "drawing/unsmoothed_scale.h"
#include "model/annotation_shift.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

// The picture pixels an area can read or write.
QRect Reach(const TRect &r, QSize picture)
{
    const std::int64_t left = std::max<std::int64_t>(0, r.Left), top = std::max<std::int64_t>(0, r.Top);
    const std::int64_t right = std::min<std::int64_t>(picture.width(), r.Right);
    const std::int64_t bottom = std::min<std::int64_t>(picture.height(), r.Bottom);
    if (left >= right || top >= bottom)
        return QRect();
    return QRect(int(left), int(top), int(right - left), int(bottom - top));
}

} // namespace

QImage ApplyAreaEffects(const QImage &picture, const TAnnotationLists &lists)
{
    QImage out = picture; // shared until the first area writes to it
    for (const auto &m : lists.Mosaics)
        ApplyMosaic(out, m->BlockSize, NormalizedRectOf(*m));
    for (const auto &b : lists.BlurAreas)
        ApplyBlur(out, b->Radius, NormalizedRectOf(*b));
    return out;
}

QImage FittedPicture(const QImage &picture, const TAnnotationLists &lists, QSize displaySize)
{
    return ScaleUnsmoothed(ApplyAreaEffects(picture, lists), displaySize);
}

const QImage &TEffectsCache::Fitted(const QImage &picture, const TAnnotationLists &lists, QSize displaySize)
{
    TKeys mosaics, blurs;
    for (const auto &m : lists.Mosaics)
        mosaics.push_back(TAreaKey { NormalizedRectOf(*m), m->BlockSize });
    for (const auto &b : lists.BlurAreas)
        blurs.push_back(TAreaKey { NormalizedRectOf(*b), b->Radius });

    // Partial updates copy raw rows, so pictures of other depths are always redone.
    if (!FValid || picture.cacheKey() != FPictureKey || picture.depth() != 32) {
        FEffected = ApplyAreaEffects(picture, lists);
        FFitted = QImage();
    } else {
        const QRect changed = Update(picture, mosaics, blurs);
        if (FFitted.size() == displaySize && (FRescaleAll || !changed.isEmpty()))
            RescaleUnsmoothed(FEffected, FFitted, FRescaleAll ? FEffected.rect() : changed);
    }
    FRescaleAll = false;
    FValid = true;
    FPictureKey = picture.cacheKey();
    FMosaics = std::move(mosaics);
    FBlurs = std::move(blurs);
    if (FFitted.size() != displaySize)
        FFitted = ScaleUnsmoothed(FEffected, displaySize);
    return FFitted;
}

void TEffectsCache::PictureCropped(const QRect &r, const QImage &picture)
{
    const QSize old = FEffected.size();
    if (!FValid || FEffected.depth() != 32 || !QRect(QPoint(0, 0), old).contains(r) || picture.size() != r.size()) {
        FValid = false;
        return;
    }
    const TShift d { -r.left(), -r.top() };
    for (TKeys *keys : { &FMosaics, &FBlurs })
        for (TAreaKey &k : *keys) {
            // An area inside the cut reads and writes the same pixels as before; one that
            // ran over it now reads fewer.
            const QRect reach = Reach(k.Rect, old);
            k.Stale = k.Stale || (!reach.isEmpty() && !r.contains(reach));
            ShiftCorners(k.Rect.Left, k.Rect.Top, k.Rect.Right, k.Rect.Bottom, d);
        }
    // Pixels that no area wrote are still the old picture's, which may be shared.
    FEffected = FEffected.isDetached() ? WritableImagePart(std::move(FEffected), r) : ImagePart(FEffected, r);
    FPictureKey = picture.cacheKey();
    FRescaleAll = true;
}

QRect TEffectsCache::Update(const QImage &picture, const TKeys &mosaics, const TKeys &blurs)
{
    const QSize size = picture.size();
    QRect changed;
    const auto markChanged = [&](const TKeys &before, const TKeys &now) {
        for (std::size_t i = 0; i < std::max(before.size(), now.size()); ++i) {
            if (i < before.size() && i < now.size() && before[i] == now[i])
                continue;
            if (i < before.size())
                changed |= Reach(before[i].Rect, size);
            if (i < now.size())
                changed |= Reach(now[i].Rect, size);
        }
    };
    markChanged(FMosaics, mosaics);
    markChanged(FBlurs, blurs);
    if (changed.isEmpty())
        return changed;

    // Grow the region until no area straddles its edge. Every area outside it then reads
    // and writes only pixels outside it, so its earlier result there still holds.
    for (bool grown = true; grown;) {
        grown = false;
        for (const TKeys *keys : { &mosaics, &blurs })
            for (const TAreaKey &k : *keys) {
                const QRect r = Reach(k.Rect, size);
                if (r.intersects(changed) && !changed.contains(r)) {
                    changed |= r;
                    grown = true;
                }
            }
    }

    const std::size_t rowBytes = std::size_t(changed.width()) * 4;
    for (int y = changed.top(); y <= changed.bottom(); ++y)
        std::memcpy(
            FEffected.scanLine(y) + changed.left() * 4, picture.constScanLine(y) + changed.left() * 4, rowBytes);
    for (const TAreaKey &k : mosaics)
        if (Reach(k.Rect, size).intersects(changed))
            ApplyMosaic(FEffected, k.Strength, k.Rect);
    for (const TAreaKey &k : blurs)
        if (Reach(k.Rect, size).intersects(changed))
            ApplyBlur(FEffected, k.Strength, k.Rect);
    return changed;
}
