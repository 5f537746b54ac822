#pragma once

#include <QImage>
#include <QRandomGenerator>

// Encoded, noise is far larger than an edit record, and its PNG far larger than its JPEG.
inline QImage NoisePicture()
{
    QImage img(800, 600, QImage::Format_RGB32);
    QRandomGenerator random(7);
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            img.setPixel(x, y, random.generate() | 0xFF000000u);
    return img;
}
