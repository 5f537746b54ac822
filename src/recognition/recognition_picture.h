#pragma once

#include <QImage>

// Tesseract reads capitals best at about 30 px high. The height of screen text is estimated
// from the display scale: interface fonts of 9 to 10 pt draw capitals about 9.5 px high at
// scale 1, so a picture taken at scale 2 needs half the enlargement.
constexpr double BestCapitalHeight = 30;
constexpr double InterfaceCapitalHeight = 9.5;

// The enlargement for a picture taken at ADisplayScale (device pixels per logical pixel).
double RecognitionUpscale(double ADisplayScale);

// The area as Tesseract reads it best: 8-bit gray, dark text on a light ground (an area that
// is mostly dark is inverted) and enlarged by RecognitionUpscale.
QImage RecognitionPicture(const QImage &AArea, double ADisplayScale);
