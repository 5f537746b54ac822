// How fast each kind of drawing goes, in pixels or stroke points per second: the weights of
// the drawing bound (src/drawing/drawing_cost.cpp, about nanoseconds of drawing on the canvas
// and into the saved picture together) come from these, and bench_reopen checks them
// against the worst records the bound admits.
#include "drawing/annotation_painter.h"
#include "drawing/pixel_effects.h"
#include "files/flatten.h"
#include "platform/freed_memory.h"
#include "support/capture_model.h"

#include <QGuiApplication>
#include <QPainter>

#include <benchmark/benchmark.h>

namespace {

const QSize Canvas(3840, 2160);
const QSize LargestPicture(7680, 4320);

QImage Noise(QSize size)
{
    QImage img(size, QImage::Format_RGB32);
    quint32 v = 12345;
    for (int y = 0; y < img.height(); ++y) {
        auto *line = reinterpret_cast<quint32 *>(img.scanLine(y));
        for (int x = 0; x < img.width(); ++x) {
            v = v * 1664525u + 1013904223u;
            line[x] = v | 0xFF000000u;
        }
    }
    return img;
}

void Report(benchmark::State &state, double pixels)
{
    state.counters["px_per_s"] = benchmark::Counter(pixels, benchmark::Counter::kIsIterationInvariantRate);
}

void Configure(benchmark::internal::Benchmark *b)
{
    b->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(3)->ReportAggregatesOnly(true);
}

void PlainFill(benchmark::State &state)
{
    QImage canvas(Canvas, QImage::Format_RGB32);
    for (auto _ : state) {
        QPainter p(&canvas);
        p.fillRect(canvas.rect(), QColor(10, 20, 30));
    }
    Report(state, double(Canvas.width()) * Canvas.height());
}
BENCHMARK(PlainFill)->Apply(Configure);

// A filled shape as the canvas draws it: translucent.
void TranslucentFill(benchmark::State &state)
{
    QImage canvas(Canvas, QImage::Format_RGB32);
    TCaptureModel model;
    const TDrawShape &shape
        = *model.AddShape(stRectangle, 0, 0, Canvas.width(), Canvas.height(), clRed, 1, true, clBlue, 128);
    const TFitTransform fit = TFitTransform::Identity(Canvas);
    for (auto _ : state) {
        QPainter p(&canvas);
        PaintShape(p, fit, shape);
    }
    Report(state, double(Canvas.width()) * Canvas.height());
}
BENCHMARK(TranslucentFill)->Apply(Configure);

// A stroke's pixels: length times width.
void WideStroke(benchmark::State &state)
{
    const int width = int(state.range(0));
    QImage canvas(Canvas, QImage::Format_RGB32);
    TCaptureModel model;
    const TDrawLine &line = *model.AddLine(
        { QPoint(0, 0), QPoint(Canvas.width(), Canvas.height()) }, clYellow, width, state.range(1) != 0);
    const TFitTransform fit = TFitTransform::Identity(Canvas);
    for (auto _ : state) {
        QPainter p(&canvas);
        PaintStroke(p, fit, line);
    }
    Report(state, std::hypot(Canvas.width(), Canvas.height()) * width);
}
BENCHMARK(WideStroke)->Args({ 1, 0 })->Args({ 12, 1 })->Args({ 100, 1 })->Apply(Configure);

// The pixel effects, worked out on the largest picture.
void Blur(benchmark::State &state)
{
    QImage picture = Noise(LargestPicture);
    for (auto _ : state)
        ApplyBlur(picture, int(state.range(0)), TRect { 0, 0, LargestPicture.width(), LargestPicture.height() });
    Report(state, double(LargestPicture.width()) * LargestPicture.height());
}
BENCHMARK(Blur)->Arg(2)->Arg(4)->Arg(16)->Apply(Configure);

void Mosaic(benchmark::State &state)
{
    QImage picture = Noise(LargestPicture);
    for (auto _ : state)
        ApplyMosaic(picture, int(state.range(0)), TRect { 0, 0, LargestPicture.width(), LargestPicture.height() });
    Report(state, double(LargestPicture.width()) * LargestPicture.height());
}
BENCHMARK(Mosaic)->Arg(2)->Arg(5)->Apply(Configure);

// Glyphs by the area of their cells, at a size far beyond the glyph cache.
void LargeGlyphs(benchmark::State &state)
{
    QImage canvas(Canvas, QImage::Format_RGB32);
    TCaptureModel model;
    const int size = int(state.range(0));
    const TDrawText &text = *model.AddText(0, 0, QString(8, QChar(u'W')), clRed, size, QStringLiteral("ＭＳ ゴシック"));
    const TFitTransform fit = TFitTransform::Identity(Canvas);
    const QFont font = AnnotationFont(text, 1);
    const QSize extent = TextExtent(font, text.Text, &canvas);
    for (auto _ : state) {
        QPainter p(&canvas);
        PaintText(p, fit, text, font);
    }
    Report(state, double(std::min(extent.width(), Canvas.width())) * std::min(extent.height(), Canvas.height()));
}
BENCHMARK(LargeGlyphs)->Arg(100)->Arg(1000)->Apply(Configure);

// Strokes over points a pixel apart, or all in one place: their segments cost more than their
// pixels. The canvas draws them segment by segment, the saved picture round-joined.
void DenseStroke(benchmark::State &state)
{
    const int n = 16384;
    std::vector<QPoint> points;
    for (int i = 0; i < n; ++i)
        points.push_back(state.range(2)
                ? QPoint(i % Canvas.width(), (i / Canvas.width()) * 7 % Canvas.height() + (i & 1))
                : QPoint(99, 70));
    TCaptureModel model;
    model.AddLine(std::move(points), clRed, int(state.range(0)));
    QImage picture(Canvas, QImage::Format_RGB32);
    for (auto _ : state)
        if (state.range(1)) {
            QPainter p(&picture);
            PaintStroke(p, TFitTransform::Identity(Canvas), *model.Lines[0]);
        } else {
            benchmark::DoNotOptimize(FlattenCapture(picture, model.Lists()));
        }
    state.counters["points_per_s"] = benchmark::Counter(n, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(DenseStroke)->ArgsProduct({ { 1, 3, 12, 100 }, { 0, 1 }, { 0, 1 } })->Apply(Configure);

} // namespace

int main(int argc, char **argv)
{
    // As the program does at its start.
    KeepFreedMemory();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
}
