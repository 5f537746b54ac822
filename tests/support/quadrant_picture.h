#pragma once

#include <QColor>
#include <QImage>
#include <QPainter>

// A picture of four solid quadrants, top-left, top-right, bottom-left, bottom-right: where
// each colour lands on a rendered page shows the picture's place, size and orientation.
inline QImage QuadrantPicture(QSize size, const QColor (&colours)[4])
{
    QImage image(size, QImage::Format_RGB32);
    QPainter p(&image);
    const int w = size.width() / 2;
    const int h = size.height() / 2;
    p.fillRect(0, 0, w, h, colours[0]);
    p.fillRect(w, 0, size.width() - w, h, colours[1]);
    p.fillRect(0, h, w, size.height() - h, colours[2]);
    p.fillRect(w, h, size.width() - w, size.height() - h, colours[3]);
    return image;
}
