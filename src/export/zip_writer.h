#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

class QIODevice;
struct libdeflate_compressor;

// Writes a ZIP archive to a device entry by entry: names in UTF-8, each entry deflated or stored,
// and the ZIP64 records once the archive outgrows the classic fields (65,535 entries or 4 GiB).
// A false return means the archive is unusable; Error() says why.
class TZipWriter
{
public:
    explicit TZipWriter(QIODevice &ADevice, const QDateTime &AModified = QDateTime::currentDateTime());

    bool AddDeflated(const QByteArray &AName, const QByteArray &AData);
    // Copies the source as it is, as data compressed already (pictures) should be. The device written
    // to must be seekable: the entry's checksum and size are filled in once the copy is done.
    bool AddStored(const QByteArray &AName, QIODevice &ASource);
    // Writes the central directory; nothing may be added after.
    bool Finish();

    QString Error() const { return FError; }

private:
    struct TEntry
    {
        QByteArray Name;
        std::uint16_t Method;
        std::uint32_t Crc;
        std::uint64_t CompressedSize;
        std::uint64_t Size;
        std::uint64_t Offset;
    };

    struct TCompressorDeleter
    {
        void operator()(libdeflate_compressor *ACompressor) const;
    };

    void PutSharedFields(QByteArray &AOut, const TEntry &AEntry) const;
    bool WriteHeader(TEntry &AEntry);
    bool Write(const QByteArray &ABytes);

    QIODevice &FDevice;
    std::unique_ptr<libdeflate_compressor, TCompressorDeleter> FCompressor;
    std::uint16_t FDosTime;
    std::uint16_t FDosDate;
    std::vector<TEntry> FEntries;
    std::uint64_t FOffset = 0;
    QString FError;
};
