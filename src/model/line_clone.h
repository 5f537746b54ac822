#pragma once

#include "model/annotations.h"
#include "model/owning_list.h"

#include <memory>

// Deep copies of strokes: every field and every point, in order.
std::unique_ptr<TDrawLine> CloneLine(const TDrawLine &ALine);
TOwningList<TDrawLine> CloneLines(const TOwningList<TDrawLine> &ALines);
