#pragma once

#include "model/annotations.h"
#include "model/owning_list.h"

#include <type_traits>

// A read-only view of the annotation lists, for the code that draws, flattens or records
// them without knowing whose they are.
struct TAnnotationLists
{
    const TOwningList<TDrawLine> &Lines;
    const TOwningList<TDrawText> &Texts;
    const TOwningList<TDrawShape> &Shapes;
    const TOwningList<TMosaicArea> &Mosaics;
    const TOwningList<TBlurArea> &BlurAreas;
    const TOwningList<TRedaction> &Redactions;
    const TOwningList<TStepMarker> &Steps;
    const TOwningList<TCallout> &Callouts;
};

// The annotation lists, owning their objects: a capture's document, or a model built
// without a window.
struct TAnnotations
{
    TOwningList<TDrawLine> Lines;
    TOwningList<TDrawText> Texts;
    TOwningList<TDrawShape> Shapes;
    TOwningList<TMosaicArea> Mosaics;
    TOwningList<TBlurArea> BlurAreas;
    TOwningList<TRedaction> Redactions;
    TOwningList<TStepMarker> Steps;
    TOwningList<TCallout> Callouts;

    TAnnotationLists Lists() const
    {
        return TAnnotationLists { Lines, Texts, Shapes, Mosaics, BlurAreas, Redactions, Steps, Callouts };
    }

    // Calls f with every list in turn, for what is done to all kinds alike.
    template <class F> void ForEachList(F &&f)
    {
        f(Lines);
        f(Texts);
        f(Shapes);
        f(Mosaics);
        f(BlurAreas);
        f(Redactions);
        f(Steps);
        f(Callouts);
    }

    // The list that holds objects of kind T.
    template <class T> TOwningList<T> &Of()
    {
        if constexpr (std::is_same_v<T, TDrawLine>)
            return Lines;
        else if constexpr (std::is_same_v<T, TDrawText>)
            return Texts;
        else if constexpr (std::is_same_v<T, TDrawShape>)
            return Shapes;
        else if constexpr (std::is_same_v<T, TMosaicArea>)
            return Mosaics;
        else if constexpr (std::is_same_v<T, TBlurArea>)
            return BlurAreas;
        else if constexpr (std::is_same_v<T, TRedaction>)
            return Redactions;
        else if constexpr (std::is_same_v<T, TStepMarker>)
            return Steps;
        else {
            static_assert(std::is_same_v<T, TCallout>);
            return Callouts;
        }
    }
};

// A copy of every object of the lists.
TAnnotations CopyAnnotations(const TAnnotationLists &ALists);
