#include "drawing/drawing_cost.h"

#include <algorithm>
#include <cmath>

namespace {

// Measured against a plain fill (bench/bench_reopen.cpp): a pixel of a mosaic or blur
// costs about ten, of a large glyph about twenty, of a line blended segment by segment
// about three, and a line of any width costs at least as much as one eight pixels wide;
// laying out a character and mapping a stroke point cost a fixed amount each.
constexpr double EffectWeight = 10, GlyphWeight = 20, LineWeight = 3, LineMinWidth = 8;
constexpr double CharacterCost = 1000, PointCost = 100, ObjectCost = 1000;

// The largest canvas a picture is shown on: its enlargement there is what drawing costs.
constexpr double ReferenceWidth = 3840, ReferenceHeight = 2160;

} // namespace

double DrawingCost(const TAnnotationLists &ALists, QSize APicture)
{
    const double W = std::max(APicture.width(), 1), H = std::max(APicture.height(), 1);
    const double picture = APicture.isEmpty() ? 0 : W * H;
    const double z = std::max(1.0, std::min(ReferenceWidth / W, ReferenceHeight / H));
    const double shown = picture * z * z;
    const auto covered = [&](double w, double h) { return std::min(w * h, shown); };
    const auto line
        = [&](double length, double width) { return LineWeight * covered(length + width, width + LineMinWidth); };

    double cost = 0;
    for (const auto &l : ALists.Lines) {
        // A stroke keeps its width on the canvas, whatever the scale.
        const double w = std::max(l->Width, 0) + 1;
        cost += ObjectCost + PointCost * double(l->Points.size());
        for (std::size_t i = 1; i < l->Points.size(); ++i) {
            const QPoint a = l->Points[i - 1], b = l->Points[i];
            cost += line(std::hypot(double(b.x()) - a.x(), double(b.y()) - a.y()) * z, w);
        }
    }
    for (const auto &s : ALists.Shapes) {
        // Outlines are scaled with the picture.
        const double bw = (std::max(s->BorderWidth, 0) + 2) * z;
        const double dx = std::abs(double(s->Right) - s->Left) * z, dy = std::abs(double(s->Bottom) - s->Top) * z;
        cost += ObjectCost;
        if (s->ShapeType == stLine || s->ShapeType == stArrow)
            cost += (s->ShapeType == stArrow ? 3 : 1) * line(std::hypot(dx, dy), bw);
        else
            cost += covered(dx + bw, dy + bw);
    }
    for (const auto &t : ALists.Texts) {
        const double chars = double(t->Text.size()), glyph = std::max(t->Size, 1) * z * 4 / 3;
        cost += ObjectCost + CharacterCost * chars + GlyphWeight * covered(chars * glyph, glyph);
    }
    // Pixel effects are worked out on the picture itself, then shown scaled.
    const auto effect = [&](const auto &a) {
        return ObjectCost
            + EffectWeight * std::min(std::abs(double(a.Right) - a.Left) * std::abs(double(a.Bottom) - a.Top), picture);
    };
    for (const auto &m : ALists.Mosaics)
        cost += effect(*m);
    for (const auto &b : ALists.BlurAreas)
        cost += effect(*b);
    return cost;
}
