#pragma once

class QIODevice;

// The scans of a JPEG stream, counted the way a decoder finds them (segments skipped by
// their length, entropy-coded data up to the next real marker) without decoding any.
// Counting stops once ALimit is passed, so the result is at most ALimit + 1. The device
// is read from its current position; bytes that are no JPEG count no scan.
int CountJpegScans(QIODevice &ADevice, int ALimit);
