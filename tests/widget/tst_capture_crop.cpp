#include "drawing/canvas_renderer.h"
#include "editor/capture_window.h"
#include "editor/paint_box.h"
#include "files/flatten.h"
#include "settings/app_settings.h"
#include "support/scripted_dialogs.h"
#include "support/test_main.h"

#include <QFrame>
#include <QPainter>
#include <QPushButton>
#include <QTemporaryDir>

namespace {
// Every pixel differs from its neighbours, so a picture cut one pixel off is caught.
QImage Picture()
{
    QImage img(200, 150, QImage::Format_RGB32);
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            img.setPixel(x, y, qRgb(x, y, (x * 7 + y * 13) & 0xFF));
    return img;
}

TDrawShape *AddShape(TfrmCapture &w, TShapeType type, int l, int t, int r, int b, bool fill = false)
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
    return w.FShapes.Add(std::move(s));
}

TDrawLine *AddLine(TfrmCapture &w, std::vector<QPoint> points, bool highlighter = false)
{
    auto l = std::make_unique<TDrawLine>();
    l->Points = std::move(points);
    l->Color = highlighter ? clYellow : clRed;
    l->Width = highlighter ? 12 : 3;
    l->IsHighlighter = highlighter;
    l->Alpha = highlighter ? 100 : 255;
    return w.FLines.Add(std::move(l));
}

TDrawText *AddText(TfrmCapture &w, int x, int y)
{
    auto t = std::make_unique<TDrawText>();
    t->X = x;
    t->Y = y;
    t->Text = QStringLiteral("注記");
    t->Color = clGreen;
    t->Size = 12;
    t->FontName = QStringLiteral("ＭＳ ゴシック");
    return w.FTexts.Add(std::move(t));
}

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
    void Select(QPoint a, QPoint b);

    QTemporaryDir FDir;
    std::unique_ptr<TAppSettings> FSettings;
    std::unique_ptr<TfrmCapture> FWindow;
    TScriptedDialogs FDialogs;
};

void TestCaptureCrop::init()
{
    SetDialogs(&FDialogs);
    FSettings = std::make_unique<TAppSettings>(FDir.filePath(QStringLiteral("q.ini")));
    FSettings->SetToolbarHeight(85);
    AppSettings = FSettings.get();
    FWindow = std::make_unique<TfrmCapture>();
    frmCapture = FWindow.get();
    FWindow->ResetCaptureState();
    FWindow->show();
    QVERIFY(QTest::qWaitForWindowExposed(FWindow.get()));
    FWindow->FCapturedBitmap = Picture();
    FWindow->FEditMode = true;
    FWindow->pnlToolbar->show();
}

void TestCaptureCrop::cleanup()
{
    frmCapture = nullptr;
    FWindow.reset();
    AppSettings = nullptr;
    FSettings.reset();
    SetDialogs(nullptr);
}

// A finished crop drag between two picture points, waiting for Enter.
void TestCaptureCrop::Select(QPoint a, QPoint b)
{
    FWindow->FCropMode = true;
    FWindow->btnCrop->setText(QStringLiteral("[ トリミング ]"));
    FWindow->FCropStart = a;
    FWindow->FCropEnd = b;
    FWindow->FCropSelected = true;
}

void TestCaptureCrop::everyObjectKeepsItsPixels()
{
    TfrmCapture &w = *FWindow;
    TDrawLine *stroke = AddLine(w, { QPoint(10, 20), QPoint(60, 40), QPoint(100, 65) });
    AddLine(w, { QPoint(20, 60), QPoint(90, 30) }, true);
    AddText(w, 30, 28);
    AddShape(w, stRectangle, 20, 25, 50, 45, true);
    AddShape(w, stEllipse, 90, 60, 60, 25);
    AddShape(w, stLine, 15, 60, 95, 22);
    AddShape(w, stTriangle, 52, 48, 80, 68, true);
    // Runs out of the crop: its head stays outside the new picture.
    TDrawShape *arrow = AddShape(w, stArrow, 40, 50, 180, 140);
    w.FMosaics.Add(std::make_unique<TMosaicArea>(TMosaicArea { 100, 65, 70, 40, 5 }));
    w.FBlurAreas.Add(std::make_unique<TBlurArea>(TBlurArea { 15, 45, 45, 68, 4 }));
    w.FModified = false;
    const QImage expected = FlattenCapture(w.FCapturedBitmap, w.Annotations()).copy(10, 20, 100, 50);

    Select(QPoint(110, 70), QPoint(10, 20));
    w.ApplyCrop();

    QCOMPARE(w.FCapturedBitmap.size(), QSize(100, 50));
    QCOMPARE(w.FCapturedBitmap, Picture().copy(10, 20, 100, 50));
    QCOMPARE(stroke->Points.front(), QPoint(0, 0));
    QCOMPARE(Corners(*arrow), QList<int>({ 30, 30, 170, 120 }));
    QCOMPARE(Corners(*w.FMosaics[0]), QList<int>({ 90, 45, 60, 20 }));
    QCOMPARE(FlattenCapture(w.FCapturedBitmap, w.Annotations()), expected);

    // A crop is an edit and its undo step holds the picture it replaced; afterwards no tool is on.
    QVERIFY(w.FModified);
    QCOMPARE(w.FUndoList.Count(), 1);
    QCOMPARE(w.FUndoList[0]->UndoType, utCrop);
    QCOMPARE(w.FUndoList[0]->CropPicture, Picture());
    QCOMPARE(w.FUndoList[0]->CropArea, QRect(10, 20, 100, 50));
    QVERIFY(!w.FCropMode && !w.FCropping && !w.FCropSelected);
    QCOMPARE(w.btnCrop->text(), QStringLiteral("トリミング"));
    QVERIFY(!w.FShapeMode && !w.FMosaicMode && !w.FBlurMode && !w.FTextMode && !w.FEraserMode);
}

// The canvas keeps what it can of the picture before the crop; it shows what a fresh
// rendering of the cropped capture shows, also where areas ran over the cut.
void TestCaptureCrop::canvasShowsTheCroppedCapture()
{
    TfrmCapture &w = *FWindow;
    w.FMosaics.Add(std::make_unique<TMosaicArea>(TMosaicArea { 30, 30, 70, 60, 7 }));
    w.FMosaics.Add(std::make_unique<TMosaicArea>(TMosaicArea { 0, 5, 40, 45, 6 }));
    w.FBlurAreas.Add(std::make_unique<TBlurArea>(TBlurArea { 60, 40, 193, 141, 5 }));
    w.FBlurAreas.Add(std::make_unique<TBlurArea>(TBlurArea { 35, 35, 50, 50, 3 }));
    AddLine(w, { QPoint(5, 5), QPoint(150, 100) });
    w.PaintBox1->grab();

    Select(QPoint(20, 25), QPoint(120, 90));
    w.ApplyCrop();
    const QImage shown = w.PaintBox1->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QImage fresh(w.PaintBox1->size(), QImage::Format_RGB32);
    QPainter painter(&fresh);
    RenderCanvas(painter, fresh.size(), TCanvasScene { .Picture = w.FCapturedBitmap, .Lists = w.Annotations() });
    QCOMPARE(shown, fresh);
}

void TestCaptureCrop::undoAndRedoItemsMoveWithThePicture()
{
    TfrmCapture &w = *FWindow;
    auto moved = std::make_unique<TUndoItem>();
    moved->UndoType = utMoveShape;
    moved->OldShapeLeft = 10, moved->OldShapeTop = 20, moved->OldShapeRight = 40, moved->OldShapeBottom = 50;
    moved->NewShapeLeft = 30, moved->NewShapeTop = 40, moved->NewShapeRight = 60, moved->NewShapeBottom = 70;
    w.FUndoList.Add(std::move(moved));
    auto deleted = std::make_unique<TUndoItem>();
    deleted->UndoType = utDeleteMosaic;
    deleted->HeldMosaic = std::make_unique<TMosaicArea>(TMosaicArea { 50, 60, 70, 80, 10 });
    deleted->MosaicData = deleted->HeldMosaic.get();
    w.FUndoList.Add(std::move(deleted));
    auto textMove = std::make_unique<TUndoItem>();
    textMove->UndoType = utMoveText;
    textMove->OldTextX = 15, textMove->OldTextY = 25, textMove->NewTextX = 35, textMove->NewTextY = 45;
    w.FRedoList.Add(std::move(textMove));

    Select(QPoint(10, 20), QPoint(110, 70));
    w.ApplyCrop();

    const TUndoItem &u0 = *w.FUndoList[0];
    QCOMPARE(QList<int>({ u0.OldShapeLeft, u0.OldShapeTop, u0.OldShapeRight, u0.OldShapeBottom, u0.NewShapeLeft,
                 u0.NewShapeTop, u0.NewShapeRight, u0.NewShapeBottom }),
        QList<int>({ 0, 0, 30, 30, 20, 20, 50, 50 }));
    QCOMPARE(Corners(*w.FUndoList[1]->MosaicData), QList<int>({ 40, 40, 60, 60 }));
    // The crop is a new edit: what was undone before it cannot be redone after it.
    QCOMPARE(w.FUndoList.Count(), 3);
    QVERIFY(w.FRedoList.IsEmpty());

    // Undone, the crop moves them back; redone, onto the cropped picture again.
    QTest::keyClick(&w, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(QList<int>({ u0.OldShapeLeft, u0.OldShapeTop, u0.OldShapeRight, u0.OldShapeBottom, u0.NewShapeLeft,
                 u0.NewShapeTop, u0.NewShapeRight, u0.NewShapeBottom }),
        QList<int>({ 10, 20, 40, 50, 30, 40, 60, 70 }));
    QCOMPARE(Corners(*w.FUndoList[1]->MosaicData), QList<int>({ 50, 60, 70, 80 }));
    QTest::keyClick(&w, Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(Corners(*w.FUndoList[1]->MosaicData), QList<int>({ 40, 40, 60, 60 }));
}

// Ctrl+Z gives back the picture before the crop with every object where it was, also one
// moved after the crop; Ctrl+Y crops again.
void TestCaptureCrop::cropIsUndoneAndRedone()
{
    TfrmCapture &w = *FWindow;
    TDrawText *text = AddText(w, 50, 60);
    TDrawShape *shape = AddShape(w, stRectangle, 10, 20, 30, 40);
    // Runs over the cut: the canvas must not keep its cropped pixels.
    w.FMosaics.Add(std::make_unique<TMosaicArea>(TMosaicArea { 90, 50, 130, 90, 6 }));
    const QImage before = FlattenCapture(w.FCapturedBitmap, w.Annotations());
    Select(QPoint(10, 20), QPoint(110, 70));
    QTest::keyClick(&w, Qt::Key_Return);
    QCOMPARE(w.FCapturedBitmap.size(), QSize(100, 50));
    w.PaintBox1->grab();
    // A move after the crop, in the cropped picture's coordinates.
    w.FSelectedText = text;
    w.FTextMoveStartX = text->X;
    w.FTextMoveStartY = text->Y;
    text->X = 45;
    text->Y = 5;
    w.FMovingText = true;
    w.FinishDrag();
    const QImage cropped = FlattenCapture(w.FCapturedBitmap, w.Annotations());

    QTest::keyClick(&w, Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(&w, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(w.FCapturedBitmap, Picture());
    QCOMPARE(FlattenCapture(w.FCapturedBitmap, w.Annotations()), before);
    QCOMPARE(QPoint(text->X, text->Y), QPoint(50, 60));
    QCOMPARE(Corners(*shape), QList<int>({ 10, 20, 30, 40 }));
    QVERIFY(w.FUndoList.IsEmpty());
    QCOMPARE(w.FRedoList.Count(), 2);
    // The canvas shows the whole picture again, as a fresh rendering does.
    w.FSelectedText = nullptr;
    const QImage shown = w.PaintBox1->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QImage fresh(w.PaintBox1->size(), QImage::Format_RGB32);
    QPainter painter(&fresh);
    RenderCanvas(painter, fresh.size(), TCanvasScene { .Picture = w.FCapturedBitmap, .Lists = w.Annotations() });
    painter.end();
    QCOMPARE(shown, fresh);

    QTest::keyClick(&w, Qt::Key_Y, Qt::ControlModifier);
    QTest::keyClick(&w, Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(w.FCapturedBitmap, Picture().copy(10, 20, 100, 50));
    QCOMPARE(QPoint(text->X, text->Y), QPoint(45, 5));
    QCOMPARE(FlattenCapture(w.FCapturedBitmap, w.Annotations()), cropped);

    // Undone twice over, the same again.
    QTest::keyClick(&w, Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(&w, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(FlattenCapture(w.FCapturedBitmap, w.Annotations()), before);
}

void TestCaptureCrop::nothingOnThePictureCropsNothing_data()
{
    QTest::addColumn<QPoint>("a");
    QTest::addColumn<QPoint>("b");
    QTest::newRow("wholly outside") << QPoint(-80, -60) << QPoint(-10, -5);
    QTest::newRow("beyond the bottom right") << QPoint(200, 150) << QPoint(400, 300);
    QTest::newRow("no width") << QPoint(50, 20) << QPoint(50, 90);
}

void TestCaptureCrop::nothingOnThePictureCropsNothing()
{
    QFETCH(QPoint, a);
    QFETCH(QPoint, b);
    TfrmCapture &w = *FWindow;
    AddShape(w, stRectangle, 10, 20, 30, 40);
    w.FModified = false;
    Select(a, b);
    w.ApplyCrop();
    QCOMPARE(w.FCapturedBitmap, Picture());
    QCOMPARE(Corners(*w.FShapes[0]), QList<int>({ 10, 20, 30, 40 }));
    QVERIFY(!w.FModified);
    QVERIFY(w.FCropMode && w.FCropSelected);
}

void TestCaptureCrop::secondCropIsInCroppedCoordinates()
{
    TfrmCapture &w = *FWindow;
    TDrawText *text = AddText(w, 50, 60);
    Select(QPoint(10, 20), QPoint(110, 70));
    w.ApplyCrop();
    Select(QPoint(5, 5), QPoint(45, 35));
    w.ApplyCrop();
    QCOMPARE(w.FCapturedBitmap, Picture().copy(15, 25, 40, 30));
    QCOMPARE(QPoint(text->X, text->Y), QPoint(35, 35));
}

void TestCaptureCrop::newCaptureDropsTheRectangle()
{
    TfrmCapture &w = *FWindow;
    Select(QPoint(10, 20), QPoint(110, 70));
    w.FCropping = true;
    w.ResetCaptureState();
    QVERIFY(!w.FCropMode && !w.FCropping && !w.FCropSelected);
    QCOMPARE(w.FCropStart, QPoint(0, 0));
    QCOMPARE(w.FCropEnd, QPoint(0, 0));
    QCOMPARE(w.btnCrop->text(), QStringLiteral("トリミング"));
}

QM_TEST_MAIN(TestCaptureCrop)
#include "tst_capture_crop.moc"
