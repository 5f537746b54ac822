#pragma once

#include <QApplication>
#include <QInputMethodEvent>
#include <QWidget>

// An input method's event: a preedit being composed, or a commit string with none.
inline void Compose(QWidget *box, const QString &preedit)
{
    QInputMethodEvent event(preedit, { { QInputMethodEvent::Cursor, int(preedit.size()), 1, {} } });
    QApplication::sendEvent(box, &event);
}

inline void CommitString(QWidget *box, const QString &text)
{
    QInputMethodEvent event;
    event.setCommitString(text);
    QApplication::sendEvent(box, &event);
}
