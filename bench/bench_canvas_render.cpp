// One repaint of a 3840 x 2160 capture into a 1920 x 1080 canvas, with no annotations and
// with a heavy model, against a bare scaled drawImage of the same picture (the floor).
// The cached variants are what the window does on every mouse move of a drag; the
// uncached one recomputes every mosaic and blur area, as a first paint does.
#include "app/font_substitutions.h"
#include "drawing/canvas_renderer.h"
#include "drawing/fit_transform.h"
#include "support/capture_model.h"

#include <QApplication>
#include <QPainter>
#include <QRandomGenerator>

#include <benchmark/benchmark.h>

namespace {

const QSize PictureSize(3840, 2160), CanvasSize(1920, 1080);

// Busy content, so mosaic and blur blocks differ from their neighbours.
const QImage &Picture()
{
    static const QImage picture = [] {
        QImage img(PictureSize, QImage::Format_RGB32);
        QRandomGenerator rng(11);
        for (int y = 0; y < img.height(); ++y) {
            auto *line = reinterpret_cast<quint32 *>(img.scanLine(y));
            for (int x = 0; x < img.width(); ++x)
                line[x] = 0xFF000000u | (quint32(x * 7 + y) & 0xFFu) << 16 | (quint32(x ^ y) & 0xFFu) << 8
                    | (rng.generate() & 0x3Fu);
        }
        return img;
    }();
    return picture;
}

// 20 mosaic areas, 20 blur areas, 300 strokes of 100 points (one in five a highlighter),
// 50 shapes of every kind (half of them filled, translucent) and 50 texts.
struct THeavyModel : TCaptureModel
{
    THeavyModel()
    {
        QRandomGenerator rng(2024);
        const auto x = [&] { return rng.bounded(PictureSize.width()); };
        const auto y = [&] { return rng.bounded(PictureSize.height()); };
        const int blocks[] = { 5, 10, 20 }, radii[] = { 4, 8, 16 };
        for (int i = 0; i < 20; ++i) {
            const int l = x(), t = y();
            AddMosaic(l, t, l + 100 + rng.bounded(500), t + 100 + rng.bounded(400), blocks[i % 3]);
        }
        for (int i = 0; i < 20; ++i) {
            const int l = x(), t = y();
            AddBlur(l, t, l + 100 + rng.bounded(500), t + 100 + rng.bounded(400), radii[i % 3]);
        }
        const TColor colours[] = { clRed, clBlue, clGreen, clYellow, clBlack };
        for (int i = 0; i < 300; ++i) {
            std::vector<QPoint> points { QPoint(x(), y()) };
            for (int k = 1; k < 100; ++k)
                points.push_back(points.back() + QPoint(rng.bounded(-12, 13), rng.bounded(-12, 13)));
            const bool highlighter = i % 5 == 0;
            AddLine(std::move(points), colours[i % 5], highlighter ? 20 : 3 + i % 3 * 2, highlighter);
        }
        for (int i = 0; i < 50; ++i) {
            const int l = x(), t = y();
            AddShape(TShapeType(i % 5), l, t, l + rng.bounded(-400, 400), t + rng.bounded(-300, 300), colours[i % 5],
                1 + i % 4 * 2, i % 2 == 0, clWhite, 128);
        }
        const QString fonts[] = { QStringLiteral("ＭＳ ゴシック"), QStringLiteral("ＭＳ Ｐゴシック"),
            QStringLiteral("ＭＳ 明朝"), QStringLiteral("メイリオ") };
        for (int i = 0; i < 50; ++i)
            AddText(x(), y(), QStringLiteral("注釈テキスト %1 annotation").arg(i), colours[i % 5], 12 + i % 7 * 8,
                fonts[i % 4], i % 3 == 0, i % 4 == 0);
    }
};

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

// A pen drag: every repaint has one point more on the newest stroke.
void BM_RepaintHeavyPenDrag(benchmark::State &state)
{
    QImage canvas = Canvas();
    THeavyModel model;
    TDrawLine *newest = model.AddLine({ QPoint(1000, 1000) }, clRed, 3);
    TCanvasCaches caches;
    Warm(model, caches);
    for (auto _ : state) {
        newest->Points.push_back(newest->Points.back() + QPoint(3, (newest->Points.size() % 7) - 3));
        QPainter painter(&canvas);
        RenderCanvas(painter, CanvasSize, SceneOf(model), &caches);
    }
}
BENCHMARK(BM_RepaintHeavyPenDrag)->Apply(Configure);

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

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    RegisterFontSubstitutions();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
}
