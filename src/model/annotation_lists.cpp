/*
 * Clones each list object by object through the copy constructors, so the result owns separate
 * objects and later edits to one side leave the other alone.
 */
#include "model/annotation_lists.h"

namespace {

template <class T> TOwningList<T> Copied(const TOwningList<T> &AList)
{
    TOwningList<T> copy;
    copy.Reserve(AList.Count());
    for (const auto &object : AList)
        copy.Add(std::make_unique<T>(*object));
    return copy;
}

} // namespace

TAnnotations CopyAnnotations(const TAnnotationLists &ALists)
{
    // Initialisation is positional, so this order must match the members of TAnnotations.
    return TAnnotations { Copied(ALists.Lines), Copied(ALists.Texts), Copied(ALists.Shapes), Copied(ALists.Mosaics),
        Copied(ALists.BlurAreas), Copied(ALists.Redactions), Copied(ALists.Steps),
        Copied(ALists.Callouts) };
}
