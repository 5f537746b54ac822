#pragma once

#include "model/annotations.h"
#include "model/hit_test.h"
#include "model/rect.h"

#include <QPoint>

#include <cstdint>
#include <type_traits>
#include <variant>

// The drag in progress; the mouse allows one at a time. A stroke grows at the end of the
// newest line; a new area or shape grows from its first corner; a picked object moves or
// resizes from where it was when the press came, and only while it is still the one picked.
// The eraser and the crop frame keep their own drags (eraser_state.h, crop_frame.h).
struct TDrag
{
    // Aim: the point a picked callout's tail points at is dragged.
    enum class TKind : std::uint8_t { None, Stroke, Create, Move, Resize, Aim };
    using TObject = std::variant<std::monostate, TDrawText *, TDrawShape *, TMosaicArea *, TBlurArea *, TRedaction *, TStepMarker *, TCallout *>;

    TKind Kind = TKind::None;
    TObject Object;
    // A moved or resized rectangle's corners, and a moved text's place or an aimed callout's
    // point, as the press found them.
    TRect Before;
    QPoint TextBefore;
    // From the object's corner to the pointer; a difference of two coordinates needs 64 bits.
    std::int64_t OffsetX = 0, OffsetY = 0;
    // The handle a resize took; it keeps moving the same stored coordinates even when the
    // drag turns the rectangle over.
    THandle Handle;

    template <class T> void Start(TKind kind, T *object)
    {
        Kind = kind;
        Object = object;
    }
    void StartStroke()
    {
        Kind = TKind::Stroke;
        Object = std::monostate();
    }
    void End() { Kind = TKind::None; }
    // The object of a drag of this kind, if the drag is one.
    template <class T> T *Of(TKind kind) const
    {
        T *const *o = std::get_if<T *>(&Object);
        return Kind == kind && o ? *o : nullptr;
    }
    template <class T> T *Creating() const { return Of<T>(TKind::Create); }
    template <class T> bool Moving() const { return Of<T>(TKind::Move) != nullptr; }
    template <class T> bool Resizing() const { return Of<T>(TKind::Resize) != nullptr; }
    bool Drawing() const { return Kind == TKind::Stroke; }
    // Ends the creation of a mark of these kinds, or the move or resize of an object of these
    // kinds, if that is the drag; the mark stays as it is.
    template <class... T> void StopCreating()
    {
        if ((Creating<T>() || ...))
            End();
    }
    template <class... T> void StopMoving()
    {
        if ((Moving<T>() || ...) || (Resizing<T>() || ...))
            End();
    }
    // A drag whose object leaves its list ends.
    void Forget(const void *object)
    {
        if (!object)
            return;
        bool held = false;
        std::visit(
            [&](auto o) {
                if constexpr (!std::is_same_v<decltype(o), std::monostate>)
                    held = o == object;
            },
            Object);
        if (held)
            *this = TDrag();
    }
};
