#pragma once

#include "drawing/fit_transform.h"
#include "editor/capture_window.h"
#include "editor/paint_box.h"
#include "settings/app_settings.h"
#include "support/scripted_dialogs.h"

#include <QApplication>
#include <QFrame>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

// The capture window in edit mode over a small picture, driven through its real widgets:
// every point a test names is a picture point, mapped to the canvas as the user would
// see it. The picture is enlarged on the canvas, so each picture point has its own
// canvas pixel and comes back unchanged.
class TEditingWindow
{
public:
    static constexpr QSize PictureSize { 200, 150 };

    TEditingWindow()
    {
        SetDialogs(&Dialogs);
        Settings = std::make_unique<TAppSettings>(Dir.filePath(QStringLiteral("q.ini")));
        Settings->SetToolbarHeight(85);
        AppSettings = Settings.get();
        W = std::make_unique<TfrmCapture>();
        frmCapture = W.get();
    }
    ~TEditingWindow()
    {
        frmCapture = nullptr;
        W.reset();
        AppSettings = nullptr;
        SetDialogs(nullptr);
    }

    // A grab, a region dragged from the top-left corner, Enter. False when a step failed.
    bool Open()
    {
        W->ResetCaptureState();
        QImage screen(QGuiApplication::primaryScreen()->geometry().size(), QImage::Format_RGB32);
        for (int y = 0; y < screen.height(); ++y)
            for (int x = 0; x < screen.width(); ++x)
                screen.setPixel(x, y, qRgb(x * 5 & 0xFF, y * 3 & 0xFF, (x ^ y) & 0xFF));
        W->SetScreenBitmap(screen);
        W->show();
        if (!QTest::qWaitForWindowActive(W.get()))
            return false;
        QTest::mousePress(W->PaintBox1, Qt::LeftButton, {}, QPoint(0, 0));
        QTest::mouseMove(W->PaintBox1, QPoint(PictureSize.width(), PictureSize.height()));
        QTest::mouseRelease(W->PaintBox1, Qt::LeftButton, {}, QPoint(PictureSize.width(), PictureSize.height()));
        QTest::keyClick(W.get(), Qt::Key_Return);
        if (!W->FEditMode || W->FCapturedBitmap.size() != PictureSize)
            return false;
        // The toolbar takes its room before the canvas is measured.
        return QTest::qWaitFor([&] { return W->PaintBox1->height() == W->height() - W->pnlToolbar->height(); });
    }

    QPoint Canvas(QPoint image) const
    {
        return TFitTransform::Fit(W->FCapturedBitmap.size(), W->PaintBox1->size()).Map(image).toPoint();
    }
    // A canvas point in the black margin beside the picture.
    QPoint Margin() const { return QPoint(1, W->PaintBox1->height() / 2); }

    void Press(QPoint image) { QTest::mousePress(W->PaintBox1, Qt::LeftButton, {}, Canvas(image)); }
    void Move(QPoint image) { QTest::mouseMove(W->PaintBox1, Canvas(image)); }
    void Release(QPoint image) { QTest::mouseRelease(W->PaintBox1, Qt::LeftButton, {}, Canvas(image)); }
    void Click(QPoint image) { QTest::mouseClick(W->PaintBox1, Qt::LeftButton, {}, Canvas(image)); }
    // Press, a few moves along the straight line, release at the end.
    void Drag(QPoint from, QPoint to, int steps = 4)
    {
        Press(from);
        for (int i = 1; i <= steps; ++i)
            Move(from + (to - from) * i / steps);
        Release(to);
    }
    // The pointer over the canvas with no button held.
    void Hover(QPoint canvas)
    {
        QMouseEvent move(
            QEvent::MouseMove, canvas, W->PaintBox1->mapToGlobal(canvas), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(W->PaintBox1, &move);
    }
    void Tool(QPushButton *button) { QTest::mouseClick(button, Qt::LeftButton); }
    void Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(W.get(), Qt::Key(key), modifiers);
    }
    void Undo() { Key(Qt::Key_Z, Qt::ControlModifier); }
    void Redo() { Key(Qt::Key_Y, Qt::ControlModifier); }

    // Whether every selection and object being made is none or still in its list.
    bool ReferencesValid() const
    {
        const auto ok = [](const auto *object, const auto &list) { return !object || list.IndexOf(object) >= 0; };
        const TfrmCapture &w = *W;
        return ok(w.FSelectedShape, w.FShapes) && ok(w.FCurrentShape, w.FShapes) && ok(w.FSelectedMosaic, w.FMosaics)
            && ok(w.FCurrentMosaic, w.FMosaics) && ok(w.FSelectedBlur, w.FBlurAreas) && ok(w.FCurrentBlur, w.FBlurAreas)
            && ok(w.FSelectedText, w.FTexts) && ((!w.FMovingShape && !w.FResizingShape) || w.FSelectedShape)
            && ((!w.FMovingMosaic && !w.FResizingMosaic) || w.FSelectedMosaic)
            && ((!w.FMovingBlur && !w.FResizingBlur) || w.FSelectedBlur) && (!w.FMovingText || w.FSelectedText);
    }

    QTemporaryDir Dir;
    TScriptedDialogs Dialogs;
    std::unique_ptr<TAppSettings> Settings;
    std::unique_ptr<TfrmCapture> W;
};
