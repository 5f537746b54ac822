// Bytes from anywhere, opened as an edit record over a small picture: read into a model,
// checked, painted with selections on the largest canvas the drawing bound assumes (the
// picture enlarged to fill a 4K screen), flattened, written and read back. Under the run's
// -timeout and -rss_limit_mb, an accepted record that draws slowly or heavily is a finding.
// Crashes, leaks, undefined behaviour and a record that does not read back as itself
// are findings.
#include "support/record_exercise.h"

#include <QGuiApplication>

#include <cstdint>
#include <cstdlib>

namespace {

const QImage &Picture()
{
    static const QImage picture = [] {
        QImage img(48, 32, QImage::Format_RGB32);
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                img.setPixel(x, y, qRgb(x * 5, y * 7, (x ^ y) * 9));
        return img;
    }();
    return picture;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    // Fonts need a GUI application; nothing is shown.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    if (!ExerciseRecord(bytes, Picture(), QSize(3840, 2160)).RoundTripHolds)
        std::abort();
    return 0;
}
