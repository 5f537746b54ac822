#include "export/pptx_media.h"
#include "files/capture_saver.h"
#include "support/capture_editor.h"
#include "support/model_snapshot.h"
#include "support/noise_picture.h"
#include "support/test_main.h"

#include <QBuffer>
#include <QClipboard>
#include <QMimeData>

namespace {

// Where the redaction goes: over a stroke, a rectangle, a text and a mosaic area.
const QPoint RedactFrom(100, 80), RedactTo(300, 220);

// The largest difference of a channel from the colour inside r; 0 when every pixel is it.
int LargestDeviation(const QImage &picture, const QRect &r, QRgb colour)
{
    int largest = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) {
            const QRgb p = picture.pixel(x, y);
            largest = std::max({ largest, std::abs(qRed(p) - qRed(colour)), std::abs(qGreen(p) - qGreen(colour)),
                std::abs(qBlue(p) - qBlue(colour)) });
        }
    return largest;
}

void Type(QWidget *box, const QString &text)
{
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

} // namespace

class TestCaptureRedaction : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void sharedPicturesHoldOnlyItsColour_data();
    void sharedPicturesHoldOnlyItsColour();
    void pressWithThePenTakesTheRedactionOverATextAndAShape();
    void tooSmallADragLeavesNothing();

private:
    // Marks of every kind under where the redaction goes.
    void DrawUnderneath();

    std::unique_ptr<TCaptureEditor> E;
};

void TestCaptureRedaction::init()
{
    E = std::make_unique<TCaptureEditor>();
    E->Settings().SetSaveFolder(E->Path(QStringLiteral("caps/")));
    E->Settings().SetFilePrefix(QStringLiteral("img"));
    QVERIFY(E->Open(NoisePicture()));
}

void TestCaptureRedaction::cleanup()
{
    FinishCaptureSaves();
    E.reset();
}

void TestCaptureRedaction::DrawUnderneath()
{
    E->Drag(QPoint(90, 100), QPoint(310, 200));
    E->Key(Qt::Key_Q);
    E->Drag(QPoint(120, 90), QPoint(200, 150));
    E->Key(Qt::Key_M);
    E->Drag(QPoint(220, 160), QPoint(290, 210));
    E->Key(Qt::Key_M);
    E->Key(Qt::Key_T);
    E->Click(QPoint(150, 170));
    Type(E->P().TextEdit(), QStringLiteral("顧客名 山田太郎"));
    QTest::keyClick(E->P().TextEdit(), Qt::Key_Return);
    E->Key(Qt::Key_P);
}

void TestCaptureRedaction::sharedPicturesHoldOnlyItsColour_data()
{
    QTest::addColumn<int>("colourKey"); // 0: none chosen
    QTest::addColumn<QRgb>("colour");
    QTest::newRow("black unless chosen") << 0 << qRgb(0, 0, 0);
    QTest::newRow("a colour chosen with the tool") << int(Qt::Key_R) << qRgb(255, 0, 0);
}

void TestCaptureRedaction::sharedPicturesHoldOnlyItsColour()
{
    QFETCH(int, colourKey);
    QFETCH(QRgb, colour);
    const TCaptureProbe probe(E->W());
    DrawUnderneath();
    // The pen's colour of the drawing underneath is not the redaction's.
    E->Key(Qt::Key_G);
    E->Key(Qt::Key_X);
    QVERIFY(probe.RedactMode());
    if (colourKey)
        E->Key(colourKey);
    E->Drag(RedactFrom, RedactTo);
    QCOMPARE(probe.Redactions().Count(), 1);
    // Where the drag put it on the picture; the canvas shows the picture reduced.
    const TRedaction &r = *probe.Redactions()[0];
    QVERIFY((QPoint(r.Left, r.Top) - RedactFrom).manhattanLength() <= 2);
    QVERIFY((QPoint(r.Right, r.Bottom) - RedactTo).manhattanLength() <= 2);
    const QRect covered = QRect(QPoint(r.Left, r.Top), QPoint(r.Right, r.Bottom)).adjusted(0, 0, -1, -1);

    QGuiApplication::clipboard()->clear();
    E->Key(Qt::Key_C, Qt::ControlModifier);
    const QMimeData *copied = QGuiApplication::clipboard()->mimeData();
    QVERIFY(copied);
    const QImage png = QImage::fromData(copied->data(QStringLiteral("image/png")), "png");
    QCOMPARE(LargestDeviation(png, covered, colour), 0);
    // Only what it covers: the pixels beside it are the picture's and the marks'.
    QVERIFY(LargestDeviation(png, covered.adjusted(-1, -1, 1, 1), colour) > 0);

    E->Key(Qt::Key_S, Qt::ControlModifier);
    FinishCaptureSaves();
    const QString base = E->Path(QStringLiteral("caps/img001"));
    // A JPEG blurs the edges: its blocks wholly inside are the colour, within its rounding.
    const QRect inner = covered.adjusted(16, 16, -16, -16);
    const QImage jpeg(base + QStringLiteral(".jpg"));
    QVERIFY(!jpeg.isNull());
    QVERIFY2(LargestDeviation(jpeg, inner, colour) <= 6, qPrintable(QString::number(LargestDeviation(jpeg, inner, colour))));
    TPptxMediaStore presentation;
    const QImage slide(presentation.Add(base + QStringLiteral(".jpg")).File);
    QCOMPARE(slide, jpeg);
    // The source picture beside it keeps everything, for editing again.
    QCOMPARE(QImage(base + QStringLiteral(".png")).convertToFormat(QImage::Format_RGB32), NoisePicture());
}

void TestCaptureRedaction::pressWithThePenTakesTheRedactionOverATextAndAShape()
{
    const TCaptureProbe probe(E->W());
    DrawUnderneath();
    E->Key(Qt::Key_X);
    E->Drag(RedactFrom, RedactTo);
    E->Key(Qt::Key_X);
    const TModelSnapshot before = Snapshot(E->W().Annotations());
    const TRedaction placed = before.Redactions[0];
    E->Drag(QPoint(152, 172), QPoint(162, 192));
    QCOMPARE(probe.SelectedRedaction(), probe.Redactions()[0]);
    QVERIFY(!probe.SelectedText() && !probe.SelectedShape() && !probe.SelectedMosaic());
    // Moved whole by the drag, as near as the reduced canvas shows picture pixels.
    const TRedaction &moved = *probe.Redactions()[0];
    QCOMPARE(QSize(moved.Right - moved.Left, moved.Bottom - moved.Top),
        QSize(placed.Right - placed.Left, placed.Bottom - placed.Top));
    QVERIFY(std::abs(moved.Left - placed.Left - 10) <= 1 && std::abs(moved.Top - placed.Top - 20) <= 1);
    TModelSnapshot after = before;
    after.Redactions[0] = moved;
    QCOMPARE(Snapshot(E->W().Annotations()), after);
}

void TestCaptureRedaction::tooSmallADragLeavesNothing()
{
    const TCaptureProbe probe(E->W());
    E->Key(Qt::Key_X);
    const int items = probe.UndoList().Count();
    E->Drag(QPoint(50, 50), QPoint(52, 90));
    QCOMPARE(probe.Redactions().Count(), 0);
    QCOMPARE(probe.UndoList().Count(), items);
    QVERIFY(probe.ReferencesValid());
}

QM_TEST_MAIN(TestCaptureRedaction)
#include "tst_capture_redaction.moc"
