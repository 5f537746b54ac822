/*
 * Copies strokes through TDrawLine's copy constructor, so a field added to the struct needs no
 * change here.
 */
#include "model/line_clone.h"

std::unique_ptr<TDrawLine> CloneLine(const TDrawLine &ALine)
{
    return std::make_unique<TDrawLine>(ALine);
}

TOwningList<TDrawLine> CloneLines(const TOwningList<TDrawLine> &ALines)
{
    TOwningList<TDrawLine> copies;
    copies.Reserve(ALines.Count());
    for (const auto &line : ALines)
        copies.Add(CloneLine(*line));
    return copies;
}
