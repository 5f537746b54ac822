#pragma once

#include <QLineEdit>

struct TDrawText;

// The edit box that floats over the canvas while a text is typed. Qt does the typing and
// the input method's composition; the box hands Enter and Esc to the window, except while
// a composition is in progress: then they belong to the input method.
class TInlineTextBox : public QLineEdit
{
    Q_OBJECT
public:
    // `edited` is the text the box edits in place, none for a new text.
    TInlineTextBox(TDrawText *edited, QWidget *parent);

    // The text the box edits, by identity: a commit applies to it whatever is selected then.
    TDrawText *EditedText() const { return FEditedText; }

    // A preedit shown by the input method and not yet committed. It is taken from the input
    // method's events to this box, not from Qt's own copy, which can outlive a composition
    // the user cancelled.
    bool Composing() const { return !FPreedit.isEmpty(); }

    // Before the content is read: a composition in progress becomes content.
    void CommitComposition();

Q_SIGNALS:
    // Enter or Esc outside a composition.
    void KeyDown(int Key);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;

private:
    TDrawText *FEditedText;
    QString FPreedit;
};
