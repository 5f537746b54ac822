#pragma once

#include <QWidget>

class TfrmCapture;

// The canvas: a plain drawing surface whose paint and mouse events go to the window.
class TPaintBox : public QWidget
{
public:
    TPaintBox(TfrmCapture *owner, QWidget *parent);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    TfrmCapture *FOwner;
};
