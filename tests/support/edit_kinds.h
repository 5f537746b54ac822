/*
 * Turns the concrete type of a recorded edit into a plain enum value, so tests can compare undo
 * and redo entries without naming C++ types. KindOf() first tries the template edits shared by the
 * object types (added, deleted, corners changed), then a table of the special edits, and falls
 * back to ekUnknown. Where a test needs the edit's own data, As() casts it to the expected type or
 * ends the test.
 */
#pragma once

#include "model/crop_edit.h"
#include "model/callout_edits.h"
#include "model/object_edits.h"
#include "model/step_edits.h"
#include "model/stroke_edits.h"
#include "model/text_edits.h"

#include <QtGlobal>
#include <typeinfo>

// The kinds of recorded edit, as the tests name them; a new type of edit adds its row to
// KindOf.
enum TEditKind {
    ekLine,
    // Stands for two edits, a text added and the content of an existing text changed.
    ekText,
    ekDeleteText,
    ekMoveText,
    ekSizeText,
    // Covers the font change of an existing text and the change of the font for new texts.
    ekFontText,
    ekStyleText,
    ekColorText,
    ekShape,
    ekMoveShape,
    ekResizeShape,
    ekDeleteShape,
    ekMosaic,
    ekDeleteMosaic,
    ekMoveMosaic,
    ekResizeMosaic,
    ekMosaicBlockSize,
    ekMoveBlur,
    ekBlur,
    ekResizeBlur,
    ekDeleteBlur,
    ekBlurStrength,
    ekEraseLine,
    ekClearAll,
    ekCrop,
    ekRedaction,
    ekMoveRedaction,
    ekResizeRedaction,
    ekDeleteRedaction,
    ekRedactionColour,
    ekStep,
    ekMoveStep,
    // A step's corner change that is not a plain move is reported under this name.
    ekStepTail,
    ekDeleteStep,
    ekStepColour,
    ekStepSeries,
    ekCallout,
    ekMoveCallout,
    ekResizeCallout,
    ekDeleteCallout,
    ekCalloutColour,
    ekCalloutText,
    ekCalloutAimed,
    ekUnknown
};

namespace edit_kind_detail {
// Returns true once the edit is one of the three template edits for T, and leaves kind untouched
// otherwise. True does not promise a known kind: deleting a TDrawLine matches, but sets the
// ekUnknown its caller passed for that case.
template <class T>
bool KindOfObject(
    const TEdit &e, TEditKind added, TEditKind deleted, TEditKind moved, TEditKind resized, TEditKind &kind)
{
    if (dynamic_cast<const TObjectAdded<T> *>(&e))
        kind = added;
    else if (dynamic_cast<const TObjectDeleted<T> *>(&e))
        kind = deleted;
    else if (const auto *c = dynamic_cast<const TCornersChanged<T> *>(&e))
        kind = c->How() == TCornersChange::Moved ? moved : resized;
    else
        return false;
    return true;
}
} // namespace edit_kind_detail

inline TEditKind KindOf(const TEdit &e)
{
    using edit_kind_detail::KindOfObject;
    TEditKind kind = ekUnknown;
    // The || chain stops at the first object type that matches. A TCornersChanged<TStepMarker>
    // whose How() is Moved fails the first six calls, gets ekMoveStep from the seventh, and
    // TCallout is not tried.
    if (KindOfObject<TDrawLine>(e, ekLine, ekUnknown, ekUnknown, ekUnknown, kind)
        || KindOfObject<TDrawText>(e, ekText, ekDeleteText, ekUnknown, ekUnknown, kind)
        || KindOfObject<TDrawShape>(e, ekShape, ekDeleteShape, ekMoveShape, ekResizeShape, kind)
        || KindOfObject<TMosaicArea>(e, ekMosaic, ekDeleteMosaic, ekMoveMosaic, ekResizeMosaic, kind)
        || KindOfObject<TBlurArea>(e, ekBlur, ekDeleteBlur, ekMoveBlur, ekResizeBlur, kind)
        || KindOfObject<TRedaction>(e, ekRedaction, ekDeleteRedaction, ekMoveRedaction, ekResizeRedaction, kind)
        || KindOfObject<TStepMarker>(e, ekStep, ekDeleteStep, ekMoveStep, ekStepTail, kind)
        || KindOfObject<TCallout>(e, ekCallout, ekDeleteCallout, ekMoveCallout, ekResizeCallout, kind))
        return kind;
    // The casts have all run before the loop starts, and the loop takes the first true row. If one
    // edit type derived from another in the table, the derived one would have to stand above its
    // base.
    const std::pair<bool, TEditKind> others[] = {
        { dynamic_cast<const TTextContentChanged *>(&e) != nullptr, ekText },
        { dynamic_cast<const TTextMoved *>(&e) != nullptr, ekMoveText },
        { dynamic_cast<const TTextSizeChanged *>(&e) != nullptr, ekSizeText },
        { dynamic_cast<const TTextFontChanged *>(&e) != nullptr, ekFontText },
        { dynamic_cast<const TFontForNewTextsChanged *>(&e) != nullptr, ekFontText },
        { dynamic_cast<const TTextStyleChanged *>(&e) != nullptr, ekStyleText },
        { dynamic_cast<const TTextColourChanged *>(&e) != nullptr, ekColorText },
        { dynamic_cast<const TMosaicBlockSizeChanged *>(&e) != nullptr, ekMosaicBlockSize },
        { dynamic_cast<const TBlurStrengthChanged *>(&e) != nullptr, ekBlurStrength },
        { dynamic_cast<const TStrokesErased *>(&e) != nullptr, ekEraseLine },
        { dynamic_cast<const TStrokesAndTextsCleared *>(&e) != nullptr, ekClearAll },
        { dynamic_cast<const TPictureCropped *>(&e) != nullptr, ekCrop },
        { dynamic_cast<const TRedactionColourChanged *>(&e) != nullptr, ekRedactionColour },
        { dynamic_cast<const TStepColourChanged *>(&e) != nullptr, ekStepColour },
        { dynamic_cast<const TStepSeriesChanged *>(&e) != nullptr, ekStepSeries },
        { dynamic_cast<const TCalloutColourChanged *>(&e) != nullptr, ekCalloutColour },
        { dynamic_cast<const TCalloutTextChanged *>(&e) != nullptr, ekCalloutText },
        { dynamic_cast<const TCalloutAimed *>(&e) != nullptr, ekCalloutAimed },
    };
    for (const auto &[is, k] : others)
        if (is)
            return k;
    return ekUnknown;
}

// The recorded edit as the type a test expects it to be; any other type ends the test.
template <class E> const E &As(const TEdit *e)
{
    // A null pointer casts to null as well, so a missing edit ends the test with "nothing" in the
    // message. The returned reference is to the edit itself and is valid just as long as its list
    // keeps it.
    const auto *typed = dynamic_cast<const E *>(e);
    if (!typed)
        qFatal("The edit is a %s, not a %s", e ? typeid(*e).name() : "nothing", typeid(E).name());
    return *typed;
}
