/*
 * Opens edit records from disk in the capture editor and checks that their objects can be worked
 * on like newly made ones. Each test starts from the editor and temporary folder made in init(),
 * passes a JSON record to OpenRecord(), and then drags, erases, undoes or saves through simulated
 * input. Where a test saves, FinishCaptureSaves() has to come before the files are read, because
 * the writing may still be going on when the click returns.
 */
#include "files/atomic_file.h"
#include "files/capture_limits.h"
#include "files/capture_saver.h"
#include "files/edit_record_reader.h"
#include "files/edit_record_writer.h"
#include "files/image_file.h"
#include "support/capture_editor.h"
#include "support/capture_model.h"
#include "support/model_snapshot.h"
#include "support/test_main.h"

#include <QDir>
#include <QFile>

namespace {

QByteArray ReadAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A missing fixture ends the whole run through qFatal() while the data rows are still being built.
// The fuzz seeds go through ReadAll() instead, so a missing one fails only its own row.
QByteArray Fixture(const QString &path)
{
    const QByteArray bytes = ReadAll(QStringLiteral(QM_FIXTURES "/") + path);
    if (bytes.isEmpty())
        qFatal("missing fixture %s", qPrintable(path));
    return bytes;
}

// One stroke of almost a million points in one place, leaving room for a few more.
QByteArray MillionPoints()
{
    QByteArray r
        = R"({"lines": [{"color": 255, "width": 3, "style": 0, "highlighter": false, "alpha": 255, "points": [)";
    for (int i = 0; i < MaxStrokePoints - 1000; ++i)
        r += i ? R"(,{"x":99,"y":70})" : R"({"x":99,"y":70})";
    return r + "]}]}";
}

} // namespace

class TestReopenedEditing : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void openedRecordTakesEveryEdit_data();
    void openedRecordTakesEveryEdit();
    void everyObjectIsEditableAgain();
    void savedMarksOfManualsOpenAgain();

private:
    // Opens ARecord, with a PNG of the editor's picture size beside it, in the editor.
    bool OpenRecord(const QByteArray &ARecord);
    // An empty name gives the folder itself with its trailing slash, which is the form init()
    // passes on as the save folder.
    QString Saved(const QString &name) const { return FDir->filePath(QStringLiteral("caps/") + name); }

    std::unique_ptr<TCaptureEditor> FEditor;
    std::unique_ptr<QTemporaryDir> FDir;
};

void TestReopenedEditing::init()
{
    FEditor = std::make_unique<TCaptureEditor>();
    QVERIFY(FEditor->Open());
    FDir = std::make_unique<QTemporaryDir>();
    AppSettings->SetSaveFolder(Saved(QString()));
    AppSettings->SetShowSaveMessage(false);
}

void TestReopenedEditing::cleanup()
{
    // A save still being written must not outlive the settings and the folder it writes to.
    FinishCaptureSaves();
    FEditor.reset();
    FDir.reset();
}

bool TestReopenedEditing::OpenRecord(const QByteArray &ARecord)
{
    const QString json = FDir->filePath(QStringLiteral("open.json"));
    QFile f(json);
    if (!f.open(QIODevice::WriteOnly) || f.write(ARecord) != ARecord.size())
        return false;
    // Closing writes out the buffered bytes; LoadFromJson() opens the file by its path and could
    // otherwise find it short or empty.
    f.close();
    WriteFileAtomically(FDir->filePath(QStringLiteral("open.png")),
        PngFileContent(FDir->filePath(QStringLiteral("open.png")), FEditor->P().Picture()));
    // A load can succeed and still have something to tell the user, so a record counts as opened
    // only if no message came up.
    return FEditor->W().LoadFromJson(json) && FEditor->Dialogs.Messages.isEmpty();
}

// Records written by the program and the hostile records that open: each is painted, its
// objects pressed and dragged, erased across, undone and redone, and saved; under the
// sanitizer build nothing of it may fault.
void TestReopenedEditing::openedRecordTakesEveryEdit_data()
{
    QTest::addColumn<QByteArray>("record");
    for (const char *name : { "written_every_kind.json", "written_drawing.json", "written_manual_marks.json" })
        QTest::newRow(name) << ReadAll(QStringLiteral(QM_FUZZ_SEEDS "/") + QLatin1String(name));
    for (const char *name : { "int32_extremes_colour.json", "block_size_1_huge_area.json",
             "blur_radius_1_huge_area.json", "shape_type_256.json", "huge_text_in_view.json" })
        QTest::newRow(name) << Fixture(QStringLiteral("hostile/") + QLatin1String(name));
    QTest::newRow("almost a million points in one place") << MillionPoints();
    for (const char *name : { "int32_max_left.json", "int32_min_point.json" })
        QTest::newRow(name) << Fixture(QStringLiteral("hostile/") + QLatin1String(name));
}

void TestReopenedEditing::openedRecordTakesEveryEdit()
{
    QFETCH(QByteArray, record);
    QVERIFY(!record.isEmpty());
    TCaptureEditor &e = *FEditor;
    TfrmCapture &w = e.W();
    const TCaptureProbe probe(w);
    QVERIFY(OpenRecord(record));
    // repaint() paints at once, while update() would leave it to the event loop and could merge it
    // with later paints.
    probe.Canvas()->repaint();

    // Presses on the objects move them, or draw where there is none.
    for (QPoint from : { QPoint(100, 75), QPoint(5, 5), QPoint(20, 10), QPoint(99, 70) })
        e.Drag(from, from + QPoint(7, 4));
    probe.Canvas()->repaint();
    e.Tool(probe.Button("btnEraser"));
    e.Drag(QPoint(0, 0), QPoint(199, 149), 12);
    e.Drag(QPoint(199, 0), QPoint(0, 149), 12);
    probe.Canvas()->repaint();
    // Going back, forward and back again uses both directions, and the references are then checked
    // in an undone state, which is also the one saved.
    e.Undo();
    e.Redo();
    e.Undo();
    QVERIFY(e.P().ReferencesValid());
    probe.Canvas()->repaint();

    e.Tool(probe.Button("btnSave"));
    FinishCaptureSaves();
    // The first save into the fresh folder gets the number 001.
    const QByteArray saved = ReadAll(Saved(QStringLiteral("img001.json")));
    QVERIFY(!saved.isEmpty());
    std::optional<TParsedEditRecord> back = ParseEditRecord(saved);
    // A record can parse and still carry a Problem, so both are asked.
    QVERIFY(back && back->Problem.isEmpty());
    QCOMPARE(ReadPictureFile(Saved(QStringLiteral("img001.png")), TPictureFormat::Png), probe.Picture());
}

void TestReopenedEditing::everyObjectIsEditableAgain()
{
    TCaptureEditor &e = *FEditor;
    TfrmCapture &w = e.W();
    const TCaptureProbe probe(w);
    TCaptureModel m;
    std::vector<QPoint> points;
    // Eleven points at x = 20, 24 and so on to 60, all at y = 120. The eraser further down crosses
    // the stroke at x = 40, its sixth point, and so cuts it in two.
    for (int x = 20; x <= 60; x += 4)
        points.emplace_back(x, 120);
    m.AddLine(points, clRed, 3);
    m.AddShape(stRectangle, 100, 20, 140, 50, clBlue, 3, true, clWhite, 255);
    m.AddMosaic(20, 20, 60, 60, 10);
    m.AddBlur(150, 90, 190, 140, 8);
    m.AddRedaction(70, 70, 95, 100);
    m.AddStep(120, 100, 140, 130, clBlue);
    m.AddCallout(QRect(150, 20, 40, 40), QPoint(190, 5), QStringLiteral("確認"), clGreen, 12);
    QVERIFY(OpenRecord(FormatEditRecord(m.Lists(), probe.Picture().size())));
    QVERIFY(!probe.Modified());
    // The reference text comes from the editor, not from the model above, so the comparisons after
    // undo measure against what the load produced.
    const QByteArray opened = FormatEditRecord(w.Annotations(), probe.Picture().size());

    // Nothing to undo right after the open.
    e.Undo();
    QCOMPARE(FormatEditRecord(w.Annotations(), probe.Picture().size()), opened);

    // Each drag presses on one object and shifts it by the drag's own offset. From (120, 35) to
    // (130, 45) is +10 both ways, which takes the rectangle's left edge from 100 to 110.
    e.Drag(QPoint(120, 35), QPoint(130, 45));
    QCOMPARE(probe.Shapes()[0]->Left, 110);
    e.Drag(QPoint(40, 40), QPoint(45, 40));
    QCOMPARE(probe.Mosaics()[0]->Left, 25);
    e.Drag(QPoint(170, 115), QPoint(170, 105));
    QCOMPARE(probe.BlurAreas()[0]->Top, 80);
    e.Drag(QPoint(80, 85), QPoint(85, 90));
    QCOMPARE(probe.Redactions()[0]->Left, 75);
    e.Drag(QPoint(120, 100), QPoint(125, 95));
    // The offset (+5, -5) turns 120, 100, 140, 130 into 125, 95, 145, 125: both corners move and
    // the size stays 20 by 30.
    QCOMPARE(*probe.Steps()[0], (TStepMarker { 125, 95, 145, 125, clBlue, 0, 1, ssDigits }));
    // The box moves without its point.
    e.Drag(QPoint(170, 40), QPoint(160, 50));
    QCOMPARE(QPoint(probe.Callouts()[0]->Left, probe.Callouts()[0]->Top), QPoint(140, 30));
    QCOMPARE(QPoint(probe.Callouts()[0]->PointX, probe.Callouts()[0]->PointY), QPoint(190, 5));
    e.Tool(probe.Button("btnEraser"));
    e.Drag(QPoint(40, 110), QPoint(40, 130));
    QCOMPARE(probe.Lines().Count(), 2);
    QVERIFY(probe.Modified());

    // Six moves and one erasure, each a single undo step, make seven. One more drag above needs
    // one more undo here.
    for (int i = 0; i < 7; ++i)
        e.Undo();
    QCOMPARE(FormatEditRecord(w.Annotations(), probe.Picture().size()), opened);
}

// What the window saves of redactions, steps and callouts opens again as it was.
void TestReopenedEditing::savedMarksOfManualsOpenAgain()
{
    TCaptureEditor &e = *FEditor;
    TfrmCapture &w = e.W();
    const TCaptureProbe probe(w);
    TCaptureModel m;
    m.AddShape(stRectangle, 10, 10, 60, 40, clBlue, 3);
    QVERIFY(OpenRecord(FormatEditRecord(m.Lists(), probe.Picture().size())));
    e.Key(Qt::Key_X);
    // The press lands inside the rectangle placed above, yet after this key it has to make a
    // redaction instead of moving the shape.
    e.Drag(QPoint(20, 20), QPoint(50, 35));
    e.Key(Qt::Key_N);
    e.Drag(QPoint(100, 100), QPoint(150, 130));
    // The drag before and this click leave one step each, the two counted below.
    QTest::mouseClick(probe.Canvas(), Qt::LeftButton, Qt::ShiftModifier, e.Canvas(QPoint(150, 40)));
    e.Key(Qt::Key_F);
    e.Drag(QPoint(100, 20), QPoint(190, 60));
    QTest::keyClicks(probe.TextEdit(), QStringLiteral("callout"));
    QTest::keyClick(probe.TextEdit(), Qt::Key_Return);
    e.Key(Qt::Key_F);
    // Kept as a value of its own, because the reload below replaces the annotations it is compared
    // with.
    const TModelSnapshot made = Snapshot(w.Annotations());
    QCOMPARE(made.Redactions.size(), std::size_t(1));
    QCOMPARE(made.Steps.size(), std::size_t(2));
    QCOMPARE(made.Callouts.size(), std::size_t(1));

    e.Tool(probe.Button("btnSave"));
    FinishCaptureSaves();
    QVERIFY(w.LoadFromJson(Saved(QStringLiteral("img001.json"))));
    QCOMPARE(Snapshot(w.Annotations()), made);
}

QM_TEST_MAIN(TestReopenedEditing)
#include "tst_reopened_editing.moc"
