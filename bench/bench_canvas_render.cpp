// One repaint of a 3840 x 2160 capture into a 1920 x 1080 canvas, with no annotations and
// with a heavy model, against a bare scaled drawImage of the same picture (the floor).
// The cached variants are what the window does on every mouse move of a drag; the
// uncached one recomputes every mosaic and blur area, as a first paint does.
#include "benchmark_main.h"
#include "drawing/canvas_renderer.h"
#include "drawing/fit_transform.h"
#include "heavy_model.h"

#include <QPainter>


namespace {

const QSize CanvasSize(1920, 1080);

TCanvasScene SceneOf(const TCaptureModel &model)
{
    TCanvasScene scene { .Picture = Picture(), .Lists = model.Lists() };
    if (!model.Shapes.IsEmpty())
        scene.SelectedShape = model.Shapes[0];
    if (!model.Mosaics.IsEmpty())
        scene.SelectedMosaic = model.Mosaics[0];
    return scene;
}

QImage Canvas()
{
    return QImage(CanvasSize, QImage::Format_RGB32);
}

// The first repaint fills the caches; the drag's repaints are the ones measured.
void Warm(const TCaptureModel &model, TCanvasCaches &caches)
{
    QImage canvas = Canvas();
    QPainter painter(&canvas);
    RenderCanvas(painter, CanvasSize, SceneOf(model), &caches);
}

void Configure(benchmark::internal::Benchmark *b)
{
    b->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(10)->ReportAggregatesOnly(true);
}

void BM_FloorScaledDrawImage(benchmark::State &state)
{
    QImage canvas = Canvas();
    const QRect target = TFitTransform::Fit(PictureSize, CanvasSize).PictureRect();
    for (auto _ : state) {
        QPainter painter(&canvas);
        painter.drawImage(target, Picture());
    }
}
BENCHMARK(BM_FloorScaledDrawImage)->Apply(Configure);

void BM_RepaintEmpty(benchmark::State &state)
{
    QImage canvas = Canvas();
    const TCaptureModel model;
    TCanvasCaches caches;
    Warm(model, caches);
    for (auto _ : state) {
        QPainter painter(&canvas);
        RenderCanvas(painter, CanvasSize, SceneOf(model), &caches);
    }
}
BENCHMARK(BM_RepaintEmpty)->Apply(Configure);

void BM_RepaintEmptyUncached(benchmark::State &state)
{
    QImage canvas = Canvas();
    const TCaptureModel model;
    for (auto _ : state) {
        QPainter painter(&canvas);
        RenderCanvas(painter, CanvasSize, SceneOf(model));
    }
}
BENCHMARK(BM_RepaintEmptyUncached)->Apply(Configure);

// A pen drag: every repaint has one point more on the newest stroke; over the heavy model, and
// over it with the marks of a manual.
template <class TModel> void RepaintPenDrag(benchmark::State &state)
{
    QImage canvas = Canvas();
    TModel model;
    TDrawLine *newest = model.AddLine({ QPoint(1000, 1000) }, clRed, 3);
    TCanvasCaches caches;
    Warm(model, caches);
    for (auto _ : state) {
        newest->Points.push_back(newest->Points.back() + QPoint(3, (newest->Points.size() % 7) - 3));
        QPainter painter(&canvas);
        RenderCanvas(painter, CanvasSize, SceneOf(model), &caches);
    }
}
void BM_RepaintHeavyPenDrag(benchmark::State &state)
{
    RepaintPenDrag<THeavyModel>(state);
}
BENCHMARK(BM_RepaintHeavyPenDrag)->Apply(Configure);
void BM_RepaintHeavyManualPenDrag(benchmark::State &state)
{
    RepaintPenDrag<THeavyManualModel>(state);
}
BENCHMARK(BM_RepaintHeavyManualPenDrag)->Apply(Configure);

// A mosaic area dragged across the picture: its old and new place are recomputed.
void BM_RepaintHeavyAreaDrag(benchmark::State &state)
{
    QImage canvas = Canvas();
    THeavyModel model;
    TMosaicArea *dragged = model.Mosaics[model.Mosaics.Count() - 1];
    TCanvasCaches caches;
    Warm(model, caches);
    int step = 0;
    for (auto _ : state) {
        const int dx = (step++ / 200) % 2 ? -4 : 4;
        dragged->Left += dx;
        dragged->Right += dx;
        QPainter painter(&canvas);
        RenderCanvas(painter, CanvasSize, SceneOf(model), &caches);
    }
}
BENCHMARK(BM_RepaintHeavyAreaDrag)->Apply(Configure);

void BM_RepaintHeavyUncached(benchmark::State &state)
{
    QImage canvas = Canvas();
    const THeavyModel model;
    for (auto _ : state) {
        QPainter painter(&canvas);
        RenderCanvas(painter, CanvasSize, SceneOf(model));
    }
}
BENCHMARK(BM_RepaintHeavyUncached)->Apply(Configure);

} // namespace

QM_BENCHMARK_MAIN()
