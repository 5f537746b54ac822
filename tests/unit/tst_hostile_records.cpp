/*
 * Feeds extreme and malformed edit records and pictures to the loading code and checks that each
 * is either opened, with far positions brought into range, or refused with the expected message.
 * Whole records go through ExerciseRecord, objects built in a model go straight to
 * CheckDrawingCost, and files go through the two readers. Limits on counts, sizes and values are
 * separate from the drawing bound, which catches what passes them and would still cost too much to
 * draw. The Japanese messages are compared as text, so rewording one in the program means changing
 * it here.
 */
#include "files/capture_limits.h"
#include "files/image_file.h"
#include "support/capture_model.h"
#include "support/error_text.h"
#include "support/record_exercise.h"
#include "support/script_switching_text.h"
#include "support/test_main.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

#include <functional>

namespace {

// Expected in place of a message when the input is not JSON at all; table() puts it in when the
// outcome's Json is false.
const QString NotJson = QStringLiteral("<not JSON>");
const QString TooCostly = QStringLiteral("編集情報の注釈が多すぎるか大きすぎるため、開けません。");

// A missing fixture ends the whole run: an empty record would otherwise be tested in its place.
QByteArray Fixture(const QString &name)
{
    QFile f(QStringLiteral(QM_FIXTURES "/hostile/") + name);
    if (!f.open(QIODevice::ReadOnly))
        qFatal("missing fixture %s", qPrintable(name));
    return f.readAll();
}

// A gradient in which no two pixels have the same colour; 63 * 4 = 252 and 47 * 5 = 235 stay
// within a colour byte.
QImage Picture()
{
    QImage img(64, 48, QImage::Format_RGB32);
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            img.setPixel(x, y, qRgb(x * 4, y * 5, 90));
    return img;
}

// Builds the loader's range message, so Range("size", 1000000000, 1, 1000) ends in （1 〜 1000）.
// Each arg() fills the lowest marker left, so the calls must stay in this order.
QString Range(const char *key, qint64 value, qint64 min, qint64 max)
{
    return QStringLiteral("値 '%1' の %2 は範囲外です（%3 〜 %4）")
        .arg(QLatin1String(key))
        .arg(value)
        .arg(min)
        .arg(max);
}

// One stroke of n points, all in one place or zigzagging across the picture.
QByteArray Stroke(int n, bool across)
{
    QByteArray r
        = R"({"lines": [{"color": 255, "width": 3, "style": 0, "highlighter": true, "alpha": 100, "points": [)";
    // The longer point with its comma takes 16 characters, so a million of them fit without the
    // array growing.
    r.reserve(n * 16 + 200);
    for (int i = 0; i < n; ++i) {
        if (i)
            r += ',';
        // When zigzagging, even points sit at (5, 5) and odd ones at (63, 47), the last pixel of
        // the 64 x 48 picture.
        r += across && i % 2 ? R"({"x":63,"y":47})" : R"({"x":5,"y":5})";
    }
    return r + "]}]}";
}

// The CRC-32 that PNG uses, bit by bit: lowest bit first, starting from all ones and inverted at
// the end. A decoder rejects a header whose checksum is wrong, so without this the announced size
// would not be looked at.
quint32 Crc32(const QByteArray &data)
{
    quint32 crc = 0xFFFFFFFFu;
    for (const char c : data) {
        crc ^= quint8(c);
        for (int k = 0; k < 8; ++k)
            crc = crc & 1 ? (crc >> 1) ^ 0xEDB88320u : crc >> 1;
    }
    return ~crc;
}

// A PNG whose header announces the size but whose pixels are not there.
QByteArray PngHeader(quint32 width, quint32 height)
{
    // A chunk is length, type, data and checksum. The length counts the data alone, while the
    // checksum covers the type as well.
    const auto chunk = [](const char *type, const QByteArray &data) {
        QByteArray c(4, 0);
        qToBigEndian(quint32(data.size()), c.data());
        const QByteArray body = QByteArray(type, 4) + data;
        QByteArray crc(4, 0);
        qToBigEndian(Crc32(body), crc.data());
        return c + body + crc;
    };
    QByteArray ihdr(13, 0);
    qToBigEndian(width, ihdr.data());
    qToBigEndian(height, ihdr.data() + 4);
    ihdr[8] = 8; // bit depth
    ihdr[9] = 2; // RGB
    // The eight zero bytes are no valid compressed stream, so a message about the size can only
    // come from reading the header.
    return QByteArray("\x89PNG\r\n\x1A\n", 8) + chunk("IHDR", ihdr) + chunk("IDAT", QByteArray(8, 0))
        + chunk("IEND", QByteArray());
}

} // namespace

class TestHostileRecords : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void table_data();
    void table();
    void drawingBound_data();
    void drawingBound();
    void farPositionsAreClamped();
    void recordFileOverTheLimitIsRefusedUnread();
    void pictureLimit_data();
    void pictureLimit();
    void eightKScreenIsAdmitted();
};

// A refused record has a message and an empty count list; an opened one has no message and eight
// counts, one per kind of object. The rows show strokes in the first place, texts in the second,
// mosaics in the fourth and blurs in the fifth.
void TestHostileRecords::table_data()
{
    QTest::addColumn<QByteArray>("record");
    QTest::addColumn<QString>("problem"); // empty: opened
    QTest::addColumn<QList<int>>("counts");

    const QList<int> none;
    QTest::newRow("int32 maximum, clamped")
        << Fixture("int32_max_left.json") << QString() << QList<int> { 0, 0, 0, 1, 0, 0, 0, 0 };
    QTest::newRow("int32 minimum, clamped")
        << Fixture("int32_min_point.json") << QString() << QList<int> { 1, 0, 0, 0, 0, 0, 0, 0 };
    QTest::newRow("int32 extremes as colours")
        << Fixture("int32_extremes_colour.json") << QString() << QList<int> { 1, 1, 0, 0, 0, 0, 0, 0 };
    QTest::newRow("text size 1e9") << Fixture("text_size_1e9.json") << Range("size", 1000000000, 1, 1000) << none;
    QTest::newRow("stroke width 1e9") << Fixture("stroke_width_1e9.json") << Range("width", 1000000000, 0, 100) << none;
    QTest::newRow("border width 1e9") << Fixture("border_width_1e9.json") << Range("borderWidth", 1000000000, 0, 100)
                                      << none;
    QTest::newRow("block size 1 over a huge area")
        << Fixture("block_size_1_huge_area.json") << QString() << QList<int> { 0, 0, 0, 1, 0, 0, 0, 0 };
    QTest::newRow("blur radius 1 over a huge area")
        << Fixture("blur_radius_1_huge_area.json") << QString() << QList<int> { 0, 0, 0, 0, 1, 0, 0, 0 };
    QTest::newRow("negative block size") << Fixture("negative_block_size.json") << Range("blockSize", -5, 0, 1000)
                                         << none;
    // Point count and drawing cost are separate limits: the same million points open when they
    // share one place and are refused by cost when they cross the picture. One more point breaks
    // the count limit even in one place.
    QTest::newRow("a million points in one place")
        << Stroke(MaxStrokePoints, false) << QString() << QList<int> { 1, 0, 0, 0, 0, 0, 0, 0 };
    QTest::newRow("a million points across the picture") << Stroke(MaxStrokePoints, true) << TooCostly << none;
    QTest::newRow("a million and one points")
        << Stroke(MaxStrokePoints + 1, false) << QStringLiteral("'points' の点が多すぎます（全体で 1000000 個まで）")
        << none;
    QTest::newRow("fraction") << Fixture("fraction.json") << QStringLiteral("値 'x' を整数に変換できません") << none;
    // 2^32 is a whole number but does not fit 32 bits, so it gets the message of a fraction rather
    // than a range message.
    QTest::newRow("2^32") << Fixture("two_to_the_32.json") << QStringLiteral("値 'left' を整数に変換できません")
                          << none;
    QTest::newRow("number beyond a double") << Fixture("number_beyond_double.json") << NotJson << none;
    QTest::newRow("shape type 256 dropped")
        << Fixture("shape_type_256.json") << QString() << QList<int> { 0, 0, 0, 0, 0, 0, 0, 0 };
    // The message speaks of the low 8 bits: 200 fits in them whole, so it is refused rather than
    // cut down.
    QTest::newRow("style 200") << Fixture("style_200.json")
                               << QStringLiteral("値 'style' の 200 は範囲外です（下位 8 ビットが 0 〜 6）") << none;
    QTest::newRow("invalid UTF-8") << Fixture("invalid_utf8.json") << NotJson << none;
    QTest::newRow("deep nesting") << Fixture("deep_nesting.json")
                                  << QStringLiteral("編集情報の入れ子が深すぎます（32 階層まで）") << none;
    QTest::newRow("deep nesting in an element")
        << Fixture("deep_nesting_in_element.json") << QStringLiteral("編集情報の入れ子が深すぎます（32 階層まで）")
        << none;
    QTest::newRow("text too long") << Fixture("text_too_long.json")
                                   << QStringLiteral("値 'text' が長すぎます（32767 文字まで）") << none;
    QTest::newRow("too many mosaics") << Fixture("too_many_mosaics.json")
                                      << QStringLiteral("'mosaics' の要素が多すぎます（1000 個まで）") << none;
    QTest::newRow("longest text at the largest size")
        << Fixture("huge_text_in_view.json") << QString() << QList<int> { 0, 1, 0, 0, 0, 0, 0, 0 };
    QTest::newRow("a thousand wide arrows across the picture") << Fixture("costly_arrows.json") << TooCostly << none;
}

void TestHostileRecords::table()
{
    QFETCH(QByteArray, record);
    QFETCH(QString, problem);
    QFETCH(QList<int>, counts);
    const TRecordOutcome outcome = ExerciseRecord(record, Picture());
    QCOMPARE(outcome.Json ? outcome.Problem : NotJson, problem);
    QCOMPARE(outcome.Counts, counts);
    QVERIFY(outcome.RoundTripHolds);
}

// Objects of one kind, as many as the row says, on a picture of its size.
using TObjects = std::function<void(TCaptureModel &, QSize)>;

// Each row pairs a count with the function to call that many times; some neighbouring rows bracket
// the bound from both sides. The functions run after this one has returned, so they capture by
// value.
void TestHostileRecords::drawingBound_data()
{
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<int>("count");
    QTest::addColumn<TObjects>("add");
    QTest::addColumn<bool>("opens");

    // 6324 x 6324 is 39992976 pixels, the largest square under the limit of 40000000.
    const QSize eightK(7680, 4320), largest(6324, 6324), fourK(3840, 2160), small(64, 48);
    const TObjects wholeBlur = [](TCaptureModel &m, QSize p) { m.AddBlur(0, 0, p.width(), p.height(), 4); };
    QTest::newRow("whole-picture blurs of the smallest offered radius on an 8K screen")
        << eightK << 7 << wholeBlur << true;
    QTest::newRow("the same on the largest picture") << largest << 7 << wholeBlur << true;
    // One pixel in four is picked on its own.
    QTest::newRow("whole-picture blurs of radius 2 on a 4K screen")
        << fourK << 30 << TObjects([](TCaptureModel &m, QSize p) { m.AddBlur(0, 0, p.width(), p.height(), 2); })
        << false;
    QTest::newRow("mosaics of block 2 on a 4K screen")
        << fourK << 45 << TObjects([](TCaptureModel &m, QSize p) { m.AddMosaic(0, 0, p.width(), p.height(), 2); })
        << false;
    // They change nothing.
    QTest::newRow("blurs and mosaics of one pixel on a 4K screen")
        << fourK << MaxEffectAreas / 2 << TObjects([](TCaptureModel &m, QSize p) {
               // Each call adds two areas, hence half of MaxEffectAreas as the count.
               m.AddBlur(0, 0, p.width(), p.height(), 1);
               m.AddMosaic(0, 0, p.width(), p.height(), 1);
           })
        << true;
    // The shape runs from offset - MaxCoordinate to offset - 1000 in x. Offset 0 leaves it wholly
    // to the left of the picture; offset MaxCoordinate makes it start at x = 0 and lie over the
    // picture.
    const auto filled = [](TShapeType type, int offset) {
        return TObjects([type, offset](TCaptureModel &m, QSize) {
            m.AddShape(type, offset - MaxCoordinate, -MaxCoordinate, offset - 1000, MaxCoordinate, clRed, 12, true,
                clBlue, 128);
        });
    };
    // Nothing of them is drawn.
    QTest::newRow("huge filled rectangles beside the picture") << small << 400 << filled(stRectangle, 0) << true;
    QTest::newRow("huge filled rectangles over the picture")
        << small << 400 << filled(stRectangle, MaxCoordinate) << false;
    // Beyond a 4K screen the picture is drawn unreduced: its pixels are what cost.
    QTest::newRow("50 filled rectangles over an 8K picture") << eightK << 50 << filled(stRectangle, MaxCoordinate)
                                                           << true;
    // An 8K picture has 33177600 pixels, so the bound lies between 50 and 60 full fills of it.
    QTest::newRow("60 filled rectangles over an 8K picture") << eightK << 60 << filled(stRectangle, MaxCoordinate)
                                                           << false;
    // A redaction is a plain fill, drawn over everything else.
    const TObjects wholeRedaction
        = [](TCaptureModel &m, QSize p) { m.AddRedaction(-MaxCoordinate, -MaxCoordinate, p.width(), p.height()); };
    QTest::newRow("redactions over the whole of a 4K picture") << fourK << 100 << wholeRedaction << true;
    QTest::newRow("the most redactions over the whole of an 8K picture")
        << eightK << MaxRedactions << wholeRedaction << false;
    // A callout's text is laid out in lines of its box's width before it is drawn.
    const auto callouts = [](int AWidth) {
        return TObjects([AWidth](TCaptureModel &m, QSize) {
            m.AddCallout(QRect(0, 0, AWidth, 40), QPoint(-10, -10), QString(MaxTextLength, u'字'), clRed, 20);
        });
    };
    QTest::newRow("a hundred callouts of the longest text") << fourK << 100 << callouts(300) << false;
    QTest::newRow("a few callouts of a sentence") << fourK << 20 << TObjects([](TCaptureModel &m, QSize) {
        m.AddCallout(QRect(100, 100, 300, 60), QPoint(20, 20), QStringLiteral("この項目を確認します。"), clRed, 20);
    }) << true;
    // Only their part near the canvas is drawn, but finding it walks around all of them.
    QTest::newRow("huge ellipses beside the picture") << small << 400 << filled(stEllipse, 0) << false;
    QTest::newRow("wide arrows beside the picture") << small << 1000 << TObjects([](TCaptureModel &m, QSize) {
        m.AddShape(stArrow, -MaxCoordinate, -MaxCoordinate, -1000, MaxCoordinate, clRed, 100);
    }) << true;
    // Each of their segments is outlined and joined, however short.
    QTest::newRow("a wide pen stroke of half a million points a pixel apart")
        << fourK << 1 << TObjects([](TCaptureModel &m, QSize p) {
               // Points go left to right, then start again 7 rows lower; (i & 1) shifts every
               // other one by a pixel so that neighbours do not form a straight run. For width
               // 3840, i = 3841 gives (1, 7 + 1) = (1, 8).
               std::vector<QPoint> points;
               for (int i = 0; i < 500'000; ++i)
                   points.emplace_back(i % p.width(), i / p.width() * 7 % p.height() + (i & 1));
               m.AddLine(std::move(points), clRed, 12);
           })
        << false;
    // Shaping goes run by run: a text that changes script at every character costs far more
    // than one as long in one script, even out of view.
    const auto longTexts = [](const QString &AText) {
        return TObjects([AText](TCaptureModel &m, QSize) { m.AddText(0, MaxCoordinate, AText, clRed, 20, QString()); });
    };
    QTest::newRow("longest texts in one script") << fourK << 65 << longTexts(QString(MaxTextLength, u'W')) << true;
    QTest::newRow("longest texts changing script at every character")
        << fourK << 65 << longTexts(ScriptSwitchingText(MaxTextLength)) << false;
    // Each size of a face is loaded on its own; texts out of view, long enough to reach the
    // bound's edge.
    const auto faces = [](bool ASizes) {
        return TObjects([ASizes](TCaptureModel &m, QSize) {
            // The number of texts so far gives each call its own combination. With ASizes, i =
            // 2500 means size 501 and the flags 0 and 1, so 4000 calls give 1000 sizes times 4
            // flag pairs; without it there are 4 faces at size 20.
            const int i = m.Texts.Count();
            m.AddText(0, MaxCoordinate, QString(496, u'W'), clRed, ASizes ? i % 1000 + 1 : 20, QStringLiteral("Sans"),
                i / 1000 % 2, i / 2000 % 2);
        });
    };
    QTest::newRow("texts at one size, bold and italic") << fourK << 4000 << faces(false) << true;
    QTest::newRow("the same at a thousand sizes of one family") << fourK << 4000 << faces(true) << false;
    // Drawn in one face: one look-up.
    QTest::newRow("texts in distinct unknown font families")
        << fourK << MaxTexts << TObjects([](TCaptureModel &m, QSize) {
               m.AddText(
                   3, 4, QStringLiteral("text"), clRed, 20, QStringLiteral("No such family %1").arg(m.Texts.Count()));
           })
        << true;
}

void TestHostileRecords::drawingBound()
{
    QFETCH(QSize, picture);
    QFETCH(int, count);
    QFETCH(TObjects, add);
    QFETCH(bool, opens);
    TCaptureModel m;
    for (int i = 0; i < count; ++i)
        add(m, picture);
    // Only the size of the picture is passed, so not even the 8K rows need its pixels.
    QCOMPARE(ErrorText([&] { CheckDrawingCost(m.Lists(), picture); }), opens ? QString() : TooCostly);
}

void TestHostileRecords::farPositionsAreClamped()
{
    std::optional<TParsedEditRecord> mosaic = ParseEditRecord(Fixture("int32_max_left.json"));
    std::optional<TParsedEditRecord> stroke = ParseEditRecord(Fixture("int32_min_point.json"));
    QVERIFY(mosaic && mosaic->Problem.isEmpty() && stroke && stroke->Problem.isEmpty());
    QCOMPARE(mosaic->Record.Mosaics[0]->Left, MaxCoordinate);
    // Only the value out of range is changed, so Left now exceeds Right: clamping does not reorder
    // the corners.
    QCOMPARE(mosaic->Record.Mosaics[0]->Right, 30);
    QCOMPARE(stroke->Record.Lines[0]->Points, (std::vector<QPoint> { QPoint(0, 0), QPoint(-MaxCoordinate, 5) }));
}

void TestHostileRecords::recordFileOverTheLimitIsRefusedUnread()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("big.json"));
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // Sparse: the size is there without the disk space.
    QVERIFY(f.resize(MaxRecordFileBytes + 1));
    f.close();
    QCOMPARE(ErrorText([&] { ReadEditRecordFile(path); }),
        QStringLiteral("編集情報（JSON）が大きすぎます（64 MB まで）。\r\n") + path);
    // Exactly at the limit the file is read in full; its bytes are returned as they are, without
    // having to be valid JSON.
    QVERIFY(f.resize(MaxRecordFileBytes));
    QCOMPARE(ErrorText([&] { QCOMPARE(ReadEditRecordFile(path).size(), MaxRecordFileBytes); }), QString());
}

// The first two rows each break one limit alone: 16385 x 10 is just 163850 pixels, and 8000 x 5001
// is 40008000 pixels with both sides short enough.
void TestHostileRecords::pictureLimit_data()
{
    QTest::addColumn<QByteArray>("png");
    QTest::addColumn<QString>("problem");
    const auto tooLarge = [](int w, int h) {
        return QStringLiteral("\r\n画像が大きすぎます（%1 × %2 画素、40000000 画素まで）。").arg(w).arg(h);
    };
    QTest::newRow("beyond the side limit") << PngHeader(16385, 10) << tooLarge(16385, 10);
    QTest::newRow("beyond the pixel limit") << PngHeader(8000, 5001) << tooLarge(8000, 5001);
    QTest::newRow("within 32 bits, beyond both") << PngHeader(20000, 20000) << tooLarge(20000, 20000);
    // The PNG library itself refuses it; only the file's name and the refusal are ours.
    QTest::newRow("the largest a PNG can announce") << PngHeader(0x7FFFFFFF, 0x7FFFFFFF) << QString();
}

void TestHostileRecords::pictureLimit()
{
    QFETCH(QByteArray, png);
    QFETCH(QString, problem);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.png"));
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(png);
    f.close();
    const QString text = ErrorText([&] { ReadPictureFile(path, TPictureFormat::Png); });
    // Start and end alone are compared, which leaves room for other words in between.
    QVERIFY2(text.startsWith(path + QStringLiteral("\r\n")) && text.endsWith(problem), qPrintable(text));
}

// 8192 x 4320 is 35389440 pixels, under the limit of 40000000, so it has to load; PNG is lossless,
// so every pixel must come back.
void TestHostileRecords::eightKScreenIsAdmitted()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("8k.png"));
    QImage screen(8192, 4320, QImage::Format_RGB32);
    screen.fill(QColor(10, 20, 30));
    screen.setPixel(8191, 4319, qRgb(200, 100, 50));
    QVERIFY(screen.save(path, "PNG"));
    QImage read;
    QCOMPARE(ErrorText([&] { read = ReadPictureFile(path, TPictureFormat::Png); }), QString());
    QCOMPARE(read, screen);
}

QM_TEST_MAIN(TestHostileRecords)
#include "tst_hostile_records.moc"
