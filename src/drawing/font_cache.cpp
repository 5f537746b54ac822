/*
 * Keeps up to 128 fonts in a list ordered by use, with a map from key to list node for lookup.
 */
#include "drawing/font_cache.h"

#include "drawing/annotation_painter.h"

namespace {
// Sizes change with every window size and every edit; enough for any one repaint.
constexpr std::size_t MaxFonts = 128;
} // namespace

TFontCache::TKey TFontCache::Key(const TDrawText &text, const QFont &font)
{
    return std::make_tuple(font.family(), font.pointSize(), text.Bold, text.Italic);
}

const QFont &TFontCache::Font(const TDrawText &text, double scale)
{
    QFont font = AnnotationFont(text, scale);
    TKey key = Key(text, font);
    if (const auto found = FIndex.find(key); found != FIndex.end()) {
        // Splicing relinks the node without copying it, so the iterators in FIndex and references
        // already handed out stay valid.
        FRecent.splice(FRecent.begin(), FRecent, found->second);
        return found->second->second;
    }
    if (FIndex.size() >= MaxFonts) {
        // The index entry goes first, because its key is read from the node that pop_back
        // destroys.
        FIndex.erase(FRecent.back().first);
        FRecent.pop_back();
    }
    FRecent.emplace_front(key, std::move(font));
    FIndex.emplace(std::move(key), FRecent.begin());
    return FRecent.front().second;
}

bool TFontCache::Holds(const TDrawText &text, double scale) const
{
    return FIndex.count(Key(text, AnnotationFont(text, scale))) != 0;
}
