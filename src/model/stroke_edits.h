#pragma once

#include "model/edit.h"

// An eraser drag: copies of every stroke before and after it. Each replay puts fresh copies
// in place, so the edit keeps its own for the next time.
class TStrokesErased final : public TEdit
{
public:
    TStrokesErased(const TOwningList<TDrawLine> &before, const TOwningList<TDrawLine> &after);
    void Undo(TEditTarget &target) override;
    void Redo(TEditTarget &target) override;
    void Shift(TShift d) override;
    const TOwningList<TDrawLine> &Before() const { return FBefore; }
    const TOwningList<TDrawLine> &After() const { return FAfter; }

private:
    TOwningList<TDrawLine> FBefore, FAfter;
};

// Clear all: every stroke and text taken out at once, each put back at its old index (at
// the end when the list is now shorter).
class TStrokesAndTextsCleared final : public TEdit
{
public:
    // Takes them out; false when there were none, and then the edit holds nothing.
    bool TakeOut(TEditTarget &target);
    void Undo(TEditTarget &target) override;
    void Redo(TEditTarget &target) override;
    void Shift(TShift d) override;
    const TOwningList<TDrawLine> &Lines() const { return FLines; }
    const TOwningList<TDrawText> &Texts() const { return FTexts; }

private:
    TOwningList<TDrawLine> FLines;
    TOwningList<TDrawText> FTexts;
};
