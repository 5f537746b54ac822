#pragma once

#include <QByteArray>
#include <QSize>

// How a scan bomb hides its scans from a counter that reads markers carelessly.
enum class TScanDisguise {
    None,
    // An extra 0xFF before each scan's marker: a fill byte, which a decoder passes over.
    FillBytes,
    // A comment of the largest length before the scans, a segment longer than a read buffer, full
    // of end-of-image markers for a reader that loses its place in it.
    LongComment,
};

// A progressive greyscale JPEG whose scans each code nothing but end-of-band runs: a few
// dozen bytes a scan, yet every scan makes the decoder pass over the whole picture.
inline QByteArray ScanBombJpeg(QSize ASize, int AScans, TScanDisguise ADisguise = TScanDisguise::None)
{
    QByteArray out;
    const auto byte = [&](int b) { out.append(char(b)); };
    const auto word = [&](int w) {
        byte(w >> 8);
        byte(w & 0xFF);
    };
    word(0xFFD8);
    word(0xFFDB); // one quantisation table of ones
    word(67);
    byte(0);
    out.append(QByteArray(64, 1));
    word(0xFFC2); // progressive frame, one component
    word(11);
    byte(8);
    word(ASize.height());
    word(ASize.width());
    byte(1);
    byte(1);
    byte(0x11);
    byte(0);
    word(0xFFC4); // AC table 0: the single code "0" for an end-of-band run of 2^14 + 14 bits
    word(20);
    byte(0x10);
    byte(1);
    out.append(QByteArray(15, 0));
    byte(0xE0);
    if (ADisguise == TScanDisguise::LongComment) {
        word(0xFFFE);
        word(0xFFFF);
        out.append(QByteArray("\xFF\xD9", 2).repeated(0xFFFF / 2).left(0xFFFF - 2));
    }
    const qint64 blocks = qint64((ASize.width() + 7) / 8) * ((ASize.height() + 7) / 8);
    const qint64 runs = (blocks + 32766) / 32767;
    for (int scan = 0; scan < AScans; ++scan) {
        if (ADisguise == TScanDisguise::FillBytes)
            byte(0xFF);
        word(0xFFDA);
        word(8);
        byte(1);
        byte(1);
        byte(0x00);
        byte(1); // coefficients 1 to 63, first pass
        byte(63);
        byte(0);
        quint32 bits = 0;
        int count = 0;
        const auto put = [&](quint32 value, int length) {
            bits = (bits << length) | value;
            count += length;
            while (count >= 8) {
                const int b = int((bits >> (count - 8)) & 0xFF);
                byte(b);
                if (b == 0xFF)
                    byte(0);
                count -= 8;
            }
        };
        for (qint64 run = 0; run < runs; ++run)
            put(0x7FFF, 15); // "0", then a run of 32767 blocks
        if (count > 0)
            put((1u << (8 - count)) - 1, 8 - count);
    }
    word(0xFFD9);
    return out;
}
