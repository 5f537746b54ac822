#include "files/png_encoder.h"

#include <libdeflate.h>

#include <cstdint>
#include <memory>

namespace {

// Level 1 keeps to a few hundred MB a second; higher levels gain a few percent of size for
// several times the time (bench/bench_save.cpp).
constexpr int CompressionLevel = 1;
// Rows filtered with "Sub": text and flat window areas become runs of zeros.
constexpr char SubFilter = 1;

void AppendBigEndian(QByteArray &AOut, std::uint32_t AValue)
{
    AOut.append(char(AValue >> 24));
    AOut.append(char(AValue >> 16));
    AOut.append(char(AValue >> 8));
    AOut.append(char(AValue));
}

void AppendChunk(QByteArray &AOut, const char *AType, const char *AData, std::size_t ASize)
{
    AppendBigEndian(AOut, std::uint32_t(ASize));
    const qsizetype typeAt = AOut.size();
    AOut.append(AType, 4);
    AOut.append(AData, qsizetype(ASize));
    const auto *crcFrom = reinterpret_cast<const std::uint8_t *>(AOut.constData() + typeAt);
    AppendBigEndian(AOut, libdeflate_crc32(0, crcFrom, ASize + 4));
}

QByteArray FilteredRows(const QImage &APicture)
{
    const int w = APicture.width();
    const qsizetype rowBytes = 1 + qsizetype(w) * 3;
    QByteArray rows(rowBytes * APicture.height(), Qt::Uninitialized);
    for (int y = 0; y < APicture.height(); ++y) {
        const auto *from = reinterpret_cast<const QRgb *>(APicture.constScanLine(y));
        auto *to = reinterpret_cast<std::uint8_t *>(rows.data() + rowBytes * y);
        *to++ = SubFilter;
        std::uint8_t r = 0, g = 0, b = 0;
        for (int x = 0; x < w; ++x) {
            const QRgb p = from[x];
            *to++ = std::uint8_t(qRed(p) - r);
            *to++ = std::uint8_t(qGreen(p) - g);
            *to++ = std::uint8_t(qBlue(p) - b);
            r = std::uint8_t(qRed(p));
            g = std::uint8_t(qGreen(p));
            b = std::uint8_t(qBlue(p));
        }
    }
    return rows;
}

struct TCompressorDeleter
{
    void operator()(libdeflate_compressor *c) const { libdeflate_free_compressor(c); }
};

} // namespace

QByteArray EncodeFastPng(const QImage &APicture)
{
    const QImage picture = APicture.convertToFormat(QImage::Format_RGB32);
    const QByteArray rows = FilteredRows(picture);
    const std::unique_ptr<libdeflate_compressor, TCompressorDeleter> compressor(
        libdeflate_alloc_compressor(CompressionLevel));
    if (!compressor)
        throw std::bad_alloc();
    const std::size_t bound = libdeflate_zlib_compress_bound(compressor.get(), std::size_t(rows.size()));
    QByteArray zlib(qsizetype(bound), Qt::Uninitialized);
    const std::size_t packed
        = libdeflate_zlib_compress(compressor.get(), rows.constData(), std::size_t(rows.size()), zlib.data(), bound);

    QByteArray png;
    png.reserve(qsizetype(packed) + 64);
    png.append("\x89PNG\r\n\x1a\n", 8);
    QByteArray header;
    AppendBigEndian(header, std::uint32_t(picture.width()));
    AppendBigEndian(header, std::uint32_t(picture.height()));
    // 8 bits a sample, truecolour, deflate, adaptive filtering, no interlace.
    header.append("\x08\x02\x00\x00\x00", 5);
    AppendChunk(png, "IHDR", header.constData(), std::size_t(header.size()));
    AppendChunk(png, "IDAT", zlib.constData(), packed);
    AppendChunk(png, "IEND", nullptr, 0);
    return png;
}
