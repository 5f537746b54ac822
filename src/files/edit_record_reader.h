#pragma once

#include "model/annotations.h"
#include "model/owning_list.h"

#include <QByteArray>
#include <QJsonValue>

#include <optional>

// The lists an edit record is read into; elements are appended as they are read.
struct TEditRecordTargets
{
    TOwningList<TDrawLine> &Lines;
    TOwningList<TDrawText> &Texts;
    TOwningList<TDrawShape> &Shapes;
    TOwningList<TMosaicArea> &Mosaics;
    TOwningList<TBlurArea> &BlurAreas;
};

// The parsed content of an edit record file (a UTF-8 byte-order mark is skipped), or
// nothing when the text is not JSON at all: the caller then opens the picture instead.
std::optional<QJsonValue> ParseEditRecord(const QByteArray &AFileContent);

// Appends the record's annotations to the lists. Missing sections, and sections that are
// not arrays, are skipped; every member of an element is required. A missing member, a
// value of the wrong kind, an element that is not an object or a record that is not an
// object raises TAppError and stops, leaving the elements read so far in their lists.
// Shapes of a type outside 0 to 4 are skipped.
void ReadEditRecord(const QJsonValue &ARecord, const TEditRecordTargets &ALists);
