#pragma once

// Whether the Wayland compositor (WAYLAND_DISPLAY) draws window decorations itself, as sway and
// KWin do (xdg-decoration); false without a compositor. Asked before Qt connects.
bool CompositorDecoratesWindows();
