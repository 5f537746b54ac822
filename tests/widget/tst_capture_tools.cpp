/*
 * Drives a capture window through its own buttons, panels, option boxes and mouse drags, then
 * checks what each action leaves behind. The tests open a TCaptureEditor, act through it, and read
 * the window's state back through a TCaptureProbe. The checks cover the mode flags, selections,
 * drawn items, button captions, the undo list and the modified flag. Most tests build state step
 * by step, so a later check relies on the clicks and drags before it. Where undo entries are
 * counted, the count is taken relative to a known start: an empty list, a cleared one, or a size
 * read beforehand.
 */
#include "editor/color_panel.h"
#include "settings/settings_dialog.h"
#include "support/capture_editor.h"
#include "support/test_main.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QTimer>
#include <QWindow>

namespace {

// The tool buttons and their plain captions, in toolbar order.
const std::pair<const char *, const char *> Tools[]
    = { { "btnPen", "ペン" }, { "btnRectangle", "四角形" }, { "btnEllipse", "楕円" }, { "btnArrow", "矢印" },
          { "btnLine", "直線" }, { "btnTriangle", "三角形" }, { "btnText", "文字" }, { "btnMosaic", "モザイク" },
          { "btnBlur", "ぼかし" }, { "btnCrop", "トリミング" }, { "btnEraser", "消しゴム" } };

// The mode flags in the order T(ext) S(hape) M(osaic) B(lur) C(rop) E(raser) H(ighlighter).
QString Modes(const TfrmCapture &w)
{
    // A tool that combines with the highlighter shows as two ones: "0100001" is shape mode with
    // the highlighter still on. Comparing one string also catches a flag that should have been
    // cleared.
    const TCaptureProbe probe(w);
    QString s;
    for (bool f : { probe.TextMode(), probe.ShapeMode(), probe.MosaicMode(), probe.BlurMode(), probe.CropMode(),
             probe.EraserMode(), probe.Highlighter() })
        s += f ? QLatin1Char('1') : QLatin1Char('0');
    return s;
}

} // namespace

// Qt Test runs the private slots as tests, and a slot whose name ends in _data supplies the rows
// for the slot without that ending. Each test opens its own editor, so the slots do not depend on
// their order. The global frmSettings, used by the last one, has to be put back by hand.
class TestCaptureTools : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void toolHandlers_data();
    void toolHandlers();
    void highlighterSequence();
    void widthButtons();
    void colourPanelRecolorsSelectedText();
    void optionBoxesChangeTheSelection_data();
    void optionBoxesChangeTheSelection();
    void shapeOptionsGoToNewShapes();
    void clearAllKeepsAreasAndShapes();
    void settingsOpenAboveTheCapture();
};

void TestCaptureTools::toolHandlers_data()
{
    // The values streamed into a row must match these columns in order and type, and QFETCH and
    // QTEST find them by these names.
    QTest::addColumn<QStringList>("before"); // buttons clicked first
    QTest::addColumn<QString>("click");
    QTest::addColumn<QString>("modes");
    QTest::addColumn<int>("shapeType");
    QTest::addColumn<QString>("marked"); // the one marked tool, or empty
    // Which of the selected shape, mosaic, blur and the waiting crop rectangle are kept.
    QTest::addColumn<QString>("kept");

    // The int parameter turns the shape enumerators into the type that the shapeType column
    // expects. The strings go through fromLatin1, so they must stay plain ASCII or Latin-1.
    const auto row = [](const char *name, QStringList before, const char *click, const char *modes, int type,
                         const char *marked, const char *kept) {
        QTest::newRow(name) << before << QString::fromLatin1(click) << QString::fromLatin1(modes) << type
                            << QString::fromLatin1(marked) << QString::fromLatin1(kept);
    };
    const QStringList none, arrow { "btnArrow" }, text { "btnText" }, highlighter { "btnHighlighter" };
    // Modes: text, shape, mosaic, blur, crop, eraser, highlighter. Kept: shape, mosaic, blur, crop rectangle.
    row("pen after the arrow", arrow, "btnPen", "0000000", stArrow, "btnPen", "sm--");
    // The pen ends the highlighter, while the arrow further down keeps it: there the last flag
    // stays 1 beside shape mode.
    row("pen turns the highlighter off", highlighter, "btnPen", "0000000", stRectangle, "btnPen", "sm--");
    row("rectangle after the arrow", arrow, "btnRectangle", "0100000", stRectangle, "btnRectangle", "sm--");
    row("ellipse after text", text, "btnEllipse", "0100000", stEllipse, "btnEllipse", "sm--");
    row("arrow keeps the highlighter", highlighter, "btnArrow", "0100001", stArrow, "btnArrow", "sm--");
    row("line", none, "btnLine", "0100000", stLine, "btnLine", "sm--");
    row("triangle, hidden but alike", none, "btnTriangle", "0100000", stTriangle, "btnTriangle", "sm--");
    // Text drops all four selections. The shape type stays on the arrow, since only the shape
    // buttons change it.
    row("text after the arrow", arrow, "btnText", "1000000", stArrow, "btnText", "----");
    row("mosaic on", text, "btnMosaic", "0010000", stRectangle, "btnMosaic", "s---");
    // The button is a toggle: the first click turns the mode on, and the click under test turns it
    // off. The selections are made between the two, and turning the mode off leaves all four
    // alone.
    row("mosaic off", { "btnMosaic" }, "btnMosaic", "0000000", stRectangle, "", "smbc");
    row("mosaic off after the arrow", { "btnArrow", "btnMosaic" }, "btnMosaic", "0000000", stArrow, "", "smbc");
    row("blur on", arrow, "btnBlur", "0001000", stArrow, "btnBlur", "s---");
    row("blur off", { "btnBlur" }, "btnBlur", "0000000", stRectangle, "", "smbc");
    // Crop ends the highlighter but keeps the selections and the waiting rectangle, whereas the
    // eraser below drops the rectangle.
    row("crop on", highlighter, "btnCrop", "0000100", stRectangle, "btnCrop", "smbc");
    row("crop off", { "btnCrop" }, "btnCrop", "0000000", stRectangle, "", "smbc");
    row("eraser on", arrow, "btnEraser", "0000010", stArrow, "btnEraser", "smb-");
    row("eraser off", { "btnEraser" }, "btnEraser", "0000000", stRectangle, "", "smbc");
    row("highlighter on with the arrow", arrow, "btnHighlighter", "0100001", stArrow, "btnArrow", "smb-");
    // The highlighter alone marks none of the tools in the table. Its own button is not in that
    // table, and highlighterSequence checks its caption.
    row("highlighter after text", text, "btnHighlighter", "0000001", stRectangle, "", "smb-");
    // With no other tool chosen, turning the highlighter off falls back to the pen, which is
    // marked again.
    row("highlighter off", highlighter, "btnHighlighter", "0000000", stRectangle, "btnPen", "smb-");
    row("highlighter leaves the crop", { "btnCrop" }, "btnHighlighter", "0000001", stRectangle, "", "smb-");
}

void TestCaptureTools::toolHandlers()
{
    QFETCH(QStringList, before);
    QFETCH(QString, click);
    QFETCH(QString, kept);
    TCaptureEditor e;
    QVERIFY(e.Open(QSize(200, 150)));
    TfrmCapture &w = e.W();
    const TCaptureProbe probe(w);
    // These clicks must come before the selections are set up, since many tools clear selections
    // themselves. That way, whatever is lost later was lost through the click under test.
    for (const QString &b : before)
        e.Click(qPrintable(b));

    // A selection of every kind and a waiting crop rectangle, none of them being dragged.
    e.PickShape(e.Add(std::make_unique<TDrawShape>()));
    e.PickMosaic(e.Add(std::make_unique<TMosaicArea>()));
    e.PickBlur(e.Add(std::make_unique<TBlurArea>()));
    e.MarkCropFrame();
    // Shown beforehand, so that the check for a hidden circle after the click can fail if the
    // eraser does not hide it.
    e.ShowEraserCircle();

    // The triangle button is hidden, so its handler is called directly instead of going through a
    // click.
    if (click == QStringLiteral("btnTriangle"))
        w.btnTriangleClick();
    else
        e.Click(qPrintable(click));

    QTEST(Modes(w), "modes");
    QTEST(int(probe.CurrentShapeType()), "shapeType");
    // Builds the same four-letter form as the kept column, with a dash for what was dropped. For
    // example, "sm--" means the shape and mosaic stayed selected while the blur and the crop
    // rectangle went.
    QCOMPARE(QString::fromLatin1(probe.SelectedShape() ? "s" : "-") + (probe.SelectedMosaic() ? "m" : "-")
            + (probe.SelectedBlur() ? "b" : "-") + (probe.CropSelected() ? "c" : "-"),
        kept);
    if (probe.EraserMode())
        QVERIFY(!probe.EraserCursorVisible());
    // Choosing a tool must not begin an item: one comes into being only with a press.
    QVERIFY(!probe.CurrentShape() && !probe.CurrentMosaic() && !probe.CurrentBlur());

    QFETCH(QString, marked);
    // All eleven captions are compared, not just the marked one, so a tool that keeps its brackets
    // after another was chosen fails here. With an empty marked value, all of them must be plain.
    for (const auto &[name, plain] : Tools) {
        const QString caption = QString::fromUtf8(plain);
        QCOMPARE(w.findChild<QPushButton *>(QString::fromLatin1(name))->text(),
            marked == QLatin1String(name) ? QStringLiteral("[ %1 ]").arg(caption) : caption);
    }
}

void TestCaptureTools::highlighterSequence()
{
    TCaptureEditor e;
    QVERIFY(e.Open(QSize(200, 150)));
    TfrmCapture &w = e.W();
    const TCaptureProbe probe(w);
    // Each step, then a stroke drawn with what it leaves.
    const struct
    {
        const char *Click;
        int Width;
        int Alpha;
        const char *Caption;
    } steps[] = {
        { "btnHighlighter", 3, 100, "[ 蛍光 ]" },
        { "pnlColorYellow", 12, 100, "[ 蛍光 ]" },
        { "btnPenThin", 12, 100, "[ 蛍光 ]" },
        { "btnPenExtraThick", 8, 100, "[ 蛍光 ]" },
        { "btnHighlighter", 8, 255, "蛍光" },
        { "pnlColorBlue", 8, 255, "蛍光" },
    };
    // State carries over from step to step, so their order matters. Turning the highlighter on
    // leaves the width at 3, and picking a colour widens it to 12. The thin button then changes
    // nothing, and the extra thick one sets 8. Turning it off restores full opacity but keeps 8.
    for (const auto &step : steps) {
        e.Click(step.Click);
        // Each stroke gets its own row, 10 below the last: y is 20 for the first and 70 for the
        // sixth. Both ends read the count before the drag adds a line.
        e.Drag(QPoint(20, 20 + probe.Lines().Count() * 10), QPoint(120, 20 + probe.Lines().Count() * 10));
        const TDrawLine &line = *probe.Lines()[probe.Lines().Count() - 1];
        QCOMPARE(line.Width, step.Width);
        QCOMPARE(int(line.Alpha), step.Alpha);
        QCOMPARE(line.IsHighlighter, step.Alpha == 100);
        QCOMPARE(probe.Button("btnHighlighter")->text(), QString::fromUtf8(step.Caption));
    }
    // Strokes are stored in drawing order, so index 1 belongs to the yellow step and index 5 to
    // the blue one.
    QCOMPARE(probe.Lines()[1]->Color, clYellow);
    QCOMPARE(probe.Lines()[5]->Color, clBlue);
    QVERIFY(probe.Child<TColorPanel>("pnlColorBlue")->IsRaised()
        && !probe.Child<TColorPanel>("pnlColorYellow")->IsRaised());
}

void TestCaptureTools::widthButtons()
{
    TCaptureEditor e;
    QVERIFY(e.Open(QSize(200, 150)));
    TfrmCapture &w = e.W();
    const TCaptureProbe probe(w);
    // Without the highlighter, the normal width and the width in use move together.
    e.Click("btnPenThick");
    QCOMPARE(probe.NormalPenWidth(), 5);
    QCOMPARE(probe.PenWidth(), 5);
    QCOMPARE(probe.Button("btnPenThick")->text(), QStringLiteral("[ 太 ]"));
    QCOMPARE(probe.Button("btnPenMedium")->text(), QStringLiteral("中"));
    e.Click("btnHighlighter");
    // While the highlighter is on, the two thinner buttons are ignored: the normal width stays 5
    // and the mark stays on the thick button.
    for (const char *locked : { "btnPenThin", "btnPenMedium" }) {
        e.Click(locked);
        QCOMPARE(probe.NormalPenWidth(), 5);
        QCOMPARE(probe.Button("btnPenThick")->text(), QStringLiteral("[ 太 ]"));
    }
    // This width is accepted with the highlighter on, and it also becomes the normal width and
    // moves the mark.
    e.Click("btnPenExtraThick");
    QCOMPARE(probe.NormalPenWidth(), 8);
    QCOMPARE(probe.Button("btnPenExtraThick")->text(), QStringLiteral("[ 極太 ]"));
    QCOMPARE(probe.Button("btnPenThick")->text(), QStringLiteral("太"));
    // A shape takes the chosen width, never the highlighter's.
    e.Click("pnlColorGreen");
    // The highlighter is still on here and a colour has just been picked, which in
    // highlighterSequence widens strokes to 12. The border must still come out at the normal 8.
    e.Click("btnRectangle");
    e.Drag(QPoint(10, 10), QPoint(60, 50));
    QCOMPARE(probe.Shapes()[0]->BorderWidth, 8);
    QCOMPARE(probe.Shapes()[0]->BorderColor, clGreen);
}

void TestCaptureTools::colourPanelRecolorsSelectedText()
{
    TCaptureEditor e;
    QVERIFY(e.Open(QSize(200, 150)));
    TfrmCapture &w = e.W();
    const TCaptureProbe probe(w);
    // Two texts, with the second one selected, so that the recorded index must be 1 and cannot
    // pass by being a default of 0.
    e.Add(std::make_unique<TDrawText>(TDrawText { 1, 2, QStringLiteral("a"), clRed, 20, {}, false, false }));
    TDrawText *text
        = e.Add(std::make_unique<TDrawText>(TDrawText { 5, 6, QStringLiteral("b"), clRed, 20, {}, false, false }));
    e.PickText(text);

    // The text is already red, so picking red must neither record an edit nor mark the capture as
    // modified.
    e.Click("pnlColorRed");
    QVERIFY(probe.UndoList().IsEmpty());
    QVERIFY(!probe.Modified());

    e.Click("pnlColorBlue");
    QCOMPARE(text->Color, clBlue);
    QCOMPARE(probe.NormalPenColor(), clBlue);
    QCOMPARE(probe.PenColor(), clBlue);
    QCOMPARE(probe.UndoList().Count(), 1);
    // The edit holds the index and both colours, which is what undo and redo need to find the text
    // and set it either way.
    const auto &item = As<TTextColourChanged>(probe.UndoList()[0]);
    QCOMPARE(KindOf(item), ekColorText);
    QCOMPARE(item.Index(), 1);
    QCOMPARE(item.Before(), clRed);
    QCOMPARE(item.After(), clBlue);
    QVERIFY(probe.Modified());
    QVERIFY(
        probe.Child<TColorPanel>("pnlColorBlue")->IsRaised() && !probe.Child<TColorPanel>("pnlColorRed")->IsRaised());

    // A selected shape is never recoloured.
    e.PickText(nullptr);
    e.Click("btnRectangle");
    e.Drag(QPoint(10, 10), QPoint(60, 50));
    e.Click("btnPen");
    // The rectangle runs from (10, 10) to (60, 50), so this point lies on its top edge. Press and
    // release at one spot select it without moving it.
    e.Press(QPoint(30, 10));
    e.Release(QPoint(30, 10));
    QCOMPARE(probe.SelectedShape(), probe.Shapes()[0]);
    e.Click("pnlColorYellow");
    // The border keeps the blue it was drawn with, which was the pen colour at that time.
    QCOMPARE(probe.Shapes()[0]->BorderColor, clBlue);
}

void TestCaptureTools::optionBoxesChangeTheSelection_data()
{
    QTest::addColumn<bool>("mosaic"); // else blur
    QTest::addColumn<bool>("selected");
    QTest::addColumn<int>("item"); // -1: text typed that names no item
    QTest::addColumn<int>("value");
    // True only when an area is selected and its value really changes. Areas start at the middle
    // value, 10 for mosaic and 8 for blur, so choosing item 1 records nothing.
    QTest::addColumn<bool>("recorded");
    QTest::newRow("mosaic coarse") << true << true << 2 << 20 << true;
    QTest::newRow("mosaic same size") << true << true << 1 << 10 << false;
    // The typed text is "7", yet the expected value is 10: text that matches no item counts as the
    // middle value and is not read as a number.
    QTest::newRow("mosaic typed text") << true << true << -1 << 10 << false;
    QTest::newRow("mosaic fine, none selected") << true << false << 0 << 5 << false;
    QTest::newRow("blur weak") << false << true << 0 << 4 << true;
    QTest::newRow("blur same") << false << true << 1 << 8 << false;
    QTest::newRow("blur strong, none selected") << false << false << 2 << 16 << false;
}

void TestCaptureTools::optionBoxesChangeTheSelection()
{
    QFETCH(bool, mosaic);
    QFETCH(bool, selected);
    QFETCH(int, item);
    QFETCH(int, value);
    QFETCH(bool, recorded);
    TCaptureEditor e;
    QVERIFY(e.Open(QSize(200, 150)));
    TfrmCapture &w = e.W();
    const TCaptureProbe probe(w);
    // One area drawn at the middle value, then selected by a press on it with the pen.
    e.Click(mosaic ? "btnMosaic" : "btnBlur");
    e.Drag(QPoint(10, 10), QPoint(60, 50));
    e.Click("btnPen");
    if (selected) {
        e.Press(QPoint(30, 30));
        e.Release(QPoint(30, 30));
    }
    // Drawing the area is an edit too. Clearing the undo list and the flag here makes the checks
    // below concern the box alone.
    e.ForgetUndo();
    e.SetModified(false);

    QComboBox *box = mosaic ? probe.Combo("cmbMosaicSize") : probe.Combo("cmbBlurStrength");
    // Typed as into an editable box that names no item: the middle value.
    if (item < 0)
        box->setEditText(QStringLiteral("7"));
    else
        box->setCurrentIndex(item);
    // Without a selection the existing area must keep its middle value, and only the next one
    // drawn takes the new value.
    const int now = mosaic ? probe.Mosaics()[0]->BlockSize : probe.BlurAreas()[0]->Radius;
    QCOMPARE(now, selected ? value : (mosaic ? 10 : 8));
    QCOMPARE(probe.UndoList().Count(), recorded ? 1 : 0);
    QCOMPARE(probe.Modified(), recorded);
    if (recorded) {
        const TEdit &u = *probe.UndoList()[0];
        QCOMPARE(KindOf(u), mosaic ? ekMosaicBlockSize : ekBlurStrength);
        // Generic because the two edits are separate types that share the same Index, Before and
        // After calls.
        const auto check = [&](const auto &changed) {
            QCOMPARE(changed.Index(), 0);
            QCOMPARE(changed.Before(), mosaic ? 10 : 8);
            QCOMPARE(changed.After(), value);
        };
        if (mosaic)
            check(As<TMosaicBlockSizeChanged>(&u));
        else
            check(As<TBlurStrengthChanged>(&u));
    }
    // The next area takes the box's value.
    e.Click(mosaic ? "btnMosaic" : "btnBlur");
    // Drawn clear of the first area, so it becomes a second one at index 1. The pen was the last
    // tool chosen, so the click before this turned the mode on, not off.
    e.Drag(QPoint(100, 60), QPoint(150, 100));
    QCOMPARE(mosaic ? probe.Mosaics()[1]->BlockSize : probe.BlurAreas()[1]->Radius, value);
}

void TestCaptureTools::shapeOptionsGoToNewShapes()
{
    TCaptureEditor e;
    QVERIFY(e.Open(QSize(200, 150)));
    TfrmCapture &w = e.W();
    const TCaptureProbe probe(w);
    // One queued colour answers one opening of the dialog. The second click finds the queue empty,
    // which counts as cancelling.
    e.Dialogs.Colors.enqueue(TColor(0x123456));
    e.Click("pnlShapeFillColor");
    QCOMPARE(probe.ShapeFillColor(), TColor(0x123456));
    QCOMPARE(probe.Child<TColorPanel>("pnlShapeFillColor")->Color(), TColor(0x123456));
    // Cancelled: nothing changes.
    e.Click("pnlShapeFillColor");
    QCOMPARE(probe.ShapeFillColor(), TColor(0x123456));

    probe.Combo("cmbShapeAlpha")->setCurrentIndex(2);
    QCOMPARE(int(probe.ShapeFillAlpha()), 128);
    probe.Child<QCheckBox>("chkShapeFill")->setChecked(true);
    e.Click("btnEllipse");
    e.Drag(QPoint(10, 10), QPoint(60, 50));
    // A reference to the shape itself, not a copy, so the checks at the end see any change made to
    // it after it was selected.
    const TDrawShape &s = *probe.Shapes()[0];
    QCOMPARE(s.ShapeType, stEllipse);
    QVERIFY(s.FillEnabled);
    QCOMPARE(s.FillColor, TColor(0x123456));
    QCOMPARE(int(s.FillAlpha), 128);
    // The border still comes from the pen's starting colour and width, apart from the fill options
    // set above.
    QCOMPARE(s.BorderColor, clRed);
    QCOMPARE(s.BorderWidth, 3);

    // A selected shape keeps its fill.
    e.Click("btnPen");
    e.Press(QPoint(30, 30));
    e.Release(QPoint(30, 30));
    QCOMPARE(probe.SelectedShape(), probe.Shapes()[0]);
    // Both the opacity and the colour are changed while the shape is selected. Unlike the mosaic
    // and blur boxes, these options reach only shapes drawn later.
    probe.Combo("cmbShapeAlpha")->setCurrentIndex(3);
    e.Dialogs.Colors.enqueue(TColor(0xABCDEF));
    e.Click("pnlShapeFillColor");
    QCOMPARE(int(s.FillAlpha), 128);
    QCOMPARE(s.FillColor, TColor(0x123456));
}

void TestCaptureTools::clearAllKeepsAreasAndShapes()
{
    TCaptureEditor e;
    QVERIFY(e.Open(QSize(200, 150)));
    TfrmCapture &w = e.W();
    const TCaptureProbe probe(w);
    // No tool is chosen first, so this drag draws a pen line, giving the clear something to remove
    // besides the text.
    e.Drag(QPoint(10, 10), QPoint(60, 50));
    e.Click("btnRectangle");
    e.Drag(QPoint(10, 60), QPoint(60, 100));
    e.Click("btnMosaic");
    e.Drag(QPoint(100, 10), QPoint(150, 50));
    e.Click("btnBlur");
    e.Drag(QPoint(100, 60), QPoint(150, 100));
    // As a press on it leaves it: selected, a move started where it lies.
    e.HoldTextMove(e.Add(TDrawText { 5, 6, QStringLiteral("b"), clRed, 20, {}, false, false }));
    e.SetModified(false);
    // The drags above have already recorded edits. With this count, the clear must add exactly one
    // entry, found at index items.
    const int items = probe.UndoList().Count();

    e.Click("btnClearAll");
    QVERIFY(probe.Lines().IsEmpty());
    QVERIFY(probe.Texts().IsEmpty());
    // The selection and the held move refer to a text that has just left the list, so they must
    // end together with it.
    QVERIFY(!probe.SelectedText() && !probe.MovingText() && !probe.Drawing());
    QCOMPARE(probe.Shapes().Count(), 1);
    QCOMPARE(probe.Mosaics().Count(), 1);
    QCOMPARE(probe.BlurAreas().Count(), 1);
    // Clearing is an edit of its own.
    QCOMPARE(probe.UndoList().Count(), items + 1);
    QCOMPARE(KindOf(*probe.UndoList()[items]), ekClearAll);
    QVERIFY(probe.Modified());
}

void TestCaptureTools::settingsOpenAboveTheCapture()
{
    TCaptureEditor e;
    QVERIFY(e.Open(QSize(200, 150)));
    TOnDemand<TfrmSettings> settings;
    // The settings button reaches the dialog through this global pointer, which now points at a
    // local object and must be reset before that object goes away.
    frmSettings = &settings;
    // Built when first asked for, not with the program.
    QVERIFY(!settings.Built());
    bool shownModal = false;
    QWindow *parentWhileOpen = nullptr;
    // Queued before the click because the modal dialog blocks until it closes. The timer fires
    // inside the dialog's own event loop, notes its state and closes it, which lets the click
    // return.
    QTimer::singleShot(0, this, [&] {
        shownModal = settings->isVisible() && settings->isModal();
        parentWhileOpen = settings->windowHandle()->transientParent();
        settings->done(QDialog::Accepted);
    });
    e.Click("btnSettings");
    // Reset ahead of the checks, since a failing QVERIFY or QCOMPARE returns at once and would
    // leave the pointer aimed at a destroyed local.
    frmSettings = nullptr;
    QVERIFY(shownModal);
    // A transient parent keeps the dialog above the capture window.
    QCOMPARE(parentWhileOpen, e.W().windowHandle());
    // The dialog object lives on in its holder after closing, so the tie to this capture window
    // must be undone.
    QVERIFY(!settings->windowHandle()->transientParent());
}

// The test class is declared in a source file and not in a header, so its generated meta-object
// code has to be included below.
QM_TEST_MAIN(TestCaptureTools)
#include "tst_capture_tools.moc"
