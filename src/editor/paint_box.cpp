#include "editor/paint_box.h"

#include "base/guarded_handler.h"
#include "editor/capture_window.h"

#include <QMouseEvent>
#include <QPainter>

TPaintBox::TPaintBox(TfrmCapture *owner, QWidget *parent)
    : QWidget(parent)
    , FOwner(owner)
{
    // Every pixel is painted each time, so Qt need not clear it first, and the screen
    // copy underneath is never painted.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
}

void TPaintBox::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    FOwner->PaintBox1Paint(painter);
}

void TPaintBox::mousePressEvent(QMouseEvent *event)
{
    const QPoint p = event->position().toPoint();
    RunGuarded([&] { FOwner->PaintBox1MouseDown(event->button(), event->modifiers(), p.x(), p.y()); });
}

void TPaintBox::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint p = event->position().toPoint();
    RunGuarded([&] { FOwner->PaintBox1MouseMove(event->modifiers(), p.x(), p.y()); });
}

void TPaintBox::mouseReleaseEvent(QMouseEvent *event)
{
    const QPoint p = event->position().toPoint();
    RunGuarded([&] { FOwner->PaintBox1MouseUp(event->button(), event->modifiers(), p.x(), p.y()); });
}

// Qt delivers the second press of a double click as this event alone. It is a press first
// (which selects the text under it) and then the double click (which opens it for editing).
void TPaintBox::mouseDoubleClickEvent(QMouseEvent *event)
{
    const QPoint p = event->position().toPoint();
    RunGuarded([&] {
        FOwner->PaintBox1MouseDown(event->button(), event->modifiers(), p.x(), p.y());
        if (event->button() == Qt::LeftButton)
            FOwner->PaintBox1DblClick();
    });
}
