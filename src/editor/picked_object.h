#pragma once

#include "model/annotations.h"

#include <type_traits>

// The objects a click picked, at most one of each kind: what Delete removes, the toolbar
// edits and the canvas marks. A press on a rectangle picks it alone; a text is picked
// beside a mark the tool in use keeps.
struct TPickedObject
{
    TDrawShape *Shape = nullptr;
    TMosaicArea *Mosaic = nullptr;
    TBlurArea *Blur = nullptr;
    TDrawText *Text = nullptr;
    TRedaction *Redaction = nullptr;
    TStepMarker *Step = nullptr;
    TCallout *Callout = nullptr;

    template <class T> T *&Of() { return Field<T>(*this); }
    template <class T> T *Of() const { return Field<T>(*this); }
    // An object leaving its list is picked no more.
    void Forget(const void *object)
    {
        if (Shape == object)
            Shape = nullptr;
        if (Mosaic == object)
            Mosaic = nullptr;
        if (Blur == object)
            Blur = nullptr;
        if (Text == object)
            Text = nullptr;
        if (Redaction == object)
            Redaction = nullptr;
        if (Step == object)
            Step = nullptr;
        if (Callout == object)
            Callout = nullptr;
    }

private:
    template <class T, class Self> static auto &Field(Self &self)
    {
        if constexpr (std::is_same_v<T, TDrawShape>)
            return self.Shape;
        else if constexpr (std::is_same_v<T, TMosaicArea>)
            return self.Mosaic;
        else if constexpr (std::is_same_v<T, TBlurArea>)
            return self.Blur;
        else if constexpr (std::is_same_v<T, TRedaction>)
            return self.Redaction;
        else if constexpr (std::is_same_v<T, TStepMarker>)
            return self.Step;
        else if constexpr (std::is_same_v<T, TCallout>)
            return self.Callout;
        else {
            static_assert(std::is_same_v<T, TDrawText>);
            return self.Text;
        }
    }
};
