#include "drawing/pixel_effects.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

using i64 = std::int64_t;

// Both effects only move whole pixels, so any 32-bit format is handled as raw words;
// other formats take a detour through a 32-bit copy.
template <class F> void OnWords(QImage &image, F &&effect)
{
    if (image.depth() == 32) {
        effect(image);
        return;
    }
    const QImage::Format format = image.format();
    image.convertTo(QImage::Format_RGB32);
    effect(image);
    image.convertTo(format);
}

std::uint32_t *Row(QImage &image, i64 y)
{
    return reinterpret_cast<std::uint32_t *>(image.scanLine(int(y)));
}

// Start of the first block, on the grid that begins at `origin`, that reaches column or row 0.
i64 FirstBlockInPicture(i64 origin, i64 step)
{
    return origin >= 0 ? origin : origin + -origin / step * step;
}

} // namespace

void ApplyMosaic(QImage &ABitmap, int ABlockSize, const TRect &ARect)
{
    // Blocks of one pixel are the pixels themselves.
    if (ABitmap.isNull() || ABlockSize <= 1)
        return;
    // An area beside the picture would still walk its rows; it costs nothing instead.
    if (std::max<i64>(ARect.Left, 0) >= std::min<i64>(ARect.Right, ABitmap.width())
        || std::max<i64>(ARect.Top, 0) >= std::min<i64>(ARect.Bottom, ABitmap.height()))
        return;
    OnWords(ABitmap, [&](QImage &img) {
        const i64 W = img.width(), H = img.height(), b = ABlockSize;
        const i64 right = ARect.Right, bottom = ARect.Bottom;
        // Only the blocks that meet the picture, so the cost follows the picture and not
        // the coordinates; the grid still starts at the area's own corner.
        const i64 x0 = FirstBlockInPicture(ARect.Left, b), y0 = FirstBlockInPicture(ARect.Top, b);
        const i64 xEnd = std::min(right, W), yEnd = std::min(bottom, H);
        std::vector<std::uint32_t> colours;
        for (i64 y = y0; y < yEnd; y += b) {
            const i64 by = std::min(y + b, bottom);
            // Sample points sit inside their own block; those left of or above the
            // picture are moved onto its edge.
            const i64 sy = std::clamp(y + (by - y) / 2, i64(0), H - 1);
            colours.clear();
            for (i64 x = x0; x < xEnd; x += b) {
                const i64 bx = std::min(x + b, right);
                const i64 sx = std::clamp(x + (bx - x) / 2, i64(0), W - 1);
                colours.push_back(Row(img, sy)[sx]);
            }
            for (i64 row = std::max<i64>(y, 0); row < std::min(by, H); ++row) {
                std::uint32_t *line = Row(img, row);
                std::size_t k = 0;
                for (i64 x = x0; x < xEnd; x += b, ++k) {
                    const i64 from = std::max<i64>(x, 0), to = std::min({ x + b, right, W });
                    if (from < to)
                        std::fill(line + from, line + to, colours[k]);
                }
            }
        }
    });
}

void ApplyBlur(QImage &ABitmap, int ARadius, const TRect &ARect)
{
    // A radius of one shrinks by nothing: every pixel stands for itself.
    if (ABitmap.isNull() || ARadius <= 1)
        return;
    const i64 left = std::max<i64>(0, ARect.Left), top = std::max<i64>(0, ARect.Top);
    const i64 right = std::min<i64>(ABitmap.width(), ARect.Right);
    const i64 bottom = std::min<i64>(ABitmap.height(), ARect.Bottom);
    if (left >= right || top >= bottom)
        return;
    OnWords(ABitmap, [&](QImage &img) {
        const i64 w = right - left, h = bottom - top;
        const i64 rw = std::max<i64>(1, w / ARadius), rh = std::max<i64>(1, h / ARadius);
        // Shrink without averaging: each reduced pixel keeps the pixel at the centre of the
        // span it stands for, which lies inside the block it is enlarged back to.
        std::vector<std::uint32_t> reduced(std::size_t(rw * rh));
        for (i64 j = 0; j < rh; ++j) {
            const std::uint32_t *line = Row(img, top + (2 * j + 1) * h / (2 * rh));
            for (i64 i = 0; i < rw; ++i)
                reduced[std::size_t(j * rw + i)] = line[left + (2 * i + 1) * w / (2 * rw)];
        }
        std::vector<std::int32_t> column(static_cast<std::size_t>(w));
        for (i64 x = 0; x < w; ++x)
            column[std::size_t(x)] = std::int32_t(x * rw / w);
        for (i64 y = 0; y < h; ++y) {
            const std::uint32_t *src = reduced.data() + y * rh / h * rw;
            std::uint32_t *line = Row(img, top + y) + left;
            for (i64 x = 0; x < w; ++x)
                line[x] = src[column[std::size_t(x)]];
        }
    });
}
