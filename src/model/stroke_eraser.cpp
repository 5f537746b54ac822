/*
 * Erases by distance: each segment near the eraser is dropped and the runs between the gaps become
 * strokes of their own. EraseStrokes leaves its input alone and builds a new list, asking
 * SegmentWithinRadius about one segment at a time.
 */
#include "model/stroke_eraser.h"

#include <algorithm>

bool SegmentWithinRadius(QPoint P, QPoint A, QPoint B, int r)
{
    // Doubles throughout: differences of 32-bit coordinates overflow an int.
    const double ax = A.x(), ay = A.y();
    const double dx = double(B.x()) - ax, dy = double(B.y()) - ay;
    const double px = double(P.x()) - ax, py = double(P.y()) - ay;
    const double rr = double(r) * r;
    const double len = dx * dx + dy * dy;
    if (len == 0)
        return rr >= px * px + py * py;
    // The nearest point of the segment, held between its ends: for A (0,0), B (10,0) and P (13,4),
    // 1.3 becomes 1, leaving (3,4), a distance of 5.
    const double t = std::clamp((px * dx + py * dy) / len, 0.0, 1.0);
    const double cx = px - t * dx, cy = py - t * dy;
    return rr >= cx * cx + cy * cy;
}

TErasedStrokes EraseStrokes(const TOwningList<TDrawLine> &ALines, QPoint AAt, int ARadius)
{
    TErasedStrokes result;
    result.Pieces.Reserve(ALines.Count());
    for (const auto &stroke : ALines) {
        const std::vector<QPoint> &pts = stroke->Points;
        // A stroke without segments leaves nothing behind; the list has changed all the same.
        if (pts.size() < 2)
            result.Changed = true;
        // Null means the next kept segment must open a new piece. With points 0 to 4 and segment
        // 1-2 cut, the pieces are 0-1 and 2-3-4.
        TDrawLine *piece = nullptr;
        for (std::size_t k = 0; k + 1 < pts.size(); ++k) {
            if (SegmentWithinRadius(AAt, pts[k], pts[k + 1], ARadius)) {
                result.Changed = true;
                piece = nullptr;
                continue;
            }
            if (!piece) {
                auto fresh = std::make_unique<TDrawLine>();
                fresh->Color = stroke->Color;
                fresh->Width = stroke->Width;
                fresh->Style = stroke->Style;
                fresh->IsHighlighter = stroke->IsHighlighter;
                fresh->Alpha = stroke->Alpha;
                fresh->Points.push_back(pts[k]);
                // The list owns the piece; this pointer stays good as the list grows, since only
                // the owning pointers move.
                piece = result.Pieces.Add(std::move(fresh));
            }
            piece->Points.push_back(pts[k + 1]);
        }
    }
    return result;
}
