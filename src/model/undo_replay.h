#pragma once

#include "model/owning_list.h"
#include "model/undo_item.h"

// The object at AIndex, or nothing when the index is out of range.
template <class T> T *ObjectAt(const TOwningList<T> &AList, int AIndex)
{
    return AIndex >= 0 && AIndex < AList.Count() ? AList[AIndex] : nullptr;
}

// Takes the object at AIndex out of AList into the item, which owns it from then on and
// names it in its *Data field. Returns it, or nothing when the index is out of range.
template <class T> T *TakeOut(TUndoItem &AItem, TOwningList<T> &AList, int AIndex);

// Puts the object the item holds back into AList at AIndex, or at the end when AIndex is
// below 0 or past the end, and clears the item's *Data field. Returns it, or nothing
// when the item holds none (a reference to an object still in its list is not a hold).
template <class T> T *PutBack(TUndoItem &AItem, TOwningList<T> &AList, int AIndex);

// Takes every stroke and text out into the item; returns whether there was any.
bool TakeOutAll(TUndoItem &AItem, TOwningList<TDrawLine> &ALines, TOwningList<TDrawText> &ATexts);
// Puts them back, each at its old index or at the end when the list is now shorter.
void PutBackAll(TUndoItem &AItem, TOwningList<TDrawLine> &ALines, TOwningList<TDrawText> &ATexts);

// Stores a rectangle's two corners as recorded.
template <class T>
void SetCorners(T &AObject, std::int32_t ALeft, std::int32_t ATop, std::int32_t ARight, std::int32_t ABottom)
{
    AObject.Left = ALeft;
    AObject.Top = ATop;
    AObject.Right = ARight;
    AObject.Bottom = ABottom;
}
