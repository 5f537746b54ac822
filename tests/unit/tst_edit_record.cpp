/*
 * Checks the JSON record that keeps a capture's annotations, from both sides. FormatEditRecord and
 * WriteEditRecord are held to exact bytes, by literals and by a golden file. The reader is mostly
 * fed ValidRecord with a part replaced, so a row shows what one departure does. Reading fails in
 * two separate ways: ParseEditRecord gives no result for text that is not JSON, while JSON that
 * breaks the record's rules makes Take raise a TAppError, whose text is compared.
 */
#include "base/app_error.h"
#include "files/edit_record_reader.h"
#include "files/edit_record_writer.h"
#include "support/capture_model.h"
#include "support/model_snapshot.h"
#include "support/test_main.h"

#include <QFile>
#include <QTemporaryDir>

namespace {

// A file that cannot be opened gives the same empty result as an empty one, so a caller that needs
// the content has to check for it.
QByteArray ReadAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Reads ARecord into AModel; returns the error text, empty when none was raised. A record
// with a problem gives nothing.
QString ReadInto(TCaptureModel &AModel, const QByteArray &ARecord)
{
    // Kept outside the try block: problems of the record are expected from Take, and an exception
    // raised here would fail the test.
    std::optional<TParsedEditRecord> parsed = ParseEditRecord(ARecord);
    // A marker that none of the expected errors equals, so text that is not JSON cannot pass for a
    // record with a problem.
    if (!parsed)
        return QStringLiteral("<not JSON>");
    try {
        // Take gives up the content of parsed. It raises before the assignment begins, so on an
        // error AModel keeps what it had, which is nothing in these tests.
        static_cast<TAnnotations &>(AModel) = std::move(*parsed).Take();
    } catch (const TAppError &e) {
        return e.Text();
    }
    return QString();
}

// Expects bare line feeds; a "\r\n" already in the text would become "\r\r\n".
QByteArray Crlf(const char *text)
{
    return QByteArray(text).replace("\n", "\r\n");
}

// One member of each element kind, valid as it stands; rows edit it with replace().
const char *ValidRecord = R"({"lines": [{"color": 255, "width": 3, "style": 0, "highlighter": false, "alpha": 255,
                                       "points": [{"x": 1, "y": 2}, {"x": 3, "y": 4}]}],
  "texts": [{"x": 5, "y": 6, "text": "t", "color": 0, "size": 20, "font": "f", "bold": false, "italic": true}],
  "shapes": [{"type": 4, "left": 1, "top": 2, "right": 3, "bottom": 4, "borderColor": 0, "borderWidth": 1,
              "fillEnabled": true, "fillColor": 65535, "fillAlpha": 64}],
  "mosaics": [{"left": 1, "top": 2, "right": 3, "bottom": 4, "blockSize": 10}],
  "blurs": [{"left": 5, "top": 6, "right": 7, "bottom": 8, "radius": 16}]})";

// Replaces the first match only. Shapes and mosaics share members such as "left": 1, so a row
// aimed at the later one must quote enough text to tell them apart. A part that is not found ends
// the program, so a row cannot quietly test the unchanged record.
QByteArray Edited(const char *before, const char *after)
{
    QByteArray r(ValidRecord);
    const qsizetype at = r.indexOf(before);
    if (at < 0)
        qFatal("row edits a part the record lacks: %s", before);
    return r.replace(at, qsizetype(qstrlen(before)), after);
}

} // namespace

class TestEditRecord : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void emptyRecordBytes();
    void allKindsMatchTheGoldenFile();
    void writeEditRecordReplacesTheFile();
    void stringsAreEscaped_data();
    void stringsAreEscaped();
    void roundTripKeepsEveryField();
    void readerTable_data();
    void readerTable();
    void lowEightBitsAreKept();
    void firstProblemInReadingOrder_data();
    void firstProblemInReadingOrder();
    void marksOfManualsRoundTrip();
    void versionSaysWhatTheRecordHolds_data();
    void versionSaysWhatTheRecordHolds();
    void textThatIsNotJsonIsNoRecord_data();
    void textThatIsNotJsonIsNoRecord();
};

void TestEditRecord::emptyRecordBytes()
{
    TCaptureModel m;
    // Sections without elements are still written, each as an opening and a closing bracket on two
    // lines. Redactions, steps and callouts get no section here, and the version stays 1.
    const QByteArray expected = "\xEF\xBB\xBF"
        + Crlf("{\n"
               "  \"version\": 1,\n"
               "  \"image\": {\n"
               "    \"width\": 640,\n"
               "    \"height\": 480\n"
               "  },\n"
               "  \"lines\": [\n"
               "  ],\n"
               "  \"texts\": [\n"
               "  ],\n"
               "  \"shapes\": [\n"
               "  ],\n"
               "  \"mosaics\": [\n"
               "  ],\n"
               "  \"blurs\": [\n"
               "  ]\n"
               "}");
    const QByteArray actual = FormatEditRecord(m.Lists(), QSize(640, 480));
    QCOMPARE(actual, expected);
    // The same start spelt out in bytes: byte-order mark, brace, carriage return and line feed.
    // This holds without relying on Crlf.
    QVERIFY(actual.startsWith("\xEF\xBB\xBF\x7B\x0D\x0A"));
    // Nothing follows the closing brace, not even a line break.
    QVERIFY(actual.endsWith('\x7D'));
}

void TestEditRecord::allKindsMatchTheGoldenFile()
{
    TCaptureModel m;
    m.AddLine({ QPoint(10, 20), QPoint(30, -5) }, clRed, 3);
    // A stroke of a single point, so the form of a points list with one entry is fixed too.
    m.AddLine({ QPoint(7, 8) }, clYellow, 20, true);
    // The text mixes Japanese with a quote, a backslash, a slash and a tab, which the writer has
    // to escape.
    m.AddText(5, 6, QStringLiteral("注意 \"a\\b\"/c\t"), clGreen, 20, QStringLiteral("ＭＳ ゴシック"), true, false);
    m.AddShape(stArrow, 100, 50, -10, 40, clBlue, 3, true, clYellow, 128);
    m.AddShape(stRightTriangle, 1, 2, 3, 4, clBlack, 1, false, clWhite, 255);
    m.AddMosaic(1, 2, 30, 40, 10);
    m.AddBlur(50, 60, 5, 6, 8);
    m.AddRedaction(70, 80, 20, 30, clRed);
    m.AddStep(40, 30, 90, 10, clBlue, 2, 8, ssLetters);
    m.AddCallout(QRect(QPoint(100, 20), QPoint(199, 59)), QPoint(80, 5), QStringLiteral("手順「1」"), clYellow, 16);

    const QByteArray golden = ReadAll(QStringLiteral(QM_FIXTURES "/edit_record_all_kinds.json"));
    // A missing fixture reads as empty; checked first, it shows up as that and not as a difference
    // in the record.
    QVERIFY(!golden.isEmpty());
    QCOMPARE(FormatEditRecord(m.Lists(), QSize(320, 200)), golden);
}

void TestEditRecord::writeEditRecordReplacesTheFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("img001.json"));
    QFile old(path);
    QVERIFY(old.open(QIODevice::WriteOnly));
    // Longer than the new record, so any old bytes left behind it would show in the comparison.
    old.write(QByteArray(5000, 'x'));
    old.close();

    TCaptureModel m;
    m.AddMosaic(1, 2, 3, 4, 5);
    WriteEditRecord(path, m.Lists(), QSize(8, 9));
    QCOMPARE(ReadAll(path), FormatEditRecord(m.Lists(), QSize(8, 9)));
}

void TestEditRecord::stringsAreEscaped_data()
{
    QTest::addColumn<QString>("text");
    // The expected bytes include the quotes around the string.
    QTest::addColumn<QByteArray>("written");
    // JSON permits a bare slash too, but the written form is fixed as the escaped one.
    QTest::newRow("slash") << QStringLiteral("a/b") << QByteArray(R"("a\/b")");
    QTest::newRow("quote and backslash") << QStringLiteral("\"\\") << QByteArray(R"("\"\\")");
    QTest::newRow("short escapes") << QStringLiteral("\b\t\n\f\r") << QByteArray(R"("\b\t\n\f\r")");
    QTest::newRow("japanese as UTF-8") << QStringLiteral("日本語テキスト")
                                       << QStringLiteral("\"日本語テキスト\"").toUtf8();
    QTest::newRow("other control characters") << QString::fromUtf8("a\x01z\x1F") << QByteArray(R"("a\u0001z\u001F")");
    QTest::newRow("beyond the BMP") << QStringLiteral("🙂") << QStringLiteral("\"🙂\"").toUtf8();
}

void TestEditRecord::stringsAreEscaped()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, written);
    TCaptureModel m;
    // The same string serves as text and font name, so both members are checked for escaping in
    // one record.
    m.AddText(0, 0, text, clBlack, 12, text);
    const QByteArray record = FormatEditRecord(m.Lists(), QSize(1, 1));
    // The comma and line end are part of the search, so extra characters after the closing quote
    // would fail.
    QVERIFY2(record.contains("\"text\": " + written + ",\r\n"), record.constData());
    QVERIFY(record.contains("\"font\": " + written + ",\r\n"));

    TCaptureModel back;
    QCOMPARE(ReadInto(back, record), QString());
    QCOMPARE(back.Texts.Count(), 1);
    QCOMPARE(back.Texts[0]->Text, text);
    QCOMPARE(back.Texts[0]->FontName, text);
}

void TestEditRecord::roundTripKeepsEveryField()
{
    TCaptureModel m;
    TDrawLine *line = m.AddLine({ QPoint(-3, 4), QPoint(5, 6), QPoint(7, -8) }, 0x123456, 8, true);
    // Set through the returned pointer, as this call of AddLine gives neither; the record must
    // carry the changed values.
    line->Alpha = 77;
    line->Style = psDot;
    m.AddText(-5, 9, QStringLiteral("メモ"), 0xABCDEF, 48, QStringLiteral("メイリオ"), false, true);
    // Left is 10 * t and Top is -t, so no two shapes agree and a mix-up of their order would show.
    for (TShapeType t : { stRectangle, stEllipse, stArrow, stLine, stTriangle, stRightTriangle })
        m.AddShape(t, 10 * t, -t, 3, 4, 0x010203, 5, t % 2 == 0, 0x0A0B0C, std::uint8_t(64 * t));
    // Left 30 lies beyond right 10, and top 40 beyond bottom 20. The corners must come back as
    // they are, not sorted.
    m.AddMosaic(30, 40, 10, 20, 20);
    m.AddBlur(-1, -2, 300, 400, 4);

    TCaptureModel back;
    QCOMPARE(ReadInto(back, FormatEditRecord(m.Lists(), QSize(10, 10))), QString());

    QCOMPARE(back.Lines.Count(), 1);
    const TDrawLine &l = *back.Lines[0];
    QCOMPARE(l.Points, line->Points);
    // Three different bytes, so a swap of the colour's channels on the way would be seen.
    QCOMPARE(l.Color, TColor(0x123456));
    QCOMPARE(l.Width, 8);
    QCOMPARE(l.Style, psDot);
    QCOMPARE(l.IsHighlighter, true);
    QCOMPARE(l.Alpha, std::uint8_t(77));

    QCOMPARE(back.Texts.Count(), 1);
    const TDrawText &t = *back.Texts[0];
    QCOMPARE(t.X, -5);
    QCOMPARE(t.Y, 9);
    QCOMPARE(t.Text, QStringLiteral("メモ"));
    QCOMPARE(t.Color, TColor(0xABCDEF));
    QCOMPARE(t.Size, 48);
    QCOMPARE(t.FontName, QStringLiteral("メイリオ"));
    QCOMPARE(t.Bold, false);
    QCOMPARE(t.Italic, true);

    // The right triangle is written but not read back.
    QCOMPARE(back.Shapes.Count(), 5);
    // The dropped triangle was added last, so the first five indexes still name the same shapes in
    // both models.
    for (int i = 0; i < 5; ++i) {
        const TDrawShape &s = *back.Shapes[i];
        const TDrawShape &o = *m.Shapes[i];
        QCOMPARE(s.ShapeType, o.ShapeType);
        QCOMPARE(s.Left, o.Left);
        QCOMPARE(s.Top, o.Top);
        QCOMPARE(s.Right, o.Right);
        QCOMPARE(s.Bottom, o.Bottom);
        QCOMPARE(s.BorderColor, o.BorderColor);
        QCOMPARE(s.BorderWidth, o.BorderWidth);
        QCOMPARE(s.FillEnabled, o.FillEnabled);
        QCOMPARE(s.FillColor, o.FillColor);
        QCOMPARE(s.FillAlpha, o.FillAlpha);
    }

    QCOMPARE(back.Mosaics.Count(), 1);
    QCOMPARE(back.Mosaics[0]->Left, 30);
    QCOMPARE(back.Mosaics[0]->Top, 40);
    QCOMPARE(back.Mosaics[0]->Right, 10);
    QCOMPARE(back.Mosaics[0]->Bottom, 20);
    QCOMPARE(back.Mosaics[0]->BlockSize, 20);
    QCOMPARE(back.BlurAreas.Count(), 1);
    QCOMPARE(back.BlurAreas[0]->Left, -1);
    QCOMPARE(back.BlurAreas[0]->Top, -2);
    QCOMPARE(back.BlurAreas[0]->Right, 300);
    QCOMPARE(back.BlurAreas[0]->Bottom, 400);
    QCOMPARE(back.BlurAreas[0]->Radius, 4);
}

void TestEditRecord::marksOfManualsRoundTrip()
{
    TCaptureModel m;
    m.AddRedaction(-4, 5, 300, 200);
    // One redaction takes the default colour and one is given its own, so both ways of adding it
    // pass through the record.
    m.AddRedaction(9, 8, 7, 6, 0xABCDEF);
    m.AddStep(10, 20, 10, 20, clRed);
    m.AddStep(-10, 20, 300, -40, 0x123456, 7, 999, ssLetters);
    m.AddCallout(QRect(QPoint(5, 6), QPoint(49, 29)), QPoint(-3, 100), QStringLiteral("確認 \"ok\""), clGreen, 24);
    const QByteArray written = FormatEditRecord(m.Lists(), QSize(10, 10));
    // Redactions, steps and callouts raise the version to 2; the empty record above says 1.
    QVERIFY(written.contains("\"version\": 2,"));
    TCaptureModel back;
    QCOMPARE(ReadInto(back, written), QString());
    // Comparing snapshots of the lists stands in for checks field by field.
    QCOMPARE(Snapshot(back.Lists()), Snapshot(m.Lists()));
}

void TestEditRecord::versionSaysWhatTheRecordHolds_data()
{
    QTest::addColumn<QByteArray>("record");
    QTest::addColumn<QString>("error");
    QTest::addColumn<int>("redactions");

    // The text says that a newer version of the program saved the record, and asks to update
    // before opening it so that no annotations are lost.
    const QString newer = QStringLiteral("この編集情報は新しいバージョンのプログラムで保存されたため、開けません。\r\n"
                                         "一部の注釈が失われないよう、プログラムを更新してから開いてください。");
    // Takes the place of the key "lines" and therefore ends with that key again, so the array
    // after it keeps its name.
    const char *redaction = R"("redactions": [{"left": 1, "top": 2, "right": 30, "bottom": 40, "color": 0}], "lines")";
    // A record without a version is read as one of the first version and not refused.
    QTest::newRow("no version: the first") << QByteArray(ValidRecord) << QString() << 0;
    QTest::newRow("version 1") << Edited(R"("lines")", R"("version": 1, "lines")") << QString() << 0;
    QTest::newRow("version 2 with a redaction")
        << Edited(R"("lines")", (QByteArray(R"("version": 2, )") + redaction).constData()) << QString() << 1;
    QTest::newRow("version 3 refused") << Edited(R"("lines")", R"("version": 3, "lines")") << newer << 0;
    // The stroke lacks its alpha and the version stands behind it, yet the version is what gets
    // reported. It is judged before any section is read, wherever it stands.
    QTest::newRow("version 3 refused, its problem before any other")
        << Edited(R"("alpha": 255,)", "").replace(R"("blurs")", R"("version": 3, "blurs")") << newer << 0;
    // Above 2, so refused; it must not be cut down to 2 and accepted.
    QTest::newRow("version 2.5 refused") << Edited(R"("lines")", R"("version": 2.5, "lines")") << newer << 0;
    // A version that is not a number is ignored, although as a number 9 would be refused.
    QTest::newRow("version as a string: the first")
        << Edited(R"("lines")", R"("version": "9", "lines")") << QString() << 0;
    // The 7 alone would be refused; the 2 after it replaces it.
    QTest::newRow("a repeated version counts with its last value")
        << Edited(R"("lines")", R"("version": 7, "version": 2, "lines")") << QString() << 0;
}

void TestEditRecord::versionSaysWhatTheRecordHolds()
{
    QFETCH(QByteArray, record);
    QFETCH(QString, error);
    QFETCH(int, redactions);
    TCaptureModel m;
    QCOMPARE(ReadInto(m, record), error);
    QCOMPARE(m.Redactions.Count(), redactions);
    // ValidRecord holds one stroke. With an error even that valid stroke must not arrive.
    QCOMPARE(m.Lines.Count(), error.isEmpty() ? 1 : 0);
}

void TestEditRecord::readerTable_data()
{
    QTest::addColumn<QByteArray>("record");
    QTest::addColumn<QString>("error");
    QTest::addColumn<QList<int>>("counts"); // lines, texts, shapes, mosaics, blurs

    // "Value '%1' was not found", filled in with the name of the missing member.
    const QString notFound = QStringLiteral("値 '%1' が見つかりません");
    QTest::newRow("valid") << QByteArray(ValidRecord) << QString() << QList<int> { 1, 1, 1, 1, 1 };
    QTest::newRow("with byte-order mark")
        << "\xEF\xBB\xBF" + QByteArray(ValidRecord) << QString() << QList<int> { 1, 1, 1, 1, 1 };
    // The removed text begins with the comma and line break before the section, so the rest stays
    // valid JSON. A missing section counts as an empty one.
    QTest::newRow("missing blurs") << Edited(R"(,
  "blurs": [{"left": 5, "top": 6, "right": 7, "bottom": 8, "radius": 16}])",
        "") << QString() << QList<int> { 1, 1, 1, 1, 0 };
    // The former array moves to the unknown key "x". A section of the wrong type is passed over
    // like a missing one, while a wrong member inside an element is an error.
    QTest::newRow("texts not an array") << Edited(R"("texts": [)", R"("texts": {"a": 1}, "x": [)") << QString()
                                        << QList<int> { 1, 0, 1, 1, 1 };
    QTest::newRow("empty object") << QByteArray("{}") << QString() << QList<int> { 0, 0, 0, 0, 0 };
    // One missing member voids the whole record: the counts of the sound sections are 0 as well.
    QTest::newRow("missing alpha") << Edited(R"("alpha": 255,)", "") << notFound.arg(QStringLiteral("alpha"))
                                   << QList<int> { 0, 0, 0, 0, 0 };
    QTest::newRow("missing points") << Edited(R"("points")", R"("pts")") << notFound.arg(QStringLiteral("points"))
                                    << QList<int> { 0, 0, 0, 0, 0 };
    // The first "y": 4 is in the stroke's second point, so a sound first point does not save the
    // record.
    QTest::newRow("missing y of a point")
        << Edited(R"("y": 4)", R"("z": 4)") << notFound.arg(QStringLiteral("y")) << QList<int> { 0, 0, 0, 0, 0 };
    QTest::newRow("missing italic") << Edited(R"(, "italic": true)", "") << notFound.arg(QStringLiteral("italic"))
                                    << QList<int> { 0, 0, 0, 0, 0 };
    QTest::newRow("missing fillAlpha") << Edited(R"(, "fillAlpha": 64)", "")
                                       << notFound.arg(QStringLiteral("fillAlpha")) << QList<int> { 0, 0, 0, 0, 0 };
    QTest::newRow("missing blockSize") << Edited(R"(, "blockSize": 10)", "")
                                       << notFound.arg(QStringLiteral("blockSize")) << QList<int> { 0, 0, 0, 0, 0 };
    QTest::newRow("missing radius") << Edited(R"(, "radius": 16)", "") << notFound.arg(QStringLiteral("radius"))
                                    << QList<int> { 0, 0, 0, 0, 0 };
    // A type that is not read drops just that shape; the other sections arrive and no error is
    // raised.
    QTest::newRow("shape type 5 dropped")
        << Edited(R"("type": 4)", R"("type": 5)") << QString() << QList<int> { 1, 1, 0, 1, 1 };
    // The shape has lost its "left" as well, and still no error follows: its type is checked
    // before its other members are asked for.
    QTest::newRow("shape type -1 dropped unread")
        << Edited(R"("type": 4, "left": 1,)", R"("type": -1,)") << QString() << QList<int> { 1, 1, 0, 1, 1 };
    // Unlike an unknown type, a missing one is an error.
    QTest::newRow("shape without type") << Edited(R"("type": 4,)", "") << notFound.arg(QStringLiteral("type"))
                                        << QList<int> { 0, 0, 0, 0, 0 };
    // The 7 stands before the sound mosaic. An element that is not an object is reported, not
    // skipped.
    QTest::newRow("non-object element") << Edited(R"("mosaics": [)", R"("mosaics": [7, )")
                                        << QStringLiteral("'mosaics' の要素がオブジェクトではありません")
                                        << QList<int> { 0, 0, 0, 0, 0 };
    QTest::newRow("non-object point") << Edited(R"({"x": 3, "y": 4})", "[3, 4]")
                                      << QStringLiteral("'points' の要素がオブジェクトではありません")
                                      << QList<int> { 0, 0, 0, 0, 0 };
    // The points are required, so the wrong type is an error here, unlike for a whole section.
    QTest::newRow("points not an array") << Edited(R"("points": [{"x": 1, "y": 2}, {"x": 3, "y": 4}])",
        R"("points": {"x": 1, "y": 2})") << QStringLiteral("値 'points' は配列ではありません")
                                         << QList<int> { 0, 0, 0, 0, 0 };
    // Strings are not converted, even when they hold a plain number.
    QTest::newRow("width as a string") << Edited(R"("width": 3)", R"("width": "3")")
                                       << QStringLiteral("値 'width' を整数に変換できません")
                                       << QList<int> { 0, 0, 0, 0, 0 };
    // A fraction is refused, neither rounded nor cut to 20.
    QTest::newRow("fractional size") << Edited(R"("size": 20)", R"("size": 20.5)")
                                     << QStringLiteral("値 'size' を整数に変換できません")
                                     << QList<int> { 0, 0, 0, 0, 0 };
    // 4294967296 is 2 to the power of 32, whose low 32 bits are all 0; it must be refused, not
    // wrapped to 0. The text runs on to "blockSize" so that it matches the mosaic and not the
    // shape before it.
    QTest::newRow("left beyond 32 bits") << Edited(R"("left": 1, "top": 2, "right": 3, "bottom": 4, "blockSize")",
        R"("left": 4294967296, "top": 2, "right": 3, "bottom": 4, "blockSize")")
                                         << QStringLiteral("値 'left' を整数に変換できません")
                                         << QList<int> { 0, 0, 0, 0, 0 };
    // A 0 does not stand for false; only the JSON literals count.
    QTest::newRow("bold as a number") << Edited(R"("bold": false)", R"("bold": 0)")
                                      << QStringLiteral("値 'bold' を真偽値に変換できません")
                                      << QList<int> { 0, 0, 0, 0, 0 };
    QTest::newRow("text as a number") << Edited(R"("text": "t")", R"("text": 1)")
                                      << QStringLiteral("値 'text' を文字列に変換できません")
                                      << QList<int> { 0, 0, 0, 0, 0 };
    // Sound JSON that is no object is an error raised by Take, not the absent result that broken
    // JSON gives.
    QTest::newRow("top level array") << QByteArray("[{}]") << QStringLiteral("編集情報がJSONオブジェクトではありません")
                                     << QList<int> { 0, 0, 0, 0, 0 };
    QTest::newRow("top level number") << QByteArray(" 42 ")
                                      << QStringLiteral("編集情報がJSONオブジェクトではありません")
                                      << QList<int> { 0, 0, 0, 0, 0 };
    QTest::newRow("top level string") << QByteArray("\xEF\xBB\xBF\"{}\"")
                                      << QStringLiteral("編集情報がJSONオブジェクトではありません")
                                      << QList<int> { 0, 0, 0, 0, 0 };
}

void TestEditRecord::readerTable()
{
    QFETCH(QByteArray, record);
    QFETCH(QString, error);
    QFETCH(QList<int>, counts);
    TCaptureModel m;
    QCOMPARE(ReadInto(m, record), error);
    QCOMPARE(
        (QList<int> { m.Lines.Count(), m.Texts.Count(), m.Shapes.Count(), m.Mosaics.Count(), m.BlurAreas.Count() }),
        counts);
}

void TestEditRecord::lowEightBitsAreKept()
{
    TCaptureModel m;
    // Three values outside 0 to 255, cut to their low eight bits: style 257 - 256 = 1, alpha 356 -
    // 256 = 100, and fill alpha -1 + 256 = 255. No error is raised, unlike for integers beyond 32
    // bits.
    const QByteArray record = Edited(
        R"("style": 0, "highlighter": false, "alpha": 255)", R"("style": 257, "highlighter": false, "alpha": 356)")
                                  .replace(R"("fillAlpha": 64)", R"("fillAlpha": -1)");
    QCOMPARE(ReadInto(m, record), QString());
    QCOMPARE(m.Lines[0]->Alpha, std::uint8_t(100));
    QCOMPARE(m.Lines[0]->Style, TPenStyle(1));
    QCOMPARE(m.Shapes[0]->FillAlpha, std::uint8_t(255));
}

void TestEditRecord::firstProblemInReadingOrder_data()
{
    QTest::addColumn<QByteArray>("record");
    QTest::addColumn<QString>("error");
    QTest::addColumn<int>("mosaics");

    // The first mosaic is complete, but the fault in the second withholds it too.
    QTest::newRow("bad element after good ones gives nothing")
        << QByteArray(R"({"mosaics": [{"left": 1, "top": 2, "right": 3, "bottom": 4, "blockSize": 5},
                                       {"left": 1, "top": 2, "right": 3, "bottom": 4}]})")
        << QStringLiteral("値 'blockSize' が見つかりません") << 0;
    // Both sections are faulty and the texts come first in the file, but the stroke's missing
    // width is what gets reported.
    QTest::newRow("strokes are read before texts whatever the file order")
        << QByteArray(R"({"texts": [{}], "lines": [{"color": 1}]})") << QStringLiteral("値 'width' が見つかりません")
        << 0;
    // The 7 among the points is wrong as well and stands first, yet the missing alpha is reported:
    // the points are read after the stroke's other members.
    QTest::newRow("a stroke's members come before its points")
        << QByteArray(R"({"lines": [{"points": [7], "color": 1, "width": 3, "style": 0, "highlighter": true}]})")
        << QStringLiteral("値 'alpha' が見つかりません") << 0;
    // The first value would raise an error if it were read, as 7 is no object; only the second
    // counts.
    QTest::newRow("a repeated section counts with its last value") << QByteArray(
        R"({"mosaics": [7], "mosaics": [{"left": 1, "top": 2, "right": 3, "bottom": 4, "blockSize": 5}]})")
                                                                   << QString() << 1;
    // The "x" could not be converted to an integer, but the 5 after it takes its place before
    // anything is converted.
    QTest::newRow("a repeated member counts with its last value") << QByteArray(
        R"({"mosaics": [{"left": 1, "top": 2, "right": 3, "bottom": 4, "blockSize": "x", "blockSize": 5}]})")
                                                                  << QString() << 1;
    // Unknown members are accepted at the top and inside an element, whatever their values, so
    // they raise no error.
    QTest::newRow("other members and long keys are passed over")
        << QByteArray(R"({"version": 1, "image": {"width": 9, "height": 9}, "a very long key that is no member": [[{}]],
                          "mosaics": [{"left": 1, "top": 2, "right": 3, "bottom": 4, "blockSize": 5, "note": null}]})")
        << QString() << 1;
}

void TestEditRecord::firstProblemInReadingOrder()
{
    QFETCH(QByteArray, record);
    QFETCH(QString, error);
    QFETCH(int, mosaics);
    TCaptureModel m;
    QCOMPARE(ReadInto(m, record), error);
    QCOMPARE(m.Mosaics.Count(), mosaics);
}

void TestEditRecord::textThatIsNotJsonIsNoRecord_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("byte-order mark only") << QByteArray("\xEF\xBB\xBF");
    QTest::newRow("truncated") << QByteArray(ValidRecord).left(200);
    // Put between brackets this would be the sound array [1, 2]; it has to be judged as it stands.
    QTest::newRow("two values") << QByteArray("1, 2");
    QTest::newRow("bracket games") << QByteArray("1], [2");
    QTest::newRow("invalid UTF-8") << QByteArray("{\"texts\": \"\xFF\"}");
    // C0 AF is a slash spread over two bytes where one is enough, which UTF-8 forbids.
    QTest::newRow("overlong UTF-8") << QByteArray("{\"a\": \"\xC0\xAF\"}");
    // ED A0 80 would be U+D800, half of a surrogate pair, which is no character of its own.
    QTest::newRow("UTF-8 encoded surrogate") << QByteArray("{\"a\": \"\xED\xA0\x80\"}");
    // The largest double is about 1.8e308, so the number has no finite value.
    QTest::newRow("number beyond a double") << QByteArray(R"({"a": 1e400})");
    QTest::newRow("leading zero") << QByteArray(R"({"a": 01})");
    QTest::newRow("unknown escape") << QByteArray(R"({"a": "\x"})");
    QTest::newRow("trailing comma") << QByteArray(R"({"a": 1,})");
    // The length is given because the constructor would otherwise stop at the zero byte and leave
    // a sound "{}".
    QTest::newRow("zero byte after the object") << QByteArray("{}\0", 3);
}

void TestEditRecord::textThatIsNotJsonIsNoRecord()
{
    QFETCH(QByteArray, text);
    // The absent result is the whole signal; an exception instead would fail the test.
    QVERIFY(!ParseEditRecord(text).has_value());
}

QM_TEST_MAIN(TestEditRecord)
#include "tst_edit_record.moc"
