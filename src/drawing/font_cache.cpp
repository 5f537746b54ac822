#include "drawing/font_cache.h"

#include "drawing/annotation_painter.h"

namespace {
// Sizes change with every window size and every edit; enough for any one repaint.
constexpr std::size_t MaxFonts = 128;
} // namespace

const QFont &TFontCache::Font(const TDrawText &text, double scale)
{
    QFont font = AnnotationFont(text, scale);
    auto key = std::make_tuple(text.FontName, font.pointSize(), text.Bold, text.Italic);
    if (const auto found = FFonts.find(key); found != FFonts.end())
        return found->second;
    if (FFonts.size() >= MaxFonts)
        FFonts.clear();
    return FFonts.emplace(std::move(key), std::move(font)).first->second;
}
