// The capture window's own handlers: one mouse move of a pen drag on a 4K capture with the
// heavy model, handled and repainted into a 1920 x 1080 canvas, and the hit tests of one
// press over thousands of objects.
#include "benchmark_main.h"
#include "window_editor.h"



namespace {

void Configure(benchmark::internal::Benchmark *b)
{
    b->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(10)->ReportAggregatesOnly(true);
}

// Presses the pen where no area or shape would take the press and drags it through APoints points.
bool StartStroke(TfrmCapture &w, int APoints, benchmark::State &state)
{
    QPoint start(400, 300), I;
    while (w.PaintBoxToImage(start.x(), start.y(), I) && (w.MosaicAreaAt(I) || w.BlurAreaAt(I) || w.ShapeAt(I)))
        start += QPoint(7, 3);
    w.CanvasMouseDown(Qt::LeftButton, {}, start.x(), start.y());
    if (!TBenchWindow::Drag(w).Drawing()) {
        state.SkipWithError("the press started no stroke");
        return false;
    }
    for (int i = 1; i < APoints; ++i)
        w.CanvasMouseMove({}, 400 + i % 997, 300 + (i / 997) * 40 + i % 7);
    return true;
}

// A pen stroke of (argument) points being drawn: each move adds one and repaints.
void BM_PenMoveWithRepaint(benchmark::State &state)
{
    TEditor e;
    e.AddHeavyModel();
    e.Repaint();
    if (!e.Ready()) {
        state.SkipWithError("the canvas has another size");
        return;
    }
    TfrmCapture &w = e.W;
    const int points = int(state.range(0));
    if (!StartStroke(w, points, state))
        return;
    e.Repaint();
    int i = 0;
    for (auto _ : state) {
        ++i;
        w.CanvasMouseMove({}, 400 + i % 997, 700 + i % 11);
        e.Repaint();
    }
    const TOwningList<TDrawLine> &lines = TBenchWindow::Doc(w).Annotations.Lines;
    if (lines[lines.Count() - 1]->Points.size() < std::size_t(points + i))
        state.SkipWithError("a move added no point");
    w.CanvasMouseUp(Qt::LeftButton, {}, 400, 700);
}
BENCHMARK(BM_PenMoveWithRepaint)->Apply(Configure)->Arg(100)->Arg(10000);

// The same move in the shown window: only what the handler marks is repainted; over the heavy
// model, and over it with the marks of a manual.
void PenMoveShown(benchmark::State &state, void (TEditor::*AModel)())
{
    TEditor e;
    (e.*AModel)();
    if (!e.Show() || !e.Ready()) {
        state.SkipWithError("the window was not shown at its size");
        return;
    }
    TfrmCapture &w = e.W;
    if (!StartStroke(w, 100, state))
        return;
    e.Flush();
    int i = 0;
    for (auto _ : state) {
        ++i;
        w.CanvasMouseMove({}, 400 + i % 997, 700 + i % 11);
        e.Flush();
    }
    w.CanvasMouseUp(Qt::LeftButton, {}, 400, 700);
}
void BM_PenMoveShown(benchmark::State &state)
{
    PenMoveShown(state, &TEditor::AddHeavyModel);
}
BENCHMARK(BM_PenMoveShown)->Apply(Configure);
void BM_PenMoveShownManual(benchmark::State &state)
{
    PenMoveShown(state, &TEditor::AddHeavyManualModel);
}
BENCHMARK(BM_PenMoveShownManual)->Apply(Configure);

// The three area and shape hit tests of a press that finds nothing: each scans its list.
void BM_PressHitTests(benchmark::State &state)
{
    TEditor e;
    TfrmCapture &w = e.W;
    QRandomGenerator rng(7);
    for (int i = 0; i < 1000; ++i) {
        const int l = rng.bounded(3000), t = rng.bounded(1800);
        TAnnotations &objects = TBenchWindow::Doc(w).Annotations;
        objects.Shapes.Add(std::make_unique<TDrawShape>(TDrawShape { TShapeType(i % 5), l, t,
            l + rng.bounded(-300, 300), t + rng.bounded(-300, 300), clRed, 3, false, clWhite, 255 }));
        objects.Mosaics.Add(std::make_unique<TMosaicArea>(TMosaicArea { l, t, l + 200, t + 100, 10 }));
        objects.BlurAreas.Add(std::make_unique<TBlurArea>(TBlurArea { l + 200, t, l + 400, t + 100, 8 }));
    }
    const QPoint miss(3830, 2150);
    for (auto _ : state) {
        benchmark::DoNotOptimize(w.MosaicAreaAt(miss));
        benchmark::DoNotOptimize(w.BlurAreaAt(miss));
        benchmark::DoNotOptimize(w.ShapeAt(miss));
    }
}
BENCHMARK(BM_PressHitTests)->Unit(benchmark::kMicrosecond)->Repetitions(10)->ReportAggregatesOnly(true);

} // namespace

QM_BENCHMARK_MAIN()
