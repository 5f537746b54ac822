/*
 * Exercises the crop tool of the capture window with simulated keys and mouse: C turns the tool
 * on, a drag sets the rectangle and Return cuts the picture. Each test opens a fresh editor on the
 * same 200 x 150 picture, drives it in picture points and reads the result through a probe.
 * Results are compared with a copy cut straight from the source picture, so size and position are
 * both checked. The last test flattens picture and annotations together, because crop and undo
 * must move the two as one.
 */
#include "files/flatten.h"
#include "support/capture_editor.h"
#include "support/capture_model.h"
#include "support/test_main.h"

#include <QPushButton>

namespace {
// Every pixel differs from its neighbours, so a picture cut one pixel off is caught.
QImage Picture()
{
    QImage img(200, 150, QImage::Format_RGB32);
    // Red is x and green is y, both under 256, so no two pixels are equal. Blue mixes the two:
    // (10, 20) gives 70 + 260 = 330, and 330 & 255 = 74.
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            img.setPixel(x, y, qRgb(x, y, (x * 7 + y * 13) & 0xFF));
    return img;
}

void Key(TfrmCapture &w, Qt::Key key, Qt::KeyboardModifiers modifiers = {})
{
    QTest::keyClick(&w, key, modifiers);
}
} // namespace

class TestCaptureCropGestures : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void dragSelects_data();
    void dragSelects();
    void cropOfTenTwenty();
    void pointsOffThePicture();
    void undoAfterTheCropRestoresOnTheSamePixels();
};

// Each direction gets one drag that must select and three that must not. Going left and up, 3 x 3
// ends at (57, 47) and 2 wide ends at (58, 10). The 40 pixels on the long side show that both
// sides have to reach 3, not just one of them.
void TestCaptureCropGestures::dragSelects_data()
{
    QTest::addColumn<QPoint>("from");
    QTest::addColumn<QPoint>("to");
    QTest::addColumn<bool>("selected");
    const QPoint a(60, 50);
    const std::pair<const char *, QPoint> directions[] = { { "right, down", QPoint(1, 1) },
        { "left, up", QPoint(-1, -1) }, { "right, up", QPoint(1, -1) }, { "left, down", QPoint(-1, 1) } };
    for (const auto &[name, d] : directions) {
        QTest::addRow("%s, 3 x 3", name) << a << a + 3 * d << true;
        QTest::addRow("%s, 2 wide", name) << a << a + QPoint(2 * d.x(), 40 * d.y()) << false;
        QTest::addRow("%s, 2 high", name) << a << a + QPoint(40 * d.x(), 2 * d.y()) << false;
        QTest::addRow("%s, 2 x 2", name) << a << a + 2 * d << false;
    }
}

void TestCaptureCropGestures::dragSelects()
{
    QFETCH(QPoint, from);
    QFETCH(QPoint, to);
    QFETCH(bool, selected);
    TCaptureEditor e;
    QVERIFY(e.Open(Picture()));
    TfrmCapture &w = e.W();
    const TCaptureProbe probe(w);
    Key(w, Qt::Key_C);
    QVERIFY(probe.CropMode());
    e.Drag(from, to);
    QCOMPARE(probe.CropSelected(), selected);
    QVERIFY(!probe.Cropping());

    e.SetModified(false);
    Key(w, Qt::Key_Return);
    // Right and bottom edges exclusive.
    const QRect r(QPoint(std::min(from.x(), to.x()), std::min(from.y(), to.y())),
        QSize(std::abs(to.x() - from.x()), std::abs(to.y() - from.y())));
    // For the drag from (60, 50) to (57, 47), r starts at (57, 47) and is 3 x 3, so it covers
    // columns 57 to 59 and leaves out the pressed point. Without a selection Return must change
    // nothing and leave the crop tool on.
    QCOMPARE(probe.Picture().size(), selected ? r.size() : QSize(200, 150));
    QCOMPARE(probe.Picture(), selected ? Picture().copy(r) : Picture());
    QCOMPARE(probe.Modified(), selected);
    QCOMPARE(probe.CropMode(), !selected);
}

void TestCaptureCropGestures::cropOfTenTwenty()
{
    TCaptureEditor e;
    QVERIFY(e.Open(Picture()));
    TfrmCapture &w = e.W();
    const TCaptureProbe probe(w);
    // A pen line drawn before the crop shows what happens to annotations: the cut starts at (10,
    // 20), so (10, 20) becomes (0, 0) and (60, 40) becomes (50, 20).
    e.Drag(QPoint(10, 20), QPoint(60, 40));
    QCOMPARE(probe.Lines().Count(), 1);
    Key(w, Qt::Key_C);
    QCOMPARE(probe.Button("btnCrop")->text(), QStringLiteral("[ トリミング ]"));
    e.Drag(QPoint(10, 20), QPoint(110, 70));
    Key(w, Qt::Key_Return);

    QCOMPARE(probe.Picture().size(), QSize(100, 50));
    QCOMPARE(probe.Picture(), Picture().copy(10, 20, 100, 50));
    QCOMPARE(probe.Lines()[0]->Points.front(), QPoint(0, 0));
    QCOMPARE(probe.Lines()[0]->Points.back(), QPoint(50, 20));
    QVERIFY(!probe.CropMode());
    QCOMPARE(probe.Button("btnCrop")->text(), QStringLiteral("トリミング"));

    // No tool is on: the next drag draws with the pen, in the new picture's pixels.
    e.Drag(QPoint(5, 5), QPoint(30, 30));
    QCOMPARE(probe.Lines().Count(), 2);
    QCOMPARE(probe.Lines()[1]->Points.front(), QPoint(5, 5));

    // The crop is a change: closing asks.
    e.SetModified(false);
    Key(w, Qt::Key_C);
    e.Drag(QPoint(5, 5), QPoint(50, 30));
    Key(w, Qt::Key_Return);
    // The answer has to be queued before Escape, since the question comes up while that key is
    // handled.
    e.Dialogs.Answers.enqueue(TConfirmAnswer::Cancel);
    Key(w, Qt::Key_Escape);
    QCOMPARE(e.Dialogs.Questions, QStringList { QStringLiteral("変更内容を保存しますか？") });
    QVERIFY(w.isVisible());
}

void TestCaptureCropGestures::pointsOffThePicture()
{
    TCaptureEditor e;
    QVERIFY(e.Open(Picture()));
    TfrmCapture &w = e.W();
    const TCaptureProbe probe(w);
    // A canvas point beside or below the picture.
    const QRect shown = e.Fit().PictureRect();
    const QPoint off = shown.left() > 0 ? QPoint(shown.left() / 2, shown.center().y())
                                        : QPoint(shown.center().x(), (shown.bottom() + probe.Canvas()->height()) / 2);
    Key(w, Qt::Key_C);

    // A move off the picture leaves the corner where the last point on it put it.
    e.Press(QPoint(10, 10));
    e.Move(QPoint(40, 40));
    // off is already a canvas point, so these events go straight to the canvas; e.Move takes
    // picture points.
    QTest::mouseMove(probe.Canvas(), off);
    QTest::mouseRelease(probe.Canvas(), Qt::LeftButton, {}, off);
    QCOMPARE(probe.CropEnd(), QPoint(40, 40));
    QVERIFY(probe.CropSelected());

    // A press off the picture drops the waiting rectangle.
    QTest::mousePress(probe.Canvas(), Qt::LeftButton, {}, off);
    QTest::mouseRelease(probe.Canvas(), Qt::LeftButton, {}, off);
    QVERIFY(!probe.CropSelected());
    Key(w, Qt::Key_Return);
    QCOMPARE(probe.Picture().size(), QSize(200, 150));
}

// One object of each kind, a deletion, a move and an erasure before the crop: undone after
// it (the crop first), everything is back on the pixels it had on the picture.
void TestCaptureCropGestures::undoAfterTheCropRestoresOnTheSamePixels()
{
    TCaptureEditor e;
    QVERIFY(e.Open(Picture()));
    TfrmCapture &w = e.W();
    const TCaptureProbe probe(w);
    TCaptureModel m;
    std::vector<QPoint> stroke;
    // Fifteen points that zigzag by one pixel: x % 20 / 10 is 1 at x = 30 and 0 at x = 40, so y
    // goes 41, 40, 41.
    for (int x = 30; x <= 170; x += 10)
        stroke.push_back(QPoint(x, 40 + x % 20 / 10));
    m.AddLine(stroke, clRed, 3);
    m.AddLine({ QPoint(30, 120), QPoint(170, 110) }, clYellow, 12, true);
    m.AddText(40, 62, QStringLiteral("注記"), clGreen, 12, QStringLiteral("ＭＳ ゴシック"));
    m.AddShape(stRectangle, 30, 80, 70, 100, clBlue, 3, true, clWhite, 128);
    m.AddShape(stEllipse, 90, 75, 130, 100, clBlack, 1);
    m.AddShape(stArrow, 140, 70, 175, 130, clRed, 5);
    m.AddMosaic(60, 105, 90, 130, 5);
    m.AddBlur(120, 105, 150, 130, 4);
    e.Take(m);
    // Built from two corners, QRect includes both: 20 to 179 is 160 columns and 25 to 134 is 110
    // rows. The drag below ends at (180, 135) because a drag's end is exclusive, which gives the
    // same area.
    const QRect crop(QPoint(20, 25), QPoint(179, 134));
    const QImage expected = FlattenCapture(probe.Picture(), w.Annotations());

    // The rectangle selected with the pen and deleted; the ellipse moved; the stroke cut.
    e.Drag(QPoint(50, 90), QPoint(50, 90), 1);
    QCOMPARE(probe.SelectedShape(), probe.Shapes()[0]);
    Key(w, Qt::Key_Delete);
    e.Drag(QPoint(110, 88), QPoint(120, 90));
    Key(w, Qt::Key_D);
    e.Drag(QPoint(100, 30), QPoint(100, 50));
    Key(w, Qt::Key_D);
    // Two strokes became three, as the eraser cut the upper one in two. The three undo records are
    // the deletion, the move and the erasure; the objects put in by Take() left none.
    QCOMPARE(probe.Lines().Count(), 3);
    QCOMPARE(probe.UndoList().Count(), 3);
    const QImage edited = FlattenCapture(probe.Picture(), w.Annotations());

    Key(w, Qt::Key_C);
    e.Drag(QPoint(20, 25), QPoint(180, 135));
    Key(w, Qt::Key_Return);
    QCOMPARE(probe.Picture().size(), crop.size());
    // Flattening after the crop must equal cropping the flattened picture, which holds only if the
    // annotations shifted by (-20, -25) along with it.
    QCOMPARE(FlattenCapture(probe.Picture(), w.Annotations()), edited.copy(crop));

    Key(w, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(FlattenCapture(probe.Picture(), w.Annotations()), edited);
    for (int i = 0; i < 3; ++i)
        Key(w, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(FlattenCapture(probe.Picture(), w.Annotations()), expected);
    // And again after redoing everything, the crop last.
    for (int i = 0; i < 4; ++i)
        Key(w, Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(probe.Shapes().Count(), 2);
    QCOMPARE(FlattenCapture(probe.Picture(), w.Annotations()), edited.copy(crop));
    for (int i = 0; i < 4; ++i)
        Key(w, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(FlattenCapture(probe.Picture(), w.Annotations()), expected);
}

QM_TEST_MAIN(TestCaptureCropGestures)
#include "tst_capture_crop_gestures.moc"
