#include "editor/inline_text_box.h"

#include <QGuiApplication>
#include <QInputMethod>
#include <QKeyEvent>

TInlineTextBox::TInlineTextBox(TDrawText *edited, QWidget *parent)
    : QLineEdit(parent)
    , FEditedText(edited)
{
    setObjectName(QStringLiteral("TextEdit"));
}

void TInlineTextBox::CommitComposition()
{
    // Without a composition of our own, a commit would hand over whatever Qt still keeps of
    // one the user cancelled; the window resets the input method when the box closes.
    if (Composing())
        QGuiApplication::inputMethod()->commit();
}

void TInlineTextBox::keyPressEvent(QKeyEvent *event)
{
    const int key = event->key();
    if (key != Qt::Key_Return && key != Qt::Key_Enter && key != Qt::Key_Escape) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    // Taken here in every case: passed on, Esc would reach the window and close it.
    event->accept();
    if (!Composing())
        Q_EMIT KeyDown(key);
}

void TInlineTextBox::inputMethodEvent(QInputMethodEvent *event)
{
    FPreedit = event->preeditString();
    QLineEdit::inputMethodEvent(event);
}
