#include "files/capture_saver.h"
#include "editor/inline_text_box.h"
#include "support/editing_window.h"
#include "support/model_snapshot.h"
#include "support/test_main.h"

#include <QComboBox>
#include <QTemporaryDir>
#include <functional>

namespace {
using TStep = std::function<void(TEditingWindow &)>;

TModelSnapshot State(const TEditingWindow &e)
{
    return Snapshot(e.W().Annotations());
}

// The objects the gestures make, each where nothing else lies.
void Stroke(TEditingWindow &e)
{
    e.Drag(QPoint(10, 120), QPoint(90, 140));
}
void Rectangle(TEditingWindow &e)
{
    e.Tool(e.W().btnRectangle);
    e.Drag(QPoint(30, 30), QPoint(90, 80));
    e.Tool(e.W().btnPen);
}
void Mosaic(TEditingWindow &e)
{
    e.Tool(e.W().btnMosaic);
    e.Drag(QPoint(110, 20), QPoint(170, 70));
    e.Tool(e.W().btnMosaic);
    e.Tool(e.W().btnPen);
}
void Blur(TEditingWindow &e)
{
    e.Tool(e.W().btnBlur);
    e.Drag(QPoint(110, 90), QPoint(170, 140));
    e.Tool(e.W().btnBlur);
    e.Tool(e.W().btnPen);
}
// A click inside selects with the pen tool.
const QPoint InRectangle(60, 55), InMosaic(140, 45), InBlur(140, 115), InText(21, 96);

// A text typed through the box with the text tool, where nothing else lies.
void Text(TEditingWindow &e)
{
    e.Tool(e.W().btnText);
    e.Click(QPoint(20, 95));
    QTest::keyClicks(e.W().FTextEdit, QStringLiteral("note"));
    QTest::keyClick(e.W().FTextEdit, Qt::Key_Return);
}
void SelectedText(TEditingWindow &e)
{
    Text(e);
    e.Click(InText);
}
// Setup for a deletion: the object made and selected by a click with the pen.
TStep Selected(void (*make)(TEditingWindow &), QPoint inside)
{
    return [make, inside](TEditingWindow &e) {
        make(e);
        e.Click(inside);
    };
}
void Delete(TEditingWindow &e)
{
    e.Key(Qt::Key_Delete);
}

struct TEdit
{
    const char *Name;
    TUndoType Type;
    TStep Setup;
    TStep Edit;
};

const std::vector<TEdit> &Edits()
{
    static const std::vector<TEdit> edits {
        { "stroke", utLine, {}, Stroke },
        { "highlighter stroke", utLine, [](TEditingWindow &e) { e.Tool(e.W().btnHighlighter); }, Stroke },
        { "rectangle", utShape, {}, Rectangle },
        { "arrow", utShape, {},
            [](TEditingWindow &e) {
                e.Tool(e.W().btnArrow);
                e.Drag(QPoint(20, 20), QPoint(80, 20));
            } },
        { "shape moved", utMoveShape, Rectangle, [](TEditingWindow &e) { e.Drag(InRectangle, QPoint(75, 40)); } },
        { "shape resized", utResizeShape,
            [](TEditingWindow &e) {
                Rectangle(e);
                e.Click(InRectangle);
            },
            [](TEditingWindow &e) { e.Drag(QPoint(90, 80), QPoint(100, 100)); } },
        { "mosaic", utMosaic, {}, Mosaic },
        { "mosaic moved", utMoveMosaic, Mosaic, [](TEditingWindow &e) { e.Drag(InMosaic, QPoint(120, 60)); } },
        { "mosaic resized", utResizeMosaic,
            [](TEditingWindow &e) {
                Mosaic(e);
                e.Click(InMosaic);
            },
            [](TEditingWindow &e) { e.Drag(QPoint(170, 70), QPoint(190, 85)); } },
        { "mosaic block size", utMosaicBlockSize,
            [](TEditingWindow &e) {
                Mosaic(e);
                e.Click(InMosaic);
            },
            [](TEditingWindow &e) { QTest::keyClick(e.W().cmbMosaicSize, Qt::Key_Down); } },
        { "blur", utBlur, {}, Blur },
        { "blur moved", utMoveBlur, Blur, [](TEditingWindow &e) { e.Drag(InBlur, QPoint(100, 100)); } },
        { "blur resized", utResizeBlur,
            [](TEditingWindow &e) {
                Blur(e);
                e.Click(InBlur);
            },
            [](TEditingWindow &e) { e.Drag(QPoint(170, 140), QPoint(190, 145)); } },
        { "blur strength", utBlurStrength,
            [](TEditingWindow &e) {
                Blur(e);
                e.Click(InBlur);
            },
            [](TEditingWindow &e) { QTest::keyClick(e.W().cmbBlurStrength, Qt::Key_Down); } },
        { "erasure", utEraseLine, Stroke,
            [](TEditingWindow &e) {
                e.Tool(e.W().btnEraser);
                e.Drag(QPoint(50, 100), QPoint(50, 149), 10);
            } },
        { "clear all", utClearAll,
            [](TEditingWindow &e) {
                Stroke(e);
                e.Drag(QPoint(10, 10), QPoint(60, 20));
                Rectangle(e);
            },
            [](TEditingWindow &e) { e.Tool(e.W().btnClearAll); } },
        { "shape deleted", utDeleteShape, Selected(Rectangle, InRectangle), Delete },
        { "mosaic deleted", utDeleteMosaic, Selected(Mosaic, InMosaic), Delete },
        { "blur deleted", utDeleteBlur, Selected(Blur, InBlur), Delete },
        { "text typed", utText, {}, Text },
        { "text edited", utText, Text,
            [](TEditingWindow &e) {
                QTest::mouseDClick(e.W().PaintBox1, Qt::LeftButton, {}, e.Canvas(InText));
                QTest::keyClicks(e.W().FTextEdit, QStringLiteral("s"));
                QTest::keyClick(e.W().FTextEdit, Qt::Key_Return);
            } },
        { "text moved", utMoveText, Text, [](TEditingWindow &e) { e.Drag(InText, QPoint(40, 110)); } },
        { "text size", utSizeText, SelectedText, [](TEditingWindow &e) { e.Tool(e.W().btnTextSizeUp); } },
        { "text font", utFontText, SelectedText,
            [](TEditingWindow &e) { QTest::keyClick(e.W().cmbFont, Qt::Key_Down); } },
        { "text style", utStyleText, SelectedText, [](TEditingWindow &e) { e.Tool(e.W().btnItalic); } },
        { "text colour", utColorText, SelectedText, [](TEditingWindow &e) { e.Key(Qt::Key_B); } },
        { "text deleted", utDeleteText, SelectedText, Delete },
        { "crop", utCrop,
            [](TEditingWindow &e) {
                Stroke(e);
                Rectangle(e);
                Text(e);
            },
            [](TEditingWindow &e) {
                e.Key(Qt::Key_C);
                e.Drag(QPoint(5, 10), QPoint(150, 130));
                e.Key(Qt::Key_Return);
            } },
    };
    return edits;
}

const TEdit &EditNamed(const QString &name)
{
    for (const TEdit &edit : Edits())
        if (name == QLatin1String(edit.Name))
            return edit;
    qFatal("no edit named %s", qPrintable(name));
}
} // namespace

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
    std::unique_ptr<TEditingWindow> E;
};

void TestCaptureUndo::init()
{
    E.reset();
    E = std::make_unique<TEditingWindow>();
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
    for (const TEdit &edit : Edits())
        QTest::newRow(edit.Name) << QString::fromLatin1(edit.Name);
}

void TestCaptureUndo::roundTrip()
{
    QFETCH(QString, kind);
    const TEdit &edit = EditNamed(kind);
    TfrmCapture &w = E->W();
    if (edit.Setup)
        edit.Setup(*E);
    const TModelSnapshot before = State(*E);
    const int items = w.FUndoList.Count();
    edit.Edit(*E);
    QCOMPARE(w.FUndoList.Count(), items + 1);
    QCOMPARE(w.FUndoList[items]->UndoType, edit.Type);
    const TModelSnapshot after = State(*E);
    QVERIFY(after != before);

    E->Undo();
    QCOMPARE(State(*E), before);
    QVERIFY(E->ReferencesValid());
    E->Redo();
    QCOMPARE(State(*E), after);
    QVERIFY(E->ReferencesValid());
    E->Undo();
    QCOMPARE(State(*E), before);
    QCOMPARE(w.FUndoList.Count(), items);
    QCOMPARE(w.FRedoList.Count(), 1);
}

void TestCaptureUndo::undoUndoRedoRedo()
{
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
    QVERIFY(E->W().FRedoList.IsEmpty());
}

void TestCaptureUndo::newEditEmptiesRedo()
{
    TfrmCapture &w = E->W();
    Stroke(*E);
    Rectangle(*E);
    E->Undo();
    QCOMPARE(w.FRedoList.Count(), 1);
    E->Drag(QPoint(20, 20), QPoint(25, 60));
    QVERIFY(w.FRedoList.IsEmpty());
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
    QVERIFY(E->W().FUndoList.IsEmpty() && E->W().FRedoList.IsEmpty());
}

void TestCaptureUndo::unsavedFlagIsLeftAlone()
{
    TfrmCapture &w = E->W();
    QTemporaryDir folder;
    AppSettings->SetSaveFolder(folder.path());
    AppSettings->SetShowSaveMessage(false);
    Stroke(*E);
    Rectangle(*E);
    E->Tool(w.btnSave);
    FinishCaptureSaves();
    QVERIFY(!w.FModified);
    E->Undo();
    E->Undo();
    QVERIFY(!w.FModified);
    E->Redo();
    QVERIFY(!w.FModified);
    // Redo puts its item back without emptying the rest of the redo list.
    QCOMPARE(w.FRedoList.Count(), 1);
    E->Drag(QPoint(20, 20), QPoint(25, 60));
    QVERIFY(w.FModified);
}

void TestCaptureUndo::takeOutLeavesNothingBehind_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("byRedo");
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
    const TModelSnapshot empty = State(*E);
    QPoint inside;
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
    const auto select = [&] {
        E->Click(inside);
        object = w.FSelectedShape ? static_cast<const void *>(w.FSelectedShape)
            : w.FSelectedMosaic   ? static_cast<const void *>(w.FSelectedMosaic)
            : w.FSelectedBlur     ? static_cast<const void *>(w.FSelectedBlur)
                                  : static_cast<const void *>(w.FSelectedText);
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
    QVERIFY(E->ReferencesValid());
    QVERIFY(w.FSelectedShape != object && w.FSelectedMosaic != object && w.FSelectedBlur != object
        && w.FSelectedText != object);

    // A new edit frees the object with the redo list; the press reads the selection first.
    E->Drag(inside, inside + QPoint(20, 5));
    QVERIFY(w.FRedoList.IsEmpty());
    w.PaintBox1->repaint();
    const TModelSnapshot drawn = State(*E);
    E->Key(Qt::Key_Delete);
    QCOMPARE(State(*E), drawn);
    QVERIFY(E->ReferencesValid());
}

void TestCaptureUndo::undoDuringDrag_data()
{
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
    if (kind.endsWith(QLatin1String("shape")))
        Rectangle(*E);
    if (kind.endsWith(QLatin1String("mosaic")))
        Mosaic(*E);
    if (kind.endsWith(QLatin1String("blur")))
        Blur(*E);
    if (kind.startsWith(QLatin1String("selected")))
        E->Click(from - QPoint(10, 10));
    if (kind == QLatin1String("rectangle tool"))
        E->Tool(w.btnRectangle);
    if (kind == QLatin1String("mosaic tool"))
        E->Tool(w.btnMosaic);
    if (kind == QLatin1String("blur tool"))
        E->Tool(w.btnBlur);
    const TModelSnapshot before = State(*E);
    const int items = w.FUndoList.Count();

    E->Press(from);
    E->Move(from + QPoint(8, 6));
    E->Move(from + QPoint(16, 9));
    QVERIFY(State(*E) != before);
    E->Undo();
    QCOMPARE(State(*E), before);
    QCOMPARE(w.FUndoList.Count(), items);
    QVERIFY(E->ReferencesValid());
    E->Move(from + QPoint(25, 12));
    E->Release(from + QPoint(25, 12));
    QCOMPARE(State(*E), before);
    QCOMPARE(w.FUndoList.Count(), items);
}

void TestCaptureUndo::hidingFinishesTheDrag_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QPoint>("from");
    QTest::addColumn<int>("type");
    QTest::newRow("drawing a stroke") << QString() << QPoint(20, 20) << int(utLine);
    QTest::newRow("creating a rectangle") << QStringLiteral("rectangle tool") << QPoint(20, 20) << int(utShape);
    QTest::newRow("moving a mosaic") << QStringLiteral("mosaic") << InMosaic << int(utMoveMosaic);
    QTest::newRow("resizing a blur") << QStringLiteral("selected blur") << QPoint(170, 140) << int(utResizeBlur);
}

// The window hidden in the middle of a drag (a close, a minimise, another capture): the
// drag ends there as its release would, and the release that comes later changes nothing.
void TestCaptureUndo::hidingFinishesTheDrag()
{
    QFETCH(QString, kind);
    QFETCH(QPoint, from);
    QFETCH(int, type);
    TfrmCapture &w = E->W();
    if (kind == QLatin1String("mosaic"))
        Mosaic(*E);
    if (kind.endsWith(QLatin1String("blur"))) {
        Blur(*E);
        E->Click(InBlur);
    }
    if (kind == QLatin1String("rectangle tool"))
        E->Tool(w.btnRectangle);
    const int items = w.FUndoList.Count();

    E->Press(from);
    E->Move(from + QPoint(8, 6));
    E->Move(from + QPoint(16, 9));
    const TModelSnapshot dragged = State(*E);
    w.hide();
    QCOMPARE(w.FUndoList.Count(), items + 1);
    QCOMPARE(int(w.FUndoList[items]->UndoType), type);
    QVERIFY(!w.FDrawing && !w.FCurrentShape && !w.FMovingMosaic && !w.FResizingBlur);
    QCOMPARE(State(*E), dragged);
    E->Release(from + QPoint(25, 12));
    QCOMPARE(State(*E), dragged);
    QCOMPARE(w.FUndoList.Count(), items + 1);
    // Undone, the drag is gone as a whole.
    w.UndoLastAction();
    QCOMPARE(w.FUndoList.Count(), items);
    QVERIFY(State(*E) != dragged);
}

// Clear all is an edit of its own, so the items before it still find their objects.
void TestCaptureUndo::olderItemsStillFindTheirObjectsAfterClearAll()
{
    TfrmCapture &w = E->W();
    Stroke(*E);
    const TModelSnapshot one = State(*E);
    E->Drag(QPoint(10, 10), QPoint(60, 20));
    const TModelSnapshot two = State(*E);
    E->Tool(w.btnClearAll);
    QVERIFY(w.FLines.IsEmpty());
    E->Undo();
    QCOMPARE(State(*E), two);
    E->Undo();
    QCOMPARE(State(*E), one);
    E->Redo();
    E->Redo();
    QVERIFY(w.FLines.IsEmpty());
}

void TestCaptureUndo::clearOfNothingRecordsNothing()
{
    TfrmCapture &w = E->W();
    Rectangle(*E);
    Stroke(*E);
    E->Undo();
    const TModelSnapshot before = State(*E);
    E->Tool(w.btnClearAll);
    QCOMPARE(State(*E), before);
    QCOMPARE(w.FUndoList.Count(), 1);
    // Not an edit, so the undone stroke can still come back.
    QCOMPARE(w.FRedoList.Count(), 1);
    E->Redo();
    QCOMPARE(w.FLines.Count(), 1);
}

QM_TEST_MAIN(TestCaptureUndo)
#include "tst_capture_undo.moc"
