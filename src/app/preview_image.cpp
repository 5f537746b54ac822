/*
 * Shows a picture fitted into the widget and lets lines be drawn on it. PictureRect is the one
 * place that computes the fit; paintEvent draws with it and DrawLine inverts it to get from widget
 * points to picture pixels. Mouse events go to the owner in widget coordinates, the same ones
 * DrawLine takes.
 */
#include "app/preview_image.h"

#include "app/main_window.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

TPreviewImage::TPreviewImage(TMainWindow *owner, QWidget *parent)
    : QWidget(parent)
    , FOwner(owner)
{
}

void TPreviewImage::SetPicture(const QImage &APicture)
{
    // A format QPainter can draw on; an RGB32 picture is shared until the first line.
    FPicture = APicture.convertToFormat(QImage::Format_RGB32);
    update();
}

void TPreviewImage::Clear()
{
    FPicture = QImage();
    update();
}

QRectF TPreviewImage::PictureRect() const
{
    if (FPicture.isNull())
        return {};
    // The tighter side decides: a 400x100 picture in a 200x100 widget gets min(0.5, 1) = 0.5, so
    // it appears 200x50 at (0, 25).
    const double scale = std::min(double(width()) / FPicture.width(), double(height()) / FPicture.height());
    const QSizeF size(FPicture.width() * scale, FPicture.height() * scale);
    return { QPointF((width() - size.width()) / 2, (height() - size.height()) / 2), size };
}

void TPreviewImage::DrawLine(QPoint AFrom, QPoint ATo, const QPen &APen)
{
    if (FPicture.isNull()) {
        if (width() <= 0 || height() <= 0)
            return;
        // Made at the widget's size, the blank picture has scale 1 until the widget is resized.
        FPicture = QImage(size(), QImage::Format_RGB32);
        FPicture.fill(Qt::white);
    }
    const QRectF target = PictureRect();
    const double scale = target.width() / FPicture.width();
    // In that 0.5 example, widget point (10, 35) becomes picture point (20, 20), and a pen 3 wide
    // becomes 6, which shows as 3 again.
    const auto toPicture = [&](QPoint p) { return (QPointF(p) - target.topLeft()) / scale; };
    QPen pen = APen;
    pen.setWidthF(APen.widthF() / scale);
    QPainter painter(&FPicture);
    painter.setPen(pen);
    painter.drawLine(toPicture(AFrom), toPicture(ATo));
    painter.end();
    update();
}

void TPreviewImage::paintEvent(QPaintEvent *)
{
    if (FPicture.isNull())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(PictureRect(), FPicture);
}

void TPreviewImage::mousePressEvent(QMouseEvent *event)
{
    const QPoint p = event->position().toPoint();
    FOwner->Image1MouseDown(event->button(), event->modifiers(), p.x(), p.y());
}

void TPreviewImage::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint p = event->position().toPoint();
    FOwner->Image1MouseMove(event->modifiers(), p.x(), p.y());
}

void TPreviewImage::mouseReleaseEvent(QMouseEvent *event)
{
    const QPoint p = event->position().toPoint();
    FOwner->Image1MouseUp(event->button(), event->modifiers(), p.x(), p.y());
}
