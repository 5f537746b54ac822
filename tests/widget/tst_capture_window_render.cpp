/*
 * Compares what the capture window paints on its canvas with a picture drawn afresh by
 * RenderCanvas from the same fields. The init slot fills the window with one object of each of
 * several kinds over a noise picture, and the tests then change the model, the picture or the
 * canvas size and compare again. The last test covers the state before editing, where the canvas
 * shows the frozen screen.
 */
#include "drawing/canvas_renderer.h"
#include "support/capture_editor.h"
#include "support/test_main.h"

#include <QFrame>
#include <QPainter>
#include <QRandomGenerator>

namespace {

// The fixed seed gives the same picture on every run, and noise lets even a shift of a few pixels
// show up in a comparison. The OR sets the alpha byte, so each pixel is opaque.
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
    // Grabbing makes the canvas paint itself now; the conversion gives the result the pixel format
    // that Expected uses.
    QImage Shown() const { return E->P().Canvas()->grab().toImage().convertToFormat(QImage::Format_RGB32); }
    QImage Expected() const;

    std::unique_ptr<TCaptureEditor> E;
};

void TestCaptureWindowRender::init()
{
    E = std::make_unique<TCaptureEditor>();
    TfrmCapture &w = E->W();
    const TCaptureProbe probe(w);
    E->Edit(Noise(QSize(160, 100)));
    E->Add(TMosaicArea { 10, 10, 70, 60, 10 });
    E->Add(TBlurArea { 120, 90, 50, 30, 8 });
    auto line = std::make_unique<TDrawLine>();
    line->Points = { QPoint(5, 90), QPoint(80, 40), QPoint(150, 95) };
    line->Color = clYellow;
    line->Width = 12;
    line->Alpha = 100;
    E->Add(std::move(line));
    E->PickShape(E->Add(TDrawShape { stArrow, 150, 10, 90, 50, clBlue, 3, false, 0, 0 }));
    E->PickMosaic(probe.Mosaics()[0]);
    E->HoldNewBlur(probe.BlurAreas()[0]);
    // Shown as a reopened capture is, so the window stays in edit mode with its model.
    QVERIFY(E->ShowReopened());
    QVERIFY(probe.EditMode());
}

void TestCaptureWindowRender::cleanup()
{
    E.reset();
}

QImage TestCaptureWindowRender::Expected() const
{
    const TfrmCapture &w = E->W();
    const TCaptureProbe probe(w);
    const TCanvasScene scene { .Picture = probe.Picture(),
        .Lists = w.Annotations(),
        .BlurMode = probe.BlurMode(),
        .CurrentBlur = probe.CurrentBlur(),
        .SelectedMosaic = probe.SelectedMosaic(),
        .SelectedShape = probe.SelectedShape() };
    // The image starts uninitialised, so the comparison relies on RenderCanvas painting it right
    // to the edges, margins included.
    QImage out(probe.Canvas()->size(), QImage::Format_RGB32);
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
    // Opposite corners are tested because both lie in a margin whether the margins fall left and
    // right or above and below.
    QCOMPARE(shown.pixel(shown.width() - 1, shown.height() - 1), qRgb(0, 0, 0));
}

void TestCaptureWindowRender::editsBetweenRepaintsAreShown()
{
    TfrmCapture &w = E->W();
    const TCaptureProbe probe(w);
    // The result is dropped: this paint only gives the window a chance to keep something that the
    // changes below would make stale.
    Shown();
    probe.Mosaics()[0]->Left += 7; // moved in place
    QCOMPARE(Shown(), Expected());
    probe.BlurAreas()[0]->Radius = 16;
    QCOMPARE(Shown(), Expected());
    // This mosaic was picked in init, so the selection is cleared as well before the next paint
    // reads it.
    E->Remove(probe.Mosaics()[0]);
    E->PickMosaic(nullptr);
    QCOMPARE(Shown(), Expected());
    E->PictureInPlace().setPixel(130, 60, qRgb(255, 255, 255));
    QCOMPARE(Shown(), Expected());
    E->Edit(probe.Picture().copy(20, 10, 100, 80)); // cropped
    QCOMPARE(Shown(), Expected());
    const QSize before = probe.Canvas()->size();
    probe.Toolbar()->hide(); // the canvas grows
    QTRY_VERIFY(probe.Canvas()->size() != before);
    QCOMPARE(Shown(), Expected());
}

void TestCaptureWindowRender::selectionShowsTheScreen()
{
    TfrmCapture &w = E->W();
    const TCaptureProbe probe(w);
    E->Freeze(Noise(probe.Canvas()->size()));
    E->SetRegion(false);
    QCOMPARE(Shown(), probe.ScreenBitmap());
    E->SetRegion(true, QPoint(0, 0), QPoint(200, 150));
    const QImage shown = Shown();
    // (100, 75) is the middle of the region and shows the screen unchanged; (300, 200) lies
    // outside it and must look different.
    QCOMPARE(shown.pixel(100, 75), probe.ScreenBitmap().pixel(100, 75));
    QVERIFY(shown.pixel(300, 200) != probe.ScreenBitmap().pixel(300, 200));
}

QM_TEST_MAIN(TestCaptureWindowRender)
#include "tst_capture_window_render.moc"
