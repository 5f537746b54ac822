#pragma once

#include <QObject>

// The program's hot keys, by the ids they are registered with.
enum THotKeyId : int { HotKeyCapture = 1, HotKeyShowMain = 2, HotKeyCancelWait = 3 };

// System-wide hot keys. A key taken by another program cannot be registered.
class THotKeys : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    // Returns false when the key could not be registered; nothing stays half-registered.
    virtual bool Register(int id, Qt::KeyboardModifiers modifiers, Qt::Key key) = 0;
    virtual void Unregister(int id) = 0;

Q_SIGNALS:
    // One signal per press: holding the keys does not repeat it.
    void Pressed(int id);
    // What the user should hear about the keys, once: where the desktop bound none of them.
    void Notice(const QString &AText);
};
