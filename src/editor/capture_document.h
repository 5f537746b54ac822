#pragma once

#include "model/annotation_lists.h"
#include "model/edit.h"
#include "model/owning_list.h"

#include <QImage>
#include <QString>

// What a capture's save writes and its undo changes: the picture, the annotations on it and
// the two histories, whether anything changed since the capture was taken, opened or saved,
// and the picture file its last save wrote.
struct TCaptureDocument
{
    QImage Picture;
    TAnnotations Annotations;
    TOwningList<TEdit> UndoList;
    TOwningList<TEdit> RedoList;
    // A redo records its edit again without clearing the rest of the redo list.
    bool Redoing = false;
    bool Modified = false;
    QString LastSavedJPEGFileName;
};
