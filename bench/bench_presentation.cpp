// A presentation built from screen captures of 1920 × 1080 through the .pptx engine, as
// "PowerPoint作成" builds it, without opening it. Run under /usr/bin/time -v with
// --benchmark_filter=.../10 and .../50 to see that the peak memory does not grow with
// the number of pictures: nothing is decoded, pictures are copied and streamed.
#include "export/pptx_automation.h"
#include "export/presentation_builder.h"
#include "platform/freed_memory.h"
#include "screen_like_picture.h"
#include "support/scripted_dialogs.h"

#include <QDir>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {
class TNoOpener : public TDesktopOpener
{
public:
    void Open(const QString &) override { }
};

// The captures, written once for all runs.
const QStringList &Captures(const QString &folder)
{
    static QStringList names;
    for (int i = int(names.size()); i < 50; ++i) {
        names << QStringLiteral("img%1.jpg").arg(i + 1, 3, 10, QLatin1Char('0'));
        ScreenLikePicture(QSize(1920, 1080), quint32(i)).save(QDir(folder).filePath(names.last()), "JPEG", 85);
    }
    return names;
}

void BM_BuildPresentation(benchmark::State &state)
{
    static QTemporaryDir pictures;
    const QStringList names = Captures(pictures.path()).mid(0, int(state.range(0)));
    TScriptedDialogs dialogs;
    SetDialogs(&dialogs);
    const auto opener = std::make_shared<TNoOpener>();
    qint64 deckBytes = 0;
    for (auto _ : state) {
        QTemporaryDir out;
        CreatePresentation(nullptr, names, pictures.path(), plPictureWithComment,
            [&](const QString &) { return CreatePptxApplication(opener, out.path()); });
        deckBytes = QDir(out.path()).entryInfoList(QDir::Files).value(0).size();
    }
    SetDialogs(nullptr);
    if (!dialogs.Messages.isEmpty())
        state.SkipWithError(dialogs.Messages.first().toUtf8().constData());
    state.counters["pictures"] = double(names.size());
    state.counters["deck_MB"] = double(deckBytes) / (1024 * 1024);
}
BENCHMARK(BM_BuildPresentation)->Arg(10)->Arg(50)->Unit(benchmark::kMillisecond);
} // namespace

int main(int argc, char **argv)
{
    // As the program does at its start.
    KeepFreedMemory();
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
