#pragma once

#include "model/annotations.h"

#include <QFont>

#include <list>
#include <map>
#include <tuple>

// Resolved text fonts kept between repaints. Resolving a font (family substitution and
// fallbacks) costs far more than drawing with it, and every repaint asks for the same few.
class TFontCache
{
public:
    // AnnotationFont(text, scale), resolved once per face, size and style. When the cache is
    // full the font used longest ago makes room, so the fonts of a repaint stay however many
    // others were asked for before. The reference holds until that font leaves the cache.
    const QFont &Font(const TDrawText &text, double scale);
    bool Holds(const TDrawText &text, double scale) const;

private:
    using TKey = std::tuple<QString, int, bool, bool>;
    using TEntry = std::pair<TKey, QFont>;
    static TKey Key(const TDrawText &text, const QFont &font);

    // Most recently used first.
    std::list<TEntry> FRecent;
    std::map<TKey, std::list<TEntry>::iterator> FIndex;
};
