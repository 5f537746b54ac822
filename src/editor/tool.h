#pragma once

#include <cstdint>

// The tool a press on the canvas uses: one at a time, the pen when no other is chosen. The
// highlighter is a way of drawing with the pen, not a tool of its own; its button is marked
// apart from the tools'.
enum class TTool : std::uint8_t { Pen, Shape, Text, Mosaic, Blur, Crop, Eraser, ReadText, Redact, Step, Callout };
