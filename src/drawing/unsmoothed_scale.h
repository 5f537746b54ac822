#pragma once

#include <QImage>
#include <QRect>

// Scaling without smoothing: each target pixel takes the source pixel nearest to its
// centre, so enlarging makes blocks and shrinking drops rows and columns. The result
// has a 32-bit format.
QImage ScaleUnsmoothed(const QImage &source, QSize size);

// Recomputes only the pixels of `target` (a ScaleUnsmoothed result of `source`) whose
// source pixel lies in `changed`.
void RescaleUnsmoothed(const QImage &source, QImage &target, const QRect &changed);
