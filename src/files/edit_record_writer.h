#pragma once

#include "model/annotation_lists.h"

#include <QByteArray>
#include <QSize>
#include <QString>

// The edit record of a capture: its version, the picture size and every annotation, as UTF-8
// with a byte-order mark, CR LF line breaks and two blanks of indentation per level. The
// sections of a later version are written only in a record of that version.
QByteArray FormatEditRecord(const TAnnotationLists &ALists, QSize AImageSize);

// Writes the record to AFileName, replacing any file of that name.
void WriteEditRecord(const QString &AFileName, const TAnnotationLists &ALists, QSize AImageSize);
