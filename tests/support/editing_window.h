#pragma once

#include "support/capture_editor.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPushButton>

// The capture editor on a small textured picture, enlarged on the canvas so that every
// picture point has canvas pixels of its own and comes back unchanged, with the keys and
// checks the undo tests use.
class TEditingWindow : public TCaptureEditor
{
public:
    static constexpr QSize PictureSize { 200, 150 };

    bool Open()
    {
        QImage picture(PictureSize, QImage::Format_RGB32);
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                picture.setPixel(x, y, qRgb(x * 5 & 0xFF, y * 3 & 0xFF, (x ^ y) & 0xFF));
        return TCaptureEditor::Open(picture);
    }

    // A canvas point in the black margin beside the picture.
    QPoint Margin() const
    {
        const QRect shown = Fit().PictureRect();
        return shown.left() > 0 ? QPoint(shown.left() - 1, shown.center().y())
                                : QPoint(shown.center().x(), shown.top() - 1);
    }

    using TCaptureEditor::Click;
    void Click(QPoint image) const { QTest::mouseClick(W().PaintBox1, Qt::LeftButton, {}, Canvas(image)); }
    // The pointer over the canvas with no button held.
    void Hover(QPoint canvas) const
    {
        QMouseEvent move(
            QEvent::MouseMove, canvas, W().PaintBox1->mapToGlobal(canvas), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(W().PaintBox1, &move);
    }
    void Tool(QPushButton *button) const { QTest::mouseClick(button, Qt::LeftButton); }
    void Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) const
    {
        QTest::keyClick(&W(), Qt::Key(key), modifiers);
    }
    void Undo() const { Key(Qt::Key_Z, Qt::ControlModifier); }
    void Redo() const { Key(Qt::Key_Y, Qt::ControlModifier); }

    // Whether every selection and object being made is none or still in its list, and
    // every move or resize flag has its object.
    bool ReferencesValid() const
    {
        const auto ok = [](const auto *object, const auto &list) { return !object || list.IndexOf(object) >= 0; };
        const TfrmCapture &w = W();
        return ok(w.FSelectedShape, w.FShapes) && ok(w.FCurrentShape, w.FShapes) && ok(w.FSelectedMosaic, w.FMosaics)
            && ok(w.FCurrentMosaic, w.FMosaics) && ok(w.FSelectedBlur, w.FBlurAreas) && ok(w.FCurrentBlur, w.FBlurAreas)
            && ok(w.FSelectedText, w.FTexts) && ((!w.FMovingShape && !w.FResizingShape) || w.FSelectedShape)
            && ((!w.FMovingMosaic && !w.FResizingMosaic) || w.FSelectedMosaic)
            && ((!w.FMovingBlur && !w.FResizingBlur) || w.FSelectedBlur) && (!w.FMovingText || w.FSelectedText);
    }
};
