// Text recognition on screen text the program draws itself, whose words are known: the character
// error rate per font, size, ground and display scale (goal: at most 3 % at scale 1 and 1.5 % at
// scale 2, no blank between two Japanese characters), and the time for an 800 x 600 area of about
// 40 words (goal 1 s) and a whole 1920 x 1080 screen (goal 4 s). The process runs on one core.
#include "recognition/cjk_blanks.h"
#include "recognition/ocr_engine.h"
#include "support/interface_strings.h"
#include "support/screen_text.h"

#include <QApplication>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <sched.h>
#include <vector>

namespace {

const char *const Families[] = { "IPAGothic", "Noto Sans CJK JP", "DejaVu Sans" };

TOcrEngine &Engine()
{
    static TOcrEngine engine;
    return engine;
}

TRecognition Read(const QImage &area, double scale)
{
    return Engine().Recognize(area, scale, [] { return false; });
}

// Characters as compared: blanks and line breaks left out (layout, not reading), full-width
// punctuation the same as its ASCII twin.
std::u32string Compared(const QString &text)
{
    std::u32string out;
    for (const char32_t c : text.normalized(QString::NormalizationForm_KC).toUcs4())
        if (!QChar::isSpace(c))
            out.push_back(c);
    return out;
}

double ErrorRate(const QString &truth, const QString &read)
{
    const std::u32string a = Compared(truth), b = Compared(read);
    std::vector<std::size_t> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j)
        row[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        std::size_t diagonal = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t up = row[j];
            row[j] = std::min({ row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1) });
            diagonal = up;
        }
    }
    return a.empty() ? 0.0 : double(row[b.size()]) / double(a.size());
}

int BlanksBetweenCjk(const QString &text)
{
    const QList<uint> codes = text.toUcs4();
    int count = 0;
    for (qsizetype i = 1; i + 1 < codes.size(); ++i)
        if (codes[i] == u' ' && IsCjkCharacter(codes[i - 1]) && IsCjkCharacter(codes[i + 1]))
            ++count;
    return count;
}

// Args: family, language (0 Japanese, 1 English), point size, display scale, dark ground.
void CharacterErrorRate(benchmark::State &state)
{
    const QString family = QString::fromLatin1(Families[state.range(0)]);
    const bool japanese = state.range(1) == 0;
    const int points = int(state.range(2));
    const double scale = double(state.range(3));
    const bool dark = state.range(4) != 0;
    const QStringList &lines = japanese ? JapaneseInterfaceLines : EnglishInterfaceLines;
    const QImage area = ScreenText(lines, family, points, scale, dark);
    Read(area, scale);
    TRecognition result;
    for (auto _ : state)
        result = Read(area, scale);
    state.counters["cer_percent"] = 100 * ErrorRate(lines.join(u'\n'), result.Text);
    state.counters["blanks_between_cjk"] = BlanksBetweenCjk(result.Text);
    state.SetLabel(QStringLiteral("%1 %2 %3pt x%4 %5")
                       .arg(family)
                       .arg(japanese ? QStringLiteral("ja") : QStringLiteral("en"))
                       .arg(points)
                       .arg(scale)
                       .arg(dark ? QStringLiteral("dark") : QStringLiteral("light"))
                       .toStdString());
}

void Fonts(benchmark::internal::Benchmark *b)
{
    for (int family = 0; family < 3; ++family)
        // DejaVu has no Japanese glyphs: its Japanese would be drawn in another font.
        for (int language = family == 2 ? 1 : 0; language <= 1; ++language)
            for (int points = 9; points <= 12; ++points)
                for (int scale = 1; scale <= 2; ++scale)
                    for (int dark = 0; dark <= 1; ++dark)
                        b->Args({ family, language, points, scale, dark });
    b->Iterations(1)->Unit(benchmark::kMillisecond);
}
BENCHMARK(CharacterErrorRate)->Apply(Fonts);

// A dialog-sized area: about 40 words of Japanese and English in the interface font.
QImage DialogArea()
{
    QImage area(800, 600, QImage::Format_RGB32);
    area.fill(QColor(0xf5, 0xf5, 0xf5));
    QPainter painter(&area);
    painter.drawImage(20, 20, ScreenText(JapaneseInterfaceLines.mid(1, 5), "Noto Sans CJK JP", 9, 1, false));
    painter.drawImage(20, 300, ScreenText(EnglishInterfaceLines.mid(1, 5), "DejaVu Sans", 9, 1, false));
    return area;
}

// A whole screen: a menu bar, a dark terminal with a log, a light dialog and a document window.
QImage ScreenArea()
{
    QImage screen(1920, 1080, QImage::Format_RGB32);
    screen.fill(QColor(0x3a, 0x6e, 0xa5));
    QPainter painter(&screen);
    painter.drawImage(0, 0, ScreenText({ JapaneseInterfaceLines[0] + "    " + EnglishInterfaceLines[0] },
                                "Noto Sans CJK JP", 9, 1, false));
    QStringList log;
    for (int i = 0; i < 3; ++i)
        log += EnglishInterfaceLines.mid(5, 3);
    painter.drawImage(40, 80, ScreenText(log, "DejaVu Sans", 10, 1, true));
    painter.drawImage(1000, 120, ScreenText(JapaneseInterfaceLines.mid(2, 5), "IPAGothic", 10, 1, false));
    painter.drawImage(600, 560, ScreenText(JapaneseInterfaceLines + EnglishInterfaceLines, "Noto Sans CJK JP", 10, 1, false));
    return screen;
}

void RecognizeDialogArea(benchmark::State &state)
{
    const QImage area = DialogArea();
    Read(area, 1);
    for (auto _ : state)
        benchmark::DoNotOptimize(Read(area, 1));
}
BENCHMARK(RecognizeDialogArea)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime()->MinTime(3);

void RecognizeWholeScreen(benchmark::State &state)
{
    const QImage screen = ScreenArea();
    Read(screen, 1);
    for (auto _ : state)
        benchmark::DoNotOptimize(Read(screen, 1));
}
BENCHMARK(RecognizeWholeScreen)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime()->MinTime(5);

// The first recognition, which loads the language models.
void FirstRecognition(benchmark::State &state)
{
    const QImage area = ScreenText({ QStringLiteral("OK") }, "DejaVu Sans", 10, 1, false);
    for (auto _ : state) {
        Engine().Unload();
        benchmark::DoNotOptimize(Read(area, 1));
    }
}
BENCHMARK(FirstRecognition)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    // One core: every thread started from here on, Tesseract's included, runs on the first one.
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(0, &one);
    sched_setaffinity(0, sizeof(one), &one);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
}
