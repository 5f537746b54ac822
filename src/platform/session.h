#pragma once

// Whether this process talks to a Wayland compositor. Under XWayland (QT_QPA_PLATFORM=xcb) it does
// not: the X11 paths serve there.
bool IsWaylandSession();
