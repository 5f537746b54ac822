#pragma once

#include "model/annotation_lists.h"
#include "model/rect.h"

#include <QImage>
#include <vector>

// The picture with every mosaic area, then every blur area applied, in list order; the
// picture itself is left alone.
QImage ApplyAreaEffects(const QImage &picture, const TAnnotationLists &lists);

// The effected picture fitted to the displayed size, computed afresh.
QImage FittedPicture(const QImage &picture, const TAnnotationLists &lists, QSize displaySize);

// FittedPicture kept between repaints. It compares the picture's cache key and every
// area's rectangle and strength with what it last saw, so edits made anywhere (also in
// place) are noticed without being told; an edited area only recomputes the part of the
// picture that it and the areas overlapping it can reach.
class TEffectsCache
{
public:
    const QImage &Fitted(const QImage &picture, const TAnnotationLists &lists, QSize displaySize);

    // Told that the picture was cut to the rectangle r of the last one, leaving `picture`,
    // and its areas moved with it: the effected pixels inside r are kept, so that the next
    // Fitted only recomputes the areas the cut ran through, and writes into the fitted
    // picture it has. Fitted still checks everything itself.
    void PictureCropped(const QRect &r, const QImage &picture);

private:
    struct TAreaKey
    {
        TRect Rect; // normalised, as applied
        int Strength;
        // Its pixels no longer hold (a crop cut through it).
        bool Stale = false;
        bool operator==(const TAreaKey &o) const
        {
            return Rect.Left == o.Rect.Left && Rect.Top == o.Rect.Top && Rect.Right == o.Rect.Right
                && Rect.Bottom == o.Rect.Bottom && Strength == o.Strength && Stale == o.Stale;
        }
    };
    using TKeys = std::vector<TAreaKey>;

    // Brings FEffected from the areas last seen to the given ones; returns the picture
    // region that changed.
    QRect Update(const QImage &picture, const TKeys &mosaics, const TKeys &blurs);

    bool FValid = false;
    qint64 FPictureKey = 0;
    TKeys FMosaics, FBlurs;
    QImage FEffected;
    QImage FFitted;
    // The fitted picture shows another picture than FEffected: redo all of it.
    bool FRescaleAll = false;
};
