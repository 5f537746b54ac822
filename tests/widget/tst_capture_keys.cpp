/*
 * Checks what keys do in the capture window in three situations: selecting a region, editing, and
 * typing in a text box. The centre is a table test: it takes the window's state as a TKeyState,
 * changes that copy by the named action, sends the key and compares, so side effects show as well.
 * An event filter on the focused control tells whether the window kept the key. The remaining
 * tests follow single keys through undo records, stored settings, tool captions and saved files.
 * They share one editor, E, which is rebuilt for each test or table row.
 */
#include "editor/color_panel.h"
#include "files/capture_saver.h"
#include "files/edit_record_reader.h"
#include "support/capture_editor.h"
#include "support/test_main.h"

#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFrame>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>

namespace {

// A focused control that takes every key it is given, so none goes on to the window's own
// handling of keys.
class TKeyProbe : public QWidget
{
public:
    explicit TKeyProbe(QWidget *parent)
        : QWidget(parent)
    {
        setFocusPolicy(Qt::StrongFocus);
    }

protected:
    // The base class would ignore the key, and Qt would then offer it to the parent widgets, so
    // the window could act on it by a second way.
    void keyPressEvent(QKeyEvent *event) override { event->accept(); }
};

// Remembers the keys that reach a control: a key the window consumed never does.
class TKeyRecorder : public QObject
{
public:
    // The filter sits in front of the target and is called before its own handlers. Qt removes it
    // when the recorder is destroyed, so a recorder may go before its target.
    explicit TKeyRecorder(QObject *target) { target->installEventFilter(this); }
    QList<int> Keys;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        // Only the press counts; a release or a ShortcutOverride event for the same key would not
        // show that the key was delivered.
        if (event->type() == QEvent::KeyPress)
            Keys << static_cast<QKeyEvent *>(event)->key();
        return false;
    }
};

// The three situations a table row can start from; keyTable() builds each one anew.
enum class TMode { Selection, Edit, TextBox };

// What the keys can change, so that a row states its effect as a change of it.
struct TKeyState
{
    // Names of the tools that are on, joined by spaces, with the shape number after them: the
    // arrow gives "shape 2". Two tools on at once would show as two names.
    QString Modes;
    bool Highlighter = false;
    TColor Color = 0;
    int NormalWidth = 0;
    int PenWidth = 0;
    int ToolbarHeight = 0;
    int Undo = 0;
    int Redo = 0;
    int Mosaics = 0;
    bool Visible = false;
    bool EditMode = false;
    bool Modified = false;
    bool Saved = false;
    QString Triangle;
    // The defaulted comparison takes in each field, so a new one affects all rows as soon as
    // StateOf() fills it.
    bool operator==(const TKeyState &) const = default;
};

// QTest finds this overload by argument type and prints both states when a comparison fails. The
// returned buffer belongs to QTest, which frees it.
char *toString(const TKeyState &s)
{
    // Each arg() fills the lowest numbered place still open, so the calls have to stay in the
    // order of the markers. The colour is written as six hex digits padded with zeros.
    return QTest::toString(QStringLiteral("modes '%1' highlighter %2 colour %3 width %4/%5 toolbar %6 undo %7 redo %8 "
                                          "mosaics %9 visible %10 edit %11 modified %12 saved %13 triangle %14")
                               .arg(s.Modes)
                               .arg(s.Highlighter)
                               .arg(s.Color, 6, 16, QLatin1Char('0'))
                               .arg(s.NormalWidth)
                               .arg(s.PenWidth)
                               .arg(s.ToolbarHeight)
                               .arg(s.Undo)
                               .arg(s.Redo)
                               .arg(s.Mosaics)
                               .arg(s.Visible)
                               .arg(s.EditMode)
                               .arg(s.Modified)
                               .arg(s.Saved)
                               .arg(s.Triangle));
}

TKeyState StateOf(const TfrmCapture &w)
{
    const TCaptureProbe probe(w);
    QStringList modes;
    const std::pair<bool, const char *> flags[]
        = { { probe.TextMode(), "text" }, { probe.ShapeMode(), "shape" }, { probe.MosaicMode(), "mosaic" },
              { probe.BlurMode(), "blur" }, { probe.CropMode(), "crop" }, { probe.EraserMode(), "eraser" },
              { probe.RedactMode(), "redaction" }, { probe.Tool() == TTool::Step, "step" },
              { probe.Tool() == TTool::Callout, "callout" } };
    for (const auto &[on, name] : flags)
        if (on)
            modes << QString::fromLatin1(name);
    if (probe.ShapeMode())
        modes << QString::number(int(probe.CurrentShapeType()));
    // Aggregate initialisation goes by position: these values must stand in the order in which
    // TKeyState declares its fields. Several are numbers or flags next to each other, where a swap
    // would still compile.
    return TKeyState { modes.join(QLatin1Char(' ')), probe.Highlighter(), probe.NormalPenColor(),
        probe.NormalPenWidth(), probe.PenWidth(), probe.Toolbar()->maximumHeight(), probe.UndoList().Count(),
        probe.RedoList().Count(), probe.Mosaics().Count(), w.isVisible(), probe.EditMode(), probe.Modified(),
        !probe.LastSavedJPEGFileName().isEmpty(), probe.Button("btnTriangle")->text() };
}

} // namespace

// addColumn() and QFETCH carry the value through Qt's meta-type system. The macro specialises a
// template, so it has to stand at global scope, after the unnamed namespace that holds the enum.
Q_DECLARE_METATYPE(TMode)

class TestCaptureKeys : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void keyTable_data();
    void keyTable();
    void aKeyActsOnceOnItsWayUp();
    void ctrlMCollapsesAndRemembers();
    void colourKeysRecolourTheSelectedText();
    void highlighterWidths();
    void deleteRemovesOneKindAtATime();
    void ctrlYInTheFontBoxRedoesWhileTyping();
    void ctrlYInTheFontBoxKeepsTheTypedText();
    void exactlyOneToolIsMarked_data();
    void exactlyOneToolIsMarked();
    void ctrlSFinishesTheDragFirst();

private:
    void OpenEditMode();
    TMosaicArea *AddMosaic(int left);
    // Opens the ini file with a settings object of its own, so it sees what was written to disk
    // and not what the editor holds in memory.
    int StoredToolbarHeight() const { return TAppSettings(E->Settings().GetIniPath()).ToolbarHeight(); }

    // QTest runs init() and cleanup() round each table row, so no row sees the tools or undo
    // records of the one before.
    std::unique_ptr<TCaptureEditor> E;
};

void TestCaptureKeys::init()
{
    E = std::make_unique<TCaptureEditor>();
    E->Settings().SetSaveFolder(E->Path(QStringLiteral("caps/")));
    E->Settings().SetShowSaveMessage(false);
}

void TestCaptureKeys::cleanup()
{
    E.reset();
}

// A grab of a small screen, confirmed with Enter.
void TestCaptureKeys::OpenEditMode()
{
    QImage screen(320, 240, QImage::Format_RGB32);
    screen.fill(Qt::white);
    QVERIFY(E->Grab(screen));
    QTest::keyClick(&E->W(), Qt::Key_Return);
    QVERIFY(E->P().EditMode());
    // Confirming a capture marks it as modified, as the table's "confirm" action expects. The flag
    // is cleared here so that a test sees only its own changes and can close without a question.
    E->SetModified(false);
}

// A mosaic area recorded as drawn.
TMosaicArea *TestCaptureKeys::AddMosaic(int left)
{
    // Add() comes first and hands back the area now in the list; the undo record then takes the
    // last index, Count() - 1, which is 0 for the first area. Without the record Ctrl+Z would have
    // nothing to take back.
    TMosaicArea *m = E->Add(std::make_unique<TMosaicArea>(TMosaicArea { left, 10, left + 30, 40, 5 }));
    E->W().AddUndoItem(std::make_unique<TObjectAdded<TMosaicArea>>(E->P().Mosaics().Count() - 1));
    return m;
}

// A row names where the key is pressed, the key, its effect as an action word and whether the
// window keeps the key. The action word is turned into an expected state by keyTable(), so a new
// word needs a branch there.
void TestCaptureKeys::keyTable_data()
{
    QTest::addColumn<TMode>("mode");
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<QString>("action");
    QTest::addColumn<bool>("consumed");
    const Qt::KeyboardModifiers none, ctrl(Qt::ControlModifier), shift(Qt::ShiftModifier), alt(Qt::AltModifier),
        keypad(Qt::KeypadModifier);
    struct TRow
    {
        const char *name;
        TMode mode;
        int key;
        Qt::KeyboardModifiers modifiers;
        // An empty word means that no part of the state may change.
        const char *action;
        // True when the focused control must not see the key. This is apart from the action: H
        // switches the highlighter on and still reaches the control, while Ctrl+C is kept and
        // leaves the state as it was.
        bool consumed;
    };
    // Modifiers count differently from key to key. In edit mode Ctrl+P, Ctrl+R and Ctrl+3 act like
    // the bare key, Ctrl+D, Ctrl+L and Shift+N do nothing, and C, M and Y mean something else with
    // Ctrl. The keypad digits listed do nothing, though the keypad Enter confirms a selection.
    const TRow rows[] = {
        // Region selection: only Enter and Esc.
        { "select: Enter", TMode::Selection, Qt::Key_Return, none, "confirm", false },
        { "select: keypad Enter", TMode::Selection, Qt::Key_Enter, keypad, "confirm", false },
        { "select: Esc", TMode::Selection, Qt::Key_Escape, none, "close", true },
        { "select: P", TMode::Selection, Qt::Key_P, none, "", false },
        { "select: Ctrl+S", TMode::Selection, Qt::Key_S, ctrl, "", false },
        { "select: Ctrl+Z", TMode::Selection, Qt::Key_Z, ctrl, "", false },
        { "select: Ctrl+M", TMode::Selection, Qt::Key_M, ctrl, "", false },
        { "select: Delete", TMode::Selection, Qt::Key_Delete, none, "", false },
        // Edit mode, blur tool on, width 1, black.
        { "P", TMode::Edit, Qt::Key_P, none, "pen", false },
        { "Ctrl+P", TMode::Edit, Qt::Key_P, ctrl, "pen", false },
        { "Q", TMode::Edit, Qt::Key_Q, none, "rectangle", false },
        { "E", TMode::Edit, Qt::Key_E, none, "ellipse", false },
        { "A", TMode::Edit, Qt::Key_A, none, "arrow", false },
        { "I", TMode::Edit, Qt::Key_I, none, "line", true },
        { "Ctrl+I", TMode::Edit, Qt::Key_I, ctrl, "", false },
        { "T", TMode::Edit, Qt::Key_T, none, "text", true },
        { "Shift+T", TMode::Edit, Qt::Key_T, shift, "", false },
        { "Ctrl+T", TMode::Edit, Qt::Key_T, ctrl, "", false },
        { "Alt+T", TMode::Edit, Qt::Key_T, alt, "", false },
        { "C", TMode::Edit, Qt::Key_C, none, "crop", true },
        { "Shift+C", TMode::Edit, Qt::Key_C, shift, "crop", true },
        { "Ctrl+C", TMode::Edit, Qt::Key_C, ctrl, "copy", true },
        { "D", TMode::Edit, Qt::Key_D, none, "eraser", true },
        { "Ctrl+D", TMode::Edit, Qt::Key_D, ctrl, "", false },
        { "L", TMode::Edit, Qt::Key_L, none, "blur off", true },
        { "Ctrl+L", TMode::Edit, Qt::Key_L, ctrl, "", false },
        { "M", TMode::Edit, Qt::Key_M, none, "mosaic", true },
        { "Ctrl+M", TMode::Edit, Qt::Key_M, ctrl, "toolbar", true },
        { "H", TMode::Edit, Qt::Key_H, none, "highlighter", false },
        { "1", TMode::Edit, Qt::Key_1, none, "text mode", false },
        { "keypad 1", TMode::Edit, Qt::Key_1, keypad, "", false },
        { "3", TMode::Edit, Qt::Key_3, none, "width 3", false },
        { "Ctrl+3", TMode::Edit, Qt::Key_3, ctrl, "width 3", false },
        { "keypad 3", TMode::Edit, Qt::Key_3, keypad, "", false },
        { "5", TMode::Edit, Qt::Key_5, none, "width 5", false },
        { "keypad 5", TMode::Edit, Qt::Key_5, keypad, "", false },
        { "8", TMode::Edit, Qt::Key_8, none, "width 8", false },
        { "R", TMode::Edit, Qt::Key_R, none, "red", false },
        { "Ctrl+R", TMode::Edit, Qt::Key_R, ctrl, "red", false },
        { "B", TMode::Edit, Qt::Key_B, none, "blue", false },
        { "G", TMode::Edit, Qt::Key_G, none, "green", false },
        { "K", TMode::Edit, Qt::Key_K, none, "black", false },
        { "Y", TMode::Edit, Qt::Key_Y, none, "yellow", false },
        { "Shift+Y", TMode::Edit, Qt::Key_Y, shift, "yellow", false },
        { "Ctrl+Y", TMode::Edit, Qt::Key_Y, ctrl, "redo", true },
        { "Ctrl+Z", TMode::Edit, Qt::Key_Z, ctrl, "undo", true },
        { "Ctrl+S", TMode::Edit, Qt::Key_S, ctrl, "save", true },
        { "S", TMode::Edit, Qt::Key_S, none, "", false },
        { "Delete, nothing selected", TMode::Edit, Qt::Key_Delete, none, "", false },
        { "Enter without a crop", TMode::Edit, Qt::Key_Return, none, "", false },
        { "Esc", TMode::Edit, Qt::Key_Escape, none, "close", true },
        { "X", TMode::Edit, Qt::Key_X, none, "redaction", true },
        { "Ctrl+X", TMode::Edit, Qt::Key_X, ctrl, "", false },
        { "N", TMode::Edit, Qt::Key_N, none, "step", true },
        { "Shift+N", TMode::Edit, Qt::Key_N, shift, "", false },
        { "F", TMode::Edit, Qt::Key_F, none, "callout", true },
        { "Ctrl+F", TMode::Edit, Qt::Key_F, ctrl, "", false },
        { "U", TMode::Edit, Qt::Key_U, none, "", false },
        { "F5", TMode::Edit, Qt::Key_F5, none, "", false },
        // While a text is typed every key is the box's.
        { "box: P", TMode::TextBox, Qt::Key_P, none, "", false },
        { "box: T", TMode::TextBox, Qt::Key_T, none, "", false },
        { "box: 1", TMode::TextBox, Qt::Key_1, none, "", false },
        { "box: C", TMode::TextBox, Qt::Key_C, none, "", false },
        { "box: Ctrl+Z", TMode::TextBox, Qt::Key_Z, ctrl, "", false },
        { "box: Ctrl+Y", TMode::TextBox, Qt::Key_Y, ctrl, "", false },
        { "box: Ctrl+S", TMode::TextBox, Qt::Key_S, ctrl, "", false },
        { "box: Ctrl+M", TMode::TextBox, Qt::Key_M, ctrl, "", false },
        { "box: Delete", TMode::TextBox, Qt::Key_Delete, none, "", false },
        // The box's own Enter and Esc end the text tool, and Esc leaves the window open.
        { "box: Enter", TMode::TextBox, Qt::Key_Return, none, "text off", false },
        { "box: Esc", TMode::TextBox, Qt::Key_Escape, none, "text off", false },
    };
    for (const TRow &r : rows)
        QTest::newRow(r.name) << r.mode << r.key << r.modifiers << QString::fromLatin1(r.action) << r.consumed;
}

// Builds the situation, records the state, applies the action word to that copy, presses the key
// and compares the two. Fields the action does not touch stay as they were, so an unwanted side
// effect fails the row too.
void TestCaptureKeys::keyTable()
{
    QFETCH(TMode, mode);
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(QString, action);
    QFETCH(bool, consumed);

    TfrmCapture &w = E->W();
    const TCaptureProbe probe(w);
    QWidget *target = nullptr;
    if (mode == TMode::Selection) {
        // This situation is put together by hand, because OpenEditMode() would press Enter and
        // leave it.
        w.ResetCaptureState();
        QImage screen(320, 240, QImage::Format_RGB32);
        screen.fill(Qt::white);
        w.SetScreenBitmap(screen);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        target = new TKeyProbe(&w);
    } else {
        OpenEditMode();
        // Two areas drawn and one undone leave one undo record, one redo record and one area, so
        // Ctrl+Z and Ctrl+Y both have something to do.
        AddMosaic(10);
        AddMosaic(50);
        w.UndoLastAction();
        // The blur tool is on at the start so that picking another tool, or going back to the pen,
        // shows as a change; thin and black give a known width and colour.
        w.btnBlurClick();
        w.btnPenThinClick();
        w.pnlColorClick(probe.Child<TColorPanel>("pnlColorBlack"));
        // Esc is expected to close without asking, which needs an unmodified capture.
        E->SetModified(false);
        if (mode == TMode::TextBox) {
            // T turns the text tool on and the click opens its box, which becomes the target in
            // place of a probe.
            QTest::keyClick(&w, Qt::Key_T);
            QTest::mouseClick(probe.Canvas(), Qt::LeftButton, {}, probe.Canvas()->rect().center());
            QVERIFY(probe.TextEdit() && probe.TextEdit()->isVisible());
            target = probe.TextEdit();
        } else {
            target = new TKeyProbe(probe.Child<QFrame>("pnlToolRow"));
        }
    }
    // A child made after its parent was shown stays hidden until show(), and a hidden widget
    // cannot hold the focus.
    target->show();
    target->setFocus();
    const TKeyRecorder reached(target);

    // Taken after the set-up and after the focus change, so that only the key lies between this
    // copy and the comparison.
    TKeyState expected = StateOf(w);
    // With the highlighter off, a colour key leaves the drawing width at the normal width;
    // highlighterWidths() covers the other case.
    const auto colour = [&](TColor c) {
        expected.Color = c;
        expected.PenWidth = expected.NormalWidth;
    };
    const auto width = [&](int n) { expected.NormalWidth = expected.PenWidth = n; };
    // Each word in the table has a branch, apart from "copy" and the empty word, which change no
    // field. An unknown word, mistyped for example, ends in the last branch and fails there, and
    // does not pass as a key without effect.
    if (action == QLatin1String("confirm"))
        expected.EditMode = expected.Modified = true;
    else if (action == QLatin1String("close"))
        expected.Visible = false;
    else if (action == QLatin1String("pen"))
        expected.Modes.clear();
    else if (action == QLatin1String("rectangle"))
        expected.Modes = QStringLiteral("shape 0");
    else if (action == QLatin1String("ellipse"))
        expected.Modes = QStringLiteral("shape 1");
    else if (action == QLatin1String("arrow"))
        expected.Modes = QStringLiteral("shape 2");
    else if (action == QLatin1String("line"))
        expected.Modes = QStringLiteral("shape 3");
    else if (action == QLatin1String("text"))
        expected.Modes = QStringLiteral("text");
    else if (action == QLatin1String("crop"))
        expected.Modes = QStringLiteral("crop");
    else if (action == QLatin1String("eraser"))
        expected.Modes = QStringLiteral("eraser");
    else if (action == QLatin1String("mosaic"))
        expected.Modes = QStringLiteral("mosaic");
    else if (action == QLatin1String("redaction") || action == QLatin1String("step")
        || action == QLatin1String("callout"))
        expected.Modes = action;
    else if (action == QLatin1String("blur off"))
        expected.Modes.clear();
    else if (action == QLatin1String("text mode"))
        // One tool at a time: the text tool takes the blur tool's place.
        expected.Modes = QStringLiteral("text");
    else if (action == QLatin1String("text off"))
        expected.Modes.clear();
    else if (action == QLatin1String("highlighter")) {
        // The pen it marks is the tool: the blur tool goes off.
        expected.Highlighter = true;
        expected.Modes.clear();
    } else if (action == QLatin1String("toolbar"))
        expected.ToolbarHeight = 0;
    else if (action.startsWith(QLatin1String("width ")))
        width(action.mid(6).toInt());
    else if (action == QLatin1String("red"))
        colour(clRed);
    else if (action == QLatin1String("blue"))
        colour(clBlue);
    else if (action == QLatin1String("green"))
        colour(clGreen);
    else if (action == QLatin1String("black"))
        colour(clBlack);
    else if (action == QLatin1String("yellow"))
        colour(clYellow);
    else if (action == QLatin1String("undo")) {
        // From one undo record, one redo record and one area this expects 0, 2 and 0; redo below
        // expects 2, 0 and 2.
        --expected.Undo;
        ++expected.Redo;
        --expected.Mosaics;
    } else if (action == QLatin1String("redo")) {
        ++expected.Undo;
        --expected.Redo;
        ++expected.Mosaics;
    } else if (action == QLatin1String("save"))
        expected.Saved = true;
    else
        QVERIFY2(action.isEmpty() || action == QLatin1String("copy"), qPrintable(action));

    // The clipboard outlives the row, so a picture copied earlier would be taken for one from this
    // key.
    QGuiApplication::clipboard()->clear();
    QTest::keyClick(target, Qt::Key(key), modifiers);
    QCOMPARE(StateOf(w), expected);
    QCOMPARE(reached.Keys.contains(key), !consumed);
    // Only the copy key puts the picture on the clipboard; it changes nothing else.
    const QMimeData *clipboard = QGuiApplication::clipboard()->mimeData();
    QCOMPARE(clipboard && clipboard->hasFormat(QStringLiteral("image/png")), action == QLatin1String("copy"));
    QVERIFY(E->Dialogs.Questions.isEmpty());
}

// A key the focused control does not take travels up its parents; the window acts on it
// once, so a toggle is toggled once.
void TestCaptureKeys::aKeyActsOnceOnItsWayUp()
{
    OpenEditMode();
    // The button has no use for a digit, so the key passes to its parents. Were it handled at two
    // levels, the text tool would go on and off again and the check would find it off.
    E->P().Button("btnSave")->setFocus();
    QTest::keyClick(E->P().Button("btnSave"), Qt::Key_1);
    QVERIFY(E->P().TextMode());
    QTest::keyClick(E->P().Button("btnSave"), Qt::Key_1);
    QVERIFY(!E->P().TextMode());
    QTest::keyClick(&E->W(), Qt::Key_1);
    QVERIFY(E->P().TextMode());
}

void TestCaptureKeys::ctrlMCollapsesAndRemembers()
{
    // Still selecting a region, so Ctrl+M must do nothing; a stored toolbar height would have
    // created the ini file.
    E->W().ResetCaptureState();
    E->W().show();
    QVERIFY(QTest::qWaitForWindowExposed(&E->W()));
    QTest::keyClick(&E->W(), Qt::Key_M, Qt::ControlModifier);
    QVERIFY(!QFile::exists(E->Settings().GetIniPath()));

    OpenEditMode();
    QTest::keyClick(&E->W(), Qt::Key_M, Qt::ControlModifier);
    QTRY_COMPARE(E->P().Toolbar()->height(), 0);
    QTRY_COMPARE(E->P().Canvas()->height(), E->W().height());
    QCOMPARE(StoredToolbarHeight(), 0);
    // The letter M is not seen as well: mosaic stays off.
    QVERIFY(!E->P().MosaicMode());

    // With Shift as well, and from a focused control.
    E->P().Button("btnSave")->setFocus();
    QTest::keyClick(E->P().Button("btnSave"), Qt::Key_M, Qt::ControlModifier | Qt::ShiftModifier);
    const int open = E->P().OpenToolbarHeight();
    QTRY_COMPARE(E->P().Toolbar()->height(), open);
    QCOMPARE(StoredToolbarHeight(), open);

    // The next capture opens as the toolbar was left.
    QTest::keyClick(&E->W(), Qt::Key_M, Qt::ControlModifier);
    OpenEditMode();
    QTRY_COMPARE(E->P().Canvas()->height(), E->W().height());
}

void TestCaptureKeys::colourKeysRecolourTheSelectedText()
{
    OpenEditMode();
    TfrmCapture &w = E->W();
    const TCaptureProbe probe(w);
    auto text = std::make_unique<TDrawText>();
    text->Text = QStringLiteral("赤");
    text->Color = clRed;
    text->Size = 20;
    // An empty text goes in first, so the selected one has index 1 and a record that wrongly noted
    // 0 would be caught.
    E->Add(std::make_unique<TDrawText>());
    E->PickText(E->Add(std::move(text)));

    // The text is red already: the pen takes the colour, but no undo record is made for a change
    // that changes nothing.
    QTest::keyClick(&w, Qt::Key_R);
    QVERIFY(probe.UndoList().IsEmpty());
    QCOMPARE(probe.NormalPenColor(), clRed);

    QTest::keyClick(&w, Qt::Key_B);
    QCOMPARE(probe.SelectedText()->Color, clBlue);
    QCOMPARE(probe.NormalPenColor(), clBlue);
    QVERIFY(probe.Child<TColorPanel>("pnlColorBlue")->IsRaised());
    QCOMPARE(probe.UndoList().Count(), 1);
    const auto &u = As<TTextColourChanged>(probe.UndoList()[0]);
    QCOMPARE(KindOf(u), ekColorText);
    QCOMPARE(u.Index(), 1);
    QCOMPARE(u.Before(), clRed);
    QCOMPARE(u.After(), clBlue);
    QVERIFY(probe.Modified());

    QTest::keyClick(&w, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(probe.SelectedText()->Color, clRed);
}

void TestCaptureKeys::highlighterWidths()
{
    OpenEditMode();
    TfrmCapture &w = E->W();
    const TCaptureProbe probe(w);
    // 5 is the normal width, set before H. Turning the highlighter on keeps it; red then draws 12
    // wide, and yellow goes back to 5. The normal width is therefore kept apart from the width in
    // use.
    QTest::keyClick(&w, Qt::Key_5);
    QTest::keyClick(&w, Qt::Key_H);
    QVERIFY(probe.Highlighter());
    QCOMPARE(probe.Button("btnHighlighter")->text(), QStringLiteral("[ 蛍光 ]"));
    QCOMPARE(probe.Button("btnPen")->text(), QStringLiteral("[ ペン ]"));
    QCOMPARE(probe.PenWidth(), 5);
    QTest::keyClick(&w, Qt::Key_R);
    QCOMPARE(probe.PenWidth(), 12);
    QTest::keyClick(&w, Qt::Key_Y);
    QCOMPARE(probe.PenWidth(), 5);
    QCOMPARE(probe.NormalPenColor(), clYellow);
    // The width digits act with the highlighter on, unlike the width buttons.
    QTest::keyClick(&w, Qt::Key_3);
    QCOMPARE(probe.PenWidth(), 3);
    QCOMPARE(probe.Button("btnPenMedium")->text(), QStringLiteral("[ 中 ]"));

    // H leaves a shape tool for the pen, and marks only the pen.
    QTest::keyClick(&w, Qt::Key_H);
    // The H before this switched the highlighter off, so the next one switches it on again and
    // also has to leave the line tool.
    QTest::keyClick(&w, Qt::Key_I);
    QVERIFY(probe.ShapeMode());
    QTest::keyClick(&w, Qt::Key_H);
    QVERIFY(!probe.ShapeMode() && probe.Highlighter());
    for (QPushButton *b : { probe.Button("btnRectangle"), probe.Button("btnEllipse"), probe.Button("btnArrow"),
             probe.Button("btnLine"), probe.Button("btnTriangle"), probe.Button("btnMosaic") })
        QVERIFY2(!b->text().startsWith(QLatin1Char('[')), qPrintable(b->objectName()));
}

void TestCaptureKeys::deleteRemovesOneKindAtATime()
{
    OpenEditMode();
    TfrmCapture &w = E->W();
    const TCaptureProbe probe(w);
    TMosaicArea *mosaic = AddMosaic(10);
    auto text = std::make_unique<TDrawText>();
    text->Text = QStringLiteral("消す");
    // Unselected texts before and after give the selected one index 1, so both a deletion from the
    // wrong place and an undo that appends would show.
    E->Add(std::make_unique<TDrawText>());
    TDrawText *selected = E->Add(std::move(text));
    E->Add(std::make_unique<TDrawText>());
    // A mosaic and a text are selected at the same time. The first Delete takes the mosaic, the
    // second the text.
    E->PickMosaic(mosaic);
    E->PickText(selected);
    E->SetModified(false);

    QTest::keyClick(&w, Qt::Key_Delete);
    QVERIFY(probe.Mosaics().IsEmpty());
    QVERIFY(!probe.SelectedMosaic());
    QCOMPARE(probe.Texts().Count(), 3);
    QCOMPARE(probe.UndoList().Count(), 2);
    QCOMPARE(KindOf(*probe.UndoList()[1]), ekDeleteMosaic);
    QCOMPARE(As<TObjectDeleted<TMosaicArea>>(probe.UndoList()[1]).Index(), 0);
    QVERIFY(probe.Modified());

    QTest::keyClick(&w, Qt::Key_Delete);
    QCOMPARE(probe.Texts().Count(), 2);
    QVERIFY(!probe.SelectedText());
    const auto &u = As<TObjectDeleted<TDrawText>>(probe.UndoList()[2]);
    QCOMPARE(KindOf(u), ekDeleteText);
    QCOMPARE(u.Index(), 1);

    // Nothing selected now: the key goes on.
    QTest::keyClick(&w, Qt::Key_Delete);
    QCOMPARE(probe.UndoList().Count(), 3);

    // Each comes back where it was.
    QTest::keyClick(&w, Qt::Key_Z, Qt::ControlModifier);
    // Undo runs backwards, text first. The pointers taken before the deletion are found again, so
    // the record keeps the object itself and no copy.
    QCOMPARE(probe.Texts().IndexOf(selected), 1);
    QTest::keyClick(&w, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(probe.Mosaics().IndexOf(mosaic), 0);
}

// While a text is typed, Ctrl+Y in the font box still redoes.
void TestCaptureKeys::ctrlYInTheFontBoxRedoesWhileTyping()
{
    OpenEditMode();
    TfrmCapture &w = E->W();
    const TCaptureProbe probe(w);
    AddMosaic(10);
    w.UndoLastAction();
    QTest::keyClick(&w, Qt::Key_T);
    QTest::mouseClick(probe.Canvas(), Qt::LeftButton, {}, probe.Canvas()->rect().center());
    QVERIFY(probe.TextEdit() && probe.TextEdit()->isVisible());
    QVERIFY(probe.Combo("cmbFont")->isEnabled());
    probe.Combo("cmbFont")->setFocus();
    QTest::keyClick(probe.Combo("cmbFont"), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(probe.RedoList().Count(), 1);
    QTest::keyClick(probe.Combo("cmbFont"), Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(probe.RedoList().Count(), 0);
    QCOMPARE(probe.Mosaics().Count(), 1);
}

// The redo would take out the text being edited: what was typed is committed first, as an
// edit of its own, which leaves nothing to redo.
void TestCaptureKeys::ctrlYInTheFontBoxKeepsTheTypedText()
{
    OpenEditMode();
    TfrmCapture &w = E->W();
    const TCaptureProbe probe(w);
    auto text = std::make_unique<TDrawText>(TDrawText { 20, 30, QStringLiteral("t"), clRed, 20, {}, false, false });
    E->PickText(E->Add(std::move(text)));
    // Deleting and undoing leaves a redo record that would remove this very text, the case in
    // which a plain redo would lose what is being typed.
    QTest::keyClick(&w, Qt::Key_Delete);
    QTest::keyClick(&w, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(probe.Texts().Count(), 1);
    E->PickText(probe.Texts()[0]);
    w.CanvasDblClick();
    QVERIFY(probe.TextEdit());
    QTest::keyClicks(probe.TextEdit(), QStringLiteral("x"));
    probe.Combo("cmbFont")->setFocus();
    QTest::keyClick(probe.Combo("cmbFont"), Qt::Key_Y, Qt::ControlModifier);
    QVERIFY(!probe.TextEdit());
    QCOMPARE(probe.Texts().Count(), 1);
    QCOMPARE(probe.Texts()[0]->Text, QStringLiteral("tx"));
    QVERIFY(probe.RedoList().IsEmpty());
    // Undo returns to the text before typing, which shows that the commit became a record of its
    // own.
    QTest::keyClick(&w, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(probe.Texts()[0]->Text, QStringLiteral("t"));
}

// A row is a list of keys pressed in turn and the one button that may be marked at the end. The
// value 0 stands for a new capture. L, 1, 1 ends on the pen: leaving the text tool does not bring
// back the blur tool that was on before it.
void TestCaptureKeys::exactlyOneToolIsMarked_data()
{
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<QString>("marked");
    QTest::newRow("L, H") << QList<int> { Qt::Key_L, Qt::Key_H } << QStringLiteral("btnPen");
    QTest::newRow("D, H") << QList<int> { Qt::Key_D, Qt::Key_H } << QStringLiteral("btnPen");
    QTest::newRow("M, H") << QList<int> { Qt::Key_M, Qt::Key_H } << QStringLiteral("btnPen");
    QTest::newRow("E, H") << QList<int> { Qt::Key_E, Qt::Key_H } << QStringLiteral("btnPen");
    QTest::newRow("L, H, H") << QList<int> { Qt::Key_L, Qt::Key_H, Qt::Key_H } << QStringLiteral("btnPen");
    QTest::newRow("L, next capture") << QList<int> { Qt::Key_L, 0 } << QStringLiteral("btnPen");
    QTest::newRow("D, next capture") << QList<int> { Qt::Key_D, 0 } << QStringLiteral("btnPen");
    QTest::newRow("M, next capture") << QList<int> { Qt::Key_M, 0 } << QStringLiteral("btnPen");
    QTest::newRow("H, L") << QList<int> { Qt::Key_H, Qt::Key_L } << QStringLiteral("btnBlur");
    QTest::newRow("L, 1") << QList<int> { Qt::Key_L, Qt::Key_1 } << QStringLiteral("btnText");
    QTest::newRow("L, 1, 1") << QList<int> { Qt::Key_L, Qt::Key_1, Qt::Key_1 } << QStringLiteral("btnPen");
    QTest::newRow("X") << QList<int> { Qt::Key_X } << QStringLiteral("btnRedact");
    QTest::newRow("X, X") << QList<int> { Qt::Key_X, Qt::Key_X } << QStringLiteral("btnPen");
    QTest::newRow("N, N") << QList<int> { Qt::Key_N, Qt::Key_N } << QStringLiteral("btnPen");
    QTest::newRow("F") << QList<int> { Qt::Key_F } << QStringLiteral("btnCallout");
    QTest::newRow("F, F") << QList<int> { Qt::Key_F, Qt::Key_F } << QStringLiteral("btnPen");
    QTest::newRow("F, X") << QList<int> { Qt::Key_F, Qt::Key_X } << QStringLiteral("btnRedact");
    QTest::newRow("X, H") << QList<int> { Qt::Key_X, Qt::Key_H } << QStringLiteral("btnPen");
    QTest::newRow("N") << QList<int> { Qt::Key_N } << QStringLiteral("btnStep");
    QTest::newRow("X, N") << QList<int> { Qt::Key_X, Qt::Key_N } << QStringLiteral("btnStep");
    QTest::newRow("N, next capture") << QList<int> { Qt::Key_N, 0 } << QStringLiteral("btnPen");
}

// The marked caption is the tool a press uses: H leaves every other tool for the pen.
void TestCaptureKeys::exactlyOneToolIsMarked()
{
    QFETCH(QList<int>, keys);
    QFETCH(QString, marked);
    OpenEditMode();
    TfrmCapture &w = E->W();
    const TCaptureProbe probe(w);
    for (int key : keys) {
        if (key)
            QTest::keyClick(&w, Qt::Key(key));
        else
            OpenEditMode();
    }
    // btnHighlighter is not in this list: with the highlighter on, its caption and the pen's are
    // both in brackets, as it is a state of the pen and not a tool of its own.
    QStringList markedTools;
    for (QPushButton *b : { probe.Button("btnPen"), probe.Button("btnRectangle"), probe.Button("btnEllipse"),
             probe.Button("btnArrow"), probe.Button("btnLine"), probe.Button("btnTriangle"), probe.Button("btnText"),
             probe.Button("btnMosaic"), probe.Button("btnBlur"), probe.Button("btnRedact"), probe.Button("btnStep"),
             probe.Button("btnCallout"),
             probe.Button("btnCrop"), probe.Button("btnEraser") })
        if (b->text().startsWith(QLatin1Char('[')))
            markedTools << b->objectName();
    QCOMPARE(markedTools, QStringList { marked });
    // The caption alone could be right while a press still used another tool, so the tool itself
    // is asked too.
    if (marked == QStringLiteral("btnPen"))
        QVERIFY(probe.Tool() == TTool::Pen);
    if (marked == QStringLiteral("btnText"))
        QVERIFY(probe.TextMode());
}

// Ctrl+S in the middle of a drag saves what the release would have made.
void TestCaptureKeys::ctrlSFinishesTheDragFirst()
{
    OpenEditMode();
    TfrmCapture &w = E->W();
    const TCaptureProbe probe(w);
    QTest::keyClick(&w, Qt::Key_Q);
    const QPoint c = probe.Canvas()->rect().center();
    QTest::mousePress(probe.Canvas(), Qt::LeftButton, {}, c);
    QTest::mouseMove(probe.Canvas(), c + QPoint(30, 20));
    QTest::mouseMove(probe.Canvas(), c + QPoint(60, 40));
    QTest::keyClick(&w, Qt::Key_S, Qt::ControlModifier);
    // The record file is looked for only after this call, as the save does some of its writing on
    // a pool.
    FinishCaptureSaves();
    // The save closed the drag: the shape in progress is no longer held apart but stands in the
    // list, with one undo record.
    QVERIFY(!probe.CurrentShape());
    QCOMPARE(probe.UndoList().Count(), 1);
    QCOMPARE(KindOf(*probe.UndoList()[0]), ekShape);
    QVERIFY(!probe.Modified());
    const QStringList records = QDir(E->Path(QStringLiteral("caps"))).entryList({ QStringLiteral("*.json") });
    QCOMPARE(records.size(), 1);
    std::optional<TParsedEditRecord> saved
        = ParseEditRecord(ReadEditRecordFile(E->Path(QStringLiteral("caps/")) + records[0]));
    QVERIFY(saved);
    QCOMPARE(std::move(*saved).Take().Shapes.Count(), 1);
    // The release that follows makes nothing more.
    QTest::mouseRelease(probe.Canvas(), Qt::LeftButton, {}, c + QPoint(60, 40));
    QCOMPARE(probe.Shapes().Count(), 1);
    QCOMPARE(probe.UndoList().Count(), 1);
}

QM_TEST_MAIN(TestCaptureKeys)
#include "tst_capture_keys.moc"
