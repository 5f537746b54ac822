/*
 * Undoable edits of a callout's colour, aim point, and text with its box. Each finds its callout
 * by list index when applied, so edits must be undone and redone in recorded order for the index
 * to mean the same object.
 */
#pragma once

#include "model/drag_rules.h"
#include "model/object_edits.h"

using TCalloutColourChanged = TMemberChanged<TCallout, TColor, &TCallout::Color>;

// Taking the aim as one QPoint makes TTraitChanged::Shift move it with a crop.
inline void SetAim(TCallout &c, const QPoint &at)
{
    c.PointX = at.x();
    c.PointY = at.y();
}
// The point a callout's tail points at, dragged elsewhere.
using TCalloutAimed = TTraitChanged<TCallout, QPoint, &SetAim>;

// A callout's text typed again: the text and the box, which grew to hold it.
class TCalloutTextChanged final : public TEdit
{
public:
    TCalloutTextChanged(int index, QString beforeText, TRect beforeBox, QString afterText, TRect afterBox)
        : FIndex(index)
        , FBeforeText(std::move(beforeText))
        , FAfterText(std::move(afterText))
        , FBeforeBox(beforeBox)
        , FAfterBox(afterBox)
    {
    }
    void Undo(TEditTarget &target) override { Apply(target, FBeforeText, FBeforeBox); }
    void Redo(TEditTarget &target) override { Apply(target, FAfterText, FAfterBox); }
    void Shift(TShift d) override
    {
        // Both boxes move, as either may be restored after the crop.
        for (TRect *r : { &FBeforeBox, &FAfterBox })
            ShiftCorners(r->Left, r->Top, r->Right, r->Bottom, d);
    }

private:
    void Apply(TEditTarget &target, const QString &text, const TRect &box)
    {
        // An index out of range changes nothing.
        if (TCallout *c = ObjectAt(target.Objects().Callouts, FIndex)) {
            c->Text = text;
            SetStoredCorners(*c, box);
        }
    }

    int FIndex;
    QString FBeforeText, FAfterText;
    TRect FBeforeBox, FAfterBox;
};
