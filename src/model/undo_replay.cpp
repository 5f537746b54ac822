/*
 * Moves objects between the model's lists and an undo item, so that an object outside its list
 * still has exactly one owner. HoldOf picks the item's pointer and owner fields for a type;
 * TakeOut fills that pair and PutBack empties it. TakeOutAll and PutBackAll do the same for whole
 * lists of strokes and texts, without the pointer fields.
 */
#include "model/undo_replay.h"

#include <utility>

namespace {
// Both members are references, so writing through a hold changes the item itself, even when the
// hold is const.
template <class T> struct THold
{
    T *&Data;
    std::unique_ptr<T> &Held;
};

template <class T> THold<T> HoldOf(TUndoItem &);
template <> THold<TDrawLine> HoldOf(TUndoItem &u)
{
    return { u.LineData, u.HeldLine };
}
template <> THold<TDrawText> HoldOf(TUndoItem &u)
{
    return { u.TextData, u.HeldText };
}
template <> THold<TDrawShape> HoldOf(TUndoItem &u)
{
    return { u.ShapeData, u.HeldShape };
}
template <> THold<TMosaicArea> HoldOf(TUndoItem &u)
{
    return { u.MosaicData, u.HeldMosaic };
}
template <> THold<TBlurArea> HoldOf(TUndoItem &u)
{
    return { u.BlurData, u.HeldBlur };
}

// Unlike TOwningList::Insert, an index out of range appends rather than clamping to the front.
template <class T> T *InsertAtOrAppend(TOwningList<T> &AList, int AIndex, std::unique_ptr<T> AObject)
{
    // The range is tested first because Insert throws outside it. With 3 objects, index 3 inserts
    // at the end, while 4 or -1 appends.
    if (AIndex >= 0 && AIndex <= AList.Count())
        return AList.Insert(AIndex, std::move(AObject));
    return AList.Add(std::move(AObject));
}

template <class T> void PutBackEach(TOwningList<T> &AHeld, TOwningList<T> &AList)
{
    int index = 0;
    for (std::unique_ptr<T> &object : AHeld.ExtractAll())
        InsertAtOrAppend(AList, index++, std::move(object));
}
} // namespace

template <class T> T *TakeOut(TUndoItem &AItem, TOwningList<T> &AList, int AIndex)
{
    // Checked before the item is touched, so a wrong index leaves its present hold as it was.
    if (!ObjectAt(AList, AIndex))
        return nullptr;
    const THold<T> hold = HoldOf<T>(AItem);
    hold.Held = AList.ExtractAt(AIndex);
    hold.Data = hold.Held.get();
    return hold.Data;
}

template <class T> T *PutBack(TUndoItem &AItem, TOwningList<T> &AList, int AIndex)
{
    const THold<T> hold = HoldOf<T>(AItem);
    // The pointer field is kept here, as it may name an object that is still in its list.
    if (!hold.Held)
        return nullptr;
    T *object = InsertAtOrAppend(AList, AIndex, std::move(hold.Held));
    hold.Data = nullptr;
    return object;
}

// The template bodies are in this source file, so callers link against these instantiations. A new
// object type needs a line for both functions and a HoldOf specialization.
template TDrawLine *TakeOut(TUndoItem &, TOwningList<TDrawLine> &, int);
template TDrawText *TakeOut(TUndoItem &, TOwningList<TDrawText> &, int);
template TDrawShape *TakeOut(TUndoItem &, TOwningList<TDrawShape> &, int);
template TMosaicArea *TakeOut(TUndoItem &, TOwningList<TMosaicArea> &, int);
template TBlurArea *TakeOut(TUndoItem &, TOwningList<TBlurArea> &, int);
template TDrawLine *PutBack(TUndoItem &, TOwningList<TDrawLine> &, int);
template TDrawText *PutBack(TUndoItem &, TOwningList<TDrawText> &, int);
template TDrawShape *PutBack(TUndoItem &, TOwningList<TDrawShape> &, int);
template TMosaicArea *PutBack(TUndoItem &, TOwningList<TMosaicArea> &, int);
template TBlurArea *PutBack(TUndoItem &, TOwningList<TBlurArea> &, int);

bool TakeOutAll(TUndoItem &AItem, TOwningList<TDrawLine> &ALines, TOwningList<TDrawText> &ATexts)
{
    if (ALines.IsEmpty() && ATexts.IsEmpty())
        return false;
    AItem.HeldLines = std::exchange(ALines, TOwningList<TDrawLine>());
    AItem.HeldTexts = std::exchange(ATexts, TOwningList<TDrawText>());
    return true;
}

void PutBackAll(TUndoItem &AItem, TOwningList<TDrawLine> &ALines, TOwningList<TDrawText> &ATexts)
{
    // The held lists are emptied by this, so a second call puts nothing back.
    PutBackEach(AItem.HeldLines, ALines);
    PutBackEach(AItem.HeldTexts, ATexts);
}
