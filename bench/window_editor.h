#pragma once

// The capture window in edit mode on the busy 4K picture, for the benchmarks of its own
// handlers; its canvas is 1920 x 1080 logical pixels, in device pixels at the scale Qt is given. It is not shown: the window is painted with render(), which runs the same paint
// handlers that a repaint runs.
#include "editor/capture_window.h"
#include "editor/paint_box.h"
#include "heavy_model.h"
#include "settings/app_settings.h"

#include <QLayout>
#include <QTemporaryDir>

inline const QSize CanvasSize(1920, 1080);

template <class T> void MoveAll(TOwningList<T> &from, TOwningList<T> &to)
{
    while (!from.IsEmpty())
        to.Add(from.Extract(from[0]));
}

class TEditor
{
public:
    TEditor()
        : FSettings(FDir.filePath(QStringLiteral("q.ini")))
    {
        AppSettings = &FSettings;
        W.FCapturedBitmap = Picture();
        W.FEditMode = true;
        // The toolbar is hidden, so the canvas takes the whole window.
        W.resize(CanvasSize);
        W.layout()->activate();
        // At a scale (QT_SCALE_FACTOR) the canvas has that many more device pixels to paint.
        const qreal ratio = W.devicePixelRatioF();
        FCanvas = QImage((QSizeF(CanvasSize) * ratio).toSize(), QImage::Format_RGB32);
        FCanvas.setDevicePixelRatio(ratio);
    }
    ~TEditor() { AppSettings = nullptr; }

    void AddHeavyModel()
    {
        THeavyModel model;
        MoveAll(model.Lines, W.FLines);
        MoveAll(model.Texts, W.FTexts);
        MoveAll(model.Shapes, W.FShapes);
        MoveAll(model.Mosaics, W.FMosaics);
        MoveAll(model.BlurAreas, W.FBlurAreas);
    }

    bool Ready() const { return W.PaintBox1->size() == CanvasSize; }
    void Repaint() { W.PaintBox1->render(&FCanvas); }
    // The canvas and the widgets over it, as the inline text box.
    void RepaintWindow() { W.render(&FCanvas); }

    TfrmCapture W;

private:
    QTemporaryDir FDir;
    TAppSettings FSettings;
    QImage FCanvas;
};
