#include "editor/paint_box.h"

#include "base/guarded_handler.h"
#include "editor/capture_window.h"
#include "platform/pointer_position.h"
#include "platform/prefault.h"

#include <QBackingStore>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>

TPaintBox::TPaintBox(TfrmCapture *owner, QWidget *parent)
    : QWidget(parent)
    , FOwner(owner)
{
    // Every pixel is painted each time, so Qt need not clear it first, and the screen
    // copy underneath is never painted.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
}

QSize TPaintBox::DeviceSize() const
{
    return (QSizeF(size()) * devicePixelRatioF()).toSize();
}

QPointF TPaintBox::ToLogical(QPointF ACanvas) const
{
    return ACanvas / devicePixelRatioF();
}

QPoint TPaintBox::CanvasPoint(const QMouseEvent *event) const
{
    // Positions are device pixels divided by the ratio, but Qt has rounded them to logical pixels
    // first: multiplied back they miss device pixels at every scale above 1, and on a monitor
    // whose scale is not the window's. Where a press or a release decides a region's edge, the
    // window system is asked for the very pixel; one that is not where the event was (the pointer
    // has moved on since) is not taken.
    const qreal ratio = devicePixelRatioF();
    const QPoint rounded = (event->position() * ratio).toPoint();
    QPoint physical;
    if (event->type() == QEvent::MouseMove
        || !PhysicalPointerPosition(window()->windowHandle(), physical))
        return rounded;
    const QPoint exact = physical - (QPointF(mapTo(window(), QPoint(0, 0))) * ratio).toPoint();
    return (exact - rounded).manhattanLength() <= 2 * int(std::ceil(ratio)) ? exact : rounded;
}

void TPaintBox::UpdateDeviceArea(const QRectF &ADevice)
{
    const qreal ratio = devicePixelRatioF();
    // A pixel more each side: the logical rectangle covers device pixels it only touches.
    update(QRectF(ADevice.topLeft() / ratio, ADevice.size() / ratio).toAlignedRect().adjusted(-1, -1, 1, 1));
}

void TPaintBox::paintEvent(QPaintEvent *)
{
    // A backing store made anew (at the first show, and after a rest) is fresh memory that this
    // paint covers whole.
    if (QBackingStore *store = window()->backingStore()) {
        if (auto *device = dynamic_cast<QImage *>(store->paintDevice()); device && device->cacheKey() != FPrefaulted) {
            FPrefaulted = device->cacheKey();
            PrefaultForWriting(device->bits(), std::size_t(device->sizeInBytes()));
        }
    }
    QPainter painter(this);
    // Undoes the painter's scale to logical pixels: a picture pixel lands on one device pixel.
    const qreal ratio = devicePixelRatioF();
    painter.scale(1 / ratio, 1 / ratio);
    FOwner->CanvasPaint(painter);
}

void TPaintBox::mousePressEvent(QMouseEvent *event)
{
    const QPoint p = CanvasPoint(event);
    RunGuarded([&] { FOwner->CanvasMouseDown(event->button(), event->modifiers(), p.x(), p.y()); });
}

void TPaintBox::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint p = CanvasPoint(event);
    RunGuarded([&] { FOwner->CanvasMouseMove(event->modifiers(), p.x(), p.y()); });
}

void TPaintBox::mouseReleaseEvent(QMouseEvent *event)
{
    const QPoint p = CanvasPoint(event);
    RunGuarded([&] { FOwner->CanvasMouseUp(event->button(), event->modifiers(), p.x(), p.y()); });
}

// Qt delivers the second press of a double click as this event alone. It is a press first
// (which selects the text under it) and then the double click (which opens it for editing).
void TPaintBox::mouseDoubleClickEvent(QMouseEvent *event)
{
    const QPoint p = CanvasPoint(event);
    RunGuarded([&] {
        FOwner->CanvasMouseDown(event->button(), event->modifiers(), p.x(), p.y());
        if (event->button() == Qt::LeftButton)
            FOwner->CanvasDblClick();
    });
}
