#pragma once

#include "model/drag_rules.h"
#include "model/edit.h"
#include "model/rect.h"

#include <memory>
#include <type_traits>

// An object put into its list or taken out of it. While it is out, the edit owns it; it
// goes back at its old index, or at the end when the list is now shorter.
template <class T> class TObjectPresence : public TEdit
{
public:
    int Index() const { return FIndex; }
    // The object while it is out of its list.
    const T *Held() const { return FHeld.get(); }
    void Shift(TShift d) override
    {
        if (FHeld)
            ShiftAnnotation(*FHeld, d);
    }

protected:
    TObjectPresence(int index, std::unique_ptr<T> held)
        : FIndex(index)
        , FHeld(std::move(held))
    {
    }
    void TakeOut(TEditTarget &target)
    {
        TOwningList<T> &list = target.Objects().template Of<T>();
        if (!ObjectAt(list, FIndex))
            return;
        FHeld = list.ExtractAt(FIndex);
        target.Forget(FHeld.get());
        if constexpr (std::is_same_v<T, TBlurArea>)
            target.EndBlurSelection();
    }
    void PutBack(TEditTarget &target)
    {
        if (!FHeld)
            return;
        InsertAtOrAppend(target.Objects().template Of<T>(), FIndex, std::move(FHeld));
    }

private:
    int FIndex;
    std::unique_ptr<T> FHeld;
};

// A new object, at its index in its list.
template <class T> class TObjectAdded final : public TObjectPresence<T>
{
public:
    explicit TObjectAdded(int index)
        : TObjectPresence<T>(index, nullptr)
    {
    }
    void Undo(TEditTarget &target) override { this->TakeOut(target); }
    void Redo(TEditTarget &target) override { this->PutBack(target); }
};

// An object deleted from its index, already out of its list.
template <class T> class TObjectDeleted final : public TObjectPresence<T>
{
public:
    TObjectDeleted(int index, std::unique_ptr<T> object)
        : TObjectPresence<T>(index, std::move(object))
    {
    }
    void Undo(TEditTarget &target) override { this->PutBack(target); }
    void Redo(TEditTarget &target) override { this->TakeOut(target); }
};

enum class TCornersChange : std::uint8_t { Moved, Resized };

// A shape, mosaic area or blur area moved or resized: its stored corners before and after.
template <class T> class TCornersChanged final : public TEdit
{
public:
    TCornersChanged(TCornersChange how, int index, TRect before, TRect after)
        : FHow(how)
        , FIndex(index)
        , FBefore(before)
        , FAfter(after)
    {
    }
    void Undo(TEditTarget &target) override { Apply(target, FBefore); }
    void Redo(TEditTarget &target) override { Apply(target, FAfter); }
    void Shift(TShift d) override
    {
        for (TRect *r : { &FBefore, &FAfter })
            ShiftCorners(r->Left, r->Top, r->Right, r->Bottom, d);
    }
    TCornersChange How() const { return FHow; }
    int Index() const { return FIndex; }
    const TRect &Before() const { return FBefore; }
    const TRect &After() const { return FAfter; }

private:
    void Apply(TEditTarget &target, const TRect &r)
    {
        if (T *o = ObjectAt(target.Objects().template Of<T>(), FIndex))
            SetStoredCorners(*o, r);
    }

    TCornersChange FHow;
    int FIndex;
    TRect FBefore, FAfter;
};

template <class T, class V, V T::*Member> void SetMember(T &o, const V &v)
{
    o.*Member = v;
}

// One trait of an object changed, set by Set: the text of a text, the strength of a blur
// area, a text's place. Shown, when given, tells the window, which may show that trait.
template <class T, class V, void (*Set)(T &, const V &), void (TEditTarget::*Shown)(const T &) = nullptr>
class TTraitChanged final : public TEdit
{
public:
    TTraitChanged(int index, V before, V after)
        : FIndex(index)
        , FBefore(std::move(before))
        , FAfter(std::move(after))
    {
    }
    void Undo(TEditTarget &target) override { Apply(target, FBefore); }
    void Redo(TEditTarget &target) override { Apply(target, FAfter); }
    // A place moves with the picture; no other trait is a position.
    void Shift(TShift d) override
    {
        if constexpr (std::is_same_v<V, QPoint>)
            for (QPoint *p : { &FBefore, &FAfter })
                *p = QPoint(ShiftedCoordinate(p->x(), d.DX), ShiftedCoordinate(p->y(), d.DY));
    }
    int Index() const { return FIndex; }
    const V &Before() const { return FBefore; }
    const V &After() const { return FAfter; }

private:
    void Apply(TEditTarget &target, const V &value)
    {
        T *o = ObjectAt(target.Objects().template Of<T>(), FIndex);
        if (!o)
            return;
        Set(*o, value);
        if constexpr (Shown != nullptr)
            (target.*Shown)(*o);
    }

    int FIndex;
    V FBefore, FAfter;
};

template <class T, class V, V T::*Member, void (TEditTarget::*Shown)(const T &) = nullptr>
using TMemberChanged = TTraitChanged<T, V, &SetMember<T, V, Member>, Shown>;

using TMosaicBlockSizeChanged = TMemberChanged<TMosaicArea, std::int32_t, &TMosaicArea::BlockSize>;
using TBlurStrengthChanged = TMemberChanged<TBlurArea, std::int32_t, &TBlurArea::Radius>;
using TRedactionColourChanged = TMemberChanged<TRedaction, TColor, &TRedaction::Color>;
