#include "files/flatten.h"
#include "support/capture_editor.h"
#include "support/input_method_events.h"
#include "support/model_snapshot.h"
#include "support/test_main.h"


namespace {

// Pixels of a colour in a rectangle of the picture.
int Count(const QImage &picture, const QRect &area, QRgb colour)
{
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            n += picture.pixel(x, y) == colour;
    return n;
}

} // namespace

class TestCaptureCallouts : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void typedWithTheInputMethodAtOnce();
    void doubleClickEditsTheTextAgain();
    void escapeOrNoTextLeavesNothing_data();
    void escapeOrNoTextLeavesNothing();
    void boxGrowsToHoldItsLines();

private:
    // Draws a callout with the tool, from its point to the far corner of its box.
    void Draw(QPoint point, QPoint corner);

    std::unique_ptr<TCaptureEditor> E;
};

void TestCaptureCallouts::init()
{
    E = std::make_unique<TCaptureEditor>();
    QVERIFY(E->Open(QSize(400, 300)));
}

void TestCaptureCallouts::cleanup()
{
    E.reset();
}

void TestCaptureCallouts::Draw(QPoint point, QPoint corner)
{
    E->Key(Qt::Key_F);
    E->Drag(point, corner);
}

void TestCaptureCallouts::typedWithTheInputMethodAtOnce()
{
    const TCaptureProbe probe(E->W());
    Draw(QPoint(30, 30), QPoint(250, 90));
    QVERIFY(probe.TextEdit() && probe.TextEdit()->isVisible());
    QVERIFY(probe.TextEdit()->hasFocus());
    QCOMPARE(probe.Callouts().Count(), 1);
    // Nothing is recorded before the text is.
    QCOMPARE(probe.UndoList().Count(), 0);

    Compose(probe.TextEdit(), QStringLiteral("ちゅうい"));
    QVERIFY(probe.TextEdit()->Composing());
    CommitString(probe.TextEdit(), QStringLiteral("注意"));
    Compose(probe.TextEdit(), QStringLiteral("してください"));
    // Enter in a composition is the input method's; the next one keeps the text.
    QTest::keyClick(probe.TextEdit(), Qt::Key_Return);
    CommitString(probe.TextEdit(), QStringLiteral("してください"));
    QTest::keyClick(probe.TextEdit(), Qt::Key_Return);
    QVERIFY(!probe.TextEdit());
    QCOMPARE(probe.Callouts().Count(), 1);
    const TCallout &c = *probe.Callouts()[0];
    QCOMPARE(c.Text, QStringLiteral("注意してください"));
    QCOMPARE(QPoint(c.PointX, c.PointY), QPoint(30, 30));
    // The box as dragged, a little away from the point, grown downwards for two lines.
    QCOMPARE(QPoint(c.Left, c.Top), QPoint(54, 54));
    QCOMPARE(c.Right, 250);
    QVERIFY2(c.Bottom > 90, qPrintable(QString::number(c.Bottom)));
    QCOMPARE(c.Color, clRed);
    QCOMPARE(KindOf(*probe.UndoList()[0]), ekCallout);

    // Drawn alike in the saved picture: the box in its colour, the text in black on red.
    const QImage flat = FlattenCapture(probe.Picture(), E->W().Annotations());
    QVERIFY(Count(flat, QRect(56, 56, 190, 30), qRgb(255, 0, 0)) > 1000);
    QVERIFY(Count(flat, QRect(56, 56, 190, 30), qRgb(0, 0, 0)) > 20);
    // The tail runs from the box towards the point, outside the box.
    QCOMPARE(flat.pixel(66, 47), qRgb(255, 0, 0));

    E->Undo();
    QCOMPARE(probe.Callouts().Count(), 0);
    E->Redo();
    QCOMPARE(probe.Callouts()[0]->Text, QStringLiteral("注意してください"));
}

void TestCaptureCallouts::doubleClickEditsTheTextAgain()
{
    const TCaptureProbe probe(E->W());
    Draw(QPoint(30, 30), QPoint(250, 90));
    QTest::keyClicks(probe.TextEdit(), QStringLiteral("first"));
    QTest::keyClick(probe.TextEdit(), Qt::Key_Return);
    E->Key(Qt::Key_F);
    const TModelSnapshot typed = Snapshot(E->W().Annotations());

    const QPoint inside = E->Canvas(QPoint(150, 70));
    QTest::mouseClick(probe.Canvas(), Qt::LeftButton, {}, inside);
    QTest::mouseDClick(probe.Canvas(), Qt::LeftButton, {}, inside);
    QTest::mouseRelease(probe.Canvas(), Qt::LeftButton, {}, inside);
    QVERIFY(probe.TextEdit());
    QCOMPARE(probe.TextEdit()->text(), QStringLiteral("first"));
    QTest::keyClicks(probe.TextEdit(), QStringLiteral(" and second"));
    QTest::keyClick(probe.TextEdit(), Qt::Key_Return);
    QCOMPARE(probe.Callouts()[0]->Text, QStringLiteral("first and second"));
    // The box did not move.
    QCOMPARE(probe.Callouts()[0]->Left, typed.Callouts[0].Left);
    QCOMPARE(KindOf(*probe.UndoList()[probe.UndoList().Count() - 1]), ekCalloutText);
    E->Undo();
    QCOMPARE(Snapshot(E->W().Annotations()), typed);
}

void TestCaptureCallouts::escapeOrNoTextLeavesNothing_data()
{
    QTest::addColumn<bool>("escape");
    QTest::newRow("Esc") << true;
    QTest::newRow("Enter on an empty box") << false;
}

void TestCaptureCallouts::escapeOrNoTextLeavesNothing()
{
    QFETCH(bool, escape);
    const TCaptureProbe probe(E->W());
    Draw(QPoint(30, 30), QPoint(250, 90));
    if (escape)
        QTest::keyClicks(probe.TextEdit(), QStringLiteral("gone"));
    QTest::keyClick(probe.TextEdit(), escape ? Qt::Key_Escape : Qt::Key_Return);
    QCOMPARE(probe.Callouts().Count(), 0);
    QCOMPARE(probe.UndoList().Count(), 0);
    QVERIFY(probe.ReferencesValid());
    QVERIFY(E->W().isVisible());
}

void TestCaptureCallouts::boxGrowsToHoldItsLines()
{
    const TCaptureProbe probe(E->W());
    // A click gives a box of the usual size.
    Draw(QPoint(30, 30), QPoint(31, 31));
    const QString text = QStringLiteral("手順書の説明文です。長い文は箱の幅で折り返し、箱は下に伸びます。");
    CommitString(probe.TextEdit(), text);
    QTest::keyClick(probe.TextEdit(), Qt::Key_Return);
    const TCallout &c = *probe.Callouts()[0];
    QCOMPARE(QPoint(c.Left, c.Top), QPoint(54, 54));
    QCOMPARE(c.Right, 54 + 160);
    QVERIFY2(c.Bottom > 54 + 40 * 2, qPrintable(QString::number(c.Bottom)));
    // What the box holds is the whole text, every line inside it.
    const QImage flat = FlattenCapture(probe.Picture(), E->W().Annotations());
    QCOMPARE(Count(flat, QRect(c.Left, c.Bottom, c.Right - c.Left, 3), qRgb(255, 0, 0)), 0);
    QVERIFY(Count(flat, QRect(c.Left, c.Bottom - 20, c.Right - c.Left, 14), qRgb(0, 0, 0)) > 10);
}

QM_TEST_MAIN(TestCaptureCallouts)
#include "tst_capture_callouts.moc"
