#pragma once

#include <QWidget>

class TfrmCapture;

// The canvas: a plain drawing surface whose paint and mouse events go to the window.
class TPaintBox : public QWidget
{
public:
    TPaintBox(TfrmCapture *owner, QWidget *parent);

    // Canvas pixels are device pixels, so pictures are drawn and pointed at pixel for pixel
    // whatever the scale; the window around them is laid out in logical pixels.
    QSize DeviceSize() const;
    // A canvas point in this widget's logical coordinates.
    QPointF ToLogical(QPointF ACanvas) const;
    // Schedules a repaint of the canvas pixels in the rectangle only.
    void UpdateDeviceArea(const QRectF &ADevice);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    QPoint CanvasPoint(const QMouseEvent *event) const;

    TfrmCapture *FOwner;
    // The backing store picture last mapped in advance.
    qint64 FPrefaulted = 0;
};
