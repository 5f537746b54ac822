#include "recognition/ocr_engine.h"

#include "recognition/cjk_blanks.h"
#include "recognition/recognition_picture.h"

#include <QDir>
#include <QFileInfo>

#include <omp.h>
#include <tesseract/baseapi.h>
#include <tesseract/ocrclass.h>

namespace {
// Tesseract's resolution for capitals of BestCapitalHeight: text of about 10 pt at 300 dpi.
constexpr int RecognitionDpi = 300;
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
        api->SetPageSegMode(tesseract::PSM_SINGLE_BLOCK);
        // Tesseract's progress notes ("Detected 12 diacritics") are for its developers.
        api->SetVariable("debug_file", "/dev/null");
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
    if (FApi->Recognize(&monitor) == 0 && !ACancelled()) {
        const std::unique_ptr<char[]> text(FApi->GetUTF8Text());
        result.Text = RemoveBlanksBetweenCjk(QString::fromUtf8(text.get())).trimmed();
    }
    FApi->Clear();
    return result;
}

void TOcrEngine::Unload()
{
    const std::lock_guard lock(FMutex);
    FApi.reset();
}

bool TOcrEngine::Loaded() const
{
    const std::lock_guard lock(FMutex);
    return FApi != nullptr;
}
