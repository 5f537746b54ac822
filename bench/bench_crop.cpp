// Enter on a crop of a 3840 x 2160 capture carrying the heavy model of the rendering
// benchmark: the picture cut, every annotation and undo record moved, and the first
// repaint of the 1920 x 1080 canvas, which finds none of its caches valid.
#include "bench_window.h"
#include "benchmark_main.h"
#include "heavy_model.h"
#include "model/object_edits.h"

#include <QPainter>


namespace {

const QSize CanvasSize(1920, 1080);

// The window as the user left it before Enter: the model drawn, a crop rectangle selected,
// one repaint done with the picture before the crop.
void Prepare(TfrmCapture &w, const QImage &picture, QImage &canvas)
{
    THeavyModel model;
    TCaptureDocument &doc = TBenchWindow::Doc(w);
    doc.UndoList.Clear();
    doc.Annotations = std::move(static_cast<TAnnotations &>(model));
    // One creation record per object, as drawing them would have left.
    for (int i = 0; i < doc.Annotations.Lines.Count(); ++i) {
        doc.UndoList.Add(std::make_unique<TObjectAdded<TDrawLine>>(i));
    }
    doc.Picture = picture;
    TBenchWindow::Tools(w).Tool = TTool::Crop;
    TBenchWindow::Crop(w).Chosen = true;
    TBenchWindow::Crop(w).Start = QPoint(300, 200);
    TBenchWindow::Crop(w).End = QPoint(3500, 2000);
    QPainter painter(&canvas);
    w.CanvasPaint(painter);
}

void BM_CropHeavy4K(benchmark::State &state)
{
    TBenchWindow b(Picture(), CanvasSize);
    TfrmCapture &w = b.W;
    for (auto _ : state) {
        state.PauseTiming();
        Prepare(w, Picture(), b.Canvas);
        state.ResumeTiming();
        w.ApplyCrop();
        b.Paint();
    }
    if (TBenchWindow::Doc(w).Picture.size() != QSize(3200, 1800))
        state.SkipWithError("the crop did not apply");
}
BENCHMARK(BM_CropHeavy4K)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(10)->ReportAggregatesOnly(true);

} // namespace

QM_BENCHMARK_MAIN()
