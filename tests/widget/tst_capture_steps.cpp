/*
 * Checks the numbered step markers by placing, dragging, deleting and undoing them as a user
 * would, then comparing the labels they show. Labels are computed from the marker list by
 * StepNumbers and StepLabel, so the tests look at whole series and not at single stored numbers.
 * init opens an editor that saves into its own folder, and a TCaptureProbe on its window reads the
 * model while the editor performs the gestures. Saves have to be finished before their files are
 * looked for or the editor is destroyed.
 */
#include "files/capture_saver.h"
#include "model/step_numbering.h"
#include "support/capture_editor.h"
#include "support/model_snapshot.h"
#include "support/test_main.h"

#include <QComboBox>
#include <QSpinBox>

#include <functional>
#include <map>

namespace {

using TGesture = std::function<void(TCaptureEditor &)>;

// The i-th place a marker goes, apart from every other.
QPoint Spot(int i)
{
    // Six to a row, 30 apart across and 40 apart down: Spot(0) is (20, 30) and Spot(7) is (50,
    // 70).
    return QPoint(20 + 30 * (i % 6), 30 + 40 * (i / 6));
}

void Place(TCaptureEditor &e, int count, int from = 0)
{
    // N switches the marker tool on, and the N at the end switches it off again, so the tool must
    // be off when this is called. The pen is then back for DeleteAt.
    e.Key(Qt::Key_N);
    for (int i = from; i < from + count; ++i)
        e.Click(Spot(i));
    e.Key(Qt::Key_N);
}

// With the pen: the marker at the spot picked and deleted.
void DeleteAt(TCaptureEditor &e, int i)
{
    // The index names a spot, not a place in the list, so it stays right after earlier markers
    // have been deleted.
    e.Click(Spot(i));
    e.Key(Qt::Key_Delete);
}

// The labels the markers show, by series, each in list order.
std::map<int, QStringList> Shown(const TCaptureProbe &p)
{
    // One number per marker, in the order of the list, which is why the loop below uses the same
    // index for both.
    const std::vector<int> numbers = StepNumbers(p.Steps());
    std::map<int, QStringList> shown;
    for (int i = 0; i < p.Steps().Count(); ++i)
        shown[p.Steps()[i]->Series] << StepLabel(numbers[std::size_t(i)], p.Steps()[i]->Style);
    return shown;
}

QStringList Count(int from, int to)
{
    // Both ends are included: Count(1, 4) gives "1", "2", "3", "4".
    QStringList labels;
    for (int n = from; n <= to; ++n)
        labels << QString::number(n);
    return labels;
}

} // namespace

class TestCaptureSteps : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void numbersAreAlwaysOneToNPerSeries_data();
    void numbersAreAlwaysOneToNPerSeries();
    void tailIsPartOfTheMarker();
    void continuesFromTheLastSavedCapture();
    void styleAndFirstNumberApplyToTheSeries();
    void digitStandsOutOnTheFill();

private:
    std::unique_ptr<TCaptureEditor> E;
};

void TestCaptureSteps::init()
{
    E = std::make_unique<TCaptureEditor>();
    // The folder and prefix determine the path that continuesFromTheLastSavedCapture looks for,
    // caps/img001.json.
    E->Settings().SetSaveFolder(E->Path(QStringLiteral("caps/")));
    E->Settings().SetFilePrefix(QStringLiteral("img"));
    QVERIFY(E->Open());
}

void TestCaptureSteps::cleanup()
{
    // Comes before the editor is destroyed, so that no save is still running when its folder and
    // window go.
    FinishCaptureSaves();
    E.reset();
}

void TestCaptureSteps::numbersAreAlwaysOneToNPerSeries_data()
{
    // Each row carries its steps as a function. It takes the editor as a parameter because the
    // rows are built before init has created the one they will run on.
    QTest::addColumn<TGesture>("gesture");
    QTest::addColumn<QStringList>("first");
    QTest::addColumn<QStringList>("second"); // the Shift+click series; empty: none

    QTest::newRow("five placed") << TGesture([](TCaptureEditor &e) { Place(e, 5); }) << Count(1, 5) << QStringList();
    // Deleting the second of five leaves no gap: the later markers move up and the labels read 1
    // to 4.
    QTest::newRow("the second deleted") << TGesture([](TCaptureEditor &e) {
        Place(e, 5);
        DeleteAt(e, 1);
    }) << Count(1, 4) << QStringList();
    QTest::newRow("the second deleted, undone") << TGesture([](TCaptureEditor &e) {
        Place(e, 5);
        DeleteAt(e, 1);
        e.Undo();
    }) << Count(1, 5) << QStringList();
    QTest::newRow("the second deleted, undone, redone") << TGesture([](TCaptureEditor &e) {
        Place(e, 5);
        DeleteAt(e, 1);
        e.Undo();
        e.Redo();
    }) << Count(1, 4) << QStringList();
    QTest::newRow("two deleted, one undone") << TGesture([](TCaptureEditor &e) {
        Place(e, 5);
        DeleteAt(e, 1);
        DeleteAt(e, 3);
        e.Undo();
    }) << Count(1, 4) << QStringList();
    // Five placed and two undone leave three; the one added at the unused Spot(7) becomes number
    // 4.
    QTest::newRow("placing undone") << TGesture([](TCaptureEditor &e) {
        Place(e, 5);
        e.Undo();
        e.Undo();
        Place(e, 1, 7);
    }) << Count(1, 4) << QStringList();
    QTest::newRow("Shift+click starts a second series") << TGesture([](TCaptureEditor &e) {
        Place(e, 3);
        e.Key(Qt::Key_N);
        // Only this click holds Shift. The two plain clicks after it continue the new series,
        // giving three markers in each.
        QTest::mouseClick(e.P().Canvas(), Qt::LeftButton, Qt::ShiftModifier, e.Canvas(Spot(3)));
        e.Click(Spot(4));
        e.Click(Spot(5));
        e.Key(Qt::Key_N);
    }) << Count(1, 3) << Count(1, 3);
    QTest::newRow("the second series' first deleted") << TGesture([](TCaptureEditor &e) {
        Place(e, 2);
        e.Key(Qt::Key_N);
        QTest::mouseClick(e.P().Canvas(), Qt::LeftButton, Qt::ShiftModifier, e.Canvas(Spot(3)));
        e.Click(Spot(4));
        e.Key(Qt::Key_N);
        // Removes the first marker of each series. The one left in each moves up to 1,
        // independently of the other series.
        DeleteAt(e, 3);
        DeleteAt(e, 0);
    }) << Count(1, 1) << Count(1, 1);
}

void TestCaptureSteps::numbersAreAlwaysOneToNPerSeries()
{
    QFETCH(TGesture, gesture);
    QFETCH(QStringList, first);
    QFETCH(QStringList, second);
    const TCaptureProbe probe(E->W());
    gesture(*E);
    const std::map<int, QStringList> shown = Shown(probe);
    std::vector<QStringList> series;
    // The map runs through the series by ascending id, so the first series comes first.
    for (const auto &[id, labels] : shown)
        series.push_back(labels);
    // Checked before the indexing below: a failed QCOMPARE leaves the test, so series[1] is not
    // read when it does not exist.
    QCOMPARE(series.size(), std::size_t(second.isEmpty() ? 1 : 2));
    QCOMPARE(series[0], first);
    if (!second.isEmpty())
        QCOMPARE(series[1], second);
    QVERIFY(probe.ReferencesValid());
}

void TestCaptureSteps::tailIsPartOfTheMarker()
{
    const TCaptureProbe probe(E->W());
    E->Key(Qt::Key_N);
    E->Drag(QPoint(40, 40), QPoint(120, 90));
    E->Click(QPoint(40, 120));
    E->Key(Qt::Key_N);
    QCOMPARE(probe.Steps().Count(), 2);
    // The press sets the circle's centre (40, 40) and the release sets the tail's end (120, 90).
    QCOMPARE(*probe.Steps()[0], (TStepMarker { 40, 40, 120, 90, clRed, 0, 1, ssDigits }));
    // A click leaves no tail.
    QCOMPARE(*probe.Steps()[1], (TStepMarker { 40, 120, 40, 120, clRed, 0, 1, ssDigits }));

    // The circle moves the tail with it; the picked marker's tail end moves alone.
    E->Drag(QPoint(45, 42), QPoint(55, 52));
    QCOMPARE(probe.SelectedStep(), probe.Steps()[0]);
    // The drag went 10 right and 10 down from a point off the centre. Both ends shift by that
    // distance; the centre does not jump to the pointer.
    QCOMPARE(*probe.Steps()[0], (TStepMarker { 50, 50, 130, 100, clRed, 0, 1, ssDigits }));
    E->Drag(QPoint(131, 99), QPoint(150, 20));
    // The press was one pixel off the tail's end at (130, 100), yet the end lands exactly on the
    // release point (150, 20) and not on (149, 21). The circle stays put.
    QCOMPARE(*probe.Steps()[0], (TStepMarker { 50, 50, 150, 20, clRed, 0, 1, ssDigits }));
    // Two placements, one move and one tail drag, each a single undo step.
    QCOMPARE(probe.UndoList().Count(), 4);
    E->Undo();
    QCOMPARE(*probe.Steps()[0], (TStepMarker { 50, 50, 130, 100, clRed, 0, 1, ssDigits }));
    E->Undo();
    QCOMPARE(*probe.Steps()[0], (TStepMarker { 40, 40, 120, 90, clRed, 0, 1, ssDigits }));
}

void TestCaptureSteps::continuesFromTheLastSavedCapture()
{
    const TCaptureProbe probe(E->W());
    Place(*E, 7);
    E->Key(Qt::Key_S, Qt::ControlModifier);
    FinishCaptureSaves();
    QVERIFY(QFile::exists(E->Path(QStringLiteral("caps/img001.json"))));

    // Drops whatever the save reported, so the last check covers only what follows.
    E->Dialogs.Messages.clear();
    // A new capture.
    E->W().hide();
    QVERIFY(E->Open());
    QCOMPARE(probe.Steps().Count(), 0);
    E->Click("btnStepContinue");
    // The saved capture ended at 7, so the new one starts at 8, although its own list is empty.
    QCOMPARE(probe.Child<QSpinBox>("spnStepStart")->value(), 8);
    Place(*E, 2);
    QCOMPARE(Shown(probe).at(0), (QStringList { QStringLiteral("8"), QStringLiteral("9") }));
    QCOMPARE(E->Dialogs.Messages, QStringList());
}

void TestCaptureSteps::styleAndFirstNumberApplyToTheSeries()
{
    const TCaptureProbe probe(E->W());
    Place(*E, 3);
    const TModelSnapshot placed = Snapshot(E->W().Annotations());
    auto *style = probe.Combo("cmbStepStyle");
    QTest::mouseClick(style, Qt::LeftButton);
    QTest::keyClick(style, Qt::Key_Down);
    QTest::keyClick(style, Qt::Key_Return);
    QCOMPARE(Shown(probe).at(0), (QStringList { QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C") }));
    auto *start = probe.Child<QSpinBox>("spnStepStart");
    start->setFocus();
    start->selectAll();
    QTest::keyClicks(start, QStringLiteral("25"));
    QTest::keyClick(start, Qt::Key_Return);
    // Letters continue past Z with two characters: 25 is Y, 26 is Z and 27 is AA.
    QCOMPARE(Shown(probe).at(0), (QStringList { QStringLiteral("Y"), QStringLiteral("Z"), QStringLiteral("AA") }));
    // Each a step of its own.
    E->W().setFocus();
    E->Undo();
    QCOMPARE(Shown(probe).at(0), (QStringList { QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C") }));
    // The spin box follows the undo and does not keep the typed 25.
    QCOMPARE(start->value(), 1);
    E->Undo();
    // After the second undo the whole model equals the snapshot, not just its labels.
    QCOMPARE(Snapshot(E->W().Annotations()), placed);
}

void TestCaptureSteps::digitStandsOutOnTheFill()
{
    const TCaptureProbe probe(E->W());
    // Black and yellow markers: a white digit on black, a black one on yellow.
    E->Key(Qt::Key_K);
    Place(*E, 1, 0);
    E->Key(Qt::Key_Y);
    Place(*E, 1, 2);
    const QImage shown = probe.Canvas()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // Pixels of the digit's middle: of the fill, or of the label's colour, with the glyph's
    // smoothed edges between the two.
    const auto pixels = [&](QPoint centre, QRgb colour) {
        // A square reaching 5 picture pixels to each side of the centre, converted to canvas
        // pixels. Only exact colour matches are counted, so smoothed edge pixels belong to neither
        // colour.
        const QRect r = QRect(E->Canvas(centre - QPoint(5, 5)), E->Canvas(centre + QPoint(5, 5)));
        int count = 0;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                count += shown.pixel(x, y) == colour;
        return count;
    };
    QVERIFY(pixels(Spot(0), qRgb(255, 255, 255)) > 20);
    QVERIFY(pixels(Spot(0), qRgb(0, 0, 0)) > 20);
    QVERIFY(pixels(Spot(2), qRgb(0, 0, 0)) > 20);
    QVERIFY(pixels(Spot(2), qRgb(255, 255, 0)) > 20);
    // A single white pixel here would mean that the digit on yellow was drawn in the wrong colour.
    QCOMPARE(pixels(Spot(2), qRgb(255, 255, 255)), 0);
}

QM_TEST_MAIN(TestCaptureSteps)
#include "tst_capture_steps.moc"
