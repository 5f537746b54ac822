#pragma once

#include <QRect>

#include <vector>

// The top-level windows on screen, the top-most first, in root window pixels: each window
// manager's frame with its decorations, and menus and tooltips as they are. Empty where no
// client may know other programs' windows (Wayland).
std::vector<QRect> TopLevelWindowFrames();
