// Reopening a saved 4K capture with the heavy model from the library, from 編集 to the
// first repaint of the capture window on a 1920 x 1080 screen, against decoding its PNG
// alone. Then the worst records the drawing bound admits: their first repaint and their
// save take a few seconds at most (3 s together, 1 GB at most, is the goal).
#include "app/font_substitutions.h"
#include "app/main_window.h"
#include "base/dialogs.h"
#include "drawing/canvas_renderer.h"
#include "drawing/drawing_cost.h"
#include "editor/capture_window.h"
#include "editor/paint_box.h"
#include "files/atomic_file.h"
#include "files/capture_limits.h"
#include "files/edit_record_writer.h"
#include "files/flatten.h"
#include "files/image_file.h"
#include "heavy_model.h"
#include "platform/freed_memory.h"
#include "screen_like_picture.h"
#include "settings/app_settings.h"
#include "support/capture_probe.h"
#include "support/fake_platform.h"
#include "support/scan_bomb.h"
#include "support/script_switching_text.h"
#include "support/scripted_dialogs.h"

#include <QApplication>
#include <QDir>
#include <QImageReader>
#include <QListWidget>
#include <QPainter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <climits>
#include <functional>
#include <sys/resource.h>

namespace {

QTemporaryDir &Folder()
{
    static QTemporaryDir dir;
    return dir;
}

QString PathOf(const char *name)
{
    return Folder().filePath(QString::fromLatin1(name));
}

// The capture file set as a save writes it.
void WriteCaptureSet()
{
    static bool written = false;
    if (written)
        return;
    written = true;
    const QImage picture = ScreenLikePicture(PictureSize, 4711);
    const THeavyModel model;
    WriteFileAtomically(PathOf("cap001.jpg"),
        JpegFileContent(PathOf("cap001.jpg"), FlattenCapture(picture, model.Lists()), 90));
    WriteEditRecord(PathOf("cap001.json"), model.Lists(), picture.size());
    WriteFileAtomically(PathOf("cap001.png"), PngFileContent(PathOf("cap001.png"), picture));
}

void Configure(benchmark::internal::Benchmark *b)
{
    b->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(10)->ReportAggregatesOnly(true);
}

// Fresh pages cost their fault in the kernel, which counting instructions does not show.
long MinorFaults()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

void BM_DecodePngAlone(benchmark::State &state)
{
    WriteCaptureSet();
    const long faults = MinorFaults();
    for (auto _ : state) {
        QImageReader reader(PathOf("cap001.png"));
        benchmark::DoNotOptimize(reader.read());
    }
    state.counters["page_faults"] = benchmark::Counter(double(MinorFaults() - faults), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_DecodePngAlone)->Apply(Configure);

void BM_EditToFirstRepaint(benchmark::State &state)
{
    WriteCaptureSet();
    TScriptedDialogs dialogs;
    SetDialogs(&dialogs);
    TAppSettings settings(PathOf("q.ini"));
    AppSettings = &settings;
    TFakeHotKeys hotKeys;
    TFakeScreenGrabber screen;
    TfrmCapture capture;
    frmCapture = &capture;
    TMainWindow form(hotKeys, screen);
    form.FImageFolder = Folder().path();
    form.RefreshImageList();
    form.lstImageFiles->setCurrentRow(0, QItemSelectionModel::NoUpdate);
    QImage shown;
    const long faults = MinorFaults();
    for (auto _ : state) {
        form.btnEditImageClick();
        // The paint handler with the window's caches, run now on a canvas of the window's
        // size, whether or not the platform has exposed the window yet.
        shown = QImage(Probe(capture).Canvas()->size(), QImage::Format_RGB32);
        {
            QPainter painter(&shown);
            capture.CanvasPaint(painter);
        }
        state.PauseTiming();
        capture.hide();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    if (!dialogs.Messages.isEmpty() || Probe(capture).Mosaics().Count() != 20 || shown.width() != 1920
        || shown.pixel(960, 540) == qRgb(0, 0, 0))
        state.SkipWithError("the capture did not open");
    state.counters["page_faults"] = benchmark::Counter(double(MinorFaults() - faults), benchmark::Counter::kAvgIterations);
    state.counters["canvas_w"] = shown.width();
    state.counters["canvas_h"] = shown.height();
    // The share of the drawing bound that this heavy capture takes.
    state.counters["cost_share"] = DrawingCost(capture.Annotations(), Probe(capture).Picture().size()) / MaxDrawingCost;
    frmCapture = nullptr;
    AppSettings = nullptr;
    SetDialogs(nullptr);
}
BENCHMARK(BM_EditToFirstRepaint)->Apply(Configure);

// The costliest JPEG the reader admits: an 8K progressive picture of as many scans as it
// allows, each of which passes over every block.
void BM_JpegAtTheScanLimit(benchmark::State &state)
{
    const QString path = PathOf("scans.jpg");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(ScanBombJpeg(QSize(7680, 4320), MaxJpegScans)) < 0)
        state.SkipWithError("not written");
    file.close();
    for (auto _ : state)
        benchmark::DoNotOptimize(ReadPictureFile(path, TPictureFormat::Jpeg));
}
BENCHMARK(BM_JpegAtTheScanLimit)->Apply(Configure);

// A record that adds objects of one kind up to the drawing bound.
using TAdd = std::function<void(TCaptureModel &, QSize)>;

// The first repaint of the largest canvas the bound assumes (a 4K screen) and the save.
void DrawAndSave(benchmark::State &state, const QImage &picture, const TCaptureModel &model)
{
    QImage canvas(3840, 2160, QImage::Format_RGB32);
    for (auto _ : state) {
        {
            QPainter painter(&canvas);
            RenderCanvas(painter, canvas.size(), TCanvasScene { .Picture = picture, .Lists = model.Lists() });
        }
        benchmark::DoNotOptimize(FlattenCapture(picture, model.Lists()));
    }
    state.counters["cost_share"] = DrawingCost(model.Lists(), picture.size()) / MaxDrawingCost;
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    // The process's peak so far, in MiB: the largest case run before counts too.
    state.counters["peak_MiB"] = double(usage.ru_maxrss) / 1024;
}

// Objects of one kind up to the drawing bound, or up to the record's own limit of them.
void AtDrawingBound(benchmark::State &state, const TAdd &add, int limit, QSize size)
{
    const QImage picture = ScreenLikePicture(size, 4711);
    TCaptureModel model;
    add(model, picture.size());
    const int count = std::min(limit, int(MaxDrawingCost / DrawingCost(model.Lists(), picture.size())));
    for (int i = 1; i < count; ++i)
        add(model, picture.size());
    state.counters["objects"] = count;
    DrawAndSave(state, picture, model);
}

void AtDrawingBound(benchmark::State &state, const TAdd &add, int limit)
{
    AtDrawingBound(state, add, limit, PictureSize);
}

void AtDrawingBound(benchmark::State &state, const TAdd &add)
{
    AtDrawingBound(state, add, INT_MAX);
}

// One stroke of a pen as wide as the toolbar's widest, over points a pixel apart, as long
// as the bound admits.
void LongestStroke(benchmark::State &state)
{
    const QImage picture = ScreenLikePicture(PictureSize, 4711);
    const QSize p = picture.size();
    std::vector<QPoint> points;
    points.reserve(MaxStrokePoints);
    for (int i = 0; i < MaxStrokePoints; ++i)
        points.emplace_back(i % p.width(), (i / p.width()) * 7 % p.height() + (i & 1));
    TCaptureModel model;
    TDrawLine &line = *model.AddLine(std::move(points), clRed, 12);
    std::size_t lo = 2, hi = line.Points.size();
    while (lo < hi) {
        const std::size_t n = (lo + hi + 1) / 2;
        TCaptureModel prefix;
        prefix.AddLine({ line.Points.begin(), line.Points.begin() + std::ptrdiff_t(n) }, clRed, 12);
        if (DrawingCost(prefix.Lists(), p) <= MaxDrawingCost)
            lo = n;
        else
            hi = n - 1;
    }
    line.Points.resize(lo);
    state.counters["points"] = double(line.Points.size());
    DrawAndSave(state, picture, model);
}

void ConfigureBound(benchmark::internal::Benchmark *b)
{
    b->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(3)->ReportAggregatesOnly(true);
}

BENCHMARK_CAPTURE(AtDrawingBound, MosaicsOfBlock2, [](TCaptureModel &m, QSize p) {
    m.AddMosaic(0, 0, p.width(), p.height(), 2);
})->Apply(ConfigureBound);
BENCHMARK_CAPTURE(AtDrawingBound, FilledEllipses, [](TCaptureModel &m, QSize p) {
    m.AddShape(stEllipse, 0, 0, p.width(), p.height(), clRed, 100, true, clBlue, 128);
})->Apply(ConfigureBound);
BENCHMARK_CAPTURE(AtDrawingBound, WideHighlighterZigzags, [](TCaptureModel &m, QSize p) {
    const QPoint a(0, 0), b(p.width(), p.height());
    m.AddLine({ a, b, a, b }, clYellow, 100, true);
})->Apply(ConfigureBound);
BENCHMARK_CAPTURE(AtDrawingBound, ThinPenZigzags, [](TCaptureModel &m, QSize p) {
    const QPoint a(0, 0), b(p.width(), p.height());
    m.AddLine({ a, b, a, b }, clRed, 1);
})->Apply(ConfigureBound);
BENCHMARK_CAPTURE(AtDrawingBound, LargestTexts, [](TCaptureModel &m, QSize) {
    m.AddText(0, 0, QString(100, QChar(u'W')), clRed, MaxTextSize, QStringLiteral("ＭＳ ゴシック"));
})->Apply(ConfigureBound);
// Far coordinates: the shapes cover the picture many times over.
BENCHMARK_CAPTURE(AtDrawingBound, FarFilledEllipses, [](TCaptureModel &m, QSize) {
    m.AddShape(stEllipse, -MaxCoordinate, -MaxCoordinate, MaxCoordinate, MaxCoordinate, clRed, 12, true, clBlue, 128);
})->Apply(ConfigureBound);
BENCHMARK_CAPTURE(AtDrawingBound, FarOutlinedEllipses, [](TCaptureModel &m, QSize) {
    m.AddShape(stEllipse, -MaxCoordinate, -MaxCoordinate, MaxCoordinate, 1000, clRed, 100);
})->Apply(ConfigureBound);
BENCHMARK(LongestStroke)->Apply(ConfigureBound);
BENCHMARK_CAPTURE(
    AtDrawingBound, DistinctUnknownFonts,
    [](TCaptureModel &m, QSize p) {
        const int n = int(m.Texts.Count());
        m.AddText(n * 37 % p.width(), n * 53 % p.height(), QStringLiteral("text"), clRed, 20,
            QStringLiteral("Unknown family %1").arg(n));
    },
    MaxTexts)
    ->Apply(ConfigureBound);
// Far shapes of which a strip is seen: all of them are drawn, cut to the canvas.
BENCHMARK_CAPTURE(AtDrawingBound, FarEllipseStrips, [](TCaptureModel &m, QSize) {
    m.AddShape(stEllipse, -MaxCoordinate, -MaxCoordinate, 100, MaxCoordinate, clRed, 3, true, clBlue, 128);
})->Apply(ConfigureBound);
BENCHMARK_CAPTURE(AtDrawingBound, FarFilledTriangles, [](TCaptureModel &m, QSize) {
    m.AddShape(stTriangle, -MaxCoordinate, -MaxCoordinate, MaxCoordinate, MaxCoordinate, clRed, 12, true, clBlue, 128);
})->Apply(ConfigureBound);
BENCHMARK_CAPTURE(AtDrawingBound, FarOutlinedRectangles, [](TCaptureModel &m, QSize) {
    m.AddShape(stRectangle, -MaxCoordinate, -MaxCoordinate, MaxCoordinate, MaxCoordinate, clRed, 100);
})->Apply(ConfigureBound);
// The longest texts, changing script at every character: left of the picture they may reach into
// it and are shaped; above it they are not.
BENCHMARK_CAPTURE(AtDrawingBound, ScriptSwitchingTextsLeft, [](TCaptureModel &m, QSize) {
    m.AddText(-MaxCoordinate, 10, ScriptSwitchingText(MaxTextLength), clRed, 20, QString());
}, MaxTexts)->Apply(ConfigureBound);
BENCHMARK_CAPTURE(AtDrawingBound, ScriptSwitchingTextsAbove, [](TCaptureModel &m, QSize) {
    m.AddText(0, -MaxCoordinate, ScriptSwitchingText(MaxTextLength), clRed, 20, QString());
}, MaxTexts)->Apply(ConfigureBound);
// Broken and one-pixel strokes zigzagging across the picture from far away on either side.
std::vector<QPoint> FarZigzag(QSize APicture)
{
    std::vector<QPoint> points;
    for (int i = 0; i < 100; ++i)
        points.emplace_back(i % 2 ? MaxCoordinate : -MaxCoordinate, i * APicture.height() / 100);
    return points;
}
BENCHMARK_CAPTURE(AtDrawingBound, DashedStrokesFromFar, [](TCaptureModel &m, QSize p) {
    m.AddLine(FarZigzag(p), clRed, 1)->Style = psDash;
})->Apply(ConfigureBound);
BENCHMARK_CAPTURE(AtDrawingBound, ThinStrokesFromFar, [](TCaptureModel &m, QSize p) {
    m.AddLine(FarZigzag(p), clRed, 1);
})->Apply(ConfigureBound);
// The largest picture (40 M pixels), blurred whole by the smallest radius that changes it or
// by the toolbar's strongest.
BENCHMARK_CAPTURE(
    AtDrawingBound, BlursOfRadius2OnLargestPicture,
    [](TCaptureModel &m, QSize p) { m.AddBlur(0, 0, p.width(), p.height(), 2); }, MaxEffectAreas, QSize(6324, 6324))
    ->Apply(ConfigureBound);
BENCHMARK_CAPTURE(
    AtDrawingBound, BlursOfRadius4OnLargestPicture,
    [](TCaptureModel &m, QSize p) { m.AddBlur(0, 0, p.width(), p.height(), 4); }, MaxEffectAreas, QSize(6324, 6324))
    ->Apply(ConfigureBound);

} // namespace

int main(int argc, char **argv)
{
    // As the program does at its start.
    KeepFreedMemory();
    // The capture window covers a 1920 x 1080 screen, as on a common desktop.
    const QString screens = Folder().filePath(QStringLiteral("screens.json"));
    QFile config(screens);
    if (!config.open(QIODevice::WriteOnly))
        return 1;
    config.write(R"({"screens": [{"name": "s", "x": 0, "y": 0, "width": 1920, "height": 1080,
                     "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
    config.close();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(screens));
    QApplication app(argc, argv);
    RegisterFontSubstitutions();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
}
