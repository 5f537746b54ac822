/*
 * Counts the scans of a JPEG by hopping from marker to marker, without decoding. CountJpegScans
 * takes its bytes from TByteSource, which reads ahead in blocks, so the device ends up at no
 * useful position and ReadChecked seeks back before decoding. Data that breaks off yields the
 * count so far.
 */
#include "files/jpeg_scans.h"

#include <QIODevice>

#include <algorithm>

namespace {
constexpr unsigned char MarkerPrefix = 0xFF;
constexpr unsigned char StartOfImage = 0xD8;
constexpr unsigned char EndOfImage = 0xD9;
constexpr unsigned char StartOfScan = 0xDA;

// Buffered reading, so that walking a large file byte by byte stays cheap.
class TByteSource
{
public:
    explicit TByteSource(QIODevice &ADevice)
        : FDevice(ADevice)
    {
    }

    bool Next(unsigned char &AByte)
    {
        if (FPos == FEnd && !Fill())
            return false;
        AByte = static_cast<unsigned char>(FBuffer[FPos++]);
        return true;
    }

    bool Skip(qint64 ACount)
    {
        // The device already stands behind the buffered bytes, so only the remainder moves it:
        // skipping 500 with 100 buffered seeks 400 on.
        const qint64 buffered = FEnd - FPos;
        if (ACount <= buffered) {
            FPos += ACount;
            return true;
        }
        ACount -= buffered;
        FPos = FEnd;
        if (!FDevice.isSequential()) {
            const qint64 target = FDevice.pos() + ACount;
            return target <= FDevice.size() && FDevice.seek(target);
        }
        while (ACount > 0) {
            if (!Fill())
                return false;
            // What is left of the last block stays buffered for Next.
            const qint64 step = std::min<qint64>(ACount, FEnd);
            FPos = step;
            ACount -= step;
        }
        return true;
    }

private:
    // False at the end of the data or on a read error; callers must stop there, as CountJpegScans
    // does.
    bool Fill()
    {
        FEnd = FDevice.read(FBuffer, sizeof FBuffer);
        FPos = 0;
        return FEnd > 0;
    }

    QIODevice &FDevice;
    char FBuffer[1 << 16];
    qint64 FPos = 0;
    qint64 FEnd = 0;
};

// Restart markers and the reserved TEM carry no length.
bool Standalone(unsigned char AMarker)
{
    return (AMarker >= 0xD0 && AMarker <= 0xD7) || AMarker == 0x01 || AMarker == StartOfImage;
}
} // namespace

int CountJpegScans(QIODevice &ADevice, int ALimit)
{
    TByteSource source(ADevice);
    unsigned char c = 0;
    if (!source.Next(c) || c != MarkerPrefix || !source.Next(c) || c != StartOfImage)
        return 0;
    int scans = 0;
    for (;;) {
        // Like the decoder, anything between segments (entropy-coded data, stray bytes)
        // is passed over up to the next marker; a zero after 0xFF is a stuffed data byte.
        do {
            if (!source.Next(c))
                return scans;
        } while (c != MarkerPrefix);
        // A marker may be preceded by several 0xFF fill bytes; the first other byte is its code.
        do {
            if (!source.Next(c))
                return scans;
        } while (c == MarkerPrefix);
        if (c == 0x00 || Standalone(c))
            continue;
        if (c == EndOfImage)
            return scans;
        unsigned char high = 0;
        unsigned char low = 0;
        if (!source.Next(high) || !source.Next(low))
            return scans;
        // Big-endian and counting its own two bytes: 00 11 is 17, leaving 15 to skip.
        const int length = (high << 8) | low;
        if (length < 2)
            return scans;
        // Stops at the first scan over the limit, so the result never exceeds ALimit + 1 for a
        // limit of zero or more.
        if (c == StartOfScan && ++scans > ALimit)
            return scans;
        if (!source.Skip(length - 2))
            return scans;
    }
}
