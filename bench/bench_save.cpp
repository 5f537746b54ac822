// The save of a 4K capture with a typical model, stage by stage, against a bare encode of
// the same picture as JPEG and as PNG (the floor), and the PNG writer's compression
// settings. Run through scripts/bench.sh, or directly with Google Benchmark's flags.
#include "app/font_substitutions.h"
#include "files/atomic_file.h"
#include "files/capture_saver.h"
#include "files/edit_record_writer.h"
#include "files/exif_writer.h"
#include "files/flatten.h"
#include "files/image_file.h"
#include "platform/freed_memory.h"
#include "screen_like_picture.h"
#include "settings/app_settings.h"
#include "support/capture_model.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QImageWriter>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// Each benchmark here times one function of the save on the same inputs: Picture() and Model() are
// built once, on first use, and every output goes to the temporary folder of Dir(). The stage
// benchmarks call their function directly, with whatever it needs prepared before the loop. The
// two whole-save benchmarks go through StartSave, which hands the work over, and
// FinishCaptureSaves, which waits for it. File sizes are read after the loops, so they cost no
// measured time.
constexpr int JpegQuality = 85;

struct TTypicalModel : TCaptureModel
{
    TTypicalModel()
    {
        // A fixed seed gives the same strokes in every run, so timings and file sizes can be
        // compared between runs.
        QRandomGenerator rng(17);
        for (int i = 0; i < 10; ++i) {
            std::vector<QPoint> points;
            QPoint at(200 + i * 300, 300 + i * 120);
            for (int k = 0; k < 150; ++k) {
                // The x step is -2 to 6, on average 2, and the y step -3 to 3, on average 0: a
                // stroke wanders about 300 pixels to the right. Even the last one, from x = 2900,
                // ends at 2900 + 150 * 6 = 3800 at most, inside the width of 3840.
                at += QPoint(int(rng.bounded(9)) - 2, int(rng.bounded(7)) - 3);
                points.push_back(at);
            }
            AddLine(std::move(points), i % 2 ? clRed : clYellow, i % 2 ? 3 : 20, i % 2 == 0);
        }
        AddShape(stRectangle, 300, 300, 1500, 900, clRed, 5, true, clYellow, 64);
        AddShape(stEllipse, 2000, 200, 2600, 700, clBlue, 3, true, clWhite, 128);
        AddShape(stArrow, 3000, 1500, 2200, 1000, clRed, 8);
        AddShape(stLine, 100, 2000, 3700, 1900, clGreen, 3);
        AddShape(stTriangle, 1600, 1200, 2300, 1800, clBlack, 5, true, clRed, 191);
        AddText(400, 950, QStringLiteral("ここを確認してください"), clRed, 28, QStringLiteral("ＭＳ ゴシック"), true);
        AddText(2100, 750, QStringLiteral("Version 1.0.1"), clBlue, 20, QStringLiteral("メイリオ"));
        AddText(
            1700, 1850, QStringLiteral("手順 3 / 注意"), clBlack, 48, QStringLiteral("ＭＳ Ｐゴシック"), false, true);
        AddMosaic(700, 400, 1300, 800, 10);
        // The corners run from right to left here (3200 to 2900), as for the arrow above, so the
        // model also holds objects whose first point is not the top left one.
        AddMosaic(3200, 100, 2900, 600, 20);
        AddBlur(2500, 1300, 3600, 2000, 8);
    }
};

const QImage &Picture()
{
    static const QImage picture = ScreenLikePicture(QSize(3840, 2160), 4711);
    return picture;
}

const TTypicalModel &Model()
{
    static const TTypicalModel model;
    return model;
}

QTemporaryDir &Dir()
{
    // The folder and everything in it is removed when the static is destroyed at exit, so files
    // stay available across benchmarks.
    static QTemporaryDir dir;
    return dir;
}

QString PathOf(const char *name)
{
    return Dir().filePath(QString::fromLatin1(name));
}

void ReportSize(benchmark::State &state, const QString &path)
{
    state.counters["MiB"] = double(QFileInfo(path).size()) / (1024.0 * 1024.0);
}

void BM_Flatten(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(FlattenCapture(Picture(), Model().Lists()));
}

void BM_Jpeg(benchmark::State &state)
{
    // Flattened outside the loop: only encoding and writing are timed.
    const QImage flat = FlattenCapture(Picture(), Model().Lists());
    for (auto _ : state)
        WriteFileAtomically(PathOf("stage.jpg"), JpegFileContent(PathOf("stage.jpg"), flat, JpegQuality));
    ReportSize(state, PathOf("stage.jpg"));
}

void BM_Exif(benchmark::State &state)
{
    // One file serves all iterations: each adds the Exif data to the file as the previous one left
    // it.
    WriteFileAtomically(PathOf("exif.jpg"),
        JpegFileContent(PathOf("exif.jpg"), FlattenCapture(Picture(), Model().Lists()), JpegQuality));
    for (auto _ : state)
        AddExifToJPEG(PathOf("exif.jpg"), CaptureSoftwareName());
}

void BM_Json(benchmark::State &state)
{
    for (auto _ : state)
        WriteEditRecord(PathOf("stage.json"), Model().Lists(), Picture().size());
    ReportSize(state, PathOf("stage.json"));
}

void BM_Png(benchmark::State &state)
{
    // The PNG takes the bare picture, not the flattened one that the JPEG gets.
    for (auto _ : state)
        WriteFileAtomically(PathOf("stage.png"), PngFileContent(PathOf("stage.png"), Picture()));
    ReportSize(state, PathOf("stage.png"));
}

TAppSettings &SaveSettings()
{
    static TAppSettings settings(PathOf("bench.ini"));
    settings.SetSaveFolder(PathOf("data"));
    settings.SetJpegQuality(JpegQuality);
    // Always the same number, so the folder does not fill up.
    settings.SetNextNumber(settings.FilePrefix(), 1);
    return settings;
}

void StartSave(TAppSettings &ASettings)
{
    StartCaptureSave(NextCaptureFileSet(ASettings), Picture(), Model().Lists(), ASettings,
        [](const TCaptureFileSet &, const QString &AError) {
            // A failed save ends the process, so it can't pass for a fast one.
            if (!AError.isEmpty())
                qFatal("%s", qPrintable(AError));
        });
}

// Until all three files are complete.
void BM_TotalSave(benchmark::State &state)
{
    for (auto _ : state) {
        StartSave(SaveSettings());
        FinishCaptureSaves();
    }
}

// Until the user has control again: what the GUI thread spends.
void BM_SaveControlBack(benchmark::State &state)
{
    for (auto _ : state) {
        StartSave(SaveSettings());
        // The rest of the save finishes off the clock. Without this wait the next save, under the
        // same number, would start while this one is still running.
        state.PauseTiming();
        FinishCaptureSaves();
        state.ResumeTiming();
    }
}

// The floor: Qt's writers alone, default settings, straight to a file.
void BM_FloorJpeg(benchmark::State &state)
{
    const QImage flat = FlattenCapture(Picture(), Model().Lists());
    for (auto _ : state) {
        QImageWriter writer(PathOf("floor.jpg"), "jpg");
        writer.setQuality(JpegQuality);
        benchmark::DoNotOptimize(writer.write(flat));
    }
    ReportSize(state, PathOf("floor.jpg"));
}

void BM_FloorPng(benchmark::State &state)
{
    for (auto _ : state) {
        QImageWriter writer(PathOf("floor.png"), "png");
        benchmark::DoNotOptimize(writer.write(Picture()));
    }
    ReportSize(state, PathOf("floor.png"));
}

// The PNG handler's quality q maps onto zlib level (100 − q) × 9 / 91; −1 is zlib's default.
void BM_PngQuality(benchmark::State &state)
{
    const int quality = int(state.range(0));
    for (auto _ : state) {
        QImageWriter writer(PathOf("option.png"), "png");
        writer.setQuality(quality);
        benchmark::DoNotOptimize(writer.write(Picture()));
    }
    ReportSize(state, PathOf("option.png"));
    // A comparison of images in different formats fails, and the reader may pick another format
    // than RGB32, hence the conversion first.
    if (QImage(PathOf("option.png")).convertToFormat(QImage::Format_RGB32) != Picture())
        state.SkipWithError("PNG is not lossless");
}

void Stage(benchmark::internal::Benchmark *b)
{
    b->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true)->MinTime(0.5);
}

BENCHMARK(BM_Flatten)->Apply(Stage);
BENCHMARK(BM_Jpeg)->Apply(Stage);
BENCHMARK(BM_Exif)->Apply(Stage);
BENCHMARK(BM_Json)->Apply(Stage);
BENCHMARK(BM_Png)->Apply(Stage);
BENCHMARK(BM_TotalSave)->Apply(Stage);
BENCHMARK(BM_SaveControlBack)->Apply(Stage);
BENCHMARK(BM_FloorJpeg)->Apply(Stage);
BENCHMARK(BM_FloorPng)->Apply(Stage);
// In whole numbers, 100 and 95 both give level 0 (5 × 9 / 91), 85 gives 1, 70 gives 2, 50 gives 4
// and 0 gives 9.
BENCHMARK(BM_PngQuality)->Apply(Stage)->Arg(-1)->Arg(100)->Arg(95)->Arg(85)->Arg(70)->Arg(50)->Arg(0);

} // namespace

int main(int argc, char **argv)
{
    // As the program does at its start.
    KeepFreedMemory();
    // Must precede QApplication, which loads the platform plugin as it is constructed. A platform
    // set by the caller is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    RegisterFontSubstitutions();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
