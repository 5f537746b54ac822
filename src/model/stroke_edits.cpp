/*
 * Replays two edits on strokes and texts, which keep their objects in different ways. An erasure
 * holds copies of the whole stroke list and replaces the list with fresh clones; a clear moves the
 * objects themselves between the target's lists and its own.
 */
#include "model/stroke_edits.h"

#include "model/line_clone.h"

#include <utility>

namespace {
template <class T> void PutBackEach(TOwningList<T> &AHeld, TOwningList<T> &AList)
{
    // Counting up from 0 restores the old indices, because the objects before each one are already
    // back.
    int index = 0;
    for (std::unique_ptr<T> &object : AHeld.ExtractAll())
        InsertAtOrAppend(AList, index++, std::move(object));
}
} // namespace

TStrokesErased::TStrokesErased(const TOwningList<TDrawLine> &before, const TOwningList<TDrawLine> &after)
    : FBefore(CloneLines(before))
    , FAfter(CloneLines(after))
{
}

void TStrokesErased::Undo(TEditTarget &target)
{
    target.Objects().Lines = CloneLines(FBefore);
}

void TStrokesErased::Redo(TEditTarget &target)
{
    target.Objects().Lines = CloneLines(FAfter);
}

void TStrokesErased::Shift(TShift d)
{
    ShiftAnnotations(FBefore, d);
    ShiftAnnotations(FAfter, d);
}

bool TStrokesAndTextsCleared::TakeOut(TEditTarget &target)
{
    // The target forgets each object while it is still in its list, before ownership moves.
    TAnnotations &objects = target.Objects();
    for (const auto &t : objects.Texts)
        target.Forget(t.get());
    for (const auto &l : objects.Lines)
        target.Forget(l.get());
    // Returning here leaves what the edit already holds untouched.
    if (objects.Lines.IsEmpty() && objects.Texts.IsEmpty())
        return false;
    FLines = std::exchange(objects.Lines, TOwningList<TDrawLine>());
    FTexts = std::exchange(objects.Texts, TOwningList<TDrawText>());
    return true;
}

void TStrokesAndTextsCleared::Undo(TEditTarget &target)
{
    PutBackEach(FLines, target.Objects().Lines);
    PutBackEach(FTexts, target.Objects().Texts);
}

void TStrokesAndTextsCleared::Redo(TEditTarget &target)
{
    TakeOut(target);
}

void TStrokesAndTextsCleared::Shift(TShift d)
{
    ShiftAnnotations(FLines, d);
    ShiftAnnotations(FTexts, d);
}
