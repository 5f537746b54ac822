#pragma once

#include "model/annotation_lists.h"
#include "model/annotations.h"
#include "model/owning_list.h"

#include <QByteArray>
#include <QSize>
#include <QString>

#include <optional>

// A record that is JSON. Problem, when not empty, names the first thing that keeps it
// from being opened: a "version" newer than the program's; else in the order the reader
// meets them (sections "lines", "texts", "shapes", "mosaics", "blurs", "redactions",
// "steps", "callouts", elements in order, members in their table's order): a top level that is not an object,
// an element that is not an object, a missing member, a value of the wrong kind or outside
// what a capture holds, too many objects.
struct TParsedEditRecord
{
    QString Problem;
    // The annotations of the record, in drawing order.
    TAnnotations Record;

    // The annotations; raises TAppError with the problem when there is one.
    TAnnotations Take() &&;
};

// Reads a record file's content (a UTF-8 byte-order mark is skipped) straight into the
// model, without a document in between, so memory stays within the model's own size.
// Returns nothing when the text is not JSON at all: the caller opens the picture instead.
// Nesting deeper than any record raises TAppError. Sections that are missing or not
// arrays are skipped; every member of an element is required; shapes of a type outside
// 0 to 4 are dropped unread; "style", "alpha" and "fillAlpha" keep their low eight bits;
// positions are clamped to MaxCoordinate.
std::optional<TParsedEditRecord> ParseEditRecord(const QByteArray &AFileContent);

// Raises TAppError when the annotations would take too long to draw on a picture of
// the given size (a hostile record: real captures stay far below the limit).
void CheckDrawingCost(const TAnnotationLists &ALists, QSize APicture);

// The content of a record file; one larger than any record raises TAppError naming it.
QByteArray ReadEditRecordFile(const QString &AFileName);
