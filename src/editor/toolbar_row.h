#pragma once

#include <QFrame>

#include <vector>

// One row of the toolbar: its controls from left to right at their design positions, or further
// right where the control before needs more room with this system's fonts. Where the window is
// too narrow for the row, the row goes on in a line below it, so every control stays reachable.
// Everything is in logical pixels, so the row scales with the screen.
class TToolbarRow : public QFrame
{
public:
    static constexpr int LineHeight = 40;

    TToolbarRow(QWidget *parent, const char *name);
    // A taller control than designed is centred in its line.
    void Place(QWidget *w, int left, int top, int width, int height, int designHeight);
    // Lines the controls up within AWidth and takes the height of the lines used.
    void Arrange(int AWidth);

private:
    struct TSlot
    {
        QWidget *Widget;
        int Left, Top, DesignHeight;
    };
    std::vector<TSlot> FSlots;
};
