#pragma once

#include <cstddef>

// Maps a fresh region's pages in one call, before it is read or written: a page fault per 4 KiB
// costs far more, most of all on a virtual machine. A kernel without the call (before Linux 5.14)
// leaves it to the faults.
void PrefaultForReading(const void *AStart, std::size_t ABytes);
void PrefaultForWriting(void *AStart, std::size_t ABytes);
