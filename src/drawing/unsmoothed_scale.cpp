/*
 * Scales images by copying the nearest source pixel, either whole or just where a source rectangle
 * changed. Both routes share Scale, which builds the index maps for the full axes, so a partial
 * update picks the same pixels as a full one.
 */
#include "drawing/unsmoothed_scale.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

// Source index of every target index along one axis: the nearest to the target's centre.
std::vector<int> NearestSources(int sourceLength, int targetLength)
{
    std::vector<int> map(std::size_t(std::max(targetLength, 0)));
    // Shrinking 4 to 2 picks sources 1 and 3; enlarging 2 to 4 gives 0, 0, 1, 1. The product is
    // formed in 64 bits because two int lengths can overflow 32.
    for (int i = 0; i < targetLength; ++i)
        map[std::size_t(i)] = int((2 * std::int64_t(i) + 1) * sourceLength / (2 * std::int64_t(targetLength)));
    return map;
}

// Target indices [first, last) whose source index lies in [low, high); `map` is ascending.
std::pair<int, int> TargetsOf(const std::vector<int> &map, int low, int high)
{
    // For the map 0, 0, 1, 1 the range [1, 2) gives targets [2, 4). When shrinking, a range that
    // no target samples comes back empty and nothing is redrawn.
    const auto first = std::lower_bound(map.begin(), map.end(), low);
    const auto last = std::lower_bound(first, map.end(), high);
    return { int(first - map.begin()), int(last - map.begin()) };
}

void Scale(const QImage &source, QImage &target, const QRect &changed)
{
    const std::vector<int> columns = NearestSources(source.width(), target.width());
    const std::vector<int> rows = NearestSources(source.height(), target.height());
    const auto [x0, x1] = TargetsOf(columns, changed.left(), changed.left() + changed.width());
    const auto [y0, y1] = TargetsOf(rows, changed.top(), changed.top() + changed.height());
    for (int y = y0; y < y1; ++y) {
        const auto *src = reinterpret_cast<const std::uint32_t *>(source.constScanLine(rows[std::size_t(y)]));
        auto *dst = reinterpret_cast<std::uint32_t *>(target.scanLine(y));
        for (int x = x0; x < x1; ++x)
            dst[x] = src[columns[std::size_t(x)]];
    }
}

QImage Words(const QImage &image)
{
    return image.depth() == 32 ? image : image.convertToFormat(QImage::Format_RGB32);
}

} // namespace

QImage ScaleUnsmoothed(const QImage &source, QSize size)
{
    if (source.isNull() || size.isEmpty())
        return QImage();
    const QImage src = Words(source);
    QImage target(size, src.format());
    Scale(src, target, src.rect());
    return target;
}

void RescaleUnsmoothed(const QImage &source, QImage &target, const QRect &changed)
{
    // Only the source is converted, so the target must already hold 32-bit pixels in the matching
    // format, as ScaleUnsmoothed returns them.
    Scale(Words(source), target, changed);
}
