#include "drawing/annotation_painter.h"
#include "editor/color_panel.h"
#include "support/capture_editor.h"
#include "support/input_method_events.h"
#include "support/test_main.h"

#include <QComboBox>
#include <QPointer>
#include <QPushButton>

namespace {

const QString Gothic = QStringLiteral("ＭＳ ゴシック");

TDrawText *AddText(TCaptureEditor &e, int x, int y, const QString &content, int size = 20, TColor colour = clRed)
{
    return e.Add(std::make_unique<TDrawText>(TDrawText { x, y, content, colour, size, Gothic, false, false }));
}

QStringList Texts(const TfrmCapture &w)
{
    QStringList out;
    for (const auto &t : Probe(w).Texts())
        out << t->Text;
    return out;
}

// Key presses that carry the characters, as a keyboard layout gives them (QTest's own
// helper knows only ASCII).
void Type(QWidget *box, const QString &text)
{
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

// How many pixels of a colour the canvas shows in a rectangle of it.
int Shown(const TfrmCapture &w, const QRect &area, QRgb colour)
{
    const QImage shown = Probe(w).Canvas()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            n += shown.pixel(x, y) == colour;
    return n;
}

} // namespace

class TestCaptureText : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void commitTable_data();
    void commitTable();
    void commitGoesToTheEditedText();
    void pressPlacesTheNextText();
    void composition();
    void escapeOnlyClosesTheBox();
    void boxesAreFreedOneByOne();
    void sizeSteps_data();
    void sizeSteps();
    void sizeListStaysInNumericOrder();
    void doubleClickEditsInPlace();
    void selectingAndMovingAText();
    void styleAndFontRecords();
    void earliestTextWinsAnOverlap();
    void clearAllCommitsTheBoxFirst_data();
    void clearAllCommitsTheBoxFirst();
    void otherToolsChangeATextFromItsOwnValues_data();
    void otherToolsChangeATextFromItsOwnValues();
    void toolbarChoiceGivesTheKeysBackToTheBox_data();
    void toolbarChoiceGivesTheKeysBackToTheBox();
    void undoAndRedoOfTexts();
};

void TestCaptureText::commitTable_data()
{
    QTest::addColumn<bool>("edit"); // else a new text
    QTest::addColumn<QString>("old");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<bool>("recorded");
    const QString ideographicSpace = QStringLiteral("\u3000");
    QTest::newRow("new, empty") << false << QString() << QString() << QStringList() << false;
    QTest::newRow("new, blanks") << false << QString() << QStringLiteral("  ") << QStringList() << false;
    QTest::newRow("new, blanks kept around letters")
        << false << QString() << QStringLiteral(" a ") << QStringList { QStringLiteral(" a ") } << true;
    QTest::newRow("new, full-width space") << false << QString() << ideographicSpace << QStringList() << false;
    QTest::newRow("edited, emptied") << true << QStringLiteral("old") << QString() << QStringList { "old" } << false;
    QTest::newRow("edited, blanks") << true << QStringLiteral("old") << QStringLiteral("  ") << QStringList { "old" }
                                    << false;
    QTest::newRow("edited, blanks around letters")
        << true << QStringLiteral("old") << QStringLiteral(" a ") << QStringList { QStringLiteral(" a ") } << true;
    QTest::newRow("edited, full-width space")
        << true << QStringLiteral("old") << ideographicSpace << QStringList { "old" } << false;
    QTest::newRow("edited, unchanged") << true << QStringLiteral("old") << QStringLiteral("old")
                                       << QStringList { "old" } << false;
    // A record may hold an empty text; editing it is no creation.
    QTest::newRow("edited, was empty") << true << QString() << QStringLiteral("x") << QStringList { "x" } << true;
}

void TestCaptureText::commitTable()
{
    QFETCH(bool, edit);
    QFETCH(QString, old);
    QFETCH(QString, typed);
    QFETCH(bool, recorded);
    TCaptureEditor e;
    QVERIFY(e.Open(QSize(300, 200)));
    TfrmCapture &w = e.W();
    const TCaptureProbe probe(w);
    if (edit) {
        AddText(e, 40, 50, old);
        e.PickText(probe.Texts()[0]);
        w.CanvasDblClick();
        QVERIFY(probe.TextEdit());
        QCOMPARE(probe.TextEdit()->text(), old);
        QTest::keyClick(probe.TextEdit(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(probe.TextEdit(), Qt::Key_Backspace);
    } else {
        e.Click("btnText");
        e.Press(QPoint(40, 50));
        e.Release(QPoint(40, 50));
        QVERIFY(probe.TextEdit());
    }
    Type(probe.TextEdit(), typed);
    QCOMPARE(probe.TextEdit()->text(), typed);
    QTest::keyClick(probe.TextEdit(), Qt::Key_Return);

    QVERIFY(!probe.TextEdit());
    QVERIFY(!probe.EditingText() && !probe.TextMode());
    QCOMPARE(probe.Button("btnText")->text(), QStringLiteral("文字"));
    QTEST(Texts(w), "texts");
    QCOMPARE(probe.UndoList().Count(), recorded ? 1 : 0);
    QCOMPARE(probe.Modified(), recorded);
    if (!recorded)
        return;
    const TEdit &u = *probe.UndoList()[0];
    QCOMPARE(KindOf(u), ekText);
    if (edit) {
        const auto &changed = As<TTextContentChanged>(&u);
        QCOMPARE(changed.Index(), 0);
        QCOMPARE(changed.Before(), old);
        QCOMPARE(changed.After(), typed);
    } else {
        // A new text is recorded by its index; the list, not the edit, holds it.
        QCOMPARE(As<TObjectAdded<TDrawText>>(&u).Index(), 0);
        QVERIFY(!As<TObjectAdded<TDrawText>>(&u).Held());
    }
    const TDrawText &t = *probe.Texts()[0];
    QCOMPARE(QPoint(t.X, t.Y), QPoint(40, 50));
    QCOMPARE(t.FontName, Gothic);
    QCOMPARE(t.Size, 20);
    QCOMPARE(t.Color, clRed);
}

void TestCaptureText::commitGoesToTheEditedText()
{
    TCaptureEditor e;
    QVERIFY(e.Open(QSize(300, 200)));
    TfrmCapture &w = e.W();
    const TCaptureProbe probe(w);
    TDrawText *a = AddText(e, 20, 20, QStringLiteral("A"));
    TDrawText *b = AddText(e, 20, 120, QStringLiteral("B"));

    // Editing A, a press on B, then Enter: A takes the box's content, B stays.
    e.PickText(a);
    w.CanvasDblClick();
    Type(probe.TextEdit(), QStringLiteral("2"));
    QTest::mouseClick(probe.Canvas(), Qt::LeftButton, {}, e.Canvas(QPoint(b->X, b->Y)) + QPoint(3, 3));
    QCOMPARE(probe.SelectedText(), b);
    QTest::keyClick(&w, Qt::Key_Return);
    QCOMPARE(Texts(w), (QStringList { "A2", "B" }));
    QCOMPARE(probe.UndoList().Count(), 1);
    QCOMPARE(As<TTextContentChanged>(probe.UndoList()[0]).Index(), 0);
    QVERIFY(!probe.TextEdit());

    // Editing A, the text tool and a press on free space: A changes, nothing is duplicated.
    e.PickText(a);
    w.CanvasDblClick();
    Type(probe.TextEdit(), QStringLiteral("3"));
    e.Click("btnText");
    e.Press(QPoint(200, 60));
    e.Release(QPoint(200, 60));
    QCOMPARE(Texts(w), (QStringList { "A23", "B" }));
    QVERIFY(probe.TextEdit() && !probe.TextEdit()->EditedText());
    QCOMPARE(probe.TextEdit()->pos(), probe.Canvas()->mapTo(&w, e.Canvas(QPoint(200, 60))));
}

void TestCaptureText::pressPlacesTheNextText()
{
    TCaptureEditor e;
    QVERIFY(e.Open(QSize(300, 200)));
    TfrmCapture &w = e.W();
    const TCaptureProbe probe(w);
    e.Click("btnText");
    e.Press(QPoint(30, 40));
    e.Release(QPoint(30, 40));
    Type(probe.TextEdit(), QStringLiteral("one"));
    e.Press(QPoint(100, 120));
    e.Release(QPoint(100, 120));
    // The first is committed and recorded as an Enter would; the next box is open, text mode on.
    QCOMPARE(Texts(w), QStringList { "one" });
    QCOMPARE(QPoint(probe.Texts()[0]->X, probe.Texts()[0]->Y), QPoint(30, 40));
    QCOMPARE(probe.UndoList().Count(), 1);
    QCOMPARE(KindOf(*probe.UndoList()[0]), ekText);
    QVERIFY(!As<TObjectAdded<TDrawText>>(probe.UndoList()[0]).Held());
    QVERIFY(probe.TextMode() && probe.TextEdit());
    QCOMPARE(probe.Button("btnText")->text(), QStringLiteral("[ 文字 ]"));
    QCOMPARE(probe.TextPos(), QPoint(100, 120));
    QVERIFY(probe.TextEdit()->hasFocus());

    // A press outside the picture commits the box and opens none; text mode stays on.
    Type(probe.TextEdit(), QStringLiteral("two"));
    const TFitTransform fit = e.Fit();
    QTest::mouseClick(probe.Canvas(), Qt::LeftButton, {}, QPoint(fit.OffsetX - 5, 50));
    QCOMPARE(Texts(w), (QStringList { "one", "two" }));
    QVERIFY(!probe.TextEdit() && probe.TextMode());
}

void TestCaptureText::composition()
{
    TCaptureEditor e;
    QVERIFY(e.Open(QSize(300, 200)));
    TfrmCapture &w = e.W();
    const TCaptureProbe probe(w);
    e.Click("btnText");
    e.Press(QPoint(30, 40));
    e.Release(QPoint(30, 40));
    TInlineTextBox *box = probe.TextEdit();

    // A preedit shows but is not content; Enter belongs to the input method.
    Compose(box, QStringLiteral("にほん"));
    QVERIFY(box->Composing());
    QCOMPARE(box->text(), QString());
    QTest::keyClick(box, Qt::Key_Return);
    QCOMPARE(probe.TextEdit(), box);
    QVERIFY(probe.Texts().IsEmpty());

    // The converted text committed, then Enter: that text is stored.
    Compose(box, QStringLiteral("日本"));
    CommitString(box, QStringLiteral("日本"));
    QVERIFY(!box->Composing());
    QTest::keyClick(box, Qt::Key_Return);
    QCOMPARE(Texts(w), QStringList { "日本" });

    // A composition cancelled by the input method (its preedit cleared), then Enter: nothing.
    e.Click("btnText");
    e.Press(QPoint(30, 100));
    e.Release(QPoint(30, 100));
    box = probe.TextEdit();
    Compose(box, QStringLiteral("きゃんせる"));
    Compose(box, QString());
    QTest::keyClick(box, Qt::Key_Return);
    QVERIFY(!probe.TextEdit());
    QCOMPARE(probe.Texts().Count(), 1);

    // A composition never committed, and a press elsewhere: nothing is stored.
    e.Click("btnText");
    e.Press(QPoint(30, 150));
    e.Release(QPoint(30, 150));
    Compose(probe.TextEdit(), QStringLiteral("みかくてい"));
    e.Press(QPoint(200, 150));
    e.Release(QPoint(200, 150));
    QCOMPARE(probe.Texts().Count(), 1);
    QCOMPARE(probe.UndoList().Count(), 1);
}

void TestCaptureText::escapeOnlyClosesTheBox()
{
    TCaptureEditor e;
    QVERIFY(e.Open(QSize(300, 200)));
    TfrmCapture &w = e.W();
    const TCaptureProbe probe(w);
    e.Click("btnText");
    e.Press(QPoint(30, 40));
    e.Release(QPoint(30, 40));
    Type(probe.TextEdit(), QStringLiteral("abc"));
    // During a composition Esc is the input method's: the box stays.
    Compose(probe.TextEdit(), QStringLiteral("か"));
    QTest::keyClick(probe.TextEdit(), Qt::Key_Escape);
    QVERIFY(probe.TextEdit() && w.isVisible());
    Compose(probe.TextEdit(), QString());
    QTest::keyClick(probe.TextEdit(), Qt::Key_Escape);
    QVERIFY(!probe.TextEdit());
    QVERIFY(w.isVisible());
    QVERIFY(probe.Texts().IsEmpty() && probe.UndoList().IsEmpty());
    QVERIFY(!probe.TextMode());
    // With the box gone, Esc closes the window again.
    QTest::keyClick(&w, Qt::Key_Escape);
    QVERIFY(!w.isVisible());
}

void TestCaptureText::boxesAreFreedOneByOne()
{
    TCaptureEditor e;
    QVERIFY(e.Open(QSize(300, 200)));
    TfrmCapture &w = e.W();
    const TCaptureProbe probe(w);
    e.Click("btnText");
    e.Press(QPoint(30, 40));
    e.Release(QPoint(30, 40));
    QPointer<TInlineTextBox> first = probe.TextEdit();
    Type(first, QStringLiteral("a"));
    // Enter closes the first box inside its own key event; a press opens the second at once.
    QTest::keyClick(first, Qt::Key_Return);
    QVERIFY(!probe.TextEdit());
    QVERIFY(first && !first->isVisible());
    e.Click("btnText");
    e.Press(QPoint(30, 100));
    e.Release(QPoint(30, 100));
    QPointer<TInlineTextBox> second = probe.TextEdit();
    QVERIFY(second && second != first);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!first);
    QVERIFY(second && second->isVisible());
    QCOMPARE(w.findChildren<TInlineTextBox *>().size(), 1);
}

void TestCaptureText::sizeSteps_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QList<int>>("sizes");
    QTest::newRow("70 up") << 70 << "btnTextSizeUp" << QList<int> { 72, 72 };
    QTest::newRow("71 up") << 71 << "btnTextSizeUp" << QList<int> { 73, 73 };
    QTest::newRow("10 down") << 10 << "btnTextSizeDown" << QList<int> { 8, 8 };
    QTest::newRow("9 down") << 9 << "btnTextSizeDown" << QList<int> { 7, 7 };
}

void TestCaptureText::sizeSteps()
{
    QFETCH(int, start);
    QFETCH(QString, button);
    QFETCH(QList<int>, sizes);
    TCaptureEditor e;
    QVERIFY(e.Open(QSize(300, 200)));
    TfrmCapture &w = e.W();
    const TCaptureProbe probe(w);
    // A text of that size, selected by a click.
    TDrawText *text = AddText(e, 30, 40, QStringLiteral("T"), start);
    QTest::mouseClick(probe.Canvas(), Qt::LeftButton, {}, e.Canvas(QPoint(30, 40)) + QPoint(2, 2));
    QCOMPARE(probe.SelectedText(), text);
    QCOMPARE(probe.TextSize(), start);
    int before = start;
    for (const int size : sizes) {
        e.Click(qPrintable(button));
        QCOMPARE(probe.TextSize(), size);
        QCOMPARE(text->Size, size);
        QCOMPARE(probe.Combo("cmbSize")->currentText(), QString::number(size));
        const TEdit &u = *probe.UndoList()[probe.UndoList().Count() - 1];
        QCOMPARE(KindOf(u), ekSizeText);
        if (size != before) {
            QCOMPARE(As<TTextSizeChanged>(&u).Before(), before);
            QCOMPARE(As<TTextSizeChanged>(&u).After(), size);
        }
        before = size;
    }
    // The step that changed nothing recorded nothing.
    QCOMPARE(probe.UndoList().Count(), 1);

    // Without a selection the step only changes the size of the next text.
    e.PickText(nullptr);
    e.Click("btnTextSizeUp");
    QCOMPARE(text->Size, sizes.last());
    QCOMPARE(probe.UndoList().Count(), 1);
}

void TestCaptureText::sizeListStaysInNumericOrder()
{
    TCaptureEditor e;
    QVERIFY(e.Open(QSize(300, 200)));
    TfrmCapture &w = e.W();
    const TCaptureProbe probe(w);
    probe.Combo("cmbSize")->setCurrentIndex(probe.Combo("cmbSize")->findText(QStringLiteral("60")));
    QCOMPARE(probe.TextSize(), 60);
    e.Click("btnTextSizeUp");
    // "62" is not listed: added, it stands after "60".
    QCOMPARE(probe.Combo("cmbSize")->itemText(probe.Combo("cmbSize")->findText(QStringLiteral("60")) + 1),
        QStringLiteral("62"));
    for (int i = 0; i < 6; ++i)
        e.Click("btnTextSizeUp");
    QCOMPARE(probe.TextSize(), 72);
    for (int i = 0; i < 33; ++i)
        e.Click("btnTextSizeDown");
    QCOMPARE(probe.TextSize(), 8);
    QStringList items;
    for (int i = 0; i < probe.Combo("cmbSize")->count(); ++i)
        items << probe.Combo("cmbSize")->itemText(i);
    // Every even size from 8 to 72 was stepped over, the listed ones among them.
    QStringList expected;
    for (int n = 8; n <= 72; n += 2)
        expected << QString::number(n);
    QCOMPARE(items, expected);
    QCOMPARE(probe.Combo("cmbSize")->currentText(), QStringLiteral("8"));

    // A listed size typed into the box is chosen; anything else changes nothing.
    probe.Combo("cmbSize")->setEditText(QStringLiteral("99"));
    QCOMPARE(probe.TextSize(), 8);
    probe.Combo("cmbSize")->setEditText(QStringLiteral("24"));
    QCOMPARE(probe.TextSize(), 24);
}

void TestCaptureText::doubleClickEditsInPlace()
{
    TCaptureEditor e;
    QVERIFY(e.Open(QSize(300, 200)));
    TfrmCapture &w = e.W();
    const TCaptureProbe probe(w);
    TDrawText *text = AddText(e, 60, 50, QStringLiteral("ＷＷＷ"), 20, clBlue);
    const QPoint at = e.Canvas(QPoint(60, 50));
    const QRect cell(at, TextExtent(AnnotationFont(*text, e.Fit().Scale), text->Text, probe.Canvas()));
    const QRgb blue = qRgb(0, 0, 255);
    QVERIFY(Shown(w, cell, blue) > 20);

    QTest::mouseClick(probe.Canvas(), Qt::LeftButton, {}, at + QPoint(3, 3));
    QTest::mouseDClick(probe.Canvas(), Qt::LeftButton, {}, at + QPoint(3, 3));
    QTest::mouseRelease(probe.Canvas(), Qt::LeftButton, {}, at + QPoint(3, 3));
    QVERIFY(probe.TextEdit());
    QCOMPARE(probe.TextEdit()->EditedText(), text);
    QVERIFY(probe.EditingText());
    QVERIFY(!probe.TextMode() && !probe.MovingText());
    QCOMPARE(probe.TextEdit()->text(), text->Text);
    QCOMPARE(probe.TextEdit()->cursorPosition(), int(text->Text.size()));
    QCOMPARE(probe.TextEdit()->pos(), probe.Canvas()->mapTo(&w, at));
    QCOMPARE(probe.TextEdit()->font().pointSize(), AnnotationFont(*text, e.Fit().Scale).pointSize());
    QCOMPARE(probe.TextEdit()->palette().color(QPalette::Text), QColor(Qt::blue));
    QVERIFY(probe.TextEdit()->width() >= 300);
    QVERIFY(probe.TextEdit()->hasFocus());
    QVERIFY(probe.UndoList().IsEmpty());
    // Only the box shows the text now.
    QCOMPARE(Shown(w, cell, blue), 0);

    // Typing widens the box to its content.
    Type(probe.TextEdit(), QStringLiteral("ＷＷＷＷＷＷＷＷＷＷＷＷＷＷＷＷＷＷＷＷ"));
    QVERIFY(probe.TextEdit()->width()
        >= QFontMetrics(probe.TextEdit()->font()).horizontalAdvance(probe.TextEdit()->text()) + 80);

    QTest::keyClick(probe.TextEdit(), Qt::Key_Escape);
    QVERIFY(!probe.TextEdit() && !probe.EditingText());
    QCOMPARE(text->Text, QStringLiteral("ＷＷＷ"));
    QVERIFY(Shown(w, cell, blue) > 20);
    QVERIFY(probe.UndoList().IsEmpty());
}

void TestCaptureText::selectingAndMovingAText()
{
    TCaptureEditor e;
    QVERIFY(e.Open(QSize(300, 200)));
    TfrmCapture &w = e.W();
    const TCaptureProbe probe(w);
    TDrawText *text = AddText(e, 60, 50, QStringLiteral("move"), 32, clGreen);
    text->FontName = QStringLiteral("メイリオ");
    text->Bold = true;

    e.Drag(QPoint(61, 51), QPoint(101, 41));
    QCOMPARE(probe.SelectedText(), text);
    QCOMPARE(QPoint(text->X, text->Y), QPoint(100, 40));
    QCOMPARE(probe.UndoList().Count(), 1);
    const auto &u = As<TTextMoved>(probe.UndoList()[0]);
    QCOMPARE(KindOf(u), ekMoveText);
    QCOMPARE(u.Index(), 0);
    QCOMPARE(u.Before(), QPoint(60, 50));
    QCOMPARE(u.After(), QPoint(100, 40));
    // The toolbar shows the text's settings, and they are those of the next text.
    QCOMPARE(probe.Combo("cmbFont")->currentText(), QStringLiteral("メイリオ"));
    QCOMPARE(probe.Combo("cmbSize")->currentText(), QStringLiteral("32"));
    QCOMPARE(probe.TextSize(), 32);
    QVERIFY(probe.Child<TColorPanel>("pnlColorGreen")->IsRaised());
    QCOMPARE(probe.Button("btnBold")->text(), QStringLiteral("[ B ]"));
    QCOMPARE(probe.Button("btnItalic")->text(), QStringLiteral("I"));
    QVERIFY(probe.Combo("cmbFont")->isEnabled());
    // Selecting recorded nothing else: no font or size change.
    QCOMPARE(probe.UndoList().Count(), 1);

    // A click without a move records nothing.
    e.Press(QPoint(101, 41));
    e.Release(QPoint(101, 41));
    QCOMPARE(probe.UndoList().Count(), 1);
    // A press on free space with the pen deselects it.
    e.Press(QPoint(250, 180));
    e.Release(QPoint(250, 180));
    QVERIFY(!probe.SelectedText());
    QVERIFY(!probe.Combo("cmbFont")->isEnabled());
}

void TestCaptureText::styleAndFontRecords()
{
    TCaptureEditor e;
    QVERIFY(e.Open(QSize(300, 200)));
    TfrmCapture &w = e.W();
    const TCaptureProbe probe(w);
    // No text selected: the font of new texts changes, recorded with no index.
    probe.Combo("cmbFont")->setCurrentIndex(probe.Combo("cmbFont")->findText(QStringLiteral("ＭＳ 明朝")));
    QCOMPARE(probe.TextFontName(), QStringLiteral("ＭＳ 明朝"));
    QCOMPARE(probe.UndoList().Count(), 1);
    QCOMPARE(KindOf(*probe.UndoList()[0]), ekFontText);
    QCOMPARE(As<TFontForNewTextsChanged>(probe.UndoList()[0]).Before(), Gothic);
    QCOMPARE(As<TFontForNewTextsChanged>(probe.UndoList()[0]).After(), QStringLiteral("ＭＳ 明朝"));

    // B with no text selected: only the style of the next text. It acts with the text tool.
    e.Click("btnBold");
    QVERIFY(!probe.TextBold());
    e.Click("btnText");
    e.Click("btnBold");
    QVERIFY(probe.TextBold());
    QCOMPARE(probe.Button("btnBold")->text(), QStringLiteral("[ B ]"));
    QCOMPARE(probe.UndoList().Count(), 1);
    e.Press(QPoint(30, 40));
    e.Release(QPoint(30, 40));
    QVERIFY(probe.TextEdit()->font().bold());
    Type(probe.TextEdit(), QStringLiteral("bold"));
    e.Click("btnItalic");
    QVERIFY(probe.TextEdit()->font().italic());
    QVERIFY(probe.TextEdit()->hasFocus());
    QTest::keyClick(probe.TextEdit(), Qt::Key_Return);
    TDrawText *text = probe.Texts()[0];
    QVERIFY(text->Bold && text->Italic);
    QCOMPARE(text->FontName, QStringLiteral("ＭＳ 明朝"));

    // Selected: each click of B is recorded, the second one too.
    e.ForgetUndo();
    QTest::mouseClick(probe.Canvas(), Qt::LeftButton, {}, e.Canvas(QPoint(30, 40)) + QPoint(3, 3));
    QCOMPARE(probe.SelectedText(), text);
    e.Click("btnBold");
    e.Click("btnBold");
    QCOMPARE(probe.UndoList().Count(), 2);
    const auto &u = As<TTextStyleChanged>(probe.UndoList()[0]);
    QCOMPARE(KindOf(u), ekStyleText);
    QVERIFY(u.Before() == (TTextStyle { true, true }) && u.After() == (TTextStyle { false, true }));
    QVERIFY(text->Bold);

    // The font box with a text selected changes that text.
    probe.Combo("cmbFont")->setCurrentIndex(probe.Combo("cmbFont")->findText(QStringLiteral("メイリオ")));
    QCOMPARE(text->FontName, QStringLiteral("メイリオ"));
    QCOMPARE(probe.UndoList().Count(), 3);
    QCOMPARE(As<TTextFontChanged>(probe.UndoList()[2]).Index(), 0);
    QCOMPARE(As<TTextFontChanged>(probe.UndoList()[2]).Before(), QStringLiteral("ＭＳ 明朝"));
}

void TestCaptureText::earliestTextWinsAnOverlap()
{
    TCaptureEditor e;
    QVERIFY(e.Open(QSize(300, 200)));
    TfrmCapture &w = e.W();
    TDrawText *first = AddText(e, 50, 50, QStringLiteral("first"));
    AddText(e, 55, 52, QStringLiteral("second"));
    const QPoint at = e.Canvas(QPoint(50, 50));
    QCOMPARE(w.TextAt(at.x() + 20, at.y() + 10), first);
    QCOMPARE(w.TextAt(at.x(), at.y()), first);
    QCOMPARE(w.TextAt(at.x() - 1, at.y()), nullptr);
    const QSize extent = TextExtent(AnnotationFont(*first, e.Fit().Scale), first->Text, Probe(w).Canvas());
    QCOMPARE(w.TextAt(at.x() + extent.width() - 1, at.y() + 1), first);
}

void TestCaptureText::clearAllCommitsTheBoxFirst_data()
{
    QTest::addColumn<bool>("inPlace");
    QTest::addColumn<QStringList>("afterOneUndo");
    QTest::addColumn<QStringList>("afterTwoUndos");
    QTest::newRow("new text") << false << QStringList { "x" } << QStringList();
    QTest::newRow("edited in place") << true << QStringList { "gonex" } << QStringList { "gone" };
}

// What was typed is cleared with the other texts, as a text of its own: undone, the clear
// brings it back, and the commit is undone after it.
void TestCaptureText::clearAllCommitsTheBoxFirst()
{
    QFETCH(bool, inPlace);
    TCaptureEditor e;
    QVERIFY(e.Open(QSize(300, 200)));
    TfrmCapture &w = e.W();
    const TCaptureProbe probe(w);
    if (inPlace) {
        AddText(e, 40, 50, QStringLiteral("gone"));
        e.PickText(probe.Texts()[0]);
        w.CanvasDblClick();
    } else {
        e.Click("btnText");
        e.Press(QPoint(40, 50));
        e.Release(QPoint(40, 50));
    }
    QVERIFY(probe.TextEdit());
    Type(probe.TextEdit(), QStringLiteral("x"));
    e.Click("btnClearAll");
    QVERIFY(!probe.TextEdit() && !probe.EditingText() && !probe.SelectedText());
    QVERIFY(probe.Texts().IsEmpty());
    // Nothing of the box comes back after the clear.
    QTest::qWait(0);
    QVERIFY(probe.Texts().IsEmpty());
    QCOMPARE(probe.UndoList().Count(), 2);
    QCOMPARE(KindOf(*probe.UndoList()[1]), ekClearAll);
    QTest::keyClick(&w, Qt::Key_Z, Qt::ControlModifier);
    QTEST(Texts(w), "afterOneUndo");
    QTest::keyClick(&w, Qt::Key_Z, Qt::ControlModifier);
    QTEST(Texts(w), "afterTwoUndos");
}

void TestCaptureText::otherToolsChangeATextFromItsOwnValues_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<bool>("italic");
    QTest::addColumn<int>("size");
    QTest::newRow("B") << QStringLiteral("btnBold") << true << false << 48;
    QTest::newRow("I") << QStringLiteral("btnItalic") << false << false << 48;
    QTest::newRow("A+") << QStringLiteral("btnTextSizeUp") << false << false << 50;
    QTest::newRow("A-") << QStringLiteral("btnTextSizeDown") << false << false << 46;
}

// A press of the rectangle tool selects a text without showing its values on the toolbar,
// which still shows an italic 20-point text: the change and its undo work from the text's
// own values all the same.
void TestCaptureText::otherToolsChangeATextFromItsOwnValues()
{
    QFETCH(QString, button);
    TCaptureEditor e;
    QVERIFY(e.Open(QSize(300, 200)));
    TfrmCapture &w = e.W();
    const TCaptureProbe probe(w);
    TDrawText *italic = AddText(e, 20, 20, QStringLiteral("italic"), 20);
    italic->Italic = true;
    TDrawText *plain = AddText(e, 20, 100, QStringLiteral("plain"), 48);
    QTest::mouseClick(probe.Canvas(), Qt::LeftButton, {}, e.Canvas(QPoint(20, 20)) + QPoint(3, 3));
    QCOMPARE(probe.SelectedText(), italic);
    QVERIFY(probe.TextItalic());
    e.Click("btnRectangle");
    QTest::mouseClick(probe.Canvas(), Qt::LeftButton, {}, e.Canvas(QPoint(20, 100)) + QPoint(3, 3));
    QCOMPARE(probe.SelectedText(), plain);

    e.Click(button.toLatin1().constData());
    QTEST(plain->Bold, "bold");
    QTEST(plain->Italic, "italic");
    QTEST(plain->Size, "size");
    const TDrawText changed = *plain;
    QTest::keyClick(&w, Qt::Key_Z, Qt::ControlModifier);
    QVERIFY(!plain->Bold && !plain->Italic);
    QCOMPARE(plain->Size, 48);
    QTest::keyClick(&w, Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(*plain, changed);
}

void TestCaptureText::toolbarChoiceGivesTheKeysBackToTheBox_data()
{
    QTest::addColumn<QString>("control");
    QTest::newRow("size box") << QStringLiteral("cmbSize");
    QTest::newRow("font box") << QStringLiteral("cmbFont");
    QTest::newRow("mosaic size box") << QStringLiteral("cmbMosaicSize");
    QTest::newRow("fill opacity box") << QStringLiteral("cmbShapeAlpha");
    QTest::newRow("thick button") << QStringLiteral("btnPenThick");
    QTest::newRow("bold button") << QStringLiteral("btnBold");
    QTest::newRow("rectangle button") << QStringLiteral("btnRectangle");
    QTest::newRow("blue panel") << QStringLiteral("pnlColorBlue");
}

// After a choice on the toolbar the box has the keys again: Esc cancels the text instead of
// asking to close the window, and typing goes on in the box.
void TestCaptureText::toolbarChoiceGivesTheKeysBackToTheBox()
{
    QFETCH(QString, control);
    TCaptureEditor e;
    QVERIFY(e.Open(QSize(300, 200)));
    TfrmCapture &w = e.W();
    const TCaptureProbe probe(w);
    e.Click("btnText");
    e.Press(QPoint(40, 50));
    e.Release(QPoint(40, 50));
    QVERIFY(probe.TextEdit());
    Type(probe.TextEdit(), QStringLiteral("ab"));

    auto *widget = w.findChild<QWidget *>(control);
    QVERIFY(widget);
    if (auto *box = qobject_cast<QComboBox *>(widget)) {
        // Chosen with the keys, as after a Tab into the box.
        box->setFocus();
        QTest::keyClick(box, Qt::Key_Down);
    } else {
        QTest::mouseClick(widget, Qt::LeftButton);
    }
    QVERIFY(probe.TextEdit());
    QTRY_VERIFY(probe.TextEdit()->hasFocus());
    Type(QApplication::focusWidget(), QStringLiteral("c"));
    QCOMPARE(probe.TextEdit()->text(), QStringLiteral("abc"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QVERIFY(!probe.TextEdit());
    QVERIFY(w.isVisible());
    QVERIFY(e.Dialogs.Questions.isEmpty());
}

void TestCaptureText::undoAndRedoOfTexts()
{
    TCaptureEditor e;
    QVERIFY(e.Open(QSize(300, 200)));
    TfrmCapture &w = e.W();
    const TCaptureProbe probe(w);
    const auto undo = [&] { QTest::keyClick(&w, Qt::Key_Z, Qt::ControlModifier); };
    const auto redo = [&] { QTest::keyClick(&w, Qt::Key_Y, Qt::ControlModifier); };

    // A text of a record with no content, edited: undone, it is empty again, not gone.
    AddText(e, 40, 50, QString());
    e.PickText(probe.Texts()[0]);
    w.CanvasDblClick();
    Type(probe.TextEdit(), QStringLiteral("now"));
    QTest::keyClick(probe.TextEdit(), Qt::Key_Return);
    undo();
    QCOMPARE(Texts(w), QStringList { QString() });
    redo();
    QCOMPARE(Texts(w), QStringList { "now" });

    // A new text, selected, undone: gone and no longer selected; redone: back, unselected.
    e.Click("btnText");
    e.Press(QPoint(40, 120));
    e.Release(QPoint(40, 120));
    Type(probe.TextEdit(), QStringLiteral("new"));
    QTest::keyClick(probe.TextEdit(), Qt::Key_Return);
    QTest::mouseClick(probe.Canvas(), Qt::LeftButton, {}, e.Canvas(QPoint(40, 120)) + QPoint(2, 2));
    QCOMPARE(probe.SelectedText(), probe.Texts()[1]);
    undo();
    QCOMPARE(Texts(w), QStringList { "now" });
    QVERIFY(!probe.SelectedText() && !probe.MovingText());
    redo();
    QCOMPARE(Texts(w), (QStringList { "now", "new" }));
    QVERIFY(!probe.SelectedText());
}

QM_TEST_MAIN(TestCaptureText)
#include "tst_capture_text.moc"
