#include "files/flatten.h"

#include "drawing/annotation_painter.h"
#include "drawing/callout_painter.h"
#include "drawing/canvas_geometry.h"
#include "drawing/pixel_effects.h"
#include "drawing/step_painter.h"
#include "model/step_numbering.h"
#include "model/rect.h"

#include <QPainter>
#include <QPen>

#include <algorithm>
#include <vector>

namespace {

// Points per polyline call. Qt fills an outline row by row over all the edges that cross a
// row, which grows with their square: the points of a long stroke a pixel apart share rows
// by the thousand.
constexpr std::size_t StrokePiece = 32;

Qt::PenStyle QtPenStyle(TPenStyle AStyle, int AWidth)
{
    switch (AStyle) {
    case psClear:
        return Qt::NoPen;
    // Like the system's pens, only a one-pixel pen draws broken lines.
    case psDash:
        return AWidth <= 1 ? Qt::DashLine : Qt::SolidLine;
    case psDot:
        return AWidth <= 1 ? Qt::DotLine : Qt::SolidLine;
    case psDashDot:
        return AWidth <= 1 ? Qt::DashDotLine : Qt::SolidLine;
    case psDashDotDot:
        return AWidth <= 1 ? Qt::DashDotDotLine : Qt::SolidLine;
    default:
        return Qt::SolidLine;
    }
}

// Unlike the canvas, the saved picture draws plain strokes with the ordinary opaque pen in
// its stored style (round ends and joins); only highlighter strokes are blended.
void DrawStroke(QPainter &p, const TFitTransform &AIdentity, const TDrawLine &l)
{
    if (l.Points.size() < 2)
        return;
    if (l.IsHighlighter) {
        PaintStroke(p, AIdentity, l);
        return;
    }
    // A width below 1 (a hand-edited record) is one pixel wide, as on the canvas.
    const int width = std::max(0, l.Width);
    const Qt::PenStyle style = QtPenStyle(l.Style, width);
    QPen pen(ToQColor(l.Color), width, style, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    // A broken line's pattern runs on across joins, and a pen of one pixel is drawn without an
    // outline but with end pixels of its own, so those stay whole polylines. Qt builds the whole
    // outline of a wide polyline before filling it, which for a stroke of a million points takes
    // gigabytes: an opaque solid pen gives the same pixels drawn in pieces that share their end
    // points (two round caps make the round join). Every kind is cut where even a round end
    // reaches no pixel of the picture: far away, Qt would dash or outline a segment whole.
    const bool broken = style != Qt::SolidLine, inPieces = !broken && width > 1;
    const QRectF guard(
        -width / 2.0 - 2, -width / 2.0 - 2, p.device()->width() + width + 4, p.device()->height() + width + 4);
    std::vector<QPointF> run;
    // Along the stroke, to the current point and to where the run being gathered starts: a cut
    // run's pattern goes on where the whole stroke's would be.
    double travelled = 0, runStart = 0;
    const auto flush = [&] {
        if (run.size() >= 2) {
            if (broken) {
                pen.setDashOffset(runStart);
                p.setPen(pen);
            }
            p.drawPolyline(run.data(), int(run.size()));
        }
        run.clear();
    };
    for (std::size_t i = 1; i < l.Points.size(); ++i) {
        const QPointF from = l.Points[i - 1], to = l.Points[i];
        QPointF a = from, b = to;
        const double length = QLineF(from, to).length();
        if (!ClipSegment(a, b, guard)) {
            flush();
            travelled += length;
            continue;
        }
        if (run.empty() || a != from) {
            flush();
            run.push_back(a);
            runStart = travelled + QLineF(from, a).length();
        }
        run.push_back(b);
        travelled += length;
        if (b != to) {
            flush();
        } else if (inPieces && run.size() > StrokePiece) {
            flush();
            run.push_back(b);
            runStart = travelled;
        }
    }
    flush();
}

} // namespace

QImage FlattenCapture(const QImage &APicture, const TAnnotationLists &ALists)
{
    QImage out = APicture.convertToFormat(QImage::Format_RGB32);
    // Point sizes are measured at the screen's resolution, as on the canvas, whatever
    // resolution the picture's own file declared.
    const QImage fresh(1, 1, QImage::Format_RGB32);
    out.setDotsPerMeterX(fresh.dotsPerMeterX());
    out.setDotsPerMeterY(fresh.dotsPerMeterY());

    for (const auto &m : ALists.Mosaics)
        ApplyMosaic(out, m->BlockSize, NormalizedRectOf(*m));
    for (const auto &b : ALists.BlurAreas)
        ApplyBlur(out, b->Radius, NormalizedRectOf(*b));

    const TFitTransform identity = TFitTransform::Identity(out.size());
    QPainter p(&out);
    p.setRenderHint(QPainter::Antialiasing, false);
    for (const auto &l : ALists.Lines)
        DrawStroke(p, identity, *l);
    for (const auto &s : ALists.Shapes)
        PaintShape(p, identity, *s);
    for (const auto &t : ALists.Texts)
        PaintText(p, identity, *t);
    const std::vector<int> numbers = StepNumbers(ALists.Steps);
    const QFont stepFont = StepLabelFont(identity);
    for (int i = 0; i < ALists.Steps.Count(); ++i) {
        const TStepMarker &m = *ALists.Steps[i];
        PaintStepMarker(p, identity, m, StepLabel(numbers[std::size_t(i)], m.Style), stepFont);
    }
    for (const auto &c : ALists.Callouts)
        PaintCallout(p, identity, *c);
    for (const auto &r : ALists.Redactions)
        PaintRedaction(p, identity, *r);
    return out;
}
