// Closing the capture window: every way of closing a modified capture asks first.
#include "editor/capture_window.h"

#include "base/guarded_handler.h"
#include "drawing/canvas_renderer.h"
#include "files/capture_saver.h"

#include <QBackingStore>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>

void TfrmCapture::FormCloseQuery(bool &CanClose)
{
    bool declined = false;
    CanClose = AskToSaveChanges(declined);
    if (CanClose && declined)
        FDoc.Modified = false;
}

void TfrmCapture::closeEvent(QCloseEvent *event)
{
    if (!isVisible()) {
        event->accept();
        return;
    }
    bool canClose = false;
    RunGuarded([&] { FormCloseQuery(canClose); });
    if (!canClose) {
        event->ignore();
        return;
    }
    // Hidden, not closed: Qt destroys a closed window's native window, and every grab would make
    // it and its full-screen backing store anew, which costs more than the grab itself. Hiding
    // ends a modal show as well.
    event->ignore();
    hide();
    Q_EMIT CaptureClosed();
}

void TfrmCapture::ReleaseClosedCapture()
{
    FinishCaptureSaves();
    if (isVisible())
        return;
    ResetCaptureState();
    ForgetDesktop();
    FScreenBitmap = QImage();
    imgScreen->clear();
    FCanvasCaches = std::make_unique<TCanvasCaches>();
    // The next show's paint makes it anew at the window's size.
    if (QBackingStore *store = backingStore())
        store->resize(QSize(1, 1));
    // A hidden Wayland window keeps the shared-memory buffers of its last frames, a screenful each,
    // until its native window goes; the next show makes a new one, told afresh that it is full screen.
    if (QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) {
        setWindowState(windowState() & ~Qt::WindowFullScreen);
        destroy();
    }
}

void TfrmCapture::reject()
{
    // The dialog's own Esc and every caller of reject() take the same road as a close.
    close();
}
