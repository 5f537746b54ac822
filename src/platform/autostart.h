#pragma once

#include <QString>

// The desktop's application id: the menu entry's, the icon's and the autostart entry's name.
inline const QString DesktopAppId = QStringLiteral("org.quillmark.Quillmark");

// The entry in the user's XDG autostart folder that starts the running program at login.
QString AutoStartEntryPath();

// Whether the entry exists and is not hidden (a desktop's way of switching it off).
bool StartsAtLogin();

// Writes the entry, starting this executable, or removes it. Throws TAppError naming the file
// when it cannot be written or removed.
void SetStartAtLogin(bool AStart);
