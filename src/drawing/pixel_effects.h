#pragma once

#include "model/rect.h"

#include <QImage>

// On 32-bit pictures (every working picture is one) both cost time in proportion to the
// rectangle clipped to the picture, whatever its coordinates and strength, so records
// from elsewhere cannot make them slow.

// Pixelates ARect of ABitmap: blocks of ABlockSize from the rectangle's own corner, each
// filled with the colour of its centre pixel. Shared by the canvas and the saved picture.
void ApplyMosaic(QImage &ABitmap, int ABlockSize, const TRect &ARect);

// Blurs ARect of ABitmap by shrinking it ARadius times and enlarging it back unsmoothed.
void ApplyBlur(QImage &ABitmap, int ARadius, const TRect &ARect);
