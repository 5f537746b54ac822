#include "drawing/canvas_renderer.h"
#include "editor/capture_window.h"
#include "editor/paint_box.h"
#include "settings/app_settings.h"
#include "support/scripted_dialogs.h"
#include "support/test_main.h"

#include <QFrame>
#include <QPainter>
#include <QRandomGenerator>
#include <QTemporaryDir>

namespace {

QImage Noise(QSize size)
{
    QRandomGenerator rng(5);
    QImage img(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            img.setPixel(x, y, rng.generate() | 0xFF000000u);
    return img;
}

} // namespace

// The window's paint handler shows what the renderer draws for its fields, also after the
// model or the picture is changed in place between repaints.
class TestCaptureWindowRender : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void editModeShowsTheModel();
    void editsBetweenRepaintsAreShown();
    void selectionShowsTheScreen();

private:
    QImage Shown() const { return FWindow->PaintBox1->grab().toImage().convertToFormat(QImage::Format_RGB32); }
    QImage Expected() const;

    QTemporaryDir FDir;
    std::unique_ptr<TAppSettings> FSettings;
    std::unique_ptr<TfrmCapture> FWindow;
    TScriptedDialogs FDialogs;
};

void TestCaptureWindowRender::init()
{
    SetDialogs(&FDialogs);
    FSettings = std::make_unique<TAppSettings>(FDir.filePath(QStringLiteral("q.ini")));
    FSettings->SetToolbarHeight(85);
    AppSettings = FSettings.get();
    FWindow = std::make_unique<TfrmCapture>();
    frmCapture = FWindow.get();
    TfrmCapture &w = *FWindow;
    w.FEditMode = true;
    w.FCapturedBitmap = Noise(QSize(160, 100));
    *w.FMosaics.Add(std::make_unique<TMosaicArea>()) = TMosaicArea { 10, 10, 70, 60, 10 };
    *w.FBlurAreas.Add(std::make_unique<TBlurArea>()) = TBlurArea { 120, 90, 50, 30, 8 };
    auto line = std::make_unique<TDrawLine>();
    line->Points = { QPoint(5, 90), QPoint(80, 40), QPoint(150, 95) };
    line->Color = clYellow;
    line->Width = 12;
    line->Alpha = 100;
    w.FLines.Add(std::move(line));
    *w.FShapes.Add(std::make_unique<TDrawShape>()) = TDrawShape { stArrow, 150, 10, 90, 50, clBlue, 3, false, 0, 0 };
    w.FSelectedShape = w.FShapes[0];
    w.FSelectedMosaic = w.FMosaics[0];
    w.FCurrentBlur = w.FBlurAreas[0];
    w.FBlurMode = true;
    // Shown as a reopened capture is, so the window stays in edit mode with its model.
    w.FLoadingExternalImage = true;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QVERIFY(w.FEditMode);
}

void TestCaptureWindowRender::cleanup()
{
    frmCapture = nullptr;
    FWindow.reset();
    AppSettings = nullptr;
    FSettings.reset();
    SetDialogs(nullptr);
}

QImage TestCaptureWindowRender::Expected() const
{
    const TfrmCapture &w = *FWindow;
    const TCanvasScene scene { .Picture = w.FCapturedBitmap,
        .Lists = w.Annotations(),
        .BlurMode = w.FBlurMode,
        .CurrentBlur = w.FCurrentBlur,
        .SelectedMosaic = w.FSelectedMosaic,
        .SelectedShape = w.FSelectedShape };
    QImage out(w.PaintBox1->size(), QImage::Format_RGB32);
    QPainter painter(&out);
    RenderCanvas(painter, out.size(), scene);
    return out;
}

void TestCaptureWindowRender::editModeShowsTheModel()
{
    const QImage shown = Shown();
    QCOMPARE(shown, Expected());
    // 160 x 100 fitted: margins on two sides
    QCOMPARE(shown.pixel(0, 0), qRgb(0, 0, 0));
    QCOMPARE(shown.pixel(shown.width() - 1, shown.height() - 1), qRgb(0, 0, 0));
}

void TestCaptureWindowRender::editsBetweenRepaintsAreShown()
{
    TfrmCapture &w = *FWindow;
    Shown();
    w.FMosaics[0]->Left += 7; // moved in place
    QCOMPARE(Shown(), Expected());
    w.FBlurAreas[0]->Radius = 16;
    QCOMPARE(Shown(), Expected());
    w.FMosaics.Delete(0);
    w.FSelectedMosaic = nullptr;
    QCOMPARE(Shown(), Expected());
    w.FCapturedBitmap.setPixel(130, 60, qRgb(255, 255, 255));
    QCOMPARE(Shown(), Expected());
    w.FCapturedBitmap = w.FCapturedBitmap.copy(20, 10, 100, 80); // cropped
    QCOMPARE(Shown(), Expected());
    const QSize before = w.PaintBox1->size();
    w.pnlToolbar->hide(); // the canvas grows
    QTRY_VERIFY(w.PaintBox1->size() != before);
    QCOMPARE(Shown(), Expected());
}

void TestCaptureWindowRender::selectionShowsTheScreen()
{
    TfrmCapture &w = *FWindow;
    w.FEditMode = false;
    w.FScreenBitmap = Noise(w.PaintBox1->size());
    w.FSelected = false;
    QCOMPARE(Shown(), w.FScreenBitmap);
    w.FSelected = true;
    w.FStartX = w.FStartY = 0;
    w.FEndX = 200;
    w.FEndY = 150;
    const QImage shown = Shown();
    QCOMPARE(shown.pixel(100, 75), w.FScreenBitmap.pixel(100, 75));
    QVERIFY(shown.pixel(300, 200) != w.FScreenBitmap.pixel(300, 200));
}

QM_TEST_MAIN(TestCaptureWindowRender)
#include "tst_capture_window_render.moc"
