#pragma once

// Qt ends the process with exit(1) when the connection to the X server or the Wayland compositor
// breaks, right after it warns about it. ALast runs once at that warning, while everything is
// still alive, so work that needs no display can be finished first. Other messages go on to the
// handler that was installed before.
void CallOnDisplayLoss(void (*ALast)());
