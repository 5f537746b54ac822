#pragma once

// The region being selected on the frozen screen, in canvas pixels: its corners as the drag
// leaves them, whether a drag is under way or one has ended, whether the monitor under
// the pointer is to be selected once the window is active, and whether the outline follows
// the pointer from window to window (until the first press).
struct TRegionSelection
{
    bool Selecting = false;
    bool Selected = false;
    int StartX = 0, StartY = 0, EndX = 0, EndY = 0;
    bool Preselect = false;
    bool FollowPointer = false;
};
