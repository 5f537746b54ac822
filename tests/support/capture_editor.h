#pragma once

#include "drawing/fit_transform.h"
#include "editor/capture_window.h"
#include "editor/paint_box.h"
#include "files/capture_saver.h"
#include "settings/app_settings.h"
#include "support/capture_model.h"
#include "support/capture_probe.h"
#include "support/scripted_dialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFrame>
#include <QMouseEvent>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

// The one set-up of the capture window's widget tests: settings of its own in a temporary
// folder, scripted dialogs, and the window, either over a frozen screen for region selection
// or in edit mode on a picture. Gestures are given in picture pixels and sent to the canvas at
// the points that show them; state is read through P(), and set up directly only by the
// commands below, which stand for what a record, a gesture or an earlier edit leaves.
class TCaptureEditor
{
public:
    static constexpr QSize PictureSize { 200, 150 };

    TScriptedDialogs Dialogs;

    TCaptureEditor()
    {
        SetDialogs(&Dialogs);
        FSettings = std::make_unique<TAppSettings>(Path(QStringLiteral("q.ini")));
        FSettings->SetToolbarHeight(85);
        AppSettings = FSettings.get();
        FWindow = std::make_unique<TfrmCapture>();
        frmCapture = FWindow.get();
    }
    ~TCaptureEditor()
    {
        // A save still being written must not outlive the settings and the folder it writes to.
        FinishCaptureSaves();
        frmCapture = nullptr;
        FWindow.reset();
        AppSettings = nullptr;
        SetDialogs(nullptr);
    }
    TCaptureEditor(const TCaptureEditor &) = delete;
    TCaptureEditor &operator=(const TCaptureEditor &) = delete;

    TfrmCapture &W() const { return *FWindow; }
    TCaptureProbe P() const { return TCaptureProbe(*FWindow); }
    TAppSettings &Settings() const { return *FSettings; }
    // A path in the test's own folder.
    QString Path(const QString &name) const { return FDir.filePath(name); }

    // The canvas size of edit mode: the screen below the open toolbar, in as many lines as the
    // screen's width needs.
    QSize CanvasSize() const
    {
        const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
        FWindow->ArrangeToolbar(screen.width());
        return QSize(screen.width(), screen.height() - FWindow->OpenToolbarHeight());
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
        w.FDoc.Picture = picture;
        if (!ShowReopened())
            return false;
        w.activateWindow();
        if (!QTest::qWaitForWindowActive(&w))
            return false;
        return QTest::qWaitFor([&] { return w.Canvas->size() == CanvasSize(); }) && w.FEditMode;
    }
    // A small textured picture, enlarged on the canvas so that every picture point has canvas
    // pixels of its own and comes back unchanged.
    bool Open()
    {
        QImage picture(PictureSize, QImage::Format_RGB32);
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                picture.setPixel(x, y, qRgb(x * 5 & 0xFF, y * 3 & 0xFF, (x ^ y) & 0xFF));
        return Open(picture);
    }
    // Edit mode on a picture, as a confirmed region leaves it, without the show that would
    // start a new capture.
    void Edit(const QImage &picture)
    {
        FWindow->FDoc.Picture = picture;
        FWindow->FEditMode = true;
    }
    // Shown as a reopened capture is: straight into edit mode, keeping the document.
    bool ShowReopened()
    {
        FWindow->FLoadingExternalImage = true;
        FWindow->show();
        return QTest::qWaitForWindowExposed(FWindow.get());
    }
    // A new grab of a frozen screen, shown for a region to be selected on it.
    bool Grab(const QImage &screen)
    {
        TfrmCapture &w = *FWindow;
        w.hide();
        w.ResetCaptureState();
        w.SetScreenBitmap(screen);
        w.show();
        return QTest::qWaitForWindowExposed(&w);
    }
    // Back before edit mode on a frozen screen, the window keeping everything else.
    void Freeze(const QImage &screen)
    {
        FWindow->FEditMode = false;
        FWindow->FScreenBitmap = screen;
    }
    // The region as a drag leaves it, or none selected.
    void SetRegion(bool selected, QPoint start = {}, QPoint end = {})
    {
        FWindow->FRegion.Selected = selected;
        FWindow->FRegion.StartX = start.x();
        FWindow->FRegion.StartY = start.y();
        FWindow->FRegion.EndX = end.x();
        FWindow->FRegion.EndY = end.y();
    }
    // The picture itself, for a test that changes it in place between repaints.
    QImage &PictureInPlace() { return FWindow->FDoc.Picture; }

    // The document as a record or earlier edits leave it.
    TDrawLine *Add(std::unique_ptr<TDrawLine> o) { return FWindow->FDoc.Annotations.Lines.Add(std::move(o)); }
    TDrawText *Add(std::unique_ptr<TDrawText> o) { return FWindow->FDoc.Annotations.Texts.Add(std::move(o)); }
    TDrawShape *Add(std::unique_ptr<TDrawShape> o) { return FWindow->FDoc.Annotations.Shapes.Add(std::move(o)); }
    TMosaicArea *Add(std::unique_ptr<TMosaicArea> o) { return FWindow->FDoc.Annotations.Mosaics.Add(std::move(o)); }
    TBlurArea *Add(std::unique_ptr<TBlurArea> o) { return FWindow->FDoc.Annotations.BlurAreas.Add(std::move(o)); }
    TRedaction *Add(std::unique_ptr<TRedaction> o) { return FWindow->FDoc.Annotations.Redactions.Add(std::move(o)); }
    template <class T> T *Add(const T &o) { return Add(std::make_unique<T>(o)); }
    // Every object of a model built without a window, which is left empty.
    void Take(TCaptureModel &m) { FWindow->FDoc.Annotations = std::move(static_cast<TAnnotations &>(m)); }
    void Remove(const TDrawLine *o) { FWindow->FDoc.Annotations.Lines.Remove(o); }
    void Remove(const TMosaicArea *o) { FWindow->FDoc.Annotations.Mosaics.Remove(o); }
    void SetModified(bool modified) { SetModified(*FWindow, modified); }
    // The same for a window the application made (the program's own, or one per output).
    static void SetModified(TfrmCapture &w, bool modified) { w.FDoc.Modified = modified; }
    static void LeaveShape(TfrmCapture &w) { w.FDoc.Annotations.Shapes.Add(std::make_unique<TDrawShape>()); }
    void AddUndo(std::unique_ptr<TEdit> item) { FWindow->FDoc.UndoList.Add(std::move(item)); }
    void AddRedo(std::unique_ptr<TEdit> item) { FWindow->FDoc.RedoList.Add(std::move(item)); }
    void ForgetUndo() { FWindow->FDoc.UndoList.Clear(); }
    // As while a redo records its edit again.
    void SetRedoing(bool redoing) { FWindow->FDoc.Redoing = redoing; }

    // The picked object, as a click on it leaves it.
    void PickText(TDrawText *t) { FWindow->FPicked.Text = t; }
    void PickShape(TDrawShape *s) { FWindow->FPicked.Shape = s; }
    void PickMosaic(TMosaicArea *m) { FWindow->FPicked.Mosaic = m; }
    void PickBlur(TBlurArea *b) { FWindow->FPicked.Blur = b; }
    // A crop frame waiting for Enter, whatever the tool.
    void MarkCropFrame() { FWindow->FCrop.Chosen = true; }
    // The eraser's circle shown under the pointer.
    void ShowEraserCircle() { FWindow->FEraser.CursorVisible = true; }
    // The blur tool on and a blur area being drawn.
    void HoldNewBlur(TBlurArea *b)
    {
        FWindow->FTools.Tool = TTool::Blur;
        FWindow->FDrag.Start(TDrag::TKind::Create, b);
    }
    // An empty inline text box open, as a click in text mode leaves it.
    void OpenTextBox() { FWindow->FTextBox.Edit = new TInlineTextBox(nullptr, FWindow.get()); }
    // Every piece of editing state set at once, over new objects of each kind, as no single
    // gesture leaves it: what starting a new capture must clear.
    void SetEverything()
    {
        TfrmCapture &w = *FWindow;
        w.FPicked.Shape = w.FDoc.Annotations.Shapes.Add(std::make_unique<TDrawShape>());
        w.FPicked.Mosaic = w.FDoc.Annotations.Mosaics.Add(std::make_unique<TMosaicArea>());
        w.FPicked.Blur = w.FDoc.Annotations.BlurAreas.Add(std::make_unique<TBlurArea>());
        w.FPicked.Text = w.FDoc.Annotations.Texts.Add(std::make_unique<TDrawText>());
        w.FPicked.Redaction = w.FDoc.Annotations.Redactions.Add(std::make_unique<TRedaction>());
        w.FPicked.Step = w.FDoc.Annotations.Steps.Add(std::make_unique<TStepMarker>());
        w.FPicked.Callout = w.FDoc.Annotations.Callouts.Add(std::make_unique<TCallout>());
        w.FDoc.RedoList.Add(std::make_unique<TObjectAdded<TDrawLine>>(0));
        // The one drag there can be: a new blur area being drawn.
        w.FDrag.Start(TDrag::TKind::Create, w.FDoc.Annotations.BlurAreas.Add(std::make_unique<TBlurArea>()));
        CropFrame(QPoint(3, 4), QPoint(20, 10), true);
        w.FEraser.Dragging = w.FEraser.Changed = w.FEraser.CursorVisible = true;
        w.FEraser.Before.Add(std::make_unique<TDrawLine>());
        // One tool at a time: the one a plain picture's opening keeps.
        w.FTools.Tool = TTool::Shape;
        OpenTextBox();
        w.FTextBox.Editing = true;
        w.FTextBox.Callout = w.FPicked.Callout;
    }
    // A text picked and being dragged from where it is.
    void HoldTextMove(TDrawText *t)
    {
        PickText(t);
        FWindow->FDrag.TextBefore = QPoint(t->X, t->Y);
        FWindow->FDrag.Start(TDrag::TKind::Move, t);
    }
    // The crop tool on with a frame between two picture points, waiting for Enter, or still
    // being dragged.
    void CropFrame(QPoint a, QPoint b, bool dragging = false)
    {
        FWindow->FTools.Tool = TTool::Crop;
        FWindow->FCrop.Start = a;
        FWindow->FCrop.End = b;
        FWindow->FCrop.Chosen = true;
        FWindow->FCrop.Dragging = dragging;
    }

    TFitTransform Fit() const { return TFitTransform::Fit(FWindow->FDoc.Picture.size(), FWindow->Canvas->size()); }

    // The canvas point that shows a picture point.
    QPoint Canvas(QPoint image) const
    {
        const QPointF p = Fit().Map(image);
        return QPoint(int(p.x()), int(p.y()));
    }
    // A canvas point in the black margin beside the picture.
    QPoint Margin() const
    {
        const QRect shown = Fit().PictureRect();
        return shown.left() > 0 ? QPoint(shown.left() - 1, shown.center().y())
                                : QPoint(shown.center().x(), shown.top() - 1);
    }

    void Press(QPoint image) const { QTest::mousePress(FWindow->Canvas, Qt::LeftButton, {}, Canvas(image)); }
    void Move(QPoint image) const { QTest::mouseMove(FWindow->Canvas, Canvas(image)); }
    void Release(QPoint image) const { QTest::mouseRelease(FWindow->Canvas, Qt::LeftButton, {}, Canvas(image)); }
    // A press, a few moves on the way and the release at the end.
    void Drag(QPoint from, QPoint to, int steps = 4) const
    {
        Press(from);
        for (int i = 1; i <= steps; ++i)
            Move(from + (to - from) * i / steps);
        Release(to);
    }
    void Click(QPoint image) const { QTest::mouseClick(FWindow->Canvas, Qt::LeftButton, {}, Canvas(image)); }
    // The pointer over the canvas with no button held.
    void Hover(QPoint canvas) const
    {
        QMouseEvent move(QEvent::MouseMove, canvas, FWindow->Canvas->mapToGlobal(canvas), Qt::NoButton, Qt::NoButton,
            Qt::NoModifier);
        QApplication::sendEvent(FWindow->Canvas, &move);
    }

    // Clicks a toolbar button or panel by its name.
    void Click(const char *name) const
    {
        auto *widget = FWindow->findChild<QWidget *>(QString::fromLatin1(name));
        QVERIFY2(widget, name);
        QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
    }
    void Tool(QPushButton *button) const { QTest::mouseClick(button, Qt::LeftButton); }
    void Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) const
    {
        QTest::keyClick(FWindow.get(), Qt::Key(key), modifiers);
    }
    void Undo() const { Key(Qt::Key_Z, Qt::ControlModifier); }
    void Redo() const { Key(Qt::Key_Y, Qt::ControlModifier); }

private:
    QTemporaryDir FDir;
    std::unique_ptr<TAppSettings> FSettings;
    std::unique_ptr<TfrmCapture> FWindow;
};
