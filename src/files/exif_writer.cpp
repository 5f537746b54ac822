#include "files/exif_writer.h"

#include "base/app_error.h"
#include "files/atomic_file.h"

#include <cstdint>

namespace {

// TIFF values inside the segment are little-endian ("II").
class TPayload
{
public:
    void AppendByte(std::uint8_t b) { FBytes.append(char(b)); }
    void AppendWord(std::uint32_t w)
    {
        AppendByte(std::uint8_t(w));
        AppendByte(std::uint8_t(w >> 8));
    }
    void AppendDWord(std::uint32_t d)
    {
        AppendWord(d & 0xFFFF);
        AppendWord(d >> 16);
    }
    void AppendAnsi(const QByteArray &s) { FBytes.append(s); }
    const QByteArray &Bytes() const { return FBytes; }

private:
    QByteArray FBytes;
};

QByteArray ExifPayload(const QByteArray &ASoftware)
{
    // IFD0 holds the tags the standard requires of every file beside ours, in tag order; the
    // values too long for an entry sit behind the directory, which ends at TIFF offset 74.
    const QByteArray value = ASoftware + '\0';
    constexpr std::uint32_t values = 8 + 2 + 5 * 12 + 4;
    constexpr std::uint16_t rational = 5, ascii = 2, shortType = 3;
    TPayload p;
    p.AppendAnsi("Exif");
    p.AppendByte(0);
    p.AppendByte(0);
    p.AppendAnsi("II");
    p.AppendWord(42);
    p.AppendDWord(8);
    p.AppendWord(5);
    const auto entry = [&p](std::uint16_t ATag, std::uint16_t AType, std::uint32_t ACount, std::uint32_t AValue) {
        p.AppendWord(ATag);
        p.AppendWord(AType);
        p.AppendDWord(ACount);
        p.AppendDWord(AValue);
    };
    entry(0x011A, rational, 1, values); // XResolution
    entry(0x011B, rational, 1, values + 8); // YResolution
    entry(0x0128, shortType, 1, 2); // ResolutionUnit: inches
    entry(0x0131, ascii, std::uint32_t(value.size()), values + 16); // Software
    entry(0x0213, shortType, 1, 1); // YCbCrPositioning: centred, as JPEG samples are
    p.AppendDWord(0);
    // 72 dpi, the density the JPEG's own header states.
    for (int axis = 0; axis < 2; ++axis) {
        p.AppendDWord(72);
        p.AppendDWord(1);
    }
    p.AppendAnsi(value);
    return p.Bytes();
}

} // namespace

void AddExifToJPEG(const QString &AFileName, const QByteArray &ASoftware)
{
    WriteFileAtomically(AFileName, WithExifSegment(ReadWholeFile(AFileName), ASoftware));
}

QByteArray WithExifSegment(const QByteArray &AJpeg, const QByteArray &ASoftware)
{
    if (AJpeg.size() < 2 || std::uint8_t(AJpeg[0]) != 0xFF || std::uint8_t(AJpeg[1]) != 0xD8)
        throw TAppError(QStringLiteral("JPEGファイルではありません。"));

    const QByteArray payload = ExifPayload(ASoftware);
    const auto length = std::uint16_t(payload.size() + 2);
    QByteArray out;
    out.reserve(4 + 2 + payload.size() + AJpeg.size() - 2);
    out.append("\xFF\xD8\xFF\xE1", 4);
    out.append(char(length >> 8));
    out.append(char(length & 0xFF));
    out.append(payload);
    out.append(AJpeg.constData() + 2, AJpeg.size() - 2);
    return out;
}
