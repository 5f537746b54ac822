// The eraser and undo on a capture of 1920 x 1080 holding 300 strokes of 100 points, on the
// real capture window (not shown): one move of an eraser drag (cursor, erase, repaint),
// undo and redo of an erasure that cut every one of those strokes, and the resident
// memory over 1,000 cycles of an edit, undo, redo and undo.
#include "bench_window.h"
#include "benchmark_main.h"
#include "drawing/fit_transform.h"
#include "model/line_clone.h"
#include "screen_like_picture.h"
#include "support/capture_model.h"

#include <QFile>
#include <QPushButton>
#include <QRandomGenerator>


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
struct TBench : TBenchWindow
{
    TOwningList<TDrawLine> Original = Strokes();

    TBench()
        : TBenchWindow(ScreenLikePicture(PictureSize, 7), CanvasSize)
    {
        Tools(W).Tool = TTool::Eraser;
        Doc(W).Annotations.Lines = CloneLines(Original);
        Paint();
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
        TBenchWindow::Doc(b.W).Annotations.Lines = CloneLines(b.Original);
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
            TBenchWindow::Eraser(b.W).Changed = false;
            b.W.EraseAt(QPoint(x, y));
            if (!TBenchWindow::Eraser(b.W).Changed) {
                at = QPoint(x, y);
                break;
            }
            TBenchWindow::Doc(b.W).Annotations.Lines = CloneLines(b.Original);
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

long ResidentKiB()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toLong() * 4 : -1;
}

// One edit by the mouse handlers of the window, a different kind each time; then undo,
// redo and undo, so the model is back where it was and the undone edit waits in the
// redo list until the next edit discards it.
bool Cycle(TBench &b, int i)
{
    TfrmCapture &w = b.W;
    const int items = TBenchWindow::Doc(w).UndoList.Count();
    const TFitTransform fit = TFitTransform::Fit(PictureSize, CanvasSize);
    const auto drag = [&](QPoint from, QPoint to) {
        const QPoint f = fit.Map(from).toPoint(), t = fit.Map(to).toPoint();
        w.CanvasMouseDown(Qt::LeftButton, {}, f.x(), f.y());
        for (int k = 1; k <= 8; ++k) {
            const QPoint p = f + (t - f) * k / 8;
            w.CanvasMouseMove({}, p.x(), p.y());
        }
        w.CanvasMouseUp(Qt::LeftButton, {}, t.x(), t.y());
    };
    const QPoint at(100 + i % 17 * 90, 100 + i % 11 * 80);
    switch (i % 6) {
    case 0:
        TBenchWindow::Button(w, "btnPen")->click();
        drag(at, at + QPoint(150, 40));
        break;
    case 1:
        TBenchWindow::Button(w, "btnRectangle")->click();
        drag(at, at + QPoint(150, 90));
        break;
    case 2:
        TBenchWindow::Button(w, "btnMosaic")->click();
        drag(at, at + QPoint(150, 90));
        TBenchWindow::Button(w, "btnMosaic")->click();
        break;
    case 3:
        TBenchWindow::Button(w, "btnBlur")->click();
        drag(at, at + QPoint(150, 90));
        TBenchWindow::Button(w, "btnBlur")->click();
        break;
    case 4:
        TBenchWindow::Button(w, "btnEraser")->click();
        drag(b.Original[i % 300]->Points[40], b.Original[i % 300]->Points[60]);
        TBenchWindow::Button(w, "btnEraser")->click();
        break;
    default:
        TBenchWindow::Button(w, "btnClearAll")->click();
    }
    const bool recorded = TBenchWindow::Doc(w).UndoList.Count() == items + 1;
    w.UndoLastAction();
    w.RedoLastAction();
    w.UndoLastAction();
    b.Paint();
    return recorded && TBenchWindow::Doc(w).RedoList.Count() == 1;
}

void BM_EditUndoRedoCycles(benchmark::State &state)
{
    TBench b;
    TBenchWindow::Tools(b.W).Tool = TTool::Pen;
    int i = 0;
    // The first cycles fill the caches and the allocator's pools.
    for (; i < 100; ++i)
        if (!Cycle(b, i))
            state.SkipWithError("an edit was not recorded");
    const long before = ResidentKiB();
    for (auto _ : state)
        if (!Cycle(b, i++))
            state.SkipWithError("an edit was not recorded");
    const long after = ResidentKiB();
    state.counters["rss_before_KiB"] = double(before);
    state.counters["rss_after_KiB"] = double(after);
    state.counters["rss_growth_KiB"] = double(after - before);
}
BENCHMARK(BM_EditUndoRedoCycles)->Iterations(1000)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

QM_BENCHMARK_MAIN()
