/*
 * Widens a region to whole pages and asks the kernel through madvise to map them at once. The
 * call's result is ignored, so it works as a hint.
 */
#include "platform/prefault.h"

#include <cstdint>
#include <sys/mman.h>
#include <unistd.h>

namespace {
void Prefault(const void *AStart, std::size_t ABytes, int AAdvice)
{
    // The advice takes whole pages: from the one the region starts in.
    const auto pageSize = std::uintptr_t(sysconf(_SC_PAGESIZE));
    const auto start = reinterpret_cast<std::uintptr_t>(AStart);
    // With 4096-byte pages a start of 0x5010 becomes 0x5000, and the 0x10 bytes are added to the
    // length so that the region's end stays covered.
    const std::uintptr_t first = start & ~(pageSize - 1);
    madvise(reinterpret_cast<void *>(first), ABytes + (start - first), AAdvice);
}
} // namespace

void PrefaultForReading(const void *AStart, std::size_t ABytes)
{
    Prefault(AStart, ABytes, MADV_POPULATE_READ);
}

void PrefaultForWriting(void *AStart, std::size_t ABytes)
{
    Prefault(AStart, ABytes, MADV_POPULATE_WRITE);
}
