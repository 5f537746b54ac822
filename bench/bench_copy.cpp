// Ctrl+C in the capture window on a 4K capture with the heavy model: how long the window's
// handler keeps control, and how long until every format on the clipboard answers at once.
#include "benchmark_main.h"
#include "files/clipboard_picture.h"
#include "files/flatten.h"
#include "files/image_file.h"
#include "files/png_encoder.h"
#include "window_editor.h"

#include <QClipboard>


namespace {

const TClipboardPicture &OnClipboard()
{
    return *static_cast<const TClipboardPicture *>(QGuiApplication::clipboard()->mimeData());
}

void BM_CopyControlBack(benchmark::State &state)
{
    TEditor editor;
    editor.AddHeavyModel();
    for (auto _ : state) {
        editor.W.btnCopyClick();
        state.PauseTiming();
        OnClipboard().WaitUntilReady();
        state.ResumeTiming();
    }
}

void BM_CopyReady(benchmark::State &state)
{
    TEditor editor;
    editor.AddHeavyModel();
    for (auto _ : state) {
        editor.W.btnCopyClick();
        OnClipboard().WaitUntilReady();
    }
}

// A fixed count: the control-back figure times a few milliseconds of each iteration, and a
// minimum time would run hundreds of them, each waiting out its encodings.
// The parts of the wait: the flattening, then the PNG and the JPEG side by side.
void BM_FlattenHeavy(benchmark::State &state)
{
    const THeavyModel model;
    for (auto _ : state)
        benchmark::DoNotOptimize(FlattenCapture(Picture(), model.Lists()));
}

void BM_PngOfFlat(benchmark::State &state)
{
    const THeavyModel model;
    const QImage flat = FlattenCapture(Picture(), model.Lists());
    for (auto _ : state)
        benchmark::DoNotOptimize(EncodeFastPng(flat));
}

void BM_JpegOfFlat(benchmark::State &state)
{
    const THeavyModel model;
    const QImage flat = FlattenCapture(Picture(), model.Lists());
    for (auto _ : state)
        benchmark::DoNotOptimize(JpegFileContent(QStringLiteral("clipboard.jpg"), flat, 85));
}

// What the clipboard's PNG takes instead of the saved file's.
void BM_QuickPngOfFlat(benchmark::State &state)
{
    const THeavyModel model;
    const QImage flat = FlattenCapture(Picture(), model.Lists());
    for (auto _ : state)
        benchmark::DoNotOptimize(EncodeQuickPng(flat));
}

void Stage(benchmark::internal::Benchmark *b)
{
    b->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(8)->Repetitions(5);
}

} // namespace

BENCHMARK(BM_CopyControlBack)->Apply(Stage);
BENCHMARK(BM_CopyReady)->Apply(Stage);
BENCHMARK(BM_FlattenHeavy)->Apply(Stage);
BENCHMARK(BM_PngOfFlat)->Apply(Stage);
BENCHMARK(BM_QuickPngOfFlat)->Apply(Stage);
BENCHMARK(BM_JpegOfFlat)->Apply(Stage);

QM_BENCHMARK_MAIN()
