#pragma once

#include <QImage>
#include <QRect>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

struct TRecognizedWord;

namespace tesseract {
class TessBaseAPI;
}

// What recognising an area gave.
struct TRecognition
{
    // Lines as Tesseract found them, without the blanks it puts between CJK characters.
    QString Text;
    // The Debian packages whose language data is missing ("tesseract-ocr-jpn"); nothing was read.
    QStringList MissingPackages;
};

// Languages read together: Japanese screens mix in English words.
inline const QStringList RecognitionLanguages { QStringLiteral("jpn"), QStringLiteral("eng") };

// Where Debian's packages put the language data, or TESSDATA_PREFIX when set.
QString DefaultTessdataFolder();

// The packages to install for the languages whose data ADataFolder lacks.
QStringList MissingLanguagePackages(const QString &ADataFolder);

// One Tesseract instance reading Japanese and English, loaded at its first use. Any thread may
// call it; recognitions take turns.
class TOcrEngine
{
public:
    explicit TOcrEngine(QString ADataFolder = DefaultTessdataFolder());
    ~TOcrEngine();

    // AArea in device pixels, taken at ADisplayScale. ACancelled is asked between words; a
    // cancelled recognition has no text.
    TRecognition Recognize(const QImage &AArea, double ADisplayScale, const std::function<bool()> &ACancelled);
    // Frees the language models until the next recognition.
    void Unload();
    bool Loaded() const;

private:
    // The lines of what FApi read.
    QString ReadLines(const QImage &APicture, const std::function<bool()> &ACancelled);
    // Loads the Japanese-only reader where needed and gives it APicture.
    bool StartJapanese(const QImage &APicture);
    // The words of line ABox of the picture given, read with Japanese alone.
    std::vector<TRecognizedWord> ReadJapaneseLine(const QRect &ABox);

    mutable std::mutex FMutex;
    QString FDataFolder;
    std::unique_ptr<tesseract::TessBaseAPI> FApi;
    // Loaded at the first line that needs it.
    std::unique_ptr<tesseract::TessBaseAPI> FJapanese;
};
