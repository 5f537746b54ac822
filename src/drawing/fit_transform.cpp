/*
 * Computes the uniform scale and centring offsets that place a picture on a canvas, and maps
 * canvas points back to picture points.
 */
#include "drawing/fit_transform.h"

#include <algorithm>
#include <cmath>

double RoundHalfEven(double v)
{
    const double f = std::floor(v);
    const double frac = v - f;
    if (frac < 0.5)
        return f;
    if (frac > 0.5)
        return f + 1;
    // A tie takes whichever neighbour is even: 2.5 gives 2, 3.5 gives 4 and -2.5 gives -2.
    return std::fmod(f, 2.0) == 0 ? f : f + 1;
}

TFitTransform TFitTransform::Fit(QSize picture, QSize canvas)
{
    TFitTransform t;
    // The all-zero result has an empty PictureRect(), so ToImage returns false before it would
    // divide by a zero Scale.
    if (picture.isEmpty() || canvas.isEmpty())
        return t;
    t.Scale = std::min(double(canvas.width()) / picture.width(), double(canvas.height()) / picture.height());
    t.DisplayWidth = int(RoundHalfEven(picture.width() * t.Scale));
    t.DisplayHeight = int(RoundHalfEven(picture.height() * t.Scale));
    t.OffsetX = (canvas.width() - t.DisplayWidth) / 2;
    t.OffsetY = (canvas.height() - t.DisplayHeight) / 2;
    return t;
}

TFitTransform TFitTransform::Identity(QSize picture)
{
    TFitTransform t;
    t.Scale = 1;
    t.DisplayWidth = picture.width();
    t.DisplayHeight = picture.height();
    return t;
}

bool TFitTransform::ToImage(QPoint canvas, QPoint &image) const
{
    if (!PictureRect().contains(canvas))
        return false;
    image = QPoint(
        int(RoundHalfEven((canvas.x() - OffsetX) / Scale)), int(RoundHalfEven((canvas.y() - OffsetY) / Scale)));
    return true;
}
