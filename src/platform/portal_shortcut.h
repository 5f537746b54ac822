#pragma once

#include <QDBusArgument>
#include <QList>
#include <QString>
#include <QVariantMap>

// One entry of the global-shortcuts portal's a(sa{sv}) lists.
struct TPortalShortcut
{
    QString Id;
    QVariantMap Properties;
};
using TPortalShortcuts = QList<TPortalShortcut>;

QDBusArgument &operator<<(QDBusArgument &AArgument, const TPortalShortcut &AShortcut);
const QDBusArgument &operator>>(const QDBusArgument &AArgument, TPortalShortcut &AShortcut);

Q_DECLARE_METATYPE(TPortalShortcut)
Q_DECLARE_METATYPE(TPortalShortcuts)

// The portal's notation of a key: "CTRL+SHIFT+F12".
QString PortalTrigger(Qt::KeyboardModifiers AModifiers, Qt::Key AKey);
// The portal's id of one of the program's hot keys; stable, since the desktop remembers bindings by it.
QString PortalShortcutId(int AHotKeyId);
int HotKeyIdOfPortalShortcut(const QString &AId);
