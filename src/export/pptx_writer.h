#pragma once

#include "export/pptx_document.h"

#include <QString>

// Writes the document as a .pptx package to path, embedding each picture's media file as
// it is. Raises TAppError naming the file when it cannot; nothing is written at path then.
void WritePptx(const TPptxDocument &document, const QString &path);
