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
    // The value sits behind the directory at TIFF offset 26, never inside the entry:
    // every software text is longer than four bytes.
    const QByteArray value = ASoftware + '\0';
    TPayload p;
    p.AppendAnsi("Exif");
    p.AppendByte(0);
    p.AppendByte(0);
    p.AppendAnsi("II");
    p.AppendWord(42);
    p.AppendDWord(8);
    p.AppendWord(1);
    p.AppendWord(0x0131);
    p.AppendWord(2);
    p.AppendDWord(std::uint32_t(value.size()));
    p.AppendDWord(26);
    p.AppendDWord(0);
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
