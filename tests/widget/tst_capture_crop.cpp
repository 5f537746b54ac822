/*
 * Crops an annotated capture and checks that picture, objects, canvas and undo history all move
 * together. Select places a finished crop frame, and ApplyCrop or Enter cuts the picture and
 * shifts the objects by the frame's top left corner. Most checks compare against an independent
 * result: the flattened capture cut with QImage::copy, or a fresh RenderCanvas of the same scene.
 * Coordinates after a crop count from the new corner, and undoing the crop must bring the old ones
 * back. The probe reads the window's live state, so its values follow each step.
 */
#include "drawing/canvas_renderer.h"
#include "files/flatten.h"
#include "support/capture_editor.h"
#include "support/test_main.h"

#include <QPainter>

namespace {
// Every pixel differs from its neighbours, so a picture cut one pixel off is caught.
QImage Picture()
{
    // At 200 by 150, x and y fit in a byte without wrapping, so red and green give a pixel's
    // position. Pixel (10, 20) has red 10, green 20 and blue (70 + 260) & 0xFF = 74.
    QImage img(200, 150, QImage::Format_RGB32);
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            img.setPixel(x, y, qRgb(x, y, (x * 7 + y * 13) & 0xFF));
    return img;
}

// The corners are stored as given, also when right lies left of left. The editor takes ownership;
// the returned pointer lets a test look at the same object after crop, undo and redo.
TDrawShape *AddShape(TCaptureEditor &e, TShapeType type, int l, int t, int r, int b, bool fill = false)
{
    auto s = std::make_unique<TDrawShape>();
    s->ShapeType = type;
    s->Left = l;
    s->Top = t;
    s->Right = r;
    s->Bottom = b;
    s->BorderColor = clBlue;
    s->BorderWidth = 3;
    s->FillEnabled = fill;
    s->FillColor = clYellow;
    s->FillAlpha = 128;
    return e.Add(std::move(s));
}

TDrawLine *AddLine(TCaptureEditor &e, std::vector<QPoint> points, bool highlighter = false)
{
    auto l = std::make_unique<TDrawLine>();
    l->Points = std::move(points);
    // A highlighter stroke is wide and see-through, so its pixels depend on the picture beneath
    // and show a shift of either.
    l->Color = highlighter ? clYellow : clRed;
    l->Width = highlighter ? 12 : 3;
    l->IsHighlighter = highlighter;
    l->Alpha = highlighter ? 100 : 255;
    return e.Add(std::move(l));
}

TDrawText *AddText(TCaptureEditor &e, int x, int y)
{
    auto t = std::make_unique<TDrawText>();
    t->X = x;
    t->Y = y;
    t->Text = QStringLiteral("注記");
    t->Color = clGreen;
    t->Size = 12;
    t->FontName = QStringLiteral("ＭＳ ゴシック");
    return e.Add(std::move(t));
}

// Works for anything with four edges: shapes, areas and the TRect values in undo items. The order
// is left, top, right, bottom.
QList<int> Corners(const auto &o)
{
    return { o.Left, o.Top, o.Right, o.Bottom };
}
} // namespace

class TestCaptureCrop : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void everyObjectKeepsItsPixels();
    void canvasShowsTheCroppedCapture();
    void undoAndRedoItemsMoveWithThePicture();
    void cropIsUndoneAndRedone();
    void nothingOnThePictureCropsNothing_data();
    void nothingOnThePictureCropsNothing();
    void secondCropIsInCroppedCoordinates();
    void newCaptureDropsTheRectangle();

private:
    void Select(QPoint a, QPoint b, bool dragging = false);

    std::unique_ptr<TCaptureEditor> E;
};

void TestCaptureCrop::init()
{
    E = std::make_unique<TCaptureEditor>();
    TfrmCapture &w = E->W();
    w.ResetCaptureState();
    w.show();
    // The window is up before the picture goes in, so the canvas has its real size when points are
    // mapped to it.
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    E->Edit(Picture());
    E->P().Toolbar()->show();
}

void TestCaptureCrop::cleanup()
{
    E.reset();
}

// A crop drag between two picture points, finished and waiting for Enter unless still dragging.
void TestCaptureCrop::Select(QPoint a, QPoint b, bool dragging)
{
    E->CropFrame(a, b, dragging);
    // The frame is set directly and not through the button, so the text of an active tool is put
    // there by hand. Tests can then see it return to the plain トリミング.
    E->P().Button("btnCrop")->setText(QStringLiteral("[ トリミング ]"));
}

void TestCaptureCrop::everyObjectKeepsItsPixels()
{
    TfrmCapture &w = E->W();
    const TCaptureProbe probe(w);
    // Starts exactly on the corner of the crop to come, so its first point must land on (0, 0).
    TDrawLine *stroke = AddLine(*E, { QPoint(10, 20), QPoint(60, 40), QPoint(100, 65) });
    AddLine(*E, { QPoint(20, 60), QPoint(90, 30) }, true);
    AddText(*E, 30, 28);
    AddShape(*E, stRectangle, 20, 25, 50, 45, true);
    AddShape(*E, stEllipse, 90, 60, 60, 25);
    AddShape(*E, stLine, 15, 60, 95, 22);
    AddShape(*E, stTriangle, 52, 48, 80, 68, true);
    // Runs out of the crop: its head stays outside the new picture.
    TDrawShape *arrow = AddShape(*E, stArrow, 40, 50, 180, 140);
    // The corners are reversed, right before left. The crop must shift them as they are: 100, 65,
    // 70, 40 becomes 90, 45, 60, 20.
    E->Add(std::make_unique<TMosaicArea>(TMosaicArea { 100, 65, 70, 40, 5 }));
    E->Add(std::make_unique<TBlurArea>(TBlurArea { 15, 45, 45, 68, 4 }));
    E->SetModified(false);
    // The rule under test: cropping and then flattening gives the same pixels as flattening and
    // then cutting. The cut is made here, while the capture is still whole.
    const QImage expected = FlattenCapture(probe.Picture(), w.Annotations()).copy(10, 20, 100, 50);

    // Dragged from bottom right to top left, so the frame has to be put in order first. Its far
    // edge is not included: 110 - 10 = 100 wide and 70 - 20 = 50 high.
    Select(QPoint(110, 70), QPoint(10, 20));
    w.ApplyCrop();

    QCOMPARE(probe.Picture().size(), QSize(100, 50));
    QCOMPARE(probe.Picture(), Picture().copy(10, 20, 100, 50));
    QCOMPARE(stroke->Points.front(), QPoint(0, 0));
    // Shifted by (10, 20) but not clipped: 180 and 140 become 170 and 120, well outside the 100 by
    // 50 picture. Clipping would change the arrow's slope and so its visible pixels.
    QCOMPARE(Corners(*arrow), QList<int>({ 30, 30, 170, 120 }));
    QCOMPARE(Corners(*probe.Mosaics()[0]), QList<int>({ 90, 45, 60, 20 }));
    QCOMPARE(FlattenCapture(probe.Picture(), w.Annotations()), expected);

    // A crop is an edit and its undo step holds the picture it replaced; afterwards no tool is on.
    QVERIFY(probe.Modified());
    // Adding objects through the test editor records no undo steps, so the crop's is the only one.
    QCOMPARE(probe.UndoList().Count(), 1);
    QCOMPARE(KindOf(*probe.UndoList()[0]), ekCrop);
    QCOMPARE(As<TPictureCropped>(probe.UndoList()[0]).Before(), Picture());
    QCOMPARE(As<TPictureCropped>(probe.UndoList()[0]).Area(), QRect(10, 20, 100, 50));
    QVERIFY(!probe.CropMode() && !probe.Cropping() && !probe.CropSelected());
    QCOMPARE(probe.Button("btnCrop")->text(), QStringLiteral("トリミング"));
    QVERIFY(!probe.ShapeMode() && !probe.MosaicMode() && !probe.BlurMode() && !probe.TextMode() && !probe.EraserMode());
}

// The canvas keeps what it can of the picture before the crop; it shows what a fresh
// rendering of the cropped capture shows, also where areas ran over the cut.
void TestCaptureCrop::canvasShowsTheCroppedCapture()
{
    TfrmCapture &w = E->W();
    const TCaptureProbe probe(w);
    // The frame will be (20, 25) to (120, 90). This mosaic lies inside it, the next runs over its
    // top left, the large blur over its bottom right, and the small blur lies inside. Cut areas
    // are the hard case, as their pixels depend on what was beyond the edge.
    E->Add(std::make_unique<TMosaicArea>(TMosaicArea { 30, 30, 70, 60, 7 }));
    E->Add(std::make_unique<TMosaicArea>(TMosaicArea { 0, 5, 40, 45, 6 }));
    E->Add(std::make_unique<TBlurArea>(TBlurArea { 60, 40, 193, 141, 5 }));
    E->Add(std::make_unique<TBlurArea>(TBlurArea { 35, 35, 50, 50, 3 }));
    AddLine(*E, { QPoint(5, 5), QPoint(150, 100) });
    // Paints the canvas once before the crop, so anything it keeps from that painting is there to
    // go stale.
    probe.Canvas()->grab();

    Select(QPoint(20, 25), QPoint(120, 90));
    w.ApplyCrop();
    const QImage shown = probe.Canvas()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // Starts uninitialised, so the comparison also needs RenderCanvas to paint the whole area,
    // including what lies around the picture.
    QImage fresh(probe.Canvas()->size(), QImage::Format_RGB32);
    QPainter painter(&fresh);
    RenderCanvas(painter, fresh.size(), TCanvasScene { .Picture = probe.Picture(), .Lists = w.Annotations() });
    QCOMPARE(shown, fresh);
}

void TestCaptureCrop::undoAndRedoItemsMoveWithThePicture()
{
    TfrmCapture &w = E->W();
    const TCaptureProbe probe(w);
    // There is no object at index 0 for these items to act on. That does no harm here, as only the
    // crop, the newest step, is undone and redone.
    E->AddUndo(std::make_unique<TCornersChanged<TDrawShape>>(
        TCornersChange::Moved, 0, TRect { 10, 20, 40, 50 }, TRect { 30, 40, 60, 70 }));
    E->AddUndo(std::make_unique<TObjectDeleted<TMosaicArea>>(
        0, std::make_unique<TMosaicArea>(TMosaicArea { 50, 60, 70, 80, 10 })));
    E->AddRedo(std::make_unique<TTextMoved>(0, QPoint(15, 25), QPoint(35, 45)));

    Select(QPoint(10, 20), QPoint(110, 70));
    w.ApplyCrop();

    // These references are used again after undo and redo, so the crop has to shift the stored
    // items in place and not replace them.
    const auto &u0 = As<TCornersChanged<TDrawShape>>(probe.UndoList()[0]);
    const auto &u1 = As<TObjectDeleted<TMosaicArea>>(probe.UndoList()[1]);
    // Both positions of the move shift by (10, 20): 10, 20, 40, 50 becomes 0, 0, 30, 30, and 30,
    // 40, 60, 70 becomes 20, 20, 50, 50.
    QCOMPARE(Corners(u0.Before()) + Corners(u0.After()), QList<int>({ 0, 0, 30, 30, 20, 20, 50, 50 }));
    // A deleted object that only the undo list still holds must shift too, or undoing the deletion
    // would put it back in the wrong place.
    QCOMPARE(Corners(*u1.Held()), QList<int>({ 40, 40, 60, 60 }));
    // The crop is a new edit: what was undone before it cannot be redone after it.
    QCOMPARE(probe.UndoList().Count(), 3);
    QVERIFY(probe.RedoList().IsEmpty());

    // Undone, the crop moves them back; redone, onto the cropped picture again.
    QTest::keyClick(&w, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(Corners(u0.Before()) + Corners(u0.After()), QList<int>({ 10, 20, 40, 50, 30, 40, 60, 70 }));
    QCOMPARE(Corners(*u1.Held()), QList<int>({ 50, 60, 70, 80 }));
    QTest::keyClick(&w, Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(Corners(*u1.Held()), QList<int>({ 40, 40, 60, 60 }));
}

// Ctrl+Z gives back the picture before the crop with every object where it was, also one
// moved after the crop; Ctrl+Y crops again.
void TestCaptureCrop::cropIsUndoneAndRedone()
{
    TfrmCapture &w = E->W();
    const TCaptureProbe probe(w);
    TDrawText *text = AddText(*E, 50, 60);
    TDrawShape *shape = AddShape(*E, stRectangle, 10, 20, 30, 40);
    // Runs over the cut: the canvas must not keep its cropped pixels.
    E->Add(std::make_unique<TMosaicArea>(TMosaicArea { 90, 50, 130, 90, 6 }));
    const QImage before = FlattenCapture(probe.Picture(), w.Annotations());
    Select(QPoint(10, 20), QPoint(110, 70));
    QTest::keyClick(&w, Qt::Key_Return);
    QCOMPARE(probe.Picture().size(), QSize(100, 50));
    probe.Canvas()->grab();
    // A move after the crop, in the cropped picture's coordinates.
    E->HoldTextMove(text);
    text->X = 45;
    text->Y = 5;
    w.FinishDrag();
    const QImage cropped = FlattenCapture(probe.Picture(), w.Annotations());

    // The newest step goes first: the first key takes back the move, in cropped coordinates, and
    // the second the crop.
    QTest::keyClick(&w, Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(&w, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(probe.Picture(), Picture());
    QCOMPARE(FlattenCapture(probe.Picture(), w.Annotations()), before);
    QCOMPARE(QPoint(text->X, text->Y), QPoint(50, 60));
    QCOMPARE(Corners(*shape), QList<int>({ 10, 20, 30, 40 }));
    QVERIFY(probe.UndoList().IsEmpty());
    QCOMPARE(probe.RedoList().Count(), 2);
    // The canvas shows the whole picture again, as a fresh rendering does.
    E->PickText(nullptr);
    const QImage shown = probe.Canvas()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QImage fresh(probe.Canvas()->size(), QImage::Format_RGB32);
    QPainter painter(&fresh);
    RenderCanvas(painter, fresh.size(), TCanvasScene { .Picture = probe.Picture(), .Lists = w.Annotations() });
    painter.end();
    QCOMPARE(shown, fresh);

    // Redone in the order they were made, the crop before the move: (45, 5) is right only on the
    // cropped picture.
    QTest::keyClick(&w, Qt::Key_Y, Qt::ControlModifier);
    QTest::keyClick(&w, Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(probe.Picture(), Picture().copy(10, 20, 100, 50));
    QCOMPARE(QPoint(text->X, text->Y), QPoint(45, 5));
    QCOMPARE(FlattenCapture(probe.Picture(), w.Annotations()), cropped);

    // Undone twice over, the same again.
    QTest::keyClick(&w, Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(&w, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(FlattenCapture(probe.Picture(), w.Annotations()), before);
}

void TestCaptureCrop::nothingOnThePictureCropsNothing_data()
{
    QTest::addColumn<QPoint>("a");
    QTest::addColumn<QPoint>("b");
    QTest::newRow("wholly outside") << QPoint(-80, -60) << QPoint(-10, -5);
    // The picture is 200 by 150, so (200, 150) is the first point past its last pixel; a frame
    // starting there covers none of it.
    QTest::newRow("beyond the bottom right") << QPoint(200, 150) << QPoint(400, 300);
    QTest::newRow("no width") << QPoint(50, 20) << QPoint(50, 90);
}

void TestCaptureCrop::nothingOnThePictureCropsNothing()
{
    QFETCH(QPoint, a);
    QFETCH(QPoint, b);
    TfrmCapture &w = E->W();
    const TCaptureProbe probe(w);
    AddShape(*E, stRectangle, 10, 20, 30, 40);
    E->SetModified(false);
    Select(a, b);
    w.ApplyCrop();
    QCOMPARE(probe.Picture(), Picture());
    QCOMPARE(Corners(*probe.Shapes()[0]), QList<int>({ 10, 20, 30, 40 }));
    QVERIFY(!probe.Modified());
    // The frame stays up for another try: a crop that cut nothing neither ends the mode nor marks
    // the capture as changed.
    QVERIFY(probe.CropMode() && probe.CropSelected());
}

void TestCaptureCrop::secondCropIsInCroppedCoordinates()
{
    TfrmCapture &w = E->W();
    TDrawText *text = AddText(*E, 50, 60);
    Select(QPoint(10, 20), QPoint(110, 70));
    w.ApplyCrop();
    Select(QPoint(5, 5), QPoint(45, 35));
    w.ApplyCrop();
    // The corners add up: 10 + 5 = 15 and 20 + 5 = 25, with a size of 45 - 5 = 40 by 35 - 5 = 30.
    // The text at (50, 60) loses the same 15 and 25 and ends at (35, 35).
    QCOMPARE(Probe(w).Picture(), Picture().copy(15, 25, 40, 30));
    QCOMPARE(QPoint(text->X, text->Y), QPoint(35, 35));
}

void TestCaptureCrop::newCaptureDropsTheRectangle()
{
    TfrmCapture &w = E->W();
    const TCaptureProbe probe(w);
    // Left in the middle of the drag, so the reset has to clear the dragging state as well as a
    // finished frame.
    Select(QPoint(10, 20), QPoint(110, 70), true);
    w.ResetCaptureState();
    QVERIFY(!probe.CropMode() && !probe.Cropping() && !probe.CropSelected());
    QCOMPARE(probe.CropStart(), QPoint(0, 0));
    QCOMPARE(probe.CropEnd(), QPoint(0, 0));
    QCOMPARE(probe.Button("btnCrop")->text(), QStringLiteral("トリミング"));
}

QM_TEST_MAIN(TestCaptureCrop)
#include "tst_capture_crop.moc"
