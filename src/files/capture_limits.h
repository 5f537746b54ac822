#pragma once

#include <cstdint>

// What a capture file set may hold when it is opened again. Records and pictures travel
// with their captures, so they are read as untrusted input: each limit lies far beyond
// anything this program writes, and close enough that a hostile file costs at most a
// few seconds and a small multiple of its size in memory.

// The program writes about 60 bytes per stroke point, so 64 MiB is a million points, far
// more than hours of drawing give. The file is read whole before it is parsed.
inline constexpr std::int64_t MaxRecordFileBytes = 64 * 1024 * 1024;

// A record is five levels deep (root, section, element, points, point).
inline constexpr int MaxRecordNesting = 32;

// Positions, in picture pixels, are clamped to this: objects moved or cropped past the
// picture's edge keep coordinates outside it, a few screen widths at most, and arithmetic
// on clamped ones (moves, distances, crops) stays far from the 32-bit limits.
inline constexpr std::int32_t MaxCoordinate = 1'000'000;

// Attribute ranges; the toolbar offers pen widths 1 to 12, text sizes 7 to 73, block
// sizes 5 to 20 and blur radii 4 to 16.
inline constexpr std::int32_t MaxPenWidth = 100;
inline constexpr std::int32_t MinTextSize = 1;
inline constexpr std::int32_t MaxTextSize = 1000;
inline constexpr std::int32_t MaxBlockSize = 1000;
inline constexpr std::int32_t MaxBlurRadius = 1000;
// The pen styles the platform knows, solid to inside-frame.
inline constexpr std::int32_t MaxPenStyle = 6;

// A text is one line of the inline box, which holds at most 32767 characters.
inline constexpr int MaxTextLength = 32767;
inline constexpr int MaxFontNameLength = 256;

// Objects of one capture. Drawing cost grows with their number, so these keep the first
// repaint of a hostile record within seconds; real captures hold dozens.
inline constexpr int MaxStrokes = 100'000;
inline constexpr int MaxStrokePoints = 1'000'000;
inline constexpr int MaxTexts = 10'000;
inline constexpr int MaxShapes = 10'000;
inline constexpr int MaxEffectAreas = 1'000;
inline constexpr int MaxRedactions = 1'000;
inline constexpr int MaxSteps = 10'000;
inline constexpr int MaxCallouts = 10'000;

// Drawing work of a record's annotations on its picture (DrawingCost, about nanoseconds
// here): a few seconds at most for the first repaint and for a save. A heavy capture
// (the rendering benchmark's: 300 strokes, 50 shapes, 50 texts, 40 areas) takes a sixth
// of it.
inline constexpr double MaxDrawingCost = 2147483648.0;

// Decoded pictures: an 8K screen (7680 x 4320, or 8192 x 4320) fits in either
// orientation.
inline constexpr std::int64_t MaxPicturePixels = 40'000'000;
inline constexpr int MaxPictureSide = 16384;

// Every scan of a progressive JPEG costs a pass over the whole picture. Encoders write 10
// (the usual script) to a few dozen (scripts searched for the smallest file); at this many an
// 8K picture still decodes within a second.
inline constexpr int MaxJpegScans = 64;
