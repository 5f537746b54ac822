#pragma once

#include "base/color.h"

// Black or white, whichever stands out more against the fill: the one of higher contrast
// ratio by relative luminance, so that a label stays readable on any colour of the palette.
TColor ContrastingColor(TColor AFill);
