#pragma once

#include "model/annotations.h"
#include "model/owning_list.h"

// A read-only view of the capture window's five annotation lists, for the code that
// draws, flattens or records them without knowing the window.
struct TAnnotationLists
{
    const TOwningList<TDrawLine> &Lines;
    const TOwningList<TDrawText> &Texts;
    const TOwningList<TDrawShape> &Shapes;
    const TOwningList<TMosaicArea> &Mosaics;
    const TOwningList<TBlurArea> &BlurAreas;
};
