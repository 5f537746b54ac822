#pragma once

#include "model/annotations.h"
#include "model/owning_list.h"

#include <type_traits>

// A read-only view of five annotation lists, for the code that draws, flattens or records
// them without knowing whose they are.
struct TAnnotationLists
{
    const TOwningList<TDrawLine> &Lines;
    const TOwningList<TDrawText> &Texts;
    const TOwningList<TDrawShape> &Shapes;
    const TOwningList<TMosaicArea> &Mosaics;
    const TOwningList<TBlurArea> &BlurAreas;
};

// The five lists of annotations, owning their objects: a capture's document, or a model
// built without a window.
struct TAnnotations
{
    TOwningList<TDrawLine> Lines;
    TOwningList<TDrawText> Texts;
    TOwningList<TDrawShape> Shapes;
    TOwningList<TMosaicArea> Mosaics;
    TOwningList<TBlurArea> BlurAreas;

    TAnnotationLists Lists() const { return TAnnotationLists { Lines, Texts, Shapes, Mosaics, BlurAreas }; }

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
        else {
            static_assert(std::is_same_v<T, TBlurArea>);
            return BlurAreas;
        }
    }
};
