#include "drawing/drawing_cost.h"

#include "drawing/canvas_geometry.h"
#include "drawing/clipped_ellipse.h"
#include "drawing/font_family.h"
#include "model/rect.h"
#include "model/step_numbering.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <tuple>

namespace {

// A unit is about a nanosecond of drawing an object both on the canvas and into the saved
// picture on a small, busy machine (bench/bench_drawing_weights.cpp, bench/bench_reopen.cpp).
// A pixel of a fill costs a little more than one, of a large glyph fifty, of a line blended
// segment by segment three, and a line of any width costs at least as much as one eight
// pixels wide.
constexpr double FillWeight = 1.25, GlyphWeight = 50, LineWeight = 3, LineMinWidth = 8;
// Pixel effects pass over their area once, and before that pick one picture pixel per block
// (mosaic) or per radius square (blur) in an order the cache does not like; blocks and
// radii of one pixel change nothing and cost nothing.
constexpr double EffectWeight = 2, MosaicSampleWeight = 16, BlurSampleWeight = 44;
// Laying out a character, any object at all, and loading a face at a size the first time a
// text asks for it.
constexpr double CharacterCost = 1000, ObjectCost = 1000, FaceCost = 100000;
// Shaping a run of one script, beyond its characters: each finds its fonts and is shaped on
// its own, however short.
constexpr double ScriptRunCost = 3000;
// A stroke's segment, whatever its pixels: the canvas draws each on its own, and so does the
// saved picture a highlighter's; a pen's are outlined and joined in short runs there, which
// costs more for each that leads anywhere.
constexpr double SegmentCost = 1500, JoinedSegmentCost = 4500;
// A point around an ellipse, worked out and cut to the canvas, for a fill and an outline.
constexpr double EllipsePointCost = 500;

// The largest canvas a picture is shown on: its enlargement there is what drawing costs.
constexpr double ReferenceWidth = 3840, ReferenceHeight = 2160;

// Extent of [a, b] inside [lo, hi].
double Overlap(double a, double b, double lo, double hi)
{
    return std::max(0.0, std::min(std::max(a, b), hi) - std::max(std::min(a, b), lo));
}

// The runs that shaping splits a text into: one per change of script. Characters every script
// uses (blanks, digits, punctuation, combining marks) belong to the run they stand in.
int ScriptRuns(const QString &AText)
{
    int runs = 0;
    QChar::Script current = QChar::Script_Unknown;
    for (qsizetype i = 0; i < AText.size(); ++i) {
        char32_t c = AText[i].unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < AText.size() && AText[i + 1].isLowSurrogate())
            c = QChar::surrogateToUcs4(char16_t(c), AText[++i].unicode());
        const QChar::Script script = QChar::script(c);
        if (script <= QChar::Script_Common || script == current)
            continue;
        current = script;
        ++runs;
    }
    return std::max(runs, 1);
}

} // namespace

double DrawingCost(const TAnnotationLists &ALists, QSize APicture)
{
    const double W = std::max(APicture.width(), 1), H = std::max(APicture.height(), 1);
    const double picture = APicture.isEmpty() ? 0 : W * H;
    const double z = std::max(1.0, std::min(ReferenceWidth / W, ReferenceHeight / H));
    const double shown = picture * z * z;
    // Canvas pixels that a box of picture coordinates covers on the shown picture, a margin
    // of canvas pixels around it counted too.
    const auto covered = [&](double l, double t, double r, double b, double margin) {
        const double m = margin / z;
        return std::min(Overlap(l - m, r + m, -m, W + m) * Overlap(t - m, b + m, -m, H + m) * z * z, shown);
    };
    // The part of a segment, in picture coordinates, that the canvas shows, as a band of
    // canvas pixels as long as that part and as wide as the pen.
    const QRectF view(0, 0, W * z, H * z);
    const auto line = [&](QPointF a, QPointF b, double width) {
        a *= z;
        b *= z;
        if (!ClipSegment(a, b, Grown(view, width)))
            return 0.0;
        return LineWeight * std::min((QLineF(a, b).length() + width) * (width + LineMinWidth), shown);
    };

    double cost = 0;
    for (const auto &l : ALists.Lines) {
        // A stroke keeps its width on the canvas, whatever the scale.
        const double w = std::max(l->Width, 0) + 1;
        const bool joined = !l->IsHighlighter && l->Width > 1;
        cost += ObjectCost + SegmentCost * double(l->Points.size());
        for (std::size_t i = 1; i < l->Points.size(); ++i) {
            const QPoint a = l->Points[i - 1], b = l->Points[i];
            cost += line(a, b, w) + (joined && a != b ? JoinedSegmentCost : 0);
        }
    }
    for (const auto &s : ALists.Shapes) {
        // Outlines are scaled with the picture.
        const double bw = (std::max(s->BorderWidth, 0) + 2) * z;
        cost += ObjectCost;
        if (s->ShapeType == stLine || s->ShapeType == stArrow) {
            const QPointF a(s->Left, s->Top), b(s->Right, s->Bottom);
            cost += (s->ShapeType == stArrow ? 3 : 1) * line(a, b, bw);
        } else {
            const TRect r = NormalizedRectOf(*s);
            cost += FillWeight * covered(r.Left, r.Top, r.Right, r.Bottom, bw);
            // However little of it is seen, the whole ellipse is walked to find that part.
            if (s->ShapeType == stEllipse)
                cost += EllipsePointCost
                    * PointsAround((double(r.Right) - r.Left) * z / 2, (double(r.Bottom) - r.Top) * z / 2);
        }
    }
    // Each face at each size is looked up once; a family this machine lacks is drawn in
    // the default one and costs no look-up of its own.
    std::set<std::tuple<QString, int, bool, bool>> faces;
    for (const auto &t : ALists.Texts) {
        const double chars = double(t->Text.size()), glyph = std::max(t->Size, 1) * z * 4 / 3;
        // Glyphs may be wider than their size and italics lean past their cell: the box
        // that decides whether they are seen is generous.
        const double x = t->X, y = t->Y, em = glyph / z;
        const double seen = covered(x - em, y - em, x + 2 * chars * em, y + 2 * em, 0);
        cost += ObjectCost + CharacterCost * chars + ScriptRunCost * ScriptRuns(t->Text)
            + GlyphWeight * std::min(chars * glyph * glyph, seen);
        if (faces.emplace(DrawingFamily(t->FontName), t->Size, t->Bold, t->Italic).second)
            cost += FaceCost;
    }
    // Pixel effects are worked out on the picture itself, then shown scaled.
    const auto effect = [&](const auto &a, int strength, double sampleWeight) {
        const TRect r = NormalizedRectOf(a);
        const double area = Overlap(r.Left, r.Right, 0, W) * Overlap(r.Top, r.Bottom, 0, H);
        const double s = strength;
        return ObjectCost + (s > 1 ? area * (EffectWeight + sampleWeight / (s * s)) : 0);
    };
    for (const auto &m : ALists.Mosaics)
        cost += effect(*m, m->BlockSize, MosaicSampleWeight);
    for (const auto &b : ALists.BlurAreas)
        cost += effect(*b, b->Radius, BlurSampleWeight);
    // A step marker: its tail as a line, its circle as a fill, its label as a short text.
    for (const auto &m : ALists.Steps) {
        const double r = StepRadius, label = 2 * StepRadius * z;
        cost += ObjectCost + 3 * CharacterCost + ScriptRunCost + line(QPointF(m->Left, m->Top), QPointF(m->Right, m->Bottom), 3 * z)
            + FillWeight * covered(double(m->Left) - r, double(m->Top) - r, double(m->Left) + r, double(m->Top) + r, 0)
            + GlyphWeight * std::min(label * label, covered(double(m->Left) - r, double(m->Top) - r, double(m->Left) + r, double(m->Top) + r, 0));
    }
    if (!ALists.Steps.IsEmpty())
        cost += FaceCost;
    // A callout: its box and tail as fills, its text as a text's, laid out once per repaint
    // whether seen or not when near.
    for (const auto &c : ALists.Callouts) {
        const TRect b = NormalizedRectOf(*c);
        const double chars = double(c->Text.size()), glyph = std::max(c->Size, 1) * z * 4 / 3;
        const double l = std::min<double>(b.Left, c->PointX), t = std::min<double>(b.Top, c->PointY);
        const double r = std::max<double>(b.Right, c->PointX), bottom = std::max<double>(b.Bottom, c->PointY);
        const double em = glyph / z, lines = std::max(1.0, chars * em / std::max(1.0, double(b.Right) - b.Left));
        const double box = covered(b.Left, b.Top, b.Right, double(b.Top) + std::max<double>(b.Bottom - b.Top, lines * 2 * em), 2);
        cost += ObjectCost + CharacterCost * chars * 2 + ScriptRunCost * ScriptRuns(c->Text)
            + FillWeight * (box + covered(l, t, r, bottom, 2)) + GlyphWeight * std::min(chars * glyph * glyph, box);
        if (faces.emplace(DrawingFamily(DefaultTextFamily), c->Size, false, false).second)
            cost += FaceCost;
    }
    for (const auto &r : ALists.Redactions) {
        const TRect e = NormalizedRectOf(*r);
        cost += ObjectCost + FillWeight * covered(e.Left, e.Top, e.Right, e.Bottom, 2);
    }
    return cost;
}
