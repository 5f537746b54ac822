// Archives from the ZIP writer, read back by other implementations (libzip, with its consistency
// checks; python's zipfile, strict on name encodings and ZIP64 records), and the presentation
// writer's failures.
#include "base/app_error.h"
#include "export/pptx_document.h"
#include "export/pptx_writer.h"
#include "export/zip_writer.h"
#include "support/test_main.h"

#include <QBuffer>
#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <zip.h>

#include <algorithm>
#include <cstring>

namespace {
struct TEntryRead
{
    QString Name;
    bool Deflated = false;
    QByteArray Data;
    // Read from the entry's time stamp, which the ZIP format keeps in steps of two seconds.
    QDateTime Modified;
};

// Every entry, read past its end so that libzip checks its size and checksum; empty when the
// archive or an entry does not read.
std::vector<TEntryRead> ReadArchive(const QByteArray &archive)
{
    zip_error_t error;
    zip_error_init(&error);
    // The 0 leaves the bytes with the caller, so the archive must stay alive until zip_close.
    zip_source_t *source = zip_source_buffer_create(archive.constData(), zip_uint64_t(archive.size()), 0, &error);
    // ZIP_CHECKCONS makes opening fail when the central directory and the entries' own headers
    // disagree.
    zip_t *zip = source ? zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error) : nullptr;
    zip_error_fini(&error);
    if (!zip) {
        // An opened archive takes over the source; after a failed opening it still belongs to this
        // function.
        zip_source_free(source);
        return {};
    }
    std::vector<TEntryRead> entries;
    for (zip_int64_t i = 0; i < zip_get_num_entries(zip, 0); ++i) {
        zip_stat_t stat;
        zip_file_t *file = zip_stat_index(zip, zip_uint64_t(i), 0, &stat) == 0 ? zip_fopen_index(zip, zip_uint64_t(i), 0)
                                                                               : nullptr;
        if (!file) {
            // The entries read so far are dropped too, so a damaged archive fails the callers'
            // count check instead of passing in part.
            entries.clear();
            break;
        }
        // One byte more than the entry claims to have. libzip compares the checksum when it meets
        // the end of the data, so an entry of 7 bytes is asked for 8 and has to give exactly 7; an
        // error gives -1.
        QByteArray data(qsizetype(stat.size) + 1, Qt::Uninitialized);
        const zip_int64_t read = zip_fread(file, data.data(), zip_uint64_t(data.size()));
        zip_fclose(file);
        if (read != zip_int64_t(stat.size)) {
            entries.clear();
            break;
        }
        data.truncate(qsizetype(read));
        entries.push_back({ QString::fromUtf8(stat.name), stat.comp_method == ZIP_CM_DEFLATE, data,
            QDateTime::fromSecsSinceEpoch(stat.mtime) });
    }
    zip_close(zip);
    return entries;
}

// What python's zipfile finds in the archive at APath: whether it has the ZIP64 end records, its
// entries, whether all their names are flagged UTF-8, the first and last name, and the last
// entry's offset and content.
QJsonObject ReadWithPython(const QString &APath)
{
    // _EndRecData returns the end record with its signature first, and that is the ZIP64 one when
    // such a record was found. Flag bit 0x800 marks a name as UTF-8. Reading the last entry also
    // checks its checksum.
    static const char *Script = R"(
import json, sys, zipfile
with open(sys.argv[1], 'rb') as f:
    end = zipfile._EndRecData(f)
with zipfile.ZipFile(sys.argv[1]) as z:
    entries = z.infolist()
    print(json.dumps({'zip64': end[0] == zipfile.stringEndArchive64, 'count': len(entries),
        'utf8': all(e.flag_bits & 0x800 for e in entries), 'first': entries[0].filename,
        'last': entries[-1].filename, 'lastOffset': entries[-1].header_offset,
        'lastData': z.read(entries[-1]).decode('utf-8')}))
)";
    QProcess python;
    python.start(QStringLiteral("python3"), { QStringLiteral("-c"), QString::fromLatin1(Script), APath });
    // A failure is only printed here. The object returned is then empty, its count reads as 0, and
    // the caller's first comparison fails.
    if (!python.waitForFinished(120000) || python.exitCode() != 0)
        qWarning("%s", python.readAllStandardError().constData());
    return QJsonDocument::fromJson(python.readAllStandardOutput()).object();
}

// Zeros, as many as asked, made as they are read.
class TZeros : public QIODevice
{
public:
    explicit TZeros(qint64 ASize)
        : FSize(ASize)
    {
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }
    // pos() stays 0 on a sequential device. With random access it follows the reading, and
    // readData needs it to work out what is left.
    bool isSequential() const override { return false; }
    qint64 size() const override { return FSize; }

protected:
    qint64 readData(char *AData, qint64 AMax) override
    {
        // With 5 bytes in all and 3 already read, a request for 4 gets 2. At the end it is 0,
        // which tells the reader that the data is over.
        const qint64 n = std::min(AMax, FSize - pos());
        std::memset(AData, 0, std::size_t(n));
        return n;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    qint64 FSize;
};

// A file whose runs of zeros are left as holes: an archive past 4 GiB takes no room on the disk.
class TSparseFile : public QIODevice
{
public:
    explicit TSparseFile(const QString &APath)
        : FFile(APath)
    {
        // The device opens only if the file did, so callers can ask isOpen() on the device itself.
        if (FFile.open(QIODevice::WriteOnly | QIODevice::Truncate))
            open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    }
    // Skipped zeros do not lengthen the file, so a hole at the very end appears only through this
    // resize. The file has its full size only once this object is destroyed.
    ~TSparseFile() override { FFile.resize(FEnd); }
    bool isSequential() const override { return false; }
    qint64 size() const override { return FEnd; }

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *AData, qint64 ALength) override
    {
        static const QByteArray zeros(1 << 20, 0);
        // Only blocks up to 1 MiB are compared with the zeros; a longer one is written out even if
        // it is all zeros.
        const bool hole = ALength <= zeros.size() && std::memcmp(AData, zeros.constData(), std::size_t(ALength)) == 0;
        // The file's own position does not move over skipped blocks, so each real write seeks to
        // the device's position first.
        if (!hole && (!FFile.seek(pos()) || FFile.write(AData, ALength) != ALength))
            return -1;
        // The larger value is kept, so that going back to overwrite an earlier part does not
        // shorten the file.
        FEnd = std::max(FEnd, pos() + ALength);
        return ALength;
    }

private:
    QFile FFile;
    qint64 FEnd = 0;
};

QByteArray RandomBytes(qsizetype size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    // The fixed seed gives the same bytes on every run. Being random, they hardly compress.
    QRandomGenerator generator(7);
    for (char &c : bytes)
        c = char(generator.bounded(256));
    return bytes;
}
} // namespace

class TestZipWriter : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void entriesReadBackIntact();
    void manyEntriesTakeZip64Records();
    void outsideReaderFindsNamesAndZip64Records_data();
    void outsideReaderFindsNamesAndZip64Records();
    void entryBeyond4GiBFoundByItsOffset();
    void failedPresentationLeavesNoFile_data();
    void failedPresentationLeavesNoFile();
};

void TestZipWriter::entriesReadBackIntact()
{
    // 35,000 bytes of one repeated tag, which deflate shrinks to very little.
    const QByteArray xml = QByteArray("<p:sld>").repeated(5000);
    const QByteArray noise = RandomBytes(4000);
    // Several copy chunks, so the checksum runs on across them.
    QByteArray picture = RandomBytes(2500000);
    QBuffer pictureSource(&picture);
    QVERIFY(pictureSource.open(QIODevice::ReadOnly));
    QByteArray emptyBytes;
    QBuffer emptySource(&emptyBytes);
    QVERIFY(emptySource.open(QIODevice::ReadOnly));

    QByteArray archive;
    QBuffer device(&archive);
    QVERIFY(device.open(QIODevice::WriteOnly));
    // The odd second is chosen for the two-second steps of ZIP times: 10:20:31 is stored as
    // 10:20:30, which is why one second is taken off in the comparison below.
    const QDateTime modified(QDate(2026, 12, 16), QTime(10, 20, 31));
    TZipWriter zip(device, modified);
    QVERIFY(zip.AddDeflated("[Content_Types].xml", xml));
    QVERIFY(zip.AddDeflated("noise.bin", noise));
    QVERIFY(zip.AddStored("ppt/media/画像1.png", pictureSource));
    QVERIFY(zip.AddStored("empty", emptySource));
    QVERIFY(zip.Finish());
    // Parts are found in the order they were written: file(1) relies on it for the type.
    QVERIFY(archive.startsWith(QByteArray("PK\x03\x04", 4)));
    // The fixed part of a local header is 30 bytes long and the name follows it; this name has 19
    // characters.
    QCOMPARE(archive.mid(30, 19), QByteArray("[Content_Types].xml"));

    const std::vector<TEntryRead> entries = ReadArchive(archive);
    // Also catches an archive that did not read at all, as ReadArchive then returns no entries.
    QCOMPARE(entries.size(), std::size_t(4));
    const QStringList names { QStringLiteral("[Content_Types].xml"), QStringLiteral("noise.bin"),
        QStringLiteral("ppt/media/画像1.png"), QStringLiteral("empty") };
    const QList<QByteArray> data { xml, noise, picture, emptyBytes };
    // Data that does not shrink is stored.
    const QList<bool> deflated { true, false, false, false };
    for (std::size_t i = 0; i < entries.size(); ++i) {
        QCOMPARE(entries[i].Name, names[qsizetype(i)]);
        QCOMPARE(entries[i].Deflated, deflated[qsizetype(i)]);
        QCOMPARE(entries[i].Data, data[qsizetype(i)]);
        QCOMPARE(entries[i].Modified, modified.addSecs(-1));
    }
    // The two random blocks are stored whole at 2,504,000 bytes. The 35,000 bytes of XML and all
    // headers together must therefore fit into less than 2,000, which works only if the XML was
    // deflated.
    QVERIFY(archive.size() < picture.size() + noise.size() + 2000);
}

void TestZipWriter::manyEntriesTakeZip64Records()
{
    // More than the 65,535 that the 16-bit entry count of the classic end record can hold.
    constexpr int Count = 70000;
    QByteArray archive;
    QBuffer device(&archive);
    QVERIFY(device.open(QIODevice::WriteOnly));
    TZipWriter zip(device);
    for (int i = 0; i < Count; ++i)
        QVERIFY(zip.AddDeflated("e" + QByteArray::number(i), QByteArray::number(i)));
    QVERIFY(zip.Finish());

    const std::vector<TEntryRead> entries = ReadArchive(archive);
    QCOMPARE(entries.size(), std::size_t(Count));
    QCOMPARE(entries.back().Name, QStringLiteral("e69999"));
    QCOMPARE(entries.back().Data, QByteArray("69999"));
}

void TestZipWriter::outsideReaderFindsNamesAndZip64Records_data()
{
    // 65,535 entries fit the classic count, but that value means "see the ZIP64 record".
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("zip64");
    QTest::newRow("65,534 entries") << 65534 << false;
    QTest::newRow("65,535 entries") << 65535 << true;
    QTest::newRow("65,536 entries") << 65536 << true;
}

void TestZipWriter::outsideReaderFindsNamesAndZip64Records()
{
    QFETCH(int, count);
    QFETCH(bool, zip64);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("many.zip"));
    {
        // The block closes the file before python opens it, so that everything written has reached
        // the disk.
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        TZipWriter zip(file);
        QVERIFY(zip.AddDeflated(QStringLiteral("ppt/slides/スライド1.xml").toUtf8(), "<p:sld/>"));
        // Starts at 1 because the slide above is the first entry. With a count of 65,535 the last
        // entry is e65534 and holds "65534".
        for (int i = 1; i < count; ++i)
            QVERIFY(zip.AddDeflated("e" + QByteArray::number(i), QByteArray::number(i)));
        QVERIFY(zip.Finish());
    }
    const QJsonObject read = ReadWithPython(path);
    QCOMPARE(read.value(QStringLiteral("count")).toInt(), count);
    QCOMPARE(read.value(QStringLiteral("zip64")).toBool(), zip64);
    QVERIFY(read.value(QStringLiteral("utf8")).toBool());
    QCOMPARE(read.value(QStringLiteral("first")).toString(), QStringLiteral("ppt/slides/スライド1.xml"));
    QCOMPARE(read.value(QStringLiteral("lastData")).toString(), QString::number(count - 1));
}

void TestZipWriter::entryBeyond4GiBFoundByItsOffset()
{
    // Two stored entries of 2 GiB of zeros put the third past what the classic offset can say.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("far.zip"));
    {
        // The block ends before the archive is read, since the sparse file gets its final size in
        // its destructor.
        TSparseFile file(path);
        QVERIFY(file.isOpen());
        TZipWriter zip(file);
        for (const char *name : { "ppt/media/image1.png", "ppt/media/image2.png" }) {
            // 2,147,483,648 bytes, cast before the shift because a 32-bit int cannot hold it. Each
            // entry's size still fits 32 bits, but two of them make 4,294,967,296, one more than
            // the largest 32-bit offset, even before the headers are added. The device is new for
            // each entry, so reading starts at 0.
            TZeros zeros(qint64(1) << 31);
            QVERIFY(zip.AddStored(name, zeros));
        }
        QVERIFY(zip.AddDeflated(QStringLiteral("ppt/slides/遠い.xml").toUtf8(), "<p:sld/>"));
        QVERIFY(zip.Finish());
    }
    // Read from the disk by python, as ReadArchive would need the whole archive of over 4 GiB in
    // memory.
    const QJsonObject read = ReadWithPython(path);
    QCOMPARE(read.value(QStringLiteral("count")).toInt(), 3);
    QCOMPARE(read.value(QStringLiteral("last")).toString(), QStringLiteral("ppt/slides/遠い.xml"));
    // JSON numbers arrive as doubles, which hold whole numbers of this size exactly.
    QVERIFY(read.value(QStringLiteral("lastOffset")).toDouble() > 4294967295.0);
    QCOMPARE(read.value(QStringLiteral("lastData")).toString(), QStringLiteral("<p:sld/>"));
}

void TestZipWriter::failedPresentationLeavesNoFile_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("picture");
    QTest::addColumn<QString>("reason");
    // The picture exists here and the output folder does not, so it is the output that fails. Only
    // the start of the message, up to the path and line break, is compared.
    QTest::newRow("folder missing") << QStringLiteral("missing") << QStringLiteral("a.png") << QString();
    // The empty folder name leads to the temporary folder itself, so the output could be written
    // and the picture is the cause. The message has to name it.
    QTest::newRow("picture gone") << QString() << QStringLiteral("gone.png") << QStringLiteral("gone.png：");
}

void TestZipWriter::failedPresentationLeavesNoFile()
{
    QFETCH(QString, folder);
    QFETCH(QString, picture);
    QFETCH(QString, reason);

    QTemporaryDir root;
    QVERIFY(root.isValid());
    QFile existing(root.filePath(QStringLiteral("a.png")));
    QVERIFY(existing.open(QIODevice::WriteOnly));
    // Random bytes are not a real PNG; the file only has to exist under this name.
    existing.write(RandomBytes(100));
    existing.close();
    TPptxShape shape;
    shape.Kind = TPptxShape::skPicture;
    shape.MediaFile = root.filePath(picture);
    shape.MediaExtension = QStringLiteral("png");
    TPptxDocument document;
    document.Slides.resize(1);
    document.Slides[0].Shapes.push_back(shape);
    const QString path = QDir(root.filePath(folder)).filePath(QStringLiteral("out.pptx"));

    try {
        WritePptx(document, path);
        // Reached only if no exception came, which is a failure in both rows.
        QFAIL("written");
    } catch (const TAppError &e) {
        QVERIFY2(e.Text().startsWith(QStringLiteral("プレゼンテーションを書き込めませんでした：") + path + QStringLiteral("\r\n")
                     + (reason.isEmpty() ? QString() : root.filePath(reason))),
            qPrintable(e.Text()));
    }
    // The picture must be the only file left, so neither an unfinished presentation nor a
    // temporary file may remain beside it.
    QCOMPARE(QDir(root.path()).entryList(QDir::Files), QStringList { QStringLiteral("a.png") });
}

QM_TEST_MAIN(TestZipWriter)
#include "tst_zip_writer.moc"
