/*
 * Translates hot keys to and from the portal's terms: the D-Bus structure of a shortcut, the
 * trigger text and the shortcut ids. PortalShortcutId and HotKeyIdOfPortalShortcut mirror each
 * other, so an id text changed in one must change in the other, or presses are no longer
 * recognised.
 */
#include "platform/portal_shortcut.h"

#include "platform/hot_keys.h"

#include <QKeySequence>

QDBusArgument &operator<<(QDBusArgument &AArgument, const TPortalShortcut &AShortcut)
{
    AArgument.beginStructure();
    AArgument << AShortcut.Id << AShortcut.Properties;
    AArgument.endStructure();
    return AArgument;
}

const QDBusArgument &operator>>(const QDBusArgument &AArgument, TPortalShortcut &AShortcut)
{
    // The fields are read in the order in which operator<< writes them, as a D-Bus structure is
    // told apart by position, not by name.
    AArgument.beginStructure();
    AArgument >> AShortcut.Id >> AShortcut.Properties;
    AArgument.endStructure();
    return AArgument;
}

QString PortalTrigger(Qt::KeyboardModifiers AModifiers, Qt::Key AKey)
{
    // Control and Shift with F12 give "CTRL+SHIFT+F12".
    QString trigger;
    if (AModifiers & Qt::ControlModifier)
        trigger += QStringLiteral("CTRL+");
    if (AModifiers & Qt::AltModifier)
        trigger += QStringLiteral("ALT+");
    if (AModifiers & Qt::ShiftModifier)
        trigger += QStringLiteral("SHIFT+");
    if (AModifiers & Qt::MetaModifier)
        trigger += QStringLiteral("LOGO+");
    return trigger + QKeySequence(AKey).toString(QKeySequence::PortableText);
}

QString PortalShortcutId(int AHotKeyId)
{
    switch (AHotKeyId) {
    case HotKeyCapture:
        return QStringLiteral("capture");
    case HotKeyShowMain:
        return QStringLiteral("show-library");
    default:
        return QStringLiteral("hot-key-%1").arg(AHotKeyId);
    }
}

int HotKeyIdOfPortalShortcut(const QString &AId)
{
    if (AId == QLatin1String("capture"))
        return HotKeyCapture;
    if (AId == QLatin1String("show-library"))
        return HotKeyShowMain;
    bool ok = false;
    // The prefix has 8 characters: "hot-key-3" gives 3, while "hot-key-x" or a text without the
    // prefix leaves ok false and gives 0.
    const int id = AId.startsWith(QLatin1String("hot-key-")) ? AId.mid(8).toInt(&ok) : 0;
    return ok ? id : 0;
}
