/*
 * Builds a ZIP archive front to back on a QIODevice. AddDeflated and AddStored each write a local
 * header and then the data, and remember the entry in FEntries; Finish turns that list into the
 * central directory and the end records, so it must come last. Appended bytes go through Write,
 * which advances FOffset, the source of every recorded position; only AddStored's patch of an
 * earlier header bypasses it. A failed write, read or size check leaves its reason in FError.
 */
#include "export/zip_writer.h"

#include <QIODevice>
#include <libdeflate.h>

namespace {
constexpr std::uint16_t Stored = 0;
constexpr std::uint16_t Deflated = 8;
constexpr std::uint16_t Utf8Names = 1 << 11;
constexpr std::uint16_t ClassicVersion = 20;
constexpr std::uint16_t Zip64Version = 45;
constexpr std::uint16_t MadeOnUnix = 3 << 8;
constexpr std::uint32_t RegularFileMode = 0100644;
constexpr std::uint64_t Max16 = 0xFFFF;
constexpr std::uint64_t Max32 = 0xFFFFFFFF;
constexpr int CompressionLevel = 6;

// Low byte first, as ZIP wants on every machine: 0x1234 becomes 34 12. Higher bits are dropped
// silently, so callers check or cap the value beforehand.
void Put16(QByteArray &AOut, std::uint64_t AValue)
{
    AOut.append(char(AValue & 0xFF)).append(char((AValue >> 8) & 0xFF));
}

void Put32(QByteArray &AOut, std::uint64_t AValue)
{
    Put16(AOut, AValue & 0xFFFF);
    Put16(AOut, (AValue >> 16) & 0xFFFF);
}

void Put64(QByteArray &AOut, std::uint64_t AValue)
{
    Put32(AOut, AValue & Max32);
    Put32(AOut, AValue >> 32);
}

QString TooLarge(const QByteArray &AName)
{
    return QStringLiteral("ZIP の一項目に収まらない大きさです：") + QString::fromUtf8(AName);
}

std::uint32_t Crc32(const QByteArray &AData)
{
    return libdeflate_crc32(0, AData.constData(), std::size_t(AData.size()));
}

// Empty when deflating does not make the data smaller.
QByteArray Deflate(libdeflate_compressor *ACompressor, const QByteArray &AData)
{
    const std::size_t size = std::size_t(AData.size());
    // With room for the worst case, the compressor cannot run out of output space.
    const std::size_t bound = libdeflate_deflate_compress_bound(ACompressor, size);
    QByteArray packed(qsizetype(bound), Qt::Uninitialized);
    const std::size_t length = libdeflate_deflate_compress(ACompressor, AData.constData(), size, packed.data(), bound);
    // Equal length is no gain either. Empty input always ends here, since no length is below 0,
    // and is therefore stored.
    if (length == 0 || length >= size)
        return {};
    packed.truncate(qsizetype(length));
    return packed;
}
} // namespace

void TZipWriter::TCompressorDeleter::operator()(libdeflate_compressor *ACompressor) const
{
    libdeflate_free_compressor(ACompressor);
}

TZipWriter::TZipWriter(QIODevice &ADevice, const QDateTime &AModified)
    : FDevice(ADevice)
{
    // DOS times start in 1980 and count seconds in twos.
    const QDate date = AModified.date().year() < 1980 ? QDate(1980, 1, 1) : AModified.date();
    const QTime time = AModified.date().year() < 1980 ? QTime(0, 0) : AModified.time();
    // Year, month and day share 16 bits, as do hour, minute and halved seconds: 13:45:31 packs 13,
    // 45 and 15, and reads back as 13:45:30.
    FDosDate = std::uint16_t(((date.year() - 1980) << 9) | (date.month() << 5) | date.day());
    FDosTime = std::uint16_t((time.hour() << 11) | (time.minute() << 5) | (time.second() / 2));
}

bool TZipWriter::AddDeflated(const QByteArray &AName, const QByteArray &AData)
{
    // One compressor for the archive: making one costs more than deflating a small part.
    if (!FCompressor)
        FCompressor.reset(libdeflate_alloc_compressor(CompressionLevel));
    if (!FCompressor)
        throw std::bad_alloc();
    const QByteArray packed = Deflate(FCompressor.get(), AData);
    const bool stored = packed.isEmpty();
    // The checksum and Size describe the original data even when the packed form is written;
    // Offset stays 0 until WriteHeader sets it.
    TEntry entry{AName, stored ? Stored : Deflated, Crc32(AData), std::uint64_t(stored ? AData.size() : packed.size()),
                 std::uint64_t(AData.size()), 0};
    if (!WriteHeader(entry) || !Write(stored ? AData : packed))
        return false;
    // Listed only once header and data are both written, so the directory never names an
    // incomplete entry.
    FEntries.push_back(std::move(entry));
    return true;
}

// Streams the source in chunks of 1 MiB, so its size need not be known and it is never held whole
// in memory. The header goes out first with zeros for checksum and sizes, which are patched
// afterwards.
bool TZipWriter::AddStored(const QByteArray &AName, QIODevice &ASource)
{
    TEntry entry{AName, Stored, 0, 0, 0, 0};
    if (!WriteHeader(entry))
        return false;
    constexpr qint64 Chunk = 1 << 20;
    while (!ASource.atEnd()) {
        const QByteArray chunk = ASource.read(Chunk);
        // An empty read before the end is taken as a failure; going on would loop forever on a
        // source that delivers nothing.
        if (chunk.isEmpty()) {
            FError = ASource.errorString();
            return false;
        }
        entry.Crc = libdeflate_crc32(entry.Crc, chunk.constData(), std::size_t(chunk.size()));
        entry.Size += std::uint64_t(chunk.size());
        // The size fields have 32 bits, and 0xFFFFFFFF itself is refused because ZIP64 reserves it
        // as a marker.
        if (entry.Size >= Max32) {
            FError = TooLarge(AName);
            return false;
        }
        if (!Write(chunk))
            return false;
    }
    entry.CompressedSize = entry.Size;
    // The checksum and the two sizes sit together, 14 bytes into the local header.
    QByteArray sizes;
    Put32(sizes, entry.Crc);
    Put32(sizes, entry.CompressedSize);
    Put32(sizes, entry.Size);
    const std::uint64_t end = FOffset;
    // Entry offsets count from this writer's first byte but serve here as device positions, so the
    // archive has to begin at position 0 of the device. The patch overwrites bytes already
    // counted, hence no Write and no change to FOffset; seeking back to end lets the next entry
    // append.
    if (!FDevice.seek(qint64(entry.Offset + 14)) || FDevice.write(sizes) != sizes.size() || !FDevice.seek(qint64(end))) {
        FError = FDevice.errorString();
        return false;
    }
    FEntries.push_back(std::move(entry));
    return true;
}

// The fields a local header and the central directory both give, in the same order.
void TZipWriter::PutSharedFields(QByteArray &AOut, const TEntry &AEntry) const
{
    Put16(AOut, Utf8Names);
    Put16(AOut, AEntry.Method);
    Put16(AOut, FDosTime);
    Put16(AOut, FDosDate);
    Put32(AOut, AEntry.Crc);
    Put32(AOut, AEntry.CompressedSize);
    Put32(AOut, AEntry.Size);
    Put16(AOut, std::uint64_t(AEntry.Name.size()));
}

bool TZipWriter::WriteHeader(TEntry &AEntry)
{
    // Tested before anything is written: the name length must fit 16 bits and the size must stay
    // below the 32-bit marker.
    if (AEntry.Size >= Max32 || AEntry.Name.size() > qsizetype(Max16)) {
        FError = TooLarge(AEntry.Name);
        return false;
    }
    AEntry.Offset = FOffset;
    QByteArray header;
    Put32(header, 0x04034b50);
    Put16(header, ClassicVersion);
    PutSharedFields(header, AEntry);
    Put16(header, 0);
    header.append(AEntry.Name);
    return Write(header);
}

bool TZipWriter::Finish()
{
    const std::uint64_t directoryOffset = FOffset;
    for (const TEntry &entry : FEntries) {
        // An offset that does not fit is given as 0xFFFFFFFF, and the real one follows the name in
        // a ZIP64 extra field.
        const bool farEntry = entry.Offset >= Max32;
        QByteArray record;
        Put32(record, 0x02014b50);
        Put16(record, MadeOnUnix | (farEntry ? Zip64Version : ClassicVersion));
        Put16(record, farEntry ? Zip64Version : ClassicVersion);
        PutSharedFields(record, entry);
        // The extra field's whole length: 2 bytes of tag, 2 of length and 8 of offset.
        Put16(record, farEntry ? 12 : 0);
        Put16(record, 0); // comment
        Put16(record, 0); // disk
        Put16(record, 0); // internal attributes
        Put32(record, std::uint64_t(RegularFileMode) << 16);
        Put32(record, farEntry ? Max32 : entry.Offset);
        record.append(entry.Name);
        if (farEntry) {
            Put16(record, 0x0001);
            Put16(record, 8);
            Put64(record, entry.Offset);
        }
        if (!Write(record))
            return false;
    }
    const std::uint64_t directorySize = FOffset - directoryOffset;
    const std::uint64_t count = FEntries.size();
    QByteArray end;
    // One value out of range is enough to need the ZIP64 records. The limits themselves count as
    // out of range, because the classic record uses them to say "look in ZIP64".
    if (count >= Max16 || directoryOffset >= Max32 || directorySize >= Max32) {
        const std::uint64_t zip64End = FOffset;
        Put32(end, 0x06064b50);
        // Bytes that follow in this record: 2 + 2 + 4 + 4 and four times 8 make 44. Adding a field
        // means changing it.
        Put64(end, 44);
        Put16(end, MadeOnUnix | Zip64Version);
        Put16(end, Zip64Version);
        Put32(end, 0);
        Put32(end, 0);
        Put64(end, count);
        Put64(end, count);
        Put64(end, directorySize);
        Put64(end, directoryOffset);
        Put32(end, 0x07064b50);
        Put32(end, 0);
        Put64(end, zip64End);
        Put32(end, 1);
    }
    Put32(end, 0x06054b50);
    Put16(end, 0);
    Put16(end, 0);
    // Capped rather than truncated: 70,000 entries give 65,535, the marker, where the low 16 bits
    // alone would give 4,464.
    Put16(end, std::min(count, Max16));
    Put16(end, std::min(count, Max16));
    Put32(end, std::min(directorySize, Max32));
    Put32(end, std::min(directoryOffset, Max32));
    Put16(end, 0);
    return Write(end);
}

bool TZipWriter::Write(const QByteArray &ABytes)
{
    // A short write counts as a failure and leaves FOffset unchanged.
    if (FDevice.write(ABytes) != ABytes.size()) {
        FError = FDevice.errorString();
        return false;
    }
    FOffset += std::uint64_t(ABytes.size());
    return true;
}
