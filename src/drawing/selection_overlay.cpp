#include "drawing/selection_overlay.h"

#include <QPainter>

void DrawSelectionOverlay(
    QPainter &painter, const QSize &canvas, const QImage &screen, bool showSelection, QPoint corner1, QPoint corner2)
{
    painter.fillRect(QRect(QPoint(0, 0), canvas), Qt::black);
    if (!screen.isNull())
        painter.drawImage(QPoint(0, 0), screen);
    if (!showSelection)
        return;

    const int L = std::min(corner1.x(), corner2.x()), R = std::max(corner1.x(), corner2.x());
    const int T = std::min(corner1.y(), corner2.y()), B = std::max(corner1.y(), corner2.y());
    const int W = canvas.width(), H = canvas.height();
    const QColor dim(0, 0, 0, 100);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    const auto band = [&](int x1, int y1, int x2, int y2) {
        if (x2 > x1 && y2 > y1)
            painter.fillRect(QRect(x1, y1, x2 - x1, y2 - y1), dim);
    };
    band(0, 0, W, T);
    band(0, T, L, B);
    band(R, T, W, B);
    band(0, B, W, H);

    // The outline covers columns L to R - 1 and rows T to B - 1.
    if (R > L && B > T) {
        QPen pen(QColor(255, 0, 0), 1, Qt::DashLine);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(QRect(QPoint(L, T), QPoint(R - 1, B - 1)).adjusted(0, 0, -1, -1));
    }
    painter.restore();
}
