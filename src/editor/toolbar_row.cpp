/*
 * Arranges controls in lines: Place records design positions, and Arrange walks them in the order
 * placed, wrapping at the given width.
 */
#include "editor/toolbar_row.h"

#include <algorithm>

namespace {
constexpr int Gap = 4;
}

TToolbarRow::TToolbarRow(QWidget *parent, const char *name)
    : QFrame(parent)
{
    setObjectName(QString::fromLatin1(name));
    setFixedHeight(LineHeight);
}

void TToolbarRow::Place(QWidget *w, int left, int top, int width, int height, int designHeight)
{
    FSlots.push_back(TSlot { w, left, top, designHeight });
    w->resize(width, height);
    Arrange(QWIDGETSIZE_MAX);
}

void TToolbarRow::Arrange(int AWidth)
{
    int line = 0, right = -Gap, shift = 0;
    for (const TSlot &s : FSlots) {
        QWidget *w = s.Widget;
        // Hidden controls take no room; this holds even before the row itself is shown.
        if (!w->isVisibleTo(this))
            continue;
        int x = std::max(s.Left - shift, right + Gap);
        // A control wider than the whole window still starts a line of its own.
        if (x + w->width() > AWidth && right > 0) {
            ++line;
            // Later controls keep their design distance from this one: after a break at Left 260,
            // Left 300 gives x 40, if free.
            shift = s.Left;
            x = 0;
        }
        const int y = w->height() > s.DesignHeight ? (LineHeight - w->height()) / 2 : s.Top;
        w->move(x, line * LineHeight + y);
        right = x + w->width();
    }
    setFixedHeight((line + 1) * LineHeight);
}
