/*
 * Reads a picture's declared dots per inch by walking its header. PictureDotsPerInch picks the
 * walker from the first eight bytes: one steps through JPEG segments, the other through PNG
 * chunks, and both stop at the image data. A short read, a failed seek or an unusable value yields
 * the default TDotsPerInch, so callers get positive numbers and need no error path.
 */
#include "export/picture_resolution.h"

#include <QFile>
#include <QtEndian>
#include <cmath>

namespace {
constexpr double CentimetresPerInch = 2.54;
constexpr double MetresPerInch = 0.0254;

TDotsPerInch Declared(double x, double y)
{
    // One bad axis discards both, so a declared value is never paired with a default one.
    if (x <= 0 || y <= 0)
        return {};
    return { x, y };
}

// A metric density stands for whole dots per inch: 96 per inch is stored as 3780 per metre.
TDotsPerInch DeclaredMetric(double x, double y, double unitsPerInch)
{
    // 118 per centimetre gives 299.72, hence 300. Rounding comes before the check in Declared, so
    // a density that rounds to 0 falls back to the default.
    return Declared(std::round(x * unitsPerInch), std::round(y * unitsPerInch));
}

TDotsPerInch JfifDotsPerInch(QFile &file)
{
    // The signature check has read eight bytes; segments start right after the two-byte start
    // marker.
    file.seek(2);
    for (;;) {
        char marker[2];
        if (file.read(marker, 2) != 2 || quint8(marker[0]) != 0xFF)
            return {};
        const quint8 code = marker[1];
        if (code == 0xFF) { // fill byte before a marker
            file.seek(file.pos() - 1);
            continue;
        }
        if (code == 0xDA || code == 0xD9) // image data or end: no more header segments
            return {};
        // These markers carry no length, so the next two bytes are already another marker.
        if (code == 0x01 || (code >= 0xD0 && code <= 0xD7))
            continue;
        uchar length[2];
        if (file.read(reinterpret_cast<char *>(length), 2) != 2)
            return {};
        // The stored length counts its own two bytes: 16 means a payload of 14.
        const int payloadLength = qFromBigEndian<quint16>(length) - 2;
        if (payloadLength < 0)
            return {};
        // Taken before the payload is read, so the seek below lands on the next marker even after
        // 12 bytes were consumed.
        const qint64 next = file.pos() + payloadLength;
        if (code == 0xE0 && payloadLength >= 12) {
            const QByteArray jfif = file.read(12);
            if (jfif.size() == 12 && jfif.startsWith(QByteArrayLiteral("JFIF\0"))) {
                const auto *d = reinterpret_cast<const uchar *>(jfif.constData());
                const double x = qFromBigEndian<quint16>(d + 8);
                const double y = qFromBigEndian<quint16>(d + 10);
                if (d[7] == 1)
                    return Declared(x, y);
                if (d[7] == 2)
                    return DeclaredMetric(x, y, CentimetresPerInch);
                return {};
            }
        }
        if (!file.seek(next))
            return {};
    }
}

TDotsPerInch PngDotsPerInch(QFile &file)
{
    file.seek(8);
    for (;;) {
        uchar header[8];
        if (file.read(reinterpret_cast<char *>(header), 8) != 8)
            return {};
        const quint32 length = qFromBigEndian<quint32>(header);
        const QByteArray type(reinterpret_cast<const char *>(header + 4), 4);
        if (type == "IDAT" || type == "IEND")
            return {};
        if (type == "pHYs" && length == 9) {
            uchar d[9];
            if (file.read(reinterpret_cast<char *>(d), 9) != 9 || d[8] != 1)
                return {};
            return DeclaredMetric(qFromBigEndian<quint32>(d), qFromBigEndian<quint32>(d + 4), MetresPerInch);
        }
        // Also passes over a pHYs chunk of unexpected length. The length is widened first, so
        // adding the CRC's 4 bytes cannot wrap.
        if (!file.seek(file.pos() + qint64(length) + 4)) // data and CRC
            return {};
    }
}
} // namespace

TDotsPerInch PictureDotsPerInch(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray signature = file.read(8);
    if (signature.startsWith("\xFF\xD8"))
        return JfifDotsPerInch(file);
    if (signature == QByteArrayLiteral("\x89PNG\r\n\x1A\n"))
        return PngDotsPerInch(file);
    return {};
}
