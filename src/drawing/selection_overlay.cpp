/*
 * Paints a captured screen with a dragged selection over it, and a label giving the selection's
 * size. Both painting functions accept the corners in either order and treat the larger coordinate
 * as exclusive, so frame and label describe the same pixels. Each restores the painter state it
 * changes for its own drawing.
 */
#include "drawing/selection_overlay.h"

#include <QFontMetrics>
#include <QPainter>

void DrawSelectionOverlay(
    QPainter &painter, const QSize &canvas, const QImage &screen, bool showSelection, QPoint corner1, QPoint corner2)
{
    // Black remains visible wherever the screen image is null or smaller than the canvas.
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
    // The bands meet without overlapping, since dimming a pixel twice would make it darker. The
    // top and bottom ones span the full width, the side ones only rows T to B.
    band(0, 0, W, T);
    band(0, T, L, B);
    band(R, T, W, B);
    band(0, B, W, H);

    // The outline covers columns L to R - 1 and rows T to B - 1.
    if (R > L && B > T) {
        QPen pen(QColor(255, 0, 0), 1, Qt::DashLine);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        // A one-pixel outline reaches one pixel beyond the rectangle's width and height, hence the
        // adjustment: L = 10 and R = 20 give a rectangle 9 wide, whose outline covers columns 10
        // to 19.
        painter.drawRect(QRect(QPoint(L, T), QPoint(R - 1, B - 1)).adjusted(0, 0, -1, -1));
    }
    painter.restore();
}

QRect SelectionRect(QPoint corner1, QPoint corner2)
{
    // QRect counts both corner points as inside, so x from 10 to 20 would be 11 wide; the
    // adjustment makes it 10, and equal corners give 0.
    return QRect(QPoint(std::min(corner1.x(), corner2.x()), std::min(corner1.y(), corner2.y())),
        QPoint(std::max(corner1.x(), corner2.x()), std::max(corner1.y(), corner2.y())))
        .adjusted(0, 0, -1, -1);
}

void DrawSelectionSize(QPainter &painter, const QSize &canvas, QPoint corner1, QPoint corner2, qreal ratio)
{
    const QRect region = SelectionRect(corner1, corner2);
    const QString text = QStringLiteral("%1 × %2").arg(std::max(0, region.width())).arg(std::max(0, region.height()));
    // The size counts device pixels, but the label is laid out in logical ones, so that it is as
    // large as the desktop's other text at any scale.
    painter.save();
    painter.scale(ratio, ratio);
    const QRect shown = QRectF(QPointF(region.topLeft()) / ratio, QSizeF(region.size()) / ratio).toAlignedRect();
    const QSize area = (QSizeF(canvas) / ratio).toSize();
    const QFontMetrics metrics(painter.font());
    const int margin = 4;
    QRect box(QPoint(0, 0), metrics.size(Qt::TextSingleLine, text) + QSize(2 * margin, 2 * margin));
    // Below the region where there is room, else above it, else inside its top-left corner.
    const int left = std::clamp(shown.left(), 0, std::max(0, area.width() - box.width()));
    // With an area 600 high, a region ending at 580 and a label 24 high, 580 + 4 + 24 exceeds 600,
    // so the label goes above if the region starts at 28 or lower down.
    if (shown.top() + shown.height() + margin + box.height() <= area.height())
        box.moveTopLeft(QPoint(left, shown.top() + shown.height() + margin));
    else if (shown.top() - margin - box.height() >= 0)
        box.moveTopLeft(QPoint(left, shown.top() - margin - box.height()));
    else
        box.moveTopLeft(QPoint(left + margin, shown.top() + margin));
    painter.fillRect(box, QColor(0, 0, 0, 180));
    painter.setPen(Qt::white);
    painter.drawText(box, Qt::AlignCenter, text);
    painter.restore();
}
