#pragma once

#include "model/annotations.h"

#include <QFont>
#include <map>
#include <tuple>

// Resolved text fonts kept between repaints. Resolving a font (family substitution and
// fallbacks) costs far more than drawing with it, and every repaint asks for the same few.
class TFontCache
{
public:
    // AnnotationFont(text, scale), resolved once per face, size and style.
    const QFont &Font(const TDrawText &text, double scale);

private:
    std::map<std::tuple<QString, int, bool, bool>, QFont> FFonts;
};
