/*
 * Places an image's pixels in an anonymous mapping that starts on a 2 MiB boundary and asks the
 * kernel for huge pages there. The returned QImage owns the mapping through its cleanup function,
 * Unmap. Where the size, the format or mmap does not allow this, an ordinary QImage is returned.
 */
#include "platform/huge_page_picture.h"

#include <cstdint>
#include <sys/mman.h>

namespace {
constexpr std::size_t HugePage = std::size_t(2) << 20;

struct TMapping
{
    void *Address;
    std::size_t Length;
};

void Unmap(void *AMapping)
{
    const auto *mapping = static_cast<TMapping *>(AMapping);
    munmap(mapping->Address, mapping->Length);
    delete mapping;
}
} // namespace

QImage NewHugePagePicture(QSize ASize, QImage::Format AFormat)
{
    const int depth = QImage::toPixelFormat(AFormat).bitsPerPixel();
    if (ASize.isEmpty() || depth < 8)
        return QImage(ASize, AFormat);
    // Rows are padded to a multiple of 4 bytes: 1366 pixels of 24 bits take 4098 bytes and get
    // 4100.
    const qsizetype bytesPerLine = ((qsizetype(ASize.width()) * depth / 8) + 3) & ~qsizetype(3);
    const std::size_t bytes = std::size_t(bytesPerLine) * std::size_t(ASize.height());
    if (bytes < HugePage)
        return QImage(ASize, AFormat);
    // Whole huge pages, aligned to their size: the slack before and after is handed back.
    const std::size_t length = (bytes + HugePage - 1) & ~(HugePage - 1);
    // The extra huge page leaves room to align: for a length of 8 MiB and a start 1 MiB past a
    // boundary, 1 MiB is cut off before the pixels and 1 MiB after them.
    void *area = mmap(nullptr, length + HugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (area == MAP_FAILED)
        return QImage(ASize, AFormat);
    const auto start = reinterpret_cast<std::uintptr_t>(area);
    const std::uintptr_t aligned = (start + HugePage - 1) & ~std::uintptr_t(HugePage - 1);
    if (aligned > start)
        munmap(area, aligned - start);
    if (const std::uintptr_t tail = start + length + HugePage - (aligned + length); tail > 0)
        munmap(reinterpret_cast<void *>(aligned + length), tail);
    auto *pixels = reinterpret_cast<uchar *>(aligned);
    // Only advice: its result is ignored because the mapping works just as well with ordinary
    // pages.
    madvise(pixels, length, MADV_HUGEPAGE);
    return QImage(pixels, ASize.width(), ASize.height(), bytesPerLine, AFormat, Unmap, new TMapping { pixels, length });
}
