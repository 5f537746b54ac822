/*
 * Fills a framed swatch through its palette's Window colour and signals a click on left-button
 * release.
 */
#include "editor/color_panel.h"

#include <QMouseEvent>

TColorPanel::TColorPanel(TColor color, QWidget *parent)
    : QFrame(parent)
    , FColor(color)
{
    setFrameShape(QFrame::Panel);
    setLineWidth(2);
    SetRaised(false);
    setAutoFillBackground(true);
    SetColor(color);
}

void TColorPanel::SetColor(TColor color)
{
    FColor = color;
    QPalette p = palette();
    p.setColor(QPalette::Window, ToQColor(color));
    setPalette(p);
}

void TColorPanel::SetRaised(bool raised)
{
    setFrameShadow(raised ? QFrame::Raised : QFrame::Sunken);
}

void TColorPanel::mouseReleaseEvent(QMouseEvent *event)
{
    // A release outside the panel is ignored, so dragging off before letting go cancels the click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        Q_EMIT Clicked();
}
