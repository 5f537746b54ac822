/*
 * Drives a real capture editor with simulated mouse and key input and checks that undo and redo
 * bring its annotation model back exactly. Small gesture helpers feed a table of edits, and the
 * data-driven round trip runs each row: setup, snapshot, edit, undo, redo, undo. The other tests
 * cover what a single round trip cannot: several items in a row, a new edit after an undo, objects
 * taken out while selected, and drags cut short by undo or by hiding the window. They share one
 * editor, built anew before each test row, and fixed canvas coordinates, so moving a gesture means
 * moving the points that click or grab its object.
 */
#include "files/capture_saver.h"
#include "support/capture_editor.h"
#include "support/model_snapshot.h"
#include "support/test_main.h"

#include <QComboBox>
#include <QSpinBox>
#include <QTemporaryDir>
#include <functional>

namespace {
using TStep = std::function<void(TCaptureEditor &)>;

// Model states are compared by value, so a snapshot taken earlier stays a fair reference after
// later edits have changed the live annotations.
TModelSnapshot State(const TCaptureEditor &e)
{
    return Snapshot(e.W().Annotations());
}

// The objects the gestures make, each where nothing else lies.
void Stroke(TCaptureEditor &e)
{
    // No tool is chosen here: the stroke is drawn with whatever is active. The highlighter row
    // relies on this by pressing its button in the setup and then using the same gesture.
    e.Drag(QPoint(10, 120), QPoint(90, 140));
}
void Rectangle(TCaptureEditor &e)
{
    e.Tool(e.P().Button("btnRectangle"));
    e.Drag(QPoint(30, 30), QPoint(90, 80));
    // Going back to the pen lets a following click select the rectangle, and a following Stroke
    // draw a line, instead of starting another shape.
    e.Tool(e.P().Button("btnPen"));
}
void Mosaic(TCaptureEditor &e)
{
    // One press of the button is enough to draw a mosaic, as undoDuringDrag does. The second press
    // and the pen come after the drag, so that later clicks and drags act on the finished mosaic.
    e.Tool(e.P().Button("btnMosaic"));
    e.Drag(QPoint(110, 20), QPoint(170, 70));
    e.Tool(e.P().Button("btnMosaic"));
    e.Tool(e.P().Button("btnPen"));
}
void Blur(TCaptureEditor &e)
{
    e.Tool(e.P().Button("btnBlur"));
    e.Drag(QPoint(110, 90), QPoint(170, 140));
    e.Tool(e.P().Button("btnBlur"));
    e.Tool(e.P().Button("btnPen"));
}
// Over the rectangle and the text, where a redaction is meant to be.
void Redaction(TCaptureEditor &e)
{
    // The same key is pressed before and after the drag, so later gestures do not run in redaction
    // mode. Step and Callout bracket their gestures in the same way with their own keys.
    e.Key(Qt::Key_X);
    e.Drag(QPoint(40, 60), QPoint(80, 100));
    e.Key(Qt::Key_X);
}
// A numbered step in the top left corner, with or without a tail.
void Step(TCaptureEditor &e)
{
    e.Key(Qt::Key_N);
    e.Click(QPoint(15, 15));
    e.Key(Qt::Key_N);
}
void TailedStep(TCaptureEditor &e)
{
    e.Key(Qt::Key_N);
    // The release point (60, 10) matters later: the "step tail moved" row grabs the tail exactly
    // there.
    e.Drag(QPoint(15, 15), QPoint(60, 10));
    e.Key(Qt::Key_N);
}
// A callout over the middle, its text typed at once.
void Callout(TCaptureEditor &e)
{
    e.Key(Qt::Key_F);
    // Both ends of this drag are handles for later rows: the press point (20, 40) is grabbed to
    // aim the callout, the release point (150, 110) to resize it.
    e.Drag(QPoint(20, 40), QPoint(150, 110));
    QTest::keyClicks(e.P().TextEdit(), QStringLiteral("note"));
    QTest::keyClick(e.P().TextEdit(), Qt::Key_Return);
    e.Key(Qt::Key_F);
}
// A click inside selects with the pen tool.
const QPoint InRectangle(60, 55), InMosaic(140, 45), InBlur(140, 115), InText(21, 96), InRedaction(60, 80), InStep(16, 16), InCallout(100, 90);

// A text typed through the box with the text tool, where nothing else lies.
void Text(TCaptureEditor &e)
{
    e.Tool(e.P().Button("btnText"));
    e.Click(QPoint(20, 95));
    QTest::keyClicks(e.P().TextEdit(), QStringLiteral("note"));
    // Return finishes the text; until then the typing is still in the edit box.
    QTest::keyClick(e.P().TextEdit(), Qt::Key_Return);
}
void SelectedText(TCaptureEditor &e)
{
    Text(e);
    e.Click(InText);
}
// Setup for a deletion: the object made and selected by a click with the pen.
TStep Selected(void (*make)(TCaptureEditor &), QPoint inside)
{
    // The function pointer and the point are captured by value because the closure is stored in
    // the static table and runs long after this call has returned.
    return [make, inside](TCaptureEditor &e) {
        make(e);
        e.Click(inside);
    };
}
void Delete(TCaptureEditor &e)
{
    e.Key(Qt::Key_Delete);
}

// One row of the round trip. Setup brings the editor to the starting point, and Edit must then add
// exactly one undo item of the given Type and change the model.
struct TGestureEdit
{
    // Serves both as the test row's tag and as the key for EditNamed, so it has to be unique: with
    // a duplicate, the lookup would return the first row twice and the second edit would never
    // run.
    const char *Name;
    // Rows may share a type. Typing a new text and editing an existing one are both ekText, and
    // the first number and the style of steps are both ekStepSeries.
    TEditKind Type;
    // May be empty for edits that start from a blank capture; roundTrip tests it before the call,
    // since calling an empty std::function throws.
    TStep Setup;
    TStep Edit;
};

const std::vector<TGestureEdit> &Edits()
{
    // Built on the first call and kept until the program ends, so the references handed out by
    // EditNamed stay valid.
    static const std::vector<TGestureEdit> edits {
        { "stroke", ekLine, {}, Stroke },
        { "highlighter stroke", ekLine, [](TCaptureEditor &e) { e.Tool(e.P().Button("btnHighlighter")); }, Stroke },
        { "rectangle", ekShape, {}, Rectangle },
        { "arrow", ekShape, {},
            [](TCaptureEditor &e) {
                // The arrow tool is left active, which does no harm because init makes a fresh
                // editor for the next row.
                e.Tool(e.P().Button("btnArrow"));
                e.Drag(QPoint(20, 20), QPoint(80, 20));
            } },
        { "shape moved", ekMoveShape, Rectangle, [](TCaptureEditor &e) { e.Drag(InRectangle, QPoint(75, 40)); } },
        { "shape resized", ekResizeShape,
            [](TCaptureEditor &e) {
                // Resizing needs the object selected first. The edit then presses at (90, 80), the
                // corner where the rectangle's own drag ended; the mosaic, blur and redaction rows
                // follow the same pattern with their corners.
                Rectangle(e);
                e.Click(InRectangle);
            },
            [](TCaptureEditor &e) { e.Drag(QPoint(90, 80), QPoint(100, 100)); } },
        { "mosaic", ekMosaic, {}, Mosaic },
        { "mosaic moved", ekMoveMosaic, Mosaic, [](TCaptureEditor &e) { e.Drag(InMosaic, QPoint(120, 60)); } },
        { "mosaic resized", ekResizeMosaic,
            [](TCaptureEditor &e) {
                Mosaic(e);
                e.Click(InMosaic);
            },
            [](TCaptureEditor &e) { e.Drag(QPoint(170, 70), QPoint(190, 85)); } },
        { "mosaic block size", ekMosaicBlockSize,
            [](TCaptureEditor &e) {
                // The mosaic is selected so that the combo box changes this object. The Down key
                // picks the next entry, so the row needs a starting size that is not the last in
                // the list.
                Mosaic(e);
                e.Click(InMosaic);
            },
            [](TCaptureEditor &e) { QTest::keyClick(e.P().Combo("cmbMosaicSize"), Qt::Key_Down); } },
        { "blur", ekBlur, {}, Blur },
        { "blur moved", ekMoveBlur, Blur, [](TCaptureEditor &e) { e.Drag(InBlur, QPoint(100, 100)); } },
        { "blur resized", ekResizeBlur,
            [](TCaptureEditor &e) {
                Blur(e);
                e.Click(InBlur);
            },
            [](TCaptureEditor &e) { e.Drag(QPoint(170, 140), QPoint(190, 145)); } },
        { "blur strength", ekBlurStrength,
            [](TCaptureEditor &e) {
                Blur(e);
                e.Click(InBlur);
            },
            [](TCaptureEditor &e) { QTest::keyClick(e.P().Combo("cmbBlurStrength"), Qt::Key_Down); } },
        { "erasure", ekEraseLine, Stroke,
            [](TCaptureEditor &e) {
                e.Tool(e.P().Button("btnEraser"));
                // The sweep goes straight down at x = 50 from y = 100 to 149. The stroke runs from
                // (10, 120) to (90, 140), so it passes y = 130 there and the eraser crosses it.
                e.Drag(QPoint(50, 100), QPoint(50, 149), 10);
            } },
        { "clear all", ekClearAll,
            [](TCaptureEditor &e) {
                // Two strokes have to come back from a single undo item. A rectangle alone would
                // not do as a setup, because Clear all then records nothing, as
                // clearOfNothingRecordsNothing shows.
                Stroke(e);
                e.Drag(QPoint(10, 10), QPoint(60, 20));
                Rectangle(e);
            },
            [](TCaptureEditor &e) { e.Tool(e.P().Button("btnClearAll")); } },
        { "shape deleted", ekDeleteShape, Selected(Rectangle, InRectangle), Delete },
        { "mosaic deleted", ekDeleteMosaic, Selected(Mosaic, InMosaic), Delete },
        { "blur deleted", ekDeleteBlur, Selected(Blur, InBlur), Delete },
        { "redaction", ekRedaction, Rectangle, Redaction },
        { "redaction moved", ekMoveRedaction, Redaction,
            [](TCaptureEditor &e) { e.Drag(InRedaction, QPoint(70, 90)); } },
        { "redaction resized", ekResizeRedaction, Selected(Redaction, InRedaction),
            [](TCaptureEditor &e) { e.Drag(QPoint(80, 100), QPoint(95, 110)); } },
        { "redaction deleted", ekDeleteRedaction, Selected(Redaction, InRedaction), Delete },
        { "redaction colour", ekRedactionColour, Selected(Redaction, InRedaction),
            [](TCaptureEditor &e) { e.Key(Qt::Key_B); } },
        { "step", ekStep, {}, Step },
        { "step with a tail", ekStep, {}, TailedStep },
        { "step moved", ekMoveStep, TailedStep, [](TCaptureEditor &e) { e.Drag(InStep, QPoint(25, 20)); } },
        { "step tail moved", ekStepTail, Selected(TailedStep, InStep),
            [](TCaptureEditor &e) { e.Drag(QPoint(60, 10), QPoint(70, 25)); } },
        { "step deleted", ekDeleteStep, Selected(Step, InStep), Delete },
        { "step colour", ekStepColour, Selected(Step, InStep), [](TCaptureEditor &e) { e.Key(Qt::Key_B); } },
        { "step first number", ekStepSeries, Step,
            [](TCaptureEditor &e) { QTest::keyClick(e.P().Child<QSpinBox>("spnStepStart"), Qt::Key_Up); } },
        { "step style", ekStepSeries, Step,
            [](TCaptureEditor &e) { QTest::keyClick(e.P().Combo("cmbStepStyle"), Qt::Key_Down); } },
        { "callout typed", ekCallout, {}, Callout },
        { "callout moved", ekMoveCallout, Callout, [](TCaptureEditor &e) { e.Drag(InCallout, QPoint(110, 95)); } },
        { "callout resized", ekResizeCallout, Selected(Callout, InCallout),
            [](TCaptureEditor &e) { e.Drag(QPoint(150, 110), QPoint(170, 130)); } },
        { "callout aimed", ekCalloutAimed, Selected(Callout, InCallout),
            [](TCaptureEditor &e) { e.Drag(QPoint(20, 40), QPoint(10, 20)); } },
        { "callout deleted", ekDeleteCallout, Selected(Callout, InCallout), Delete },
        { "callout colour", ekCalloutColour, Selected(Callout, InCallout), [](TCaptureEditor &e) { e.Key(Qt::Key_B); } },
        { "callout text edited", ekCalloutText, Callout,
            [](TCaptureEditor &e) {
                // A single click on the callout goes ahead of the double click that opens its
                // text. QTest needs the widget's own coordinates, hence the conversion through
                // Canvas.
                QTest::mouseClick(e.P().Canvas(), Qt::LeftButton, {}, e.Canvas(InCallout));
                QTest::mouseDClick(e.P().Canvas(), Qt::LeftButton, {}, e.Canvas(InCallout));
                QTest::keyClicks(e.P().TextEdit(), QStringLiteral("s"));
                QTest::keyClick(e.P().TextEdit(), Qt::Key_Return);
            } },
        { "text typed", ekText, {}, Text },
        { "text edited", ekText, Text,
            [](TCaptureEditor &e) {
                // No selecting click is made first here, unlike in the callout row: the double
                // click alone opens the text.
                QTest::mouseDClick(e.P().Canvas(), Qt::LeftButton, {}, e.Canvas(InText));
                QTest::keyClicks(e.P().TextEdit(), QStringLiteral("s"));
                QTest::keyClick(e.P().TextEdit(), Qt::Key_Return);
            } },
        { "text moved", ekMoveText, Text, [](TCaptureEditor &e) { e.Drag(InText, QPoint(40, 110)); } },
        { "text size", ekSizeText, SelectedText, [](TCaptureEditor &e) { e.Tool(e.P().Button("btnTextSizeUp")); } },
        { "text font", ekFontText, SelectedText,
            [](TCaptureEditor &e) { QTest::keyClick(e.P().Combo("cmbFont"), Qt::Key_Down); } },
        { "text style", ekStyleText, SelectedText, [](TCaptureEditor &e) { e.Tool(e.P().Button("btnItalic")); } },
        { "text colour", ekColorText, SelectedText, [](TCaptureEditor &e) { e.Key(Qt::Key_B); } },
        { "text deleted", ekDeleteText, SelectedText, Delete },
        { "crop", ekCrop,
            [](TCaptureEditor &e) {
                // A line, a shape and a text are all present, so undoing the crop must restore
                // three kinds of object at once.
                Stroke(e);
                Rectangle(e);
                Text(e);
            },
            [](TCaptureEditor &e) {
                e.Key(Qt::Key_C);
                // The crop cuts through the stroke instead of missing it: its lower edge is y =
                // 130, which the stroke crosses at x = 50. Return then applies the crop.
                e.Drag(QPoint(5, 10), QPoint(150, 130));
                e.Key(Qt::Key_Return);
            } },
    };
    return edits;
}

// Looks a row up by its exact name. An unknown name is a mistake in the test itself, so qFatal
// ends the program; it does not return, which is why no value follows the loop.
const TGestureEdit &EditNamed(const QString &name)
{
    for (const TGestureEdit &edit : Edits())
        if (name == QLatin1String(edit.Name))
            return edit;
    qFatal("no edit named %s", qPrintable(name));
}
} // namespace

// Qt Test pairs each function with the one of the same name ending in _data, and calls init and
// cleanup around every row. Because the class is declared in a .cpp file, its generated moc code
// has to be included at the end.
class TestCaptureUndo : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void roundTrip_data();
    void roundTrip();
    void undoUndoRedoRedo();
    void newEditEmptiesRedo();
    void emptyListsDoNothing();
    void unsavedFlagIsLeftAlone();
    void takeOutLeavesNothingBehind_data();
    void takeOutLeavesNothingBehind();
    void undoDuringDrag_data();
    void undoDuringDrag();
    void hidingFinishesTheDrag_data();
    void hidingFinishesTheDrag();
    void olderItemsStillFindTheirObjectsAfterClearAll();
    void clearOfNothingRecordsNothing();

private:
    // Owns the editor under test; filled by init and emptied by cleanup, so no undo list or
    // selection carries over between rows.
    std::unique_ptr<TCaptureEditor> E;
};

void TestCaptureUndo::init()
{
    // The old editor goes before the new one is built. Assigning alone would construct the second
    // while the first still existed.
    E.reset();
    E = std::make_unique<TCaptureEditor>();
    QVERIFY(E->Open());
}

void TestCaptureUndo::cleanup()
{
    // A save still being written must not outlive the settings and the folder it writes to.
    FinishCaptureSaves();
    E.reset();
}

void TestCaptureUndo::roundTrip_data()
{
    QTest::addColumn<QString>("kind");
    // Only the name travels through the test data; roundTrip finds the edit again by it.
    for (const TGestureEdit &edit : Edits())
        QTest::newRow(edit.Name) << QString::fromLatin1(edit.Name);
}

void TestCaptureUndo::roundTrip()
{
    QFETCH(QString, kind);
    const TGestureEdit &edit = EditNamed(kind);
    TfrmCapture &w = E->W();
    const TCaptureProbe probe(w);
    if (edit.Setup)
        edit.Setup(*E);
    // Taken after the setup, so the setup's own items stay in place and only the tested edit is
    // undone.
    const TModelSnapshot before = State(*E);
    const int items = probe.UndoList().Count();
    edit.Edit(*E);
    // New items go to the end of the list, so the old count is the new item's index. For "shape
    // moved" the setup leaves the rectangle at index 0, items is 1, and the move must be at index
    // 1.
    QCOMPARE(probe.UndoList().Count(), items + 1);
    QCOMPARE(KindOf(*probe.UndoList()[items]), edit.Type);
    const TModelSnapshot after = State(*E);
    // Guards the comparisons below: a gesture that changed nothing would make before and after
    // equal, and undo would seem to work.
    QVERIFY(after != before);

    E->Undo();
    QCOMPARE(State(*E), before);
    QVERIFY(E->P().ReferencesValid());
    E->Redo();
    QCOMPARE(State(*E), after);
    QVERIFY(E->P().ReferencesValid());
    // The second undo shows that redo put back an item that can still be undone, not just the
    // right picture.
    E->Undo();
    QCOMPARE(State(*E), before);
    QCOMPARE(probe.UndoList().Count(), items);
    QCOMPARE(probe.RedoList().Count(), 1);
}

void TestCaptureUndo::undoUndoRedoRedo()
{
    // Index 0 is the blank model and 1 to 3 follow the three strokes. Two undos therefore lead to
    // states 2 and 1, and two redos back through 2 to 3.
    std::vector<TModelSnapshot> states { State(*E) };
    for (int y : { 20, 60, 100 }) {
        E->Drag(QPoint(20, y), QPoint(150, y + 10));
        states.push_back(State(*E));
    }
    E->Undo();
    QCOMPARE(State(*E), states[2]);
    E->Undo();
    QCOMPARE(State(*E), states[1]);
    E->Redo();
    QCOMPARE(State(*E), states[2]);
    E->Redo();
    QCOMPARE(State(*E), states[3]);
    QVERIFY(E->P().RedoList().IsEmpty());
}

void TestCaptureUndo::newEditEmptiesRedo()
{
    TfrmCapture &w = E->W();
    const TCaptureProbe probe(w);
    Stroke(*E);
    Rectangle(*E);
    E->Undo();
    QCOMPARE(probe.RedoList().Count(), 1);
    // Any new edit must drop the undone rectangle. This drag starts on empty canvas, well above
    // the stroke, so it draws a new line and does not move anything.
    E->Drag(QPoint(20, 20), QPoint(25, 60));
    QVERIFY(probe.RedoList().IsEmpty());
    const TModelSnapshot now = State(*E);
    E->Redo();
    QCOMPARE(State(*E), now);
}

void TestCaptureUndo::emptyListsDoNothing()
{
    const TModelSnapshot start = State(*E);
    E->Undo();
    E->Redo();
    QCOMPARE(State(*E), start);
    QVERIFY(E->P().UndoList().IsEmpty() && E->P().RedoList().IsEmpty());
}

void TestCaptureUndo::unsavedFlagIsLeftAlone()
{
    TfrmCapture &w = E->W();
    const TCaptureProbe probe(w);
    QTemporaryDir folder;
    AppSettings->SetSaveFolder(folder.path());
    AppSettings->SetShowSaveMessage(false);
    Stroke(*E);
    Rectangle(*E);
    E->Tool(probe.Button("btnSave"));
    // The flag is read only after pending saves are finished, and this also keeps the temporary
    // folder in place until the file is written.
    FinishCaptureSaves();
    QVERIFY(!probe.Modified());
    // The flag follows new edits, not the model's difference from the saved file: both objects are
    // undone, yet it stays clear until the drag at the end.
    E->Undo();
    E->Undo();
    QVERIFY(!probe.Modified());
    E->Redo();
    QVERIFY(!probe.Modified());
    // Redo puts its item back without emptying the rest of the redo list.
    QCOMPARE(probe.RedoList().Count(), 1);
    E->Drag(QPoint(20, 20), QPoint(25, 60));
    QVERIFY(probe.Modified());
}

void TestCaptureUndo::takeOutLeavesNothingBehind_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("byRedo");
    // Each kind gives two rows, eight in all: its creation undone, and its deletion redone. Either
    // way the object leaves the model while it is selected.
    for (const char *kind : { "shape", "mosaic", "blur", "text" }) {
        QTest::addRow("%s: undo of its creation", kind) << QString::fromLatin1(kind) << false;
        QTest::addRow("%s: redo of its deletion", kind) << QString::fromLatin1(kind) << true;
    }
}

// The object leaves its list while selected; whatever the user does next must not reach it.
void TestCaptureUndo::takeOutLeavesNothingBehind()
{
    QFETCH(QString, kind);
    QFETCH(bool, byRedo);
    TfrmCapture &w = E->W();
    const TCaptureProbe probe(w);
    const TModelSnapshot empty = State(*E);
    QPoint inside;
    // Kept as a bare address for comparison only. It is never read through, since the object may
    // no longer exist by the time of the later checks.
    const void *object = nullptr;
    if (kind == QLatin1String("shape")) {
        Rectangle(*E);
        inside = InRectangle;
    } else if (kind == QLatin1String("mosaic")) {
        Mosaic(*E);
        inside = InMosaic;
    } else if (kind == QLatin1String("blur")) {
        Blur(*E);
        inside = InBlur;
    } else {
        Text(*E);
        inside = InText;
    }
    // Clicks the object and notes whichever kind of selection is now set. It is called again after
    // an undo, because the object must be selected once more before the redo takes it out.
    const auto select = [&] {
        E->Click(inside);
        object = probe.SelectedShape() ? static_cast<const void *>(probe.SelectedShape())
            : probe.SelectedMosaic()   ? static_cast<const void *>(probe.SelectedMosaic())
            : probe.SelectedBlur()     ? static_cast<const void *>(probe.SelectedBlur())
                                       : static_cast<const void *>(probe.SelectedText());
        QVERIFY(object);
    };
    select();
    if (byRedo) {
        E->Key(Qt::Key_Delete);
        QCOMPARE(State(*E), empty);
        E->Undo();
        select();
        E->Redo();
    } else {
        E->Undo();
    }
    QCOMPARE(State(*E), empty);
    QVERIFY(E->P().ReferencesValid());
    QVERIFY(probe.SelectedShape() != object && probe.SelectedMosaic() != object && probe.SelectedBlur() != object
        && probe.SelectedText() != object);

    // A new edit frees the object with the redo list; the press reads the selection first.
    E->Drag(inside, inside + QPoint(20, 5));
    QVERIFY(probe.RedoList().IsEmpty());
    // Repaint draws at once instead of queueing an update, so a leftover pointer to the removed
    // object would be used here, inside the test.
    probe.Canvas()->repaint();
    const TModelSnapshot drawn = State(*E);
    // With nothing selected, Delete must leave the new drawing as it is.
    E->Key(Qt::Key_Delete);
    QCOMPARE(State(*E), drawn);
    QVERIFY(E->P().ReferencesValid());
}

void TestCaptureUndo::undoDuringDrag_data()
{
    // The text of kind steers the setup: its ending names the object to make, a leading "selected"
    // adds a click on it, and "... tool" only presses a button. The stroke row's empty string
    // matches none of these.
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QPoint>("from");
    QTest::newRow("drawing a stroke") << QString() << QPoint(20, 20);
    QTest::newRow("creating a rectangle") << QStringLiteral("rectangle tool") << QPoint(20, 20);
    QTest::newRow("creating a mosaic") << QStringLiteral("mosaic tool") << QPoint(20, 20);
    QTest::newRow("creating a blur") << QStringLiteral("blur tool") << QPoint(20, 20);
    QTest::newRow("moving a shape") << QStringLiteral("shape") << InRectangle;
    QTest::newRow("resizing a shape") << QStringLiteral("selected shape") << QPoint(90, 80);
    QTest::newRow("moving a mosaic") << QStringLiteral("mosaic") << InMosaic;
    QTest::newRow("resizing a mosaic") << QStringLiteral("selected mosaic") << QPoint(170, 70);
    QTest::newRow("moving a blur") << QStringLiteral("blur") << InBlur;
    QTest::newRow("resizing a blur") << QStringLiteral("selected blur") << QPoint(170, 140);
}

// Ctrl+Z in the middle of a drag ends the drag as its release would, then undoes it; the
// rest of the drag changes nothing.
void TestCaptureUndo::undoDuringDrag()
{
    QFETCH(QString, kind);
    QFETCH(QPoint, from);
    TfrmCapture &w = E->W();
    const TCaptureProbe probe(w);
    if (kind.endsWith(QLatin1String("shape")))
        Rectangle(*E);
    if (kind.endsWith(QLatin1String("mosaic")))
        Mosaic(*E);
    if (kind.endsWith(QLatin1String("blur")))
        Blur(*E);
    // Steps back from the corner into the object to select it: for the rectangle, (90, 80) becomes
    // (80, 70), which lies inside it.
    if (kind.startsWith(QLatin1String("selected")))
        E->Click(from - QPoint(10, 10));
    if (kind == QLatin1String("rectangle tool"))
        E->Tool(probe.Button("btnRectangle"));
    if (kind == QLatin1String("mosaic tool"))
        E->Tool(probe.Button("btnMosaic"));
    if (kind == QLatin1String("blur tool"))
        E->Tool(probe.Button("btnBlur"));
    const TModelSnapshot before = State(*E);
    const int items = probe.UndoList().Count();

    E->Press(from);
    E->Move(from + QPoint(8, 6));
    E->Move(from + QPoint(16, 9));
    // The model changes while the drag is still going on, so undo has something to take back
    // before any release.
    QVERIFY(State(*E) != before);
    E->Undo();
    QCOMPARE(State(*E), before);
    // The count is unchanged because the cut-off drag is first recorded as an item and then
    // undone. Without that first step, undo would take away the setup's object instead.
    QCOMPARE(probe.UndoList().Count(), items);
    QVERIFY(E->P().ReferencesValid());
    // The button is still down as far as the test's input goes, so these late events check that
    // the ended drag does not start again.
    E->Move(from + QPoint(25, 12));
    E->Release(from + QPoint(25, 12));
    QCOMPARE(State(*E), before);
    QCOMPARE(probe.UndoList().Count(), items);
}

void TestCaptureUndo::hidingFinishesTheDrag_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QPoint>("from");
    // The edit kind is passed as an int, a type the test data can already hold, and the result of
    // KindOf is cast to match.
    QTest::addColumn<int>("type");
    QTest::newRow("drawing a stroke") << QString() << QPoint(20, 20) << int(ekLine);
    QTest::newRow("creating a rectangle") << QStringLiteral("rectangle tool") << QPoint(20, 20) << int(ekShape);
    QTest::newRow("moving a mosaic") << QStringLiteral("mosaic") << InMosaic << int(ekMoveMosaic);
    QTest::newRow("resizing a blur") << QStringLiteral("selected blur") << QPoint(170, 140) << int(ekResizeBlur);
}

// The window hidden in the middle of a drag (a close, a minimise, another capture): the
// drag ends there as its release would, and the release that comes later changes nothing.
void TestCaptureUndo::hidingFinishesTheDrag()
{
    QFETCH(QString, kind);
    QFETCH(QPoint, from);
    QFETCH(int, type);
    TfrmCapture &w = E->W();
    const TCaptureProbe probe(w);
    if (kind == QLatin1String("mosaic"))
        Mosaic(*E);
    if (kind.endsWith(QLatin1String("blur"))) {
        Blur(*E);
        // The blur must be selected before the press at (170, 140), which would otherwise not grab
        // its corner.
        E->Click(InBlur);
    }
    if (kind == QLatin1String("rectangle tool"))
        E->Tool(probe.Button("btnRectangle"));
    const int items = probe.UndoList().Count();

    E->Press(from);
    E->Move(from + QPoint(8, 6));
    E->Move(from + QPoint(16, 9));
    const TModelSnapshot dragged = State(*E);
    // Hiding delivers its event before the call returns, so the checks can follow directly.
    w.hide();
    QCOMPARE(probe.UndoList().Count(), items + 1);
    QCOMPARE(int(KindOf(*probe.UndoList()[items])), type);
    QVERIFY(!probe.Drawing() && !probe.CurrentShape() && !probe.MovingMosaic() && !probe.ResizingBlur());
    // The object keeps the place of the last move, 16 by 9 from the start. The release at 25 by 12
    // must not carry it further.
    QCOMPARE(State(*E), dragged);
    E->Release(from + QPoint(25, 12));
    QCOMPARE(State(*E), dragged);
    QCOMPARE(probe.UndoList().Count(), items + 1);
    // Undone, the drag is gone as a whole.
    w.UndoLastAction();
    QCOMPARE(probe.UndoList().Count(), items);
    QVERIFY(State(*E) != dragged);
}

// Clear all is an edit of its own, so the items before it still find their objects.
void TestCaptureUndo::olderItemsStillFindTheirObjectsAfterClearAll()
{
    TfrmCapture &w = E->W();
    const TCaptureProbe probe(w);
    Stroke(*E);
    const TModelSnapshot one = State(*E);
    E->Drag(QPoint(10, 10), QPoint(60, 20));
    const TModelSnapshot two = State(*E);
    // The list now holds stroke, stroke, clear. The first undo has to bring back lines that the
    // older stroke items can still find, or the second undo would have nothing to remove.
    E->Tool(probe.Button("btnClearAll"));
    QVERIFY(probe.Lines().IsEmpty());
    E->Undo();
    QCOMPARE(State(*E), two);
    E->Undo();
    QCOMPARE(State(*E), one);
    E->Redo();
    E->Redo();
    QVERIFY(probe.Lines().IsEmpty());
}

void TestCaptureUndo::clearOfNothingRecordsNothing()
{
    TfrmCapture &w = E->W();
    const TCaptureProbe probe(w);
    // A rectangle is left on the canvas on purpose: with no stroke there, Clear all counts as
    // having nothing to clear and leaves the rectangle alone.
    Rectangle(*E);
    Stroke(*E);
    E->Undo();
    const TModelSnapshot before = State(*E);
    E->Tool(probe.Button("btnClearAll"));
    QCOMPARE(State(*E), before);
    // The one item is the rectangle's creation; the stroke's item waits in the redo list.
    QCOMPARE(probe.UndoList().Count(), 1);
    // Not an edit, so the undone stroke can still come back.
    QCOMPARE(probe.RedoList().Count(), 1);
    E->Redo();
    QCOMPARE(probe.Lines().Count(), 1);
}

QM_TEST_MAIN(TestCaptureUndo)
#include "tst_capture_undo.moc"
