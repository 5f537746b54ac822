#include "files/png_encoder.h"

#include <isa-l/igzip_lib.h>
#include <libdeflate.h>

#include <QThread>

#include <algorithm>
#include <cstdint>
#include <future>
#include <memory>
#include <vector>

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

// Rows AFrom to ATo (not included), each with its filter byte.
QByteArray FilteredRows(const QImage &APicture, int AFrom, int ATo)
{
    const int w = APicture.width();
    const qsizetype rowBytes = 1 + qsizetype(w) * 3;
    QByteArray rows(rowBytes * (ATo - AFrom), Qt::Uninitialized);
    for (int y = AFrom; y < ATo; ++y) {
        const auto *from = reinterpret_cast<const QRgb *>(APicture.constScanLine(y));
        auto *to = reinterpret_cast<std::uint8_t *>(rows.data() + rowBytes * (y - AFrom));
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

QByteArray PngFile(QSize ASize, const char *AZlib, std::size_t ALength)
{
    QByteArray png;
    png.reserve(qsizetype(ALength) + 64);
    png.append("\x89PNG\r\n\x1a\n", 8);
    QByteArray header;
    AppendBigEndian(header, std::uint32_t(ASize.width()));
    AppendBigEndian(header, std::uint32_t(ASize.height()));
    // 8 bits a sample, truecolour, deflate, adaptive filtering, no interlace.
    header.append("\x08\x02\x00\x00\x00", 5);
    AppendChunk(png, "IHDR", header.constData(), std::size_t(header.size()));
    AppendChunk(png, "IDAT", AZlib, ALength);
    AppendChunk(png, "IEND", nullptr, 0);
    return png;
}

// A band of rows, deflated on its own: it ends on a byte boundary with nothing referring back
// past its start (a full flush), so bands deflated side by side join into one stream.
struct TDeflatedBand
{
    QByteArray Rows;
    QByteArray Deflated;
};

TDeflatedBand DeflatedBand(const QImage &APicture, int AFrom, int ATo, bool ALast)
{
    TDeflatedBand band { FilteredRows(APicture, AFrom, ATo), {} };
    // Level 2 of this library is the quickest on noisy pictures and as quick as level 1 on screens.
    std::vector<std::uint8_t> levelBuffer(ISAL_DEF_LVL2_DEFAULT);
    isal_zstream stream;
    isal_deflate_init(&stream);
    stream.level = 2;
    stream.level_buf = levelBuffer.data();
    stream.level_buf_size = std::uint32_t(levelBuffer.size());
    stream.end_of_stream = ALast ? 1 : 0;
    stream.flush = ALast ? NO_FLUSH : FULL_FLUSH;
    stream.next_in = reinterpret_cast<std::uint8_t *>(band.Rows.data());
    stream.avail_in = std::uint32_t(band.Rows.size());
    // Stored blocks bound what incompressible rows take.
    band.Deflated.resize(band.Rows.size() + band.Rows.size() / 16 + 4096);
    stream.next_out = reinterpret_cast<std::uint8_t *>(band.Deflated.data());
    stream.avail_out = std::uint32_t(band.Deflated.size());
    if (isal_deflate(&stream) != COMP_OK || stream.avail_in != 0
        || (ALast && stream.internal_state.state != ZSTATE_END))
        throw std::bad_alloc();
    band.Deflated.truncate(band.Deflated.size() - qsizetype(stream.avail_out));
    return band;
}

} // namespace

QByteArray EncodeFastPng(const QImage &APicture)
{
    const QImage picture = APicture.convertToFormat(QImage::Format_RGB32);
    const QByteArray rows = FilteredRows(picture, 0, picture.height());
    const std::unique_ptr<libdeflate_compressor, TCompressorDeleter> compressor(
        libdeflate_alloc_compressor(CompressionLevel));
    if (!compressor)
        throw std::bad_alloc();
    const std::size_t bound = libdeflate_zlib_compress_bound(compressor.get(), std::size_t(rows.size()));
    QByteArray zlib(qsizetype(bound), Qt::Uninitialized);
    const std::size_t packed
        = libdeflate_zlib_compress(compressor.get(), rows.constData(), std::size_t(rows.size()), zlib.data(), bound);
    return PngFile(picture.size(), zlib.constData(), packed);
}

QByteArray EncodeQuickPng(const QImage &APicture)
{
    const QImage picture = APicture.convertToFormat(QImage::Format_RGB32);
    constexpr int MinBandRows = 64;
    const int bands = std::clamp(picture.height() / MinBandRows, 1, std::max(1, QThread::idealThreadCount()));
    std::vector<std::future<TDeflatedBand>> work;
    for (int i = 0; i < bands; ++i) {
        const int from = picture.height() * i / bands, to = picture.height() * (i + 1) / bands;
        work.push_back(std::async(i == 0 ? std::launch::deferred : std::launch::async,
            [&picture, from, to, last = i == bands - 1] { return DeflatedBand(picture, from, to, last); }));
    }
    // The zlib wrapper: deflate with a 32 KB window, the fastest compression, no dictionary.
    QByteArray zlib("\x78\x01", 2);
    std::uint32_t adler = 1;
    for (std::future<TDeflatedBand> &f : work) {
        const TDeflatedBand band = f.get();
        zlib.append(band.Deflated);
        adler = libdeflate_adler32(adler, band.Rows.constData(), std::size_t(band.Rows.size()));
    }
    AppendBigEndian(zlib, adler);
    return PngFile(picture.size(), zlib.constData(), std::size_t(zlib.size()));
}
