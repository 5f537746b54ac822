#include "drawing/annotation_painter.h"
#include "editor/color_panel.h"
#include "editor/inline_text_box.h"
#include "support/capture_editor.h"
#include "support/test_main.h"

#include <QComboBox>
#include <QInputMethodEvent>
#include <QPointer>
#include <QPushButton>

namespace {

const QString Gothic = QStringLiteral("ＭＳ ゴシック");

TDrawText *AddText(TfrmCapture &w, int x, int y, const QString &content, int size = 20, TColor colour = clRed)
{
    return w.FTexts.Add(std::make_unique<TDrawText>(TDrawText { x, y, content, colour, size, Gothic, false, false }));
}

QStringList Texts(const TfrmCapture &w)
{
    QStringList out;
    for (const auto &t : w.FTexts)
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

// An input method's event: a preedit being composed, or a commit string with none.
void Compose(QWidget *box, const QString &preedit)
{
    QInputMethodEvent event(preedit, { { QInputMethodEvent::Cursor, int(preedit.size()), 1, {} } });
    QApplication::sendEvent(box, &event);
}

void CommitString(QWidget *box, const QString &text)
{
    QInputMethodEvent event;
    event.setCommitString(text);
    QApplication::sendEvent(box, &event);
}

// How many pixels of a colour the canvas shows in a rectangle of it.
int Shown(const TfrmCapture &w, const QRect &area, QRgb colour)
{
    const QImage shown = w.PaintBox1->grab().toImage().convertToFormat(QImage::Format_RGB32);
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
    if (edit) {
        AddText(w, 40, 50, old);
        w.FSelectedText = w.FTexts[0];
        w.PaintBox1DblClick();
        QVERIFY(w.FTextEdit);
        QCOMPARE(w.FTextEdit->text(), old);
        QTest::keyClick(w.FTextEdit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(w.FTextEdit, Qt::Key_Backspace);
    } else {
        e.Click("btnText");
        e.Press(QPoint(40, 50));
        e.Release(QPoint(40, 50));
        QVERIFY(w.FTextEdit);
    }
    Type(w.FTextEdit, typed);
    QCOMPARE(w.FTextEdit->text(), typed);
    QTest::keyClick(w.FTextEdit, Qt::Key_Return);

    QVERIFY(!w.FTextEdit);
    QVERIFY(!w.FEditingText && !w.FTextMode);
    QCOMPARE(w.btnText->text(), QStringLiteral("文字"));
    QTEST(Texts(w), "texts");
    QCOMPARE(w.FUndoList.Count(), recorded ? 1 : 0);
    QCOMPARE(w.FModified, recorded);
    if (!recorded)
        return;
    const TUndoItem &u = *w.FUndoList[0];
    QCOMPARE(u.UndoType, utText);
    QCOMPARE(u.TextIndex, 0);
    QCOMPARE(u.LineIndex, -1);
    QCOMPARE(u.TextCreated, !edit);
    QCOMPARE(u.OldText, old);
    QCOMPARE(u.NewText, typed);
    QVERIFY(!u.TextData);
    const TDrawText &t = *w.FTexts[0];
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
    TDrawText *a = AddText(w, 20, 20, QStringLiteral("A"));
    TDrawText *b = AddText(w, 20, 120, QStringLiteral("B"));

    // Editing A, a press on B, then Enter: A takes the box's content, B stays.
    w.FSelectedText = a;
    w.PaintBox1DblClick();
    Type(w.FTextEdit, QStringLiteral("2"));
    QTest::mouseClick(w.PaintBox1, Qt::LeftButton, {}, e.Canvas(QPoint(b->X, b->Y)) + QPoint(3, 3));
    QCOMPARE(w.FSelectedText, b);
    QTest::keyClick(&w, Qt::Key_Return);
    QCOMPARE(Texts(w), (QStringList { "A2", "B" }));
    QCOMPARE(w.FUndoList.Count(), 1);
    QCOMPARE(w.FUndoList[0]->TextIndex, 0);
    QVERIFY(!w.FTextEdit);

    // Editing A, the text tool and a press on free space: A changes, nothing is duplicated.
    w.FSelectedText = a;
    w.PaintBox1DblClick();
    Type(w.FTextEdit, QStringLiteral("3"));
    e.Click("btnText");
    e.Press(QPoint(200, 60));
    e.Release(QPoint(200, 60));
    QCOMPARE(Texts(w), (QStringList { "A23", "B" }));
    QVERIFY(w.FTextEdit && !w.FTextEdit->EditedText());
    QCOMPARE(w.FTextEdit->pos(), w.PaintBox1->mapTo(&w, e.Canvas(QPoint(200, 60))));
}

void TestCaptureText::pressPlacesTheNextText()
{
    TCaptureEditor e;
    QVERIFY(e.Open(QSize(300, 200)));
    TfrmCapture &w = e.W();
    e.Click("btnText");
    e.Press(QPoint(30, 40));
    e.Release(QPoint(30, 40));
    Type(w.FTextEdit, QStringLiteral("one"));
    e.Press(QPoint(100, 120));
    e.Release(QPoint(100, 120));
    // The first is committed and recorded as an Enter would; the next box is open, text mode on.
    QCOMPARE(Texts(w), QStringList { "one" });
    QCOMPARE(QPoint(w.FTexts[0]->X, w.FTexts[0]->Y), QPoint(30, 40));
    QCOMPARE(w.FUndoList.Count(), 1);
    QVERIFY(w.FUndoList[0]->TextCreated);
    QVERIFY(w.FTextMode && w.FTextEdit);
    QCOMPARE(w.btnText->text(), QStringLiteral("[ 文字 ]"));
    QCOMPARE(QPoint(w.FTextX, w.FTextY), QPoint(100, 120));
    QVERIFY(w.FTextEdit->hasFocus());

    // A press outside the picture commits the box and opens none; text mode stays on.
    Type(w.FTextEdit, QStringLiteral("two"));
    const TFitTransform fit = e.Fit();
    QTest::mouseClick(w.PaintBox1, Qt::LeftButton, {}, QPoint(fit.OffsetX - 5, 50));
    QCOMPARE(Texts(w), (QStringList { "one", "two" }));
    QVERIFY(!w.FTextEdit && w.FTextMode);
}

void TestCaptureText::composition()
{
    TCaptureEditor e;
    QVERIFY(e.Open(QSize(300, 200)));
    TfrmCapture &w = e.W();
    e.Click("btnText");
    e.Press(QPoint(30, 40));
    e.Release(QPoint(30, 40));
    TInlineTextBox *box = w.FTextEdit;

    // A preedit shows but is not content; Enter belongs to the input method.
    Compose(box, QStringLiteral("にほん"));
    QVERIFY(box->Composing());
    QCOMPARE(box->text(), QString());
    QTest::keyClick(box, Qt::Key_Return);
    QCOMPARE(w.FTextEdit, box);
    QVERIFY(w.FTexts.IsEmpty());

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
    box = w.FTextEdit;
    Compose(box, QStringLiteral("きゃんせる"));
    Compose(box, QString());
    QTest::keyClick(box, Qt::Key_Return);
    QVERIFY(!w.FTextEdit);
    QCOMPARE(w.FTexts.Count(), 1);

    // A composition never committed, and a press elsewhere: nothing is stored.
    e.Click("btnText");
    e.Press(QPoint(30, 150));
    e.Release(QPoint(30, 150));
    Compose(w.FTextEdit, QStringLiteral("みかくてい"));
    e.Press(QPoint(200, 150));
    e.Release(QPoint(200, 150));
    QCOMPARE(w.FTexts.Count(), 1);
    QCOMPARE(w.FUndoList.Count(), 1);
}

void TestCaptureText::escapeOnlyClosesTheBox()
{
    TCaptureEditor e;
    QVERIFY(e.Open(QSize(300, 200)));
    TfrmCapture &w = e.W();
    e.Click("btnText");
    e.Press(QPoint(30, 40));
    e.Release(QPoint(30, 40));
    Type(w.FTextEdit, QStringLiteral("abc"));
    // During a composition Esc is the input method's: the box stays.
    Compose(w.FTextEdit, QStringLiteral("か"));
    QTest::keyClick(w.FTextEdit, Qt::Key_Escape);
    QVERIFY(w.FTextEdit && w.isVisible());
    Compose(w.FTextEdit, QString());
    QTest::keyClick(w.FTextEdit, Qt::Key_Escape);
    QVERIFY(!w.FTextEdit);
    QVERIFY(w.isVisible());
    QVERIFY(w.FTexts.IsEmpty() && w.FUndoList.IsEmpty());
    QVERIFY(!w.FTextMode);
    // With the box gone, Esc closes the window again.
    QTest::keyClick(&w, Qt::Key_Escape);
    QVERIFY(!w.isVisible());
}

void TestCaptureText::boxesAreFreedOneByOne()
{
    TCaptureEditor e;
    QVERIFY(e.Open(QSize(300, 200)));
    TfrmCapture &w = e.W();
    e.Click("btnText");
    e.Press(QPoint(30, 40));
    e.Release(QPoint(30, 40));
    QPointer<TInlineTextBox> first = w.FTextEdit;
    Type(first, QStringLiteral("a"));
    // Enter closes the first box inside its own key event; a press opens the second at once.
    QTest::keyClick(first, Qt::Key_Return);
    QVERIFY(!w.FTextEdit);
    QVERIFY(first && !first->isVisible());
    e.Click("btnText");
    e.Press(QPoint(30, 100));
    e.Release(QPoint(30, 100));
    QPointer<TInlineTextBox> second = w.FTextEdit;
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
    // A text of that size, selected by a click.
    TDrawText *text = AddText(w, 30, 40, QStringLiteral("T"), start);
    QTest::mouseClick(w.PaintBox1, Qt::LeftButton, {}, e.Canvas(QPoint(30, 40)) + QPoint(2, 2));
    QCOMPARE(w.FSelectedText, text);
    QCOMPARE(w.FTextSize, start);
    int before = start;
    for (const int size : sizes) {
        e.Click(qPrintable(button));
        QCOMPARE(w.FTextSize, size);
        QCOMPARE(text->Size, size);
        QCOMPARE(w.cmbSize->currentText(), QString::number(size));
        const TUndoItem &u = *w.FUndoList[w.FUndoList.Count() - 1];
        QCOMPARE(u.UndoType, utSizeText);
        if (size != before) {
            QCOMPARE(u.OldTextSize, before);
            QCOMPARE(u.NewTextSize, size);
        }
        before = size;
    }
    // The step that changed nothing recorded nothing.
    QCOMPARE(w.FUndoList.Count(), 1);

    // Without a selection the step only changes the size of the next text.
    w.FSelectedText = nullptr;
    e.Click("btnTextSizeUp");
    QCOMPARE(text->Size, sizes.last());
    QCOMPARE(w.FUndoList.Count(), 1);
}

void TestCaptureText::sizeListStaysInNumericOrder()
{
    TCaptureEditor e;
    QVERIFY(e.Open(QSize(300, 200)));
    TfrmCapture &w = e.W();
    w.cmbSize->setCurrentIndex(w.cmbSize->findText(QStringLiteral("60")));
    QCOMPARE(w.FTextSize, 60);
    e.Click("btnTextSizeUp");
    // "62" is not listed: added, it stands after "60".
    QCOMPARE(w.cmbSize->itemText(w.cmbSize->findText(QStringLiteral("60")) + 1), QStringLiteral("62"));
    for (int i = 0; i < 6; ++i)
        e.Click("btnTextSizeUp");
    QCOMPARE(w.FTextSize, 72);
    for (int i = 0; i < 33; ++i)
        e.Click("btnTextSizeDown");
    QCOMPARE(w.FTextSize, 8);
    QStringList items;
    for (int i = 0; i < w.cmbSize->count(); ++i)
        items << w.cmbSize->itemText(i);
    // Every even size from 8 to 72 was stepped over, the listed ones among them.
    QStringList expected;
    for (int n = 8; n <= 72; n += 2)
        expected << QString::number(n);
    QCOMPARE(items, expected);
    QCOMPARE(w.cmbSize->currentText(), QStringLiteral("8"));

    // A listed size typed into the box is chosen; anything else changes nothing.
    w.cmbSize->setEditText(QStringLiteral("99"));
    QCOMPARE(w.FTextSize, 8);
    w.cmbSize->setEditText(QStringLiteral("24"));
    QCOMPARE(w.FTextSize, 24);
}

void TestCaptureText::doubleClickEditsInPlace()
{
    TCaptureEditor e;
    QVERIFY(e.Open(QSize(300, 200)));
    TfrmCapture &w = e.W();
    TDrawText *text = AddText(w, 60, 50, QStringLiteral("ＷＷＷ"), 20, clBlue);
    const QPoint at = e.Canvas(QPoint(60, 50));
    const QRect cell(at, TextExtent(AnnotationFont(*text, e.Fit().Scale), text->Text, w.PaintBox1));
    const QRgb blue = qRgb(0, 0, 255);
    QVERIFY(Shown(w, cell, blue) > 20);

    QTest::mouseClick(w.PaintBox1, Qt::LeftButton, {}, at + QPoint(3, 3));
    QTest::mouseDClick(w.PaintBox1, Qt::LeftButton, {}, at + QPoint(3, 3));
    QTest::mouseRelease(w.PaintBox1, Qt::LeftButton, {}, at + QPoint(3, 3));
    QVERIFY(w.FTextEdit);
    QCOMPARE(w.FTextEdit->EditedText(), text);
    QVERIFY(w.FEditingText);
    QVERIFY(!w.FTextMode && !w.FMovingText);
    QCOMPARE(w.FTextEdit->text(), text->Text);
    QCOMPARE(w.FTextEdit->cursorPosition(), int(text->Text.size()));
    QCOMPARE(w.FTextEdit->pos(), w.PaintBox1->mapTo(&w, at));
    QCOMPARE(w.FTextEdit->font().pointSize(), AnnotationFont(*text, e.Fit().Scale).pointSize());
    QCOMPARE(w.FTextEdit->palette().color(QPalette::Text), QColor(Qt::blue));
    QVERIFY(w.FTextEdit->width() >= 300);
    QVERIFY(w.FTextEdit->hasFocus());
    QVERIFY(w.FUndoList.IsEmpty());
    // Only the box shows the text now.
    QCOMPARE(Shown(w, cell, blue), 0);

    // Typing widens the box to its content.
    Type(w.FTextEdit, QStringLiteral("ＷＷＷＷＷＷＷＷＷＷＷＷＷＷＷＷＷＷＷＷ"));
    QVERIFY(w.FTextEdit->width() >= QFontMetrics(w.FTextEdit->font()).horizontalAdvance(w.FTextEdit->text()) + 80);

    QTest::keyClick(w.FTextEdit, Qt::Key_Escape);
    QVERIFY(!w.FTextEdit && !w.FEditingText);
    QCOMPARE(text->Text, QStringLiteral("ＷＷＷ"));
    QVERIFY(Shown(w, cell, blue) > 20);
    QVERIFY(w.FUndoList.IsEmpty());
}

void TestCaptureText::selectingAndMovingAText()
{
    TCaptureEditor e;
    QVERIFY(e.Open(QSize(300, 200)));
    TfrmCapture &w = e.W();
    TDrawText *text = AddText(w, 60, 50, QStringLiteral("move"), 32, clGreen);
    text->FontName = QStringLiteral("メイリオ");
    text->Bold = true;

    e.Drag(QPoint(61, 51), QPoint(101, 41));
    QCOMPARE(w.FSelectedText, text);
    QCOMPARE(QPoint(text->X, text->Y), QPoint(100, 40));
    QCOMPARE(w.FUndoList.Count(), 1);
    const TUndoItem &u = *w.FUndoList[0];
    QCOMPARE(u.UndoType, utMoveText);
    QCOMPARE(u.TextIndex, 0);
    QCOMPARE(QPoint(u.OldTextX, u.OldTextY), QPoint(60, 50));
    QCOMPARE(QPoint(u.NewTextX, u.NewTextY), QPoint(100, 40));
    // The toolbar shows the text's settings, and they are those of the next text.
    QCOMPARE(w.cmbFont->currentText(), QStringLiteral("メイリオ"));
    QCOMPARE(w.cmbSize->currentText(), QStringLiteral("32"));
    QCOMPARE(w.FTextSize, 32);
    QVERIFY(w.pnlColorGreen->IsRaised());
    QCOMPARE(w.btnBold->text(), QStringLiteral("[ B ]"));
    QCOMPARE(w.btnItalic->text(), QStringLiteral("I"));
    QVERIFY(w.cmbFont->isEnabled());
    // Selecting recorded nothing else: no font or size change.
    QCOMPARE(w.FUndoList.Count(), 1);

    // A click without a move records nothing.
    e.Press(QPoint(101, 41));
    e.Release(QPoint(101, 41));
    QCOMPARE(w.FUndoList.Count(), 1);
    // A press on free space with the pen deselects it.
    e.Press(QPoint(250, 180));
    e.Release(QPoint(250, 180));
    QVERIFY(!w.FSelectedText);
    QVERIFY(!w.cmbFont->isEnabled());
}

void TestCaptureText::styleAndFontRecords()
{
    TCaptureEditor e;
    QVERIFY(e.Open(QSize(300, 200)));
    TfrmCapture &w = e.W();
    // No text selected: the font of new texts changes, recorded with no index.
    w.cmbFont->setCurrentIndex(w.cmbFont->findText(QStringLiteral("ＭＳ 明朝")));
    QCOMPARE(w.FTextFontName, QStringLiteral("ＭＳ 明朝"));
    QCOMPARE(w.FUndoList.Count(), 1);
    QCOMPARE(w.FUndoList[0]->UndoType, utFontText);
    QCOMPARE(w.FUndoList[0]->TextIndex, -1);
    QCOMPARE(w.FUndoList[0]->OldTextFontName, Gothic);
    QCOMPARE(w.FUndoList[0]->NewTextFontName, QStringLiteral("ＭＳ 明朝"));

    // B with no text selected: only the style of the next text. It acts with the text tool.
    e.Click("btnBold");
    QVERIFY(!w.FTextBold);
    e.Click("btnText");
    e.Click("btnBold");
    QVERIFY(w.FTextBold);
    QCOMPARE(w.btnBold->text(), QStringLiteral("[ B ]"));
    QCOMPARE(w.FUndoList.Count(), 1);
    e.Press(QPoint(30, 40));
    e.Release(QPoint(30, 40));
    QVERIFY(w.FTextEdit->font().bold());
    Type(w.FTextEdit, QStringLiteral("bold"));
    e.Click("btnItalic");
    QVERIFY(w.FTextEdit->font().italic());
    QVERIFY(w.FTextEdit->hasFocus());
    QTest::keyClick(w.FTextEdit, Qt::Key_Return);
    TDrawText *text = w.FTexts[0];
    QVERIFY(text->Bold && text->Italic);
    QCOMPARE(text->FontName, QStringLiteral("ＭＳ 明朝"));

    // Selected: each click of B is recorded, the second one too.
    w.FUndoList.Clear();
    QTest::mouseClick(w.PaintBox1, Qt::LeftButton, {}, e.Canvas(QPoint(30, 40)) + QPoint(3, 3));
    QCOMPARE(w.FSelectedText, text);
    e.Click("btnBold");
    e.Click("btnBold");
    QCOMPARE(w.FUndoList.Count(), 2);
    const TUndoItem &u = *w.FUndoList[0];
    QCOMPARE(u.UndoType, utStyleText);
    QVERIFY(u.OldTextBold && u.OldTextItalic && !u.NewTextBold && u.NewTextItalic);
    QVERIFY(text->Bold);

    // The font box with a text selected changes that text.
    w.cmbFont->setCurrentIndex(w.cmbFont->findText(QStringLiteral("メイリオ")));
    QCOMPARE(text->FontName, QStringLiteral("メイリオ"));
    QCOMPARE(w.FUndoList.Count(), 3);
    QCOMPARE(w.FUndoList[2]->TextIndex, 0);
    QCOMPARE(w.FUndoList[2]->OldTextFontName, QStringLiteral("ＭＳ 明朝"));
}

void TestCaptureText::earliestTextWinsAnOverlap()
{
    TCaptureEditor e;
    QVERIFY(e.Open(QSize(300, 200)));
    TfrmCapture &w = e.W();
    TDrawText *first = AddText(w, 50, 50, QStringLiteral("first"));
    AddText(w, 55, 52, QStringLiteral("second"));
    const QPoint at = e.Canvas(QPoint(50, 50));
    QCOMPARE(w.TextAt(at.x() + 20, at.y() + 10), first);
    QCOMPARE(w.TextAt(at.x(), at.y()), first);
    QCOMPARE(w.TextAt(at.x() - 1, at.y()), nullptr);
    const QSize extent = TextExtent(AnnotationFont(*first, e.Fit().Scale), first->Text, w.PaintBox1);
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
    if (inPlace) {
        AddText(w, 40, 50, QStringLiteral("gone"));
        w.FSelectedText = w.FTexts[0];
        w.PaintBox1DblClick();
    } else {
        e.Click("btnText");
        e.Press(QPoint(40, 50));
        e.Release(QPoint(40, 50));
    }
    QVERIFY(w.FTextEdit);
    Type(w.FTextEdit, QStringLiteral("x"));
    e.Click("btnClearAll");
    QVERIFY(!w.FTextEdit && !w.FEditingText && !w.FSelectedText);
    QVERIFY(w.FTexts.IsEmpty());
    // Nothing of the box comes back after the clear.
    QTest::qWait(0);
    QVERIFY(w.FTexts.IsEmpty());
    QCOMPARE(w.FUndoList.Count(), 2);
    QCOMPARE(w.FUndoList[1]->UndoType, utClearAll);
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
    TDrawText *italic = AddText(w, 20, 20, QStringLiteral("italic"), 20);
    italic->Italic = true;
    TDrawText *plain = AddText(w, 20, 100, QStringLiteral("plain"), 48);
    QTest::mouseClick(w.PaintBox1, Qt::LeftButton, {}, e.Canvas(QPoint(20, 20)) + QPoint(3, 3));
    QCOMPARE(w.FSelectedText, italic);
    QVERIFY(w.FTextItalic);
    e.Click("btnRectangle");
    QTest::mouseClick(w.PaintBox1, Qt::LeftButton, {}, e.Canvas(QPoint(20, 100)) + QPoint(3, 3));
    QCOMPARE(w.FSelectedText, plain);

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
    e.Click("btnText");
    e.Press(QPoint(40, 50));
    e.Release(QPoint(40, 50));
    QVERIFY(w.FTextEdit);
    Type(w.FTextEdit, QStringLiteral("ab"));

    auto *widget = w.findChild<QWidget *>(control);
    QVERIFY(widget);
    if (auto *box = qobject_cast<QComboBox *>(widget)) {
        // Chosen with the keys, as after a Tab into the box.
        box->setFocus();
        QTest::keyClick(box, Qt::Key_Down);
    } else {
        QTest::mouseClick(widget, Qt::LeftButton);
    }
    QVERIFY(w.FTextEdit);
    QTRY_VERIFY(w.FTextEdit->hasFocus());
    Type(QApplication::focusWidget(), QStringLiteral("c"));
    QCOMPARE(w.FTextEdit->text(), QStringLiteral("abc"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QVERIFY(!w.FTextEdit);
    QVERIFY(w.isVisible());
    QVERIFY(e.Dialogs.Questions.isEmpty());
}

void TestCaptureText::undoAndRedoOfTexts()
{
    TCaptureEditor e;
    QVERIFY(e.Open(QSize(300, 200)));
    TfrmCapture &w = e.W();
    const auto undo = [&] { QTest::keyClick(&w, Qt::Key_Z, Qt::ControlModifier); };
    const auto redo = [&] { QTest::keyClick(&w, Qt::Key_Y, Qt::ControlModifier); };

    // A text of a record with no content, edited: undone, it is empty again, not gone.
    AddText(w, 40, 50, QString());
    w.FSelectedText = w.FTexts[0];
    w.PaintBox1DblClick();
    Type(w.FTextEdit, QStringLiteral("now"));
    QTest::keyClick(w.FTextEdit, Qt::Key_Return);
    undo();
    QCOMPARE(Texts(w), QStringList { QString() });
    redo();
    QCOMPARE(Texts(w), QStringList { "now" });

    // A new text, selected, undone: gone and no longer selected; redone: back, unselected.
    e.Click("btnText");
    e.Press(QPoint(40, 120));
    e.Release(QPoint(40, 120));
    Type(w.FTextEdit, QStringLiteral("new"));
    QTest::keyClick(w.FTextEdit, Qt::Key_Return);
    QTest::mouseClick(w.PaintBox1, Qt::LeftButton, {}, e.Canvas(QPoint(40, 120)) + QPoint(2, 2));
    QCOMPARE(w.FSelectedText, w.FTexts[1]);
    undo();
    QCOMPARE(Texts(w), QStringList { "now" });
    QVERIFY(!w.FSelectedText && !w.FMovingText);
    redo();
    QCOMPARE(Texts(w), (QStringList { "now", "new" }));
    QVERIFY(!w.FSelectedText);
}

QM_TEST_MAIN(TestCaptureText)
#include "tst_capture_text.moc"
