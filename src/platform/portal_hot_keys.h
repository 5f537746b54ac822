#pragma once

#include "platform/hot_keys.h"

#include <QDBusMessage>

#include <map>

// Hot keys through the desktop's global-shortcuts portal, the only way a Wayland client hears keys
// typed into other windows. The desktop has the last word: it may bind other keys, or none. The
// keys are handed over together once the event loop runs; where the portal is missing or binds
// none of them, the user is told once how to bind the command line instead.
class TPortalHotKeys : public THotKeys
{
    Q_OBJECT
public:
    explicit TPortalHotKeys(QObject *AParent = nullptr);

    // Always true: the answer comes later, from the desktop.
    bool Register(int id, Qt::KeyboardModifiers modifiers, Qt::Key key) override;
    void Unregister(int id) override;

private Q_SLOTS:
    // Takes the whole message: its arguments are (session, shortcut id, timestamp, options).
    void OnActivated(const QDBusMessage &AMessage);

private:
    void CreateSession();
    void ListShortcuts();
    void CheckBound(const QVariantMap &AResults);
    void TellUnavailable();

    // Preferred triggers in the portal's notation, by hot key id.
    std::map<int, QString> FTriggers;
    bool FSessionAsked = false;
    bool FTold = false;
    QString FSession;
};
