/*
 * Defines the undoable edits of text objects, mostly by giving shared edit templates a member or
 * setter to write and, for some, a notification of the target. Place and style each combine two
 * fields into one value, so they get a setter here. The font for new texts belongs to no object
 * and therefore has an edit class of its own.
 */
#pragma once

#include "model/object_edits.h"

using TTextContentChanged = TMemberChanged<TDrawText, QString, &TDrawText::Text>;
using TTextSizeChanged = TMemberChanged<TDrawText, std::int32_t, &TDrawText::Size, &TEditTarget::TextSizeChanged>;
using TTextFontChanged = TMemberChanged<TDrawText, QString, &TDrawText::FontName, &TEditTarget::TextFontChanged>;
using TTextColourChanged = TMemberChanged<TDrawText, TColor, &TDrawText::Color, &TEditTarget::TextColourChanged>;

inline void SetPlace(TDrawText &t, const QPoint &at)
{
    t.X = at.x();
    t.Y = at.y();
}
// A text dragged to another place.
using TTextMoved = TTraitChanged<TDrawText, QPoint, &SetPlace>;

// Both flags travel together, so a replay sets the pair even when only one was toggled.
struct TTextStyle
{
    bool Bold = false;
    bool Italic = false;

    bool operator==(const TTextStyle &) const = default;
};

inline void SetStyle(TDrawText &t, const TTextStyle &style)
{
    t.Bold = style.Bold;
    t.Italic = style.Italic;
}
// Bold or italic of a text toggled.
using TTextStyleChanged = TTraitChanged<TDrawText, TTextStyle, &SetStyle, &TEditTarget::TextStyleChanged>;

// The font chosen with no text picked: the one new texts take.
class TFontForNewTextsChanged final : public TEdit
{
public:
    TFontForNewTextsChanged(QString before, QString after)
        : FBefore(std::move(before))
        , FAfter(std::move(after))
    {
    }
    // Replay goes through the target alone; no existing text is touched here.
    void Undo(TEditTarget &target) override { target.FontForNewTextsChanged(FBefore); }
    void Redo(TEditTarget &target) override { target.FontForNewTextsChanged(FAfter); }
    const QString &Before() const { return FBefore; }
    const QString &After() const { return FAfter; }

private:
    QString FBefore, FAfter;
};
