#pragma once

#include "model/annotation_lists.h"
#include "model/annotation_shift.h"

#include <QImage>
#include <QRect>
#include <QString>

// What an edit changes: the document's objects, and the window that shows them or points at
// them, which hears of each change it has to follow.
class TEditTarget
{
public:
    virtual TAnnotations &Objects() = 0;
    // An object left its list: nothing may go on pointing at it.
    virtual void Forget(const void *object) = 0;
    // A blur area was taken out: the blur selection ends, whichever area it was on.
    virtual void EndBlurSelection() = 0;
    // A text's trait changed: the toolbar shows the new value when the text is the picked one.
    virtual void TextSizeChanged(const TDrawText &text) = 0;
    virtual void TextFontChanged(const TDrawText &text) = 0;
    virtual void TextStyleChanged(const TDrawText &text) = 0;
    virtual void TextColourChanged(const TDrawText &text) = 0;
    virtual void FontForNewTextsChanged(const QString &font) = 0;
    // The picture cut to r, or given back as it was before that cut; every object, also those
    // the histories keep, moves with it.
    virtual void CropPictureTo(const QRect &r) = 0;
    virtual void UncropPicture(const QImage &picture, const QRect &r) = 0;

protected:
    ~TEditTarget() = default;
};

// One recorded edit: it holds its own before and after and applies itself either way.
class TEdit
{
public:
    virtual ~TEdit() = default;
    virtual void Undo(TEditTarget &target) = 0;
    virtual void Redo(TEditTarget &target) = 0;
    // A crop moved the picture under the edit: the positions it restores and the objects it
    // holds move along, so that it lands on the same picture pixels.
    virtual void Shift(TShift) { }
};

// The object at AIndex, or nothing when the index is out of range.
template <class T> T *ObjectAt(const TOwningList<T> &AList, int AIndex)
{
    return AIndex >= 0 && AIndex < AList.Count() ? AList[AIndex] : nullptr;
}

// Puts an object back at AIndex, or at the end when AIndex is below 0 or past the end:
// unlike TOwningList::Insert, which takes only 0 to Count().
template <class T> void InsertAtOrAppend(TOwningList<T> &AList, int AIndex, std::unique_ptr<T> AObject)
{
    if (AIndex >= 0 && AIndex <= AList.Count())
        AList.Insert(AIndex, std::move(AObject));
    else
        AList.Add(std::move(AObject));
}
