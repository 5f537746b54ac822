#pragma once

#include "platform/screen_grabber.h"

// Cuts one picture of the whole monitor layout (as a desktop portal hands it, at the highest scale of
// any monitor) into each monitor's part, in that monitor's physical pixels. AScreens carry the names
// and geometries; their pictures are filled in. Nothing when the picture is empty.
std::vector<TFrozenScreen> SliceLayoutPicture(const QImage &ALayout, std::vector<TFrozenScreen> AScreens);
