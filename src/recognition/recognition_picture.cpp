/*
 * Turns a screen area into the gray, dark-on-light, enlarged picture that Tesseract is given, with
 * the enlargement derived from the display scale alone.
 */
#include "recognition/recognition_picture.h"

#include <algorithm>
#include <cmath>

double RecognitionUpscale(double ADisplayScale)
{
    // Scale 1 gives 30 / 9.5, about 3.16, and scale 2 about 1.58; scales below 0.5 count as 0.5,
    // so the factor stays under 6.4.
    return BestCapitalHeight / (InterfaceCapitalHeight * std::max(ADisplayScale, 0.5));
}

QImage RecognitionPicture(const QImage &AArea, double ADisplayScale)
{
    QImage gray = AArea.convertToFormat(QImage::Format_Grayscale8);
    std::uint64_t sum = 0;
    for (int y = 0; y < gray.height(); ++y) {
        const uchar *line = gray.constScanLine(y);
        for (int x = 0; x < gray.width(); ++x)
            sum += line[x];
    }
    const std::uint64_t pixels = std::uint64_t(gray.width()) * std::uint64_t(gray.height());
    // A mean gray below 128 means a mostly dark area.
    if (pixels > 0 && sum < pixels * 128)
        gray.invertPixels();
    const double factor = RecognitionUpscale(ADisplayScale);
    const QSize size(std::max(1, int(std::lround(gray.width() * factor))),
        std::max(1, int(std::lround(gray.height() * factor))));
    return gray.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}
