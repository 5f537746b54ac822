#pragma once

#include "model/rect.h"

#include <QImage>

// Pixelates ARect of ABitmap: blocks of ABlockSize from the rectangle's own corner, each
// filled with the colour of its centre pixel. Shared by the canvas and the saved picture.
void ApplyMosaic(QImage &ABitmap, int ABlockSize, const TRect &ARect);

// Blurs ARect of ABitmap by shrinking it ARadius times and enlarging it back unsmoothed.
void ApplyBlur(QImage &ABitmap, int ARadius, const TRect &ARect);
