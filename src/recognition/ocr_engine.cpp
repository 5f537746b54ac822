#include "recognition/ocr_engine.h"

#include "recognition/cjk_blanks.h"
#include "recognition/recognition_picture.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <vector>

#include <omp.h>
#include <tesseract/baseapi.h>
#include <tesseract/ocrclass.h>
#include <tesseract/resultiterator.h>

namespace {
// Tesseract's resolution for capitals of BestCapitalHeight: text of about 10 pt at 300 dpi.
constexpr int RecognitionDpi = 300;
// English words read well score above 85; a Japanese word that the English model took for
// Latin letters ("貼り付け" as "RO AIF") scores 55 to 70.
constexpr float DoubtfulEnglishConfidence = 80;
// Around a line read again, in pixels of the enlarged picture: room for its strokes' edges.
constexpr int LineMargin = 6;

bool HasCjk(const QString &AText)
{
    const QList<uint> codes = AText.toUcs4();
    return std::any_of(codes.begin(), codes.end(), [](uint c) { return IsCjkCharacter(c); });
}

void QuietApi(tesseract::TessBaseAPI &AApi, tesseract::PageSegMode AMode)
{
    AApi.SetPageSegMode(AMode);
    // Tesseract's progress notes ("Detected 12 diacritics") are for its developers.
    AApi.SetVariable("debug_file", "/dev/null");
}

QString LineBreaksAtEnd(const QString &AText)
{
    qsizetype end = AText.size();
    while (end > 0 && AText[end - 1] == u'\n')
        --end;
    return AText.mid(end);
}

QString Utf8Text(char *AText)
{
    const std::unique_ptr<char[]> owned(AText);
    return QString::fromUtf8(owned.get());
}
} // namespace

QString DefaultTessdataFolder()
{
    const QString prefix = qEnvironmentVariable("TESSDATA_PREFIX");
    return prefix.isEmpty() ? QStringLiteral("/usr/share/tesseract-ocr/5/tessdata") : prefix;
}

QStringList MissingLanguagePackages(const QString &ADataFolder)
{
    QStringList packages;
    for (const QString &language : RecognitionLanguages)
        if (!QFileInfo(QDir(ADataFolder).filePath(language + QStringLiteral(".traineddata"))).isFile())
            packages << QStringLiteral("tesseract-ocr-") + language;
    return packages;
}

TOcrEngine::TOcrEngine(QString ADataFolder)
    : FDataFolder(std::move(ADataFolder))
{
    // Tesseract's OpenMP threads wait for work spinning: on a busy machine they take the processor
    // from the recognition itself and from everything else (an 800 x 600 area cost 1.3 s of
    // processor time instead of 0.45 s). One thread per recognition, as Tesseract advises.
    omp_set_max_active_levels(0);
}

TOcrEngine::~TOcrEngine() = default;

TRecognition TOcrEngine::Recognize(const QImage &AArea, double ADisplayScale, const std::function<bool()> &ACancelled)
{
    const std::lock_guard lock(FMutex);
    TRecognition result;
    if (!FApi) {
        result.MissingPackages = MissingLanguagePackages(FDataFolder);
        if (!result.MissingPackages.isEmpty())
            return result;
        auto api = std::make_unique<tesseract::TessBaseAPI>();
        if (api->Init(QDir::toNativeSeparators(FDataFolder).toLocal8Bit().constData(),
                RecognitionLanguages.join(u'+').toLatin1().constData(), tesseract::OEM_LSTM_ONLY)
            != 0) {
            // Files present but unreadable: the same packages bring them back.
            for (const QString &language : RecognitionLanguages)
                result.MissingPackages << QStringLiteral("tesseract-ocr-") + language;
            return result;
        }
        // An area is one block of text (a dialog, a log, a menu): read as such, no line of it is lost to
        // a layout analysis that took it for a picture, and it is read faster. Side-by-side windows
        // in one area come out line by line across both.
        QuietApi(*api, tesseract::PSM_SINGLE_BLOCK);
        FApi = std::move(api);
    }
    if (AArea.isNull() || ACancelled())
        return result;
    const QImage picture = RecognitionPicture(AArea, ADisplayScale);
    FApi->SetImage(picture.constBits(), picture.width(), picture.height(), 1, int(picture.bytesPerLine()));
    FApi->SetSourceResolution(RecognitionDpi);
    tesseract::ETEXT_DESC monitor;
    monitor.cancel = [](void *cancelled, int) { return (*static_cast<const std::function<bool()> *>(cancelled))(); };
    monitor.cancel_this = const_cast<std::function<bool()> *>(&ACancelled);
    if (FApi->Recognize(&monitor) == 0 && !ACancelled())
        result.Text = RemoveBlanksBetweenCjk(ReadLines(picture, ACancelled)).trimmed();
    FApi->Clear();
    return result;
}

struct TRecognizedWord
{
    QString Text;
    QRect Box;
    float Confidence = 0;
    bool Doubtful = false;
};

namespace {
// The words of the line the iterator is in, from its place on; it is left at the line's last word.
std::vector<TRecognizedWord> Words(tesseract::ResultIterator &AIt)
{
    std::vector<TRecognizedWord> words;
    if (AIt.Empty(tesseract::RIL_WORD))
        return words;
    do {
        TRecognizedWord word { Utf8Text(AIt.GetUTF8Text(tesseract::RIL_WORD)), {},
            AIt.Confidence(tesseract::RIL_WORD) };
        // Latin letters only: a doubtful "." or "+" is no Japanese word misread.
        word.Doubtful = qstrcmp(AIt.WordRecognitionLanguage(), "eng") == 0
            && word.Confidence < DoubtfulEnglishConfidence
            && std::any_of(word.Text.begin(), word.Text.end(), [](QChar c) { return c.isLetter(); });
        int left = 0, top = 0, right = 0, bottom = 0;
        if (AIt.BoundingBox(tesseract::RIL_WORD, &left, &top, &right, &bottom))
            word.Box = QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
        words.push_back(std::move(word));
    } while (!AIt.IsAtFinalElement(tesseract::RIL_TEXTLINE, tesseract::RIL_WORD) && AIt.Next(tesseract::RIL_WORD));
    return words;
}
} // namespace

QString TOcrEngine::ReadLines(const QImage &APicture, const std::function<bool()> &ACancelled)
{
    // Tesseract reads a word with the language that read the previous one as long as that one is
    // content with it, so that one English word can carry the English model into a Japanese word.
    // A line with Japanese and doubtful English words is read again with Japanese alone, and the
    // words of that reading over a run of doubtful ones take its place where they are surer.
    QString text;
    bool japaneseStarted = false;
    const std::unique_ptr<tesseract::ResultIterator> it(FApi->GetIterator());
    if (!it || it->Empty(tesseract::RIL_WORD))
        return text;
    do {
        const QString lineText = Utf8Text(it->GetUTF8Text(tesseract::RIL_TEXTLINE));
        const std::vector<TRecognizedWord> words = Words(*it);
        const bool doubtful
            = std::any_of(words.begin(), words.end(), [](const TRecognizedWord &w) { return w.Doubtful; });
        if (!doubtful || !HasCjk(lineText) || ACancelled()) {
            text += lineText;
            continue;
        }
        if (!japaneseStarted)
            japaneseStarted = StartJapanese(APicture);
        int left = 0, top = 0, right = 0, bottom = 0;
        if (!japaneseStarted || !it->BoundingBox(tesseract::RIL_TEXTLINE, &left, &top, &right, &bottom)) {
            text += lineText;
            continue;
        }
        const QRect lineBox = QRect(QPoint(left, top), QPoint(right - 1, bottom - 1))
                                  .adjusted(-LineMargin, -LineMargin, LineMargin, LineMargin)
                                  .intersected(APicture.rect());
        const std::vector<TRecognizedWord> japanese = ReadJapaneseLine(lineBox);
        QStringList read;
        for (auto w = words.begin(); w != words.end();) {
            const auto run = std::find_if(w, words.end(), [](const TRecognizedWord &x) { return !x.Doubtful; });
            if (run == w) {
                read << w->Text;
                ++w;
                continue;
            }
            const int runLeft = w->Box.left();
            int runRight = w->Box.right();
            float confidence = 0;
            QStringList english;
            for (auto r = w; r != run; ++r) {
                runRight = r->Box.right();
                confidence += r->Confidence;
                english << r->Text;
            }
            QStringList instead;
            float insteadConfidence = 0;
            for (const TRecognizedWord &j : japanese)
                if (j.Box.center().x() >= runLeft && j.Box.center().x() <= runRight) {
                    instead << j.Text;
                    insteadConfidence += j.Confidence;
                }
            const bool surer
                = !instead.isEmpty() && insteadConfidence / float(instead.size()) > confidence / float(run - w);
            read << (surer ? instead : english).join(u' ');
            w = run;
        }
        // The line's own breaks stay: a paragraph's last line carries the blank line after it.
        text += read.join(u' ') + LineBreaksAtEnd(lineText);
    } while (it->Next(tesseract::RIL_WORD));
    if (japaneseStarted)
        FJapanese->Clear();
    return text;
}

bool TOcrEngine::StartJapanese(const QImage &APicture)
{
    if (!FJapanese) {
        auto api = std::make_unique<tesseract::TessBaseAPI>();
        if (api->Init(QDir::toNativeSeparators(FDataFolder).toLocal8Bit().constData(), "jpn", tesseract::OEM_LSTM_ONLY)
            != 0)
            return false;
        QuietApi(*api, tesseract::PSM_SINGLE_LINE);
        FJapanese = std::move(api);
    }
    FJapanese->SetImage(APicture.constBits(), APicture.width(), APicture.height(), 1, int(APicture.bytesPerLine()));
    FJapanese->SetSourceResolution(RecognitionDpi);
    return true;
}

std::vector<TRecognizedWord> TOcrEngine::ReadJapaneseLine(const QRect &ABox)
{
    FJapanese->SetRectangle(ABox.left(), ABox.top(), ABox.width(), ABox.height());
    std::vector<TRecognizedWord> words;
    if (FJapanese->Recognize(nullptr) == 0) {
        const std::unique_ptr<tesseract::ResultIterator> it(FJapanese->GetIterator());
        if (it)
            words = Words(*it);
    }
    return words;
}

void TOcrEngine::Unload()
{
    const std::lock_guard lock(FMutex);
    FApi.reset();
    FJapanese.reset();
}

bool TOcrEngine::Loaded() const
{
    const std::lock_guard lock(FMutex);
    return FApi != nullptr;
}
