#pragma once

#include "model/annotation_lists.h"

// What a record's "version" says it holds. Version 1 holds lines, texts, shapes, mosaics and
// blurs; version 2 adds the marks of manuals. A record is written in the lowest version that
// holds its marks, so a capture without the new marks opens in earlier programs as before.
inline constexpr int FirstRecordVersion = 1;
inline constexpr int CurrentRecordVersion = 2;

inline int RecordVersionFor(const TAnnotationLists &ALists)
{
    return ALists.Redactions.IsEmpty() && ALists.Steps.IsEmpty() && ALists.Callouts.IsEmpty() ? FirstRecordVersion
                                                                                             : CurrentRecordVersion;
}
