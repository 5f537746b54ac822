// The library's search over 1,000 captures whose words are in the index: the time from a
// keystroke in the search box to the filtered list laid out (goal: 50 ms).
#include "app/font_substitutions.h"
#include "app/main_window.h"
#include "search/search_index.h"
#include "settings/app_settings.h"
#include "support/fake_platform.h"
#include "support/interface_strings.h"
#include "support/scripted_dialogs.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {
constexpr int CaptureCount = 1000;

QTemporaryDir &Folder()
{
    static QTemporaryDir dir;
    return dir;
}

// About 80 words a capture: interface text, log lines with numbers, file names.
QString CaptureWords(QRandomGenerator &random)
{
    const QStringList pool = JapaneseInterfaceLines + EnglishInterfaceLines;
    QStringList lines;
    for (int i = 0; i < 8; ++i)
        lines << pool[random.bounded(int(pool.size()))];
    for (int i = 0; i < 4; ++i)
        lines << QStringLiteral("2026-%1-%2 request %3 took %4 ms report_%5.xlsx")
                     .arg(random.bounded(1, 13))
                     .arg(random.bounded(1, 29))
                     .arg(random.bounded(100000))
                     .arg(random.bounded(2000))
                     .arg(random.bounded(10000));
    return lines.join(u'\n');
}

// A folder of captures and an index that holds all of their words, as after the first listing.
void WriteLibrary(const QString &pictures)
{
    QDir().mkpath(pictures);
    QImage picture(64, 48, QImage::Format_RGB32);
    picture.fill(Qt::white);
    TSearchIndex index(TSearchIndex::DefaultFileName());
    QRandomGenerator random(4711);
    for (int i = 1; i <= CaptureCount; ++i) {
        const QString file = QDir(pictures).filePath(QStringLiteral("img%1.jpg").arg(i, 4, 10, QLatin1Char('0')));
        picture.save(file, "JPEG");
        index.Put(file, CaptureStamp(file), CaptureWords(random));
    }
    index.Save();
}

void SearchKeystroke(benchmark::State &state, QStringList typed)
{
    const QString pictures = Folder().filePath(QStringLiteral("pics"));
    TAppSettings settings(Folder().filePath(QStringLiteral("q.ini")));
    settings.SetSaveFolder(pictures);
    AppSettings = &settings;
    TScriptedDialogs dialogs;
    SetDialogs(&dialogs);
    TFakeHotKeys hotKeys;
    TFakeScreenGrabber screen;
    {
        TMainWindow form(hotKeys, screen);
        form.show();
        QCoreApplication::processEvents();
        if (form.lstImageFiles->count() != CaptureCount)
            state.SkipWithError("the library is not listed");
        qsizetype next = 0;
        int shown = 0;
        for (auto _ : state) {
            form.edtSearch->setText(typed[next]);
            // The list's layout, delayed to the event loop.
            QCoreApplication::processEvents();
            next = (next + 1) % typed.size();
            shown = 0;
            for (int i = 0; i < form.lstImageFiles->count(); ++i)
                shown += form.lstImageFiles->item(i)->isHidden() ? 0 : 1;
        }
        // Entries left by the last query typed.
    state.counters["shown_at_last"] = shown;
    }
    SetDialogs(nullptr);
    AppSettings = nullptr;
}

BENCHMARK_CAPTURE(SearchKeystroke, English,
    QStringList { "c", "co", "con", "conn", "conne", "connec", "connect", "connecti", "connectio", "connection", "" })
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SearchKeystroke, Japanese, QStringList { "設", "設定", "設定を", "設定を適", "設定を適用", "" })
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SearchKeystroke, Digits, QStringList { "9", "99", "999", "9999", "99999", "" })
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    qputenv("XDG_CACHE_HOME", QFile::encodeName(Folder().filePath(QStringLiteral("cache"))));
    QApplication app(argc, argv);
    RegisterFontSubstitutions();
    WriteLibrary(Folder().filePath(QStringLiteral("pics")));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
}
