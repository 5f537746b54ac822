#pragma once

#include <QByteArray>

// A whole one-pixel GIF: a picture Qt decodes but has no writer for.
inline QByteArray TinyGif()
{
    static const unsigned char bytes[] = { 'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0x80, 0, 0, 0xFF, 0xFF, 0xFF,
        0, 0, 0, '!', 0xF9, 4, 1, 0, 0, 0, 0, ',', 0, 0, 0, 0, 1, 0, 1, 0, 0, 2, 2, 'D', 1, 0, ';' };
    return QByteArray(reinterpret_cast<const char *>(bytes), sizeof bytes);
}
