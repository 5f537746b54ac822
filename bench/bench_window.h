#pragma once

// The capture window in edit mode over a picture, shown only on request, with settings of its own in a
// temporary folder: the set-up every benchmark of the window's handlers starts from. The
// toolbar is hidden, so the canvas takes the whole window.
#include "editor/capture_window.h"
#include "editor/paint_box.h"
#include "settings/app_settings.h"

#include <QCoreApplication>
#include <QFrame>
#include <QLayout>
#include <QPainter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QWindow>

class TBenchWindow
{
public:
    TBenchWindow(const QImage &picture, QSize canvas)
        : FLogicalSize(canvas)
    {
        AppSettings = &FSettings;
        W.FDoc.Picture = picture;
        W.FEditMode = true;
        W.resize(canvas);
        W.layout()->activate();
        // At a scale (QT_SCALE_FACTOR) the canvas has that many more device pixels to paint.
        const qreal ratio = W.devicePixelRatioF();
        Canvas = QImage((QSizeF(canvas) * ratio).toSize(), QImage::Format_RGB32);
        Canvas.setDevicePixelRatio(ratio);
    }
    ~TBenchWindow() { AppSettings = nullptr; }

    // The window's state, as a benchmark sets it up and checks what the handlers did.
    static TCaptureDocument &Doc(TfrmCapture &w) { return w.FDoc; }
    static TToolSettings &Tools(TfrmCapture &w) { return w.FTools; }
    static TCropFrame &Crop(TfrmCapture &w) { return w.FCrop; }
    static TEraserState &Eraser(TfrmCapture &w) { return w.FEraser; }
    static TOpenTextBox &TextBox(TfrmCapture &w) { return w.FTextBox; }
    static TPickedObject &Picked(TfrmCapture &w) { return w.FPicked; }
    static const TDrag &Drag(const TfrmCapture &w) { return w.FDrag; }
    static QPushButton *Button(TfrmCapture &w, const char *name)
    {
        return w.findChild<QPushButton *>(QLatin1String(name));
    }

    bool Ready() const { return W.Canvas->size() == FLogicalSize; }
    // The canvas's paint handler alone.
    void Paint()
    {
        QPainter painter(&Canvas);
        W.CanvasPaint(painter);
    }
    // Shown, the window repaints what its handlers mark, into its backing store.
    bool Show()
    {
        // As a reopened capture: straight into edit mode.
        W.FLoadingExternalImage = true;
        W.show();
        // Showing puts the window full screen; the canvas keeps the benchmark's size.
        W.pnlToolbar->hide();
        W.setWindowState(Qt::WindowNoState);
        W.setGeometry(QRect(QPoint(0, 0), FLogicalSize));
        for (int i = 0; i < 1000 && !(W.windowHandle() && W.windowHandle()->isExposed() && Ready()); ++i)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QCoreApplication::processEvents();
        return W.windowHandle() && W.windowHandle()->isExposed();
    }
    // The repaints the shown window has pending, as the event loop runs them.
    void Flush() { QCoreApplication::processEvents(); }
    // The canvas as a repaint draws it, through its paint event.
    void Repaint() { W.Canvas->render(&Canvas); }
    // The canvas and the widgets over it, as the inline text box.
    void RepaintWindow() { W.render(&Canvas); }

private:
    QSize FLogicalSize;
    QTemporaryDir FDir;
    TAppSettings FSettings { FDir.filePath(QStringLiteral("q.ini")) };

public:
    TfrmCapture W;
    QImage Canvas;
};
