#pragma once

#include <QString>

struct TDotsPerInch
{
    double X = 96;
    double Y = 96;
};

// The resolution a JPEG (JFIF density) or PNG (pHYs) file declares, read from its header
// without decoding; 96 where the file declares none, or only an aspect ratio.
TDotsPerInch PictureDotsPerInch(const QString &path);
