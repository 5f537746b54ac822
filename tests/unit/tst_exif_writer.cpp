/*
 * Checks AddExifToJPEG on small files in temporary folders. The expected bytes are built
 * independently by Segment, so a test compares the rewritten file with a header laid out by hand
 * and then with the old file's remaining bytes. Files that are not JPEGs, or do not exist, must
 * raise an error and leave the folder as it was. A last test hands the result to exiftool, which
 * judges the structure as an outside reader.
 */
#include "base/app_error.h"
#include "files/exif_writer.h"
#include "support/error_text.h"
#include "support/test_main.h"

#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {

const QByteArray Software = QByteArrayLiteral("Quillmark Ver.1.0.1");

// What the writer must put in front of the old file's byte 2, written out by hand: IFD0 with
// XResolution and YResolution (72/1), ResolutionUnit (inches), Software and YCbCrPositioning
// (centred), the values behind the directory.
QByteArray Segment(const QByteArray &ASoftware)
{
    // The terminating NUL belongs to the value and is counted in its length. The text must come to
    // more than 4 bytes with it, because TIFF stores shorter values inside the directory entry
    // instead of at an offset.
    const QByteArray value = ASoftware + '\0';
    const auto le16 = [](int v) { return QByteArray(1, char(v & 0xFF)) + char(v >> 8); };
    const auto be16 = [](int v) { return QByteArray(1, char(v >> 8)) + char(v & 0xFF); };
    // The length field counts itself (2), the Exif marker text (6), the fixed TIFF part (90) and
    // the text. The 90 are header 8, entry count 2, five entries of 12, next-directory link 4 and
    // two fractions of 8. So the fractions start at 74 (4A) and 82 (52), and the text at 90 (5A).
    return QByteArray::fromHex("FFD8FFE1") + be16(int(6 + 90 + value.size() + 2))
        + QByteArray::fromHex("457869660000"
                              "49492A0008000000"
                              "0500"
                              "1A010500010000004A000000"
                              "1B0105000100000052000000"
                              "280103000100000002000000"
                              "31010200")
        + le16(int(value.size())) + QByteArray::fromHex("00005A000000"
                                                        "130203000100000001000000"
                                                        "00000000"
                                                        "4800000001000000"
                                                        "4800000001000000")
        + value;
}

// An unopenable file reads as empty, so a caller cannot tell it from an existing empty one by this
// result alone.
QByteArray ReadAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A failed check here leaves just this helper: the calling test is marked as failed but runs on.
// The file is closed on return, before the code under test opens it.
void WriteAll(const QString &path, const QByteArray &data)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(data), data.size());
}

// The picture lives in the caller's temporary folder and vanishes with it, so the folder object
// must outlive the use of the path.
QString WriteSmallJpeg(const QTemporaryDir &dir)
{
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(QColor(200, 100, 50));
    const QString path = dir.filePath(QStringLiteral("a.jpg"));
    QImageWriter writer(path, "jpg");
    writer.setQuality(85);
    if (!writer.write(image))
        qFatal("cannot write the test JPEG");
    return path;
}

} // namespace

class TestExifWriter : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void insertsTheSegmentAfterStartOfImage();
    void rejectsFilesThatAreNoJpeg_data();
    void rejectsFilesThatAreNoJpeg();
    void missingFileRaisesNamingIt();
    void secondCallInsertsASecondSegmentInFront();
    void exiftoolReadsTheTagsAndFindsNothingToWarnAbout();
};

void TestExifWriter::insertsTheSegmentAfterStartOfImage()
{
    QTemporaryDir dir;
    const QString path = WriteSmallJpeg(dir);
    const QByteArray old = ReadAll(path);
    // Comparing from byte 2 onwards makes sense only if those first two bytes are the
    // start-of-image marker.
    QVERIFY(old.startsWith("\xFF\xD8"));

    AddExifToJPEG(path, Software);

    const QByteArray now = ReadAll(path);
    const QByteArray segment = Segment(Software);
    // 4 + 2 + 6 + 90 + 20 = 122, the 19 characters of Software plus NUL giving the 20. The file
    // grows by 120, since the two marker bytes at the front were there before.
    QCOMPARE(segment.size(), 122);
    QCOMPARE(now.size(), old.size() + 120);
    QCOMPARE(now.left(122).toHex(' '), segment.toHex(' '));
    QVERIFY(now.mid(122) == old.mid(2));
    QVERIFY(!QImage(path).isNull());
}

void TestExifWriter::rejectsFilesThatAreNoJpeg_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::newRow("empty") << QByteArray();
    // Lengths are passed explicitly because a zero byte, as in the swapped row, would otherwise
    // end the literal early.
    QTest::newRow("one byte FF") << QByteArray("\xFF", 1);
    QTest::newRow("FF D9") << QByteArray("\xFF\xD9\xFF\xE0", 4);
    QTest::newRow("D8 FF swapped") << QByteArray("\xD8\xFF\x00\x01", 4);
    QTest::newRow("PNG signature") << QByteArray::fromHex("89504E470D0A1A0A0000000D49484452");
}

void TestExifWriter::rejectsFilesThatAreNoJpeg()
{
    QFETCH(QByteArray, content);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("x.jpg"));
    WriteAll(path, content);

    QCOMPARE(ErrorText([&] { AddExifToJPEG(path, Software); }), QStringLiteral("JPEGファイルではありません。"));
    // The content must survive the refusal, and the folder listing shows that no temporary file
    // stays behind. The listing also proves that the file still exists in the empty row, where
    // ReadAll could not.
    QCOMPARE(ReadAll(path), content);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList { QStringLiteral("x.jpg") });
}

void TestExifWriter::missingFileRaisesNamingIt()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("gone.jpg"));
    QVERIFY(ErrorText([&] { AddExifToJPEG(path, Software); }).contains(path));
    QVERIFY(!QFile::exists(path));
}

void TestExifWriter::secondCallInsertsASecondSegmentInFront()
{
    QTemporaryDir dir;
    const QString path = WriteSmallJpeg(dir);
    const QByteArray old = ReadAll(path);

    AddExifToJPEG(path, Software);
    AddExifToJPEG(path, QByteArrayLiteral("Second writer"));

    const QByteArray now = ReadAll(path);
    const QByteArray second = Segment(QByteArrayLiteral("Second writer"));
    // Start of image occurs once, in front of the newer segment, so the older one is expected
    // without its first two bytes. An existing Exif segment is kept, not replaced.
    const QByteArray first = Segment(Software).mid(2);
    QCOMPARE(now.left(second.size()).toHex(' '), second.toHex(' '));
    QCOMPARE(now.mid(second.size(), first.size()).toHex(' '), first.toHex(' '));
    QVERIFY(now.mid(second.size() + first.size()) == old.mid(2));
}

void TestExifWriter::exiftoolReadsTheTagsAndFindsNothingToWarnAbout()
{
    // A missing exiftool fails the test instead of skipping it.
    const QString exiftool = QStandardPaths::findExecutable(QStringLiteral("exiftool"));
    if (exiftool.isEmpty())
        QFAIL("exiftool is missing (Debian package libimage-exiftool-perl)");
    QTemporaryDir dir;
    const QString path = WriteSmallJpeg(dir);
    AddExifToJPEG(path, Software);

    QProcess p;
    p.start(exiftool,
        { QStringLiteral("-j"), QStringLiteral("-a"), QStringLiteral("-G1"), QStringLiteral("-EXIF:all"),
            QStringLiteral("-Validate"), QStringLiteral("-Warning"), QStringLiteral("-Error"), path });
    QVERIFY(p.waitForFinished(60000));
    QCOMPARE(p.exitCode(), 0);
    const QJsonArray result = QJsonDocument::fromJson(p.readAllStandardOutput()).array();
    QCOMPARE(result.size(), 1);
    // SourceFile is exiftool's own entry. With it and the Validate result removed, the keys left
    // are exactly the tags found.
    QJsonObject tags = result.first().toObject();
    tags.remove(QStringLiteral("SourceFile"));
    // A warning or an error would be listed as a tag of its own.
    QCOMPARE(tags.value(QStringLiteral("ExifTool:Validate")).toString(), QStringLiteral("OK"));
    tags.remove(QStringLiteral("ExifTool:Validate"));
    // QJsonObject returns its keys sorted, so this list has to stay in alphabetical order.
    const QStringList expected { QStringLiteral("IFD0:ResolutionUnit"), QStringLiteral("IFD0:Software"),
        QStringLiteral("IFD0:XResolution"), QStringLiteral("IFD0:YCbCrPositioning"),
        QStringLiteral("IFD0:YResolution") };
    QCOMPARE(tags.keys(), expected);
    QCOMPARE(tags.value(QStringLiteral("IFD0:Software")).toString(), QString::fromLatin1(Software));
    QCOMPARE(tags.value(QStringLiteral("IFD0:XResolution")).toInt(), 72);
    QCOMPARE(tags.value(QStringLiteral("IFD0:ResolutionUnit")).toString(), QStringLiteral("inches"));
}

QM_TEST_MAIN(TestExifWriter)
#include "tst_exif_writer.moc"
