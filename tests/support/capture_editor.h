#pragma once

#include "drawing/fit_transform.h"
#include "editor/capture_window.h"
#include "editor/paint_box.h"
#include "settings/app_settings.h"
#include "support/scripted_dialogs.h"

#include <QAbstractButton>
#include <QFrame>
#include <QTemporaryDir>
#include <QTest>

// The capture window in edit mode on a picture of a chosen size, driven through the real
// widgets: gestures are given in picture pixels and sent to PaintBox1 at the canvas points
// that show them.
class TCaptureEditor
{
public:
    TScriptedDialogs Dialogs;

    TCaptureEditor()
    {
        SetDialogs(&Dialogs);
        FSettings = std::make_unique<TAppSettings>(FDir.filePath(QStringLiteral("q.ini")));
        FSettings->SetToolbarHeight(85);
        AppSettings = FSettings.get();
        FWindow = std::make_unique<TfrmCapture>();
        frmCapture = FWindow.get();
    }
    ~TCaptureEditor()
    {
        frmCapture = nullptr;
        FWindow.reset();
        AppSettings = nullptr;
        SetDialogs(nullptr);
    }
    TCaptureEditor(const TCaptureEditor &) = delete;
    TCaptureEditor &operator=(const TCaptureEditor &) = delete;

    TfrmCapture &W() const { return *FWindow; }

    // The canvas size of edit mode: the screen below the open toolbar.
    static QSize CanvasSize()
    {
        const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
        return QSize(screen.width(), screen.height() - 85);
    }

    // Shows the window in edit mode on a plain picture, with the tools of a fresh capture.
    bool Open(QSize picture, QRgb colour = qRgb(255, 255, 255))
    {
        QImage img(picture, QImage::Format_RGB32);
        img.fill(colour);
        return Open(img);
    }
    bool Open(const QImage &picture)
    {
        TfrmCapture &w = *FWindow;
        w.ResetCaptureState();
        w.FCapturedBitmap = picture;
        // As a reopened capture: the show goes straight into edit mode.
        w.FLoadingExternalImage = true;
        w.show();
        if (!QTest::qWaitForWindowExposed(&w))
            return false;
        w.activateWindow();
        if (!QTest::qWaitForWindowActive(&w))
            return false;
        return QTest::qWaitFor([&] { return w.PaintBox1->size() == CanvasSize(); }) && w.FEditMode;
    }

    TFitTransform Fit() const
    {
        return TFitTransform::Fit(FWindow->FCapturedBitmap.size(), FWindow->PaintBox1->size());
    }

    // The canvas point that shows a picture point.
    QPoint Canvas(QPoint image) const
    {
        const QPointF p = Fit().Map(image);
        return QPoint(int(p.x()), int(p.y()));
    }

    void Press(QPoint image) const { QTest::mousePress(FWindow->PaintBox1, Qt::LeftButton, {}, Canvas(image)); }
    void Move(QPoint image) const { QTest::mouseMove(FWindow->PaintBox1, Canvas(image)); }
    void Release(QPoint image) const { QTest::mouseRelease(FWindow->PaintBox1, Qt::LeftButton, {}, Canvas(image)); }
    // A press, a few moves on the way and the release at the end.
    void Drag(QPoint from, QPoint to, int steps = 4) const
    {
        Press(from);
        for (int i = 1; i <= steps; ++i)
            Move(from + (to - from) * i / steps);
        Release(to);
    }

    // Clicks a toolbar button or panel by its name.
    void Click(const char *name) const
    {
        auto *widget = FWindow->findChild<QWidget *>(QString::fromLatin1(name));
        QVERIFY2(widget, name);
        QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
    }

private:
    QTemporaryDir FDir;
    std::unique_ptr<TAppSettings> FSettings;
    std::unique_ptr<TfrmCapture> FWindow;
};
