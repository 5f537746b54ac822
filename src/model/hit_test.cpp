/*
 * Places the resize handle of each kind of object and names the stored coordinates it drags, which
 * ResizeByHandle then overwrites.
 */
#include "model/hit_test.h"

#include "model/step_numbering.h"

namespace {

// The corner of largest x and y; on a tie the stored end point, where a drag left it.
template <class T> THandle LowerRightHandle(const T &o)
{
    THandle h;
    // With Left 50 and Right 10 the handle sits at x 50 and a resize writes Left.
    h.MovesRight = o.Right >= o.Left;
    h.MovesBottom = o.Bottom >= o.Top;
    h.At = QPoint(h.MovesRight ? o.Right : o.Left, h.MovesBottom ? o.Bottom : o.Top);
    return h;
}

} // namespace

THandle HandleOf(const TMosaicArea &area)
{
    return LowerRightHandle(area);
}

THandle HandleOf(const TBlurArea &area)
{
    return LowerRightHandle(area);
}

THandle HandleOf(const TDrawShape &shape)
{
    if (shape.ShapeType == stArrow)
        return THandle { QPoint(shape.Right, shape.Bottom), true, true };
    return LowerRightHandle(shape);
}

THandle HandleOf(const TRedaction &redaction)
{
    return LowerRightHandle(redaction);
}

THandle HandleOf(const TStepMarker &marker)
{
    return THandle { QPoint(marker.Right, marker.Bottom), true, true };
}

bool Encloses(const TStepMarker &marker, QPoint p)
{
    // TopmostAt picks this overload over the corner template, so a press on the tail alone misses.
    return OnStepCircle(marker, p);
}

THandle HandleOf(const TCallout &callout)
{
    return LowerRightHandle(callout);
}
