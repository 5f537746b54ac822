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
#include <QThread>

#include <algorithm>
#include <future>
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
// Whether a point of the run lies in ABox's rows and columns, or the run spans them: a thin
// run has no area, so rectangles' own test would miss it.
bool Reaches(const std::vector<QPointF> &ARun, const QRectF &ABox)
{
    const auto [left, right]
        = std::minmax_element(ARun.begin(), ARun.end(), [](QPointF a, QPointF b) { return a.x() < b.x(); });
    const auto [top, bottom]
        = std::minmax_element(ARun.begin(), ARun.end(), [](QPointF a, QPointF b) { return a.y() < b.y(); });
    return right->x() >= ABox.left() && left->x() <= ABox.right() && bottom->y() >= ABox.top()
        && top->y() <= ABox.bottom();
}

// The stroke is cut by where it crosses the whole picture, APicture, never by the band being
// painted, ABand: every band then draws the same pieces and pattern, and only skips the pieces
// that reach none of its rows.
void DrawStroke(
    QPainter &p, const TFitTransform &AIdentity, const TDrawLine &l, const QRectF &APicture, const QRectF &ABand)
{
    if (l.Points.size() < 2)
        return;
    if (l.IsHighlighter) {
        PaintStroke(p, AIdentity, l, 0, APicture);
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
    const QRectF guard = Grown(APicture, width / 2.0 + 2), band = Grown(ABand, width / 2.0 + 2);
    std::vector<QPointF> run;
    // Along the stroke, to the current point and to where the run being gathered starts: a cut
    // run's pattern goes on where the whole stroke's would be.
    double travelled = 0, runStart = 0;
    const auto flush = [&] {
        if (run.size() >= 2 && Reaches(run, band)) {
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

// The marks over the picture's rows ATop to ATop + ABand's height, of which ABand holds the pixels.
void DrawMarks(QImage &ABand, int ATop, QSize APicture, const TAnnotationLists &ALists)
{
    const TFitTransform identity = TFitTransform::Identity(APicture);
    QPainter p(&ABand);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.translate(0, -ATop);
    // Marks are cut to the area the painter shows: the whole picture's, so that every band cuts
    // them alike (a clip to the band would also move Qt's first rasterized row); the band's own
    // pixels bound what is drawn. Marks that reach none of its rows are passed over.
    const QRectF picture(QPointF(0, 0), APicture), band(0, ATop, ABand.width(), ABand.height());
    p.setClipRect(picture.toRect());
    for (const auto &l : ALists.Lines)
        DrawStroke(p, identity, *l, picture, band);
    for (const auto &s : ALists.Shapes) {
        // An arrow's barbs and the pen reach past the corners.
        const TRect r = NormalizedRectOf(*s);
        const double reach = std::max(0, s->BorderWidth) + 16.0;
        if (r.Bottom + reach >= band.top() && r.Top - reach <= band.bottom())
            PaintShape(p, identity, *s);
    }
    for (const auto &t : ALists.Texts) {
        // A line is well within four times its point size below its corner.
        if (t->Y + 4.0 * std::max(0, t->Size) + 16 >= band.top() && t->Y - 16 <= band.bottom())
            PaintText(p, identity, *t);
    }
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
}

} // namespace

QImage FlattenCapture(const QImage &APicture, const TAnnotationLists &ALists)
{
    // A broken line's pattern starts anew where a band cuts it: such a capture is painted whole.
    const bool broken = std::any_of(ALists.Lines.begin(), ALists.Lines.end(),
        [](const auto &l) { return !l->IsHighlighter && QtPenStyle(l->Style, l->Width) != Qt::SolidLine; });
    constexpr int MinBandRows = 128;
    const int cores = std::max(1, QThread::idealThreadCount());
    return FlattenCapture(APicture, ALists, broken ? 1 : std::clamp(APicture.height() / MinBandRows, 1, cores));
}

QImage FlattenCapture(const QImage &APicture, const TAnnotationLists &ALists, int ABands)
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

    // Bands of rows are painted side by side, each through a picture of its own over the same
    // pixels (one painter a picture): a mark is drawn, cut, in every band it reaches, and each
    // pixel gets the marks in the same order as in one pass.
    const int bands = std::clamp(ABands, 1, std::max(1, out.height()));
    uchar *const pixels = out.bits();
    const qsizetype stride = out.bytesPerLine();
    std::vector<std::future<void>> work;
    for (int i = 0; i < bands; ++i) {
        const int top = out.height() * i / bands, bottom = out.height() * (i + 1) / bands;
        work.push_back(std::async(i == 0 ? std::launch::deferred : std::launch::async, [&, top, bottom] {
            QImage band(pixels + stride * top, out.width(), bottom - top, stride, out.format());
            band.setDotsPerMeterX(out.dotsPerMeterX());
            band.setDotsPerMeterY(out.dotsPerMeterY());
            DrawMarks(band, top, out.size(), ALists);
        }));
    }
    for (std::future<void> &f : work)
        f.get();
    return out;
}
