// The eraser and undo on a capture of 1920 x 1080 holding 300 strokes of 100 points, on the
// real capture window (not shown): one move of an eraser drag (cursor, erase, repaint),
// and undo and redo of an erasure that cut every one of those strokes.
#include "app/font_substitutions.h"
#include "editor/capture_window.h"
#include "editor/paint_box.h"
#include "model/line_clone.h"
#include "screen_like_picture.h"
#include "settings/app_settings.h"
#include "support/capture_model.h"

#include <QApplication>
#include <QPainter>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

const QSize PictureSize(1920, 1080), CanvasSize(1920, 995);

TOwningList<TDrawLine> Strokes()
{
    TCaptureModel model;
    QRandomGenerator rng(2024);
    const TColor colours[] = { clRed, clBlue, clGreen, clYellow, clBlack };
    for (int i = 0; i < 300; ++i) {
        std::vector<QPoint> points { QPoint(rng.bounded(PictureSize.width()), rng.bounded(PictureSize.height())) };
        for (int k = 1; k < 100; ++k)
            points.push_back(points.back() + QPoint(rng.bounded(-6, 7), rng.bounded(-6, 7)));
        const bool highlighter = i % 5 == 0;
        model.AddLine(std::move(points), colours[i % 5], highlighter ? 12 : 3 + i % 3 * 2, highlighter);
    }
    return std::move(model.Lines);
}

// The window in edit mode over a screen-like picture, with the strokes and its canvas.
struct TBench
{
    QTemporaryDir Dir;
    TAppSettings Settings { Dir.filePath(QStringLiteral("q.ini")) };
    TfrmCapture W;
    TOwningList<TDrawLine> Original = Strokes();
    QImage Canvas { CanvasSize, QImage::Format_RGB32 };

    TBench()
    {
        AppSettings = &Settings;
        W.FCapturedBitmap = ScreenLikePicture(PictureSize, 7);
        W.FEditMode = true;
        W.PaintBox1->resize(CanvasSize);
        W.FEraserMode = true;
        W.FLines = CloneLines(Original);
        Paint();
    }
    ~TBench() { AppSettings = nullptr; }
    void Paint()
    {
        QPainter painter(&Canvas);
        W.PaintBox1Paint(painter);
    }
    // The erasure of one drag that cuts every stroke in its middle.
    void EraseEveryStroke()
    {
        W.EraserMouseDown(Original[0]->Points[50], true);
        for (const auto &line : Original)
            W.EraserMouseMove(line->Points[50]);
        W.EraserMouseUp();
    }
};

void Configure(benchmark::internal::Benchmark *b)
{
    b->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(10)->ReportAggregatesOnly(true);
}

// A move that cuts a stroke somewhere in the list: every stroke after it is drawn again.
void BM_EraserMoveThatCuts(benchmark::State &state)
{
    TBench b;
    QRandomGenerator rng(5);
    b.W.EraserMouseDown(QPoint(0, 0), true);
    for (auto _ : state) {
        state.PauseTiming();
        b.W.FLines = CloneLines(b.Original);
        b.Paint();
        const QPoint at = b.Original[rng.bounded(300)]->Points[rng.bounded(100)];
        state.ResumeTiming();
        b.W.EraserCursorMove(at, true);
        b.W.EraserMouseMove(at);
        b.Paint();
    }
}
BENCHMARK(BM_EraserMoveThatCuts)->Apply(Configure);

// A move over empty picture: the strokes are rebuilt all the same.
void BM_EraserMoveThatMisses(benchmark::State &state)
{
    TBench b;
    QPoint at(-100, -100);
    for (int y = 12; y < PictureSize.height() && at.x() < 0; y += 25)
        for (int x = 12; x < PictureSize.width(); x += 25) {
            b.W.FEraserModified = false;
            b.W.EraseAt(QPoint(x, y));
            if (!b.W.FEraserModified) {
                at = QPoint(x, y);
                break;
            }
            b.W.FLines = CloneLines(b.Original);
        }
    b.W.EraserMouseDown(at, true);
    b.Paint();
    for (auto _ : state) {
        b.W.EraserCursorMove(at, true);
        b.W.EraserMouseMove(at);
        b.Paint();
    }
}
BENCHMARK(BM_EraserMoveThatMisses)->Apply(Configure);

// Undo, then redo, of the erasure; with state.range(0) the repaint that follows each.
void BM_UndoErasure(benchmark::State &state)
{
    TBench b;
    b.EraseEveryStroke();
    for (auto _ : state) {
        b.W.UndoLastAction();
        if (state.range(0))
            b.Paint();
        state.PauseTiming();
        b.W.RedoLastAction();
        b.Paint();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_UndoErasure)->Arg(0)->Arg(1)->Apply(Configure);

void BM_RedoErasure(benchmark::State &state)
{
    TBench b;
    b.EraseEveryStroke();
    for (auto _ : state) {
        state.PauseTiming();
        b.W.UndoLastAction();
        b.Paint();
        state.ResumeTiming();
        b.W.RedoLastAction();
        if (state.range(0))
            b.Paint();
    }
}
BENCHMARK(BM_RedoErasure)->Arg(0)->Arg(1)->Apply(Configure);

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    RegisterFontSubstitutions();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
}
