#pragma once

#include "base/color.h"

#include <QFrame>

// A small coloured panel with a bevel that reacts to a click.
class TColorPanel : public QFrame
{
    Q_OBJECT
public:
    TColorPanel(TColor color, QWidget *parent);

    TColor Color() const { return FColor; }
    void SetColor(TColor color);
    void SetRaised(bool raised);
    bool IsRaised() const { return frameShadow() == QFrame::Raised; }

Q_SIGNALS:
    void Clicked();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    TColor FColor;
};
