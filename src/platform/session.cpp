/*
 * The answer comes from the Qt platform plugin in use, not from the environment.
 */
#include "platform/session.h"

#include <QGuiApplication>

bool IsWaylandSession()
{
    return QGuiApplication::platformName() == QLatin1String("wayland");
}
