#pragma once

#include <QImage>
#include <QWidget>

class QPen;
class TMainWindow;

// The library's preview: the picture scaled up or down to fit, aspect ratio kept,
// centred. Lines drawn on it go onto its own copy of the picture, never into a file.
class TPreviewImage : public QWidget
{
public:
    TPreviewImage(TMainWindow *owner, QWidget *parent);

    const QImage &Picture() const { return FPicture; }
    void SetPicture(const QImage &APicture);
    void Clear();
    // Where the picture appears in the widget; empty when there is none.
    QRectF PictureRect() const;
    // A line between two widget points, as wide on screen as the pen says. With no
    // picture shown, a white one of the widget's size is made to draw on.
    void DrawLine(QPoint AFrom, QPoint ATo, const QPen &APen);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    TMainWindow *FOwner;
    QImage FPicture;
};
