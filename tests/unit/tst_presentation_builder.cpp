/*
 * Checks how a presentation is built from a list of pictures, with a recorder standing in for
 * PowerPoint and scripted dialogs catching the messages. Before each test init() renews the
 * recorder, the dialogs and a temporary folder. A test then creates its picture files, registers
 * their sizes with the recorder and calls Build(), which hands the recorder's factory to
 * CreatePresentation. What counts afterwards is the recorded sequence of calls and the messages
 * shown, so the order of the calls is part of what is tested.
 */
#include "export/presentation_builder.h"
#include "support/recording_automation.h"
#include "support/scripted_dialogs.h"
#include "support/test_main.h"

#include <QFile>
#include <QRectF>
#include <QTemporaryDir>

namespace {
const QString StartFailed = QStringLiteral("PowerPointを起動できませんでした。\r\n");

// One listed picture: its own size in the program, and where it must end up.
struct TExpectedSlide
{
    QString File;
    // In points, 72 to the inch: 1920 pixels at 96 per inch give 1920 * 72 / 96 = 1440.
    QSizeF OwnSize;
    QRectF Placed;
};

// The calls the builder must make, in order, for the slides given.
std::vector<TAutomationCall> ExpectedCalls(
    const QString &folder, const QList<TExpectedSlide> &slides, const QRectF &textBox)
{
    // These calls come once per presentation. The slide size is read before the first slide, since
    // the placement of each picture is worked out from it.
    std::vector<TAutomationCall> calls = {
        { "CreateObject", { QStringLiteral("PowerPoint.Application") } },
        { "Application.Visible=", { true } },
        { "Presentations.Add", {} },
        { "PageSetup.SlideWidth", {} },
        { "PageSetup.SlideHeight", {} },
    };
    for (int i = 0; i < slides.size(); ++i) {
        const TExpectedSlide &s = slides[i];
        // Slide positions count from 1, so the first picture goes to slide 1.
        calls.push_back({ "Slides.Add", { std::int32_t(i + 1), std::int32_t(12) } });
        // The picture goes in at 0, 0 with -1 for width and height, which keeps its own size. That
        // size is read back next, and only then can the final size and position be set.
        calls.push_back({ "Shapes.AddPicture",
            { folder + QLatin1Char('/') + s.File, false, true, std::int32_t(0), std::int32_t(0), std::int8_t(-1),
                std::int8_t(-1) } });
        calls.push_back({ "Shape.Width", {} });
        calls.push_back({ "Shape.Height", {} });
        calls.push_back({ "Shape.Width=", { float(s.Placed.width()) } });
        calls.push_back({ "Shape.Height=", { float(s.Placed.height()) } });
        calls.push_back({ "Shape.Left=", { s.Placed.left() } });
        calls.push_back({ "Shape.Top=", { s.Placed.top() } });
        // A null rectangle stands for a layout without a comment box; the two text calls are then
        // not expected.
        if (!textBox.isNull()) {
            calls.push_back({ "Shapes.AddTextbox",
                { std::int32_t(1), textBox.left(), float(textBox.top()), textBox.width(), textBox.height() } });
            calls.push_back({ "TextRange.Text=", { QStringLiteral("コメントを入力してください") } });
        }
    }
    // These three calls close a complete run. missingPictureStopsAtItsSlide cuts exactly three
    // from the end, so a change in their number must be made there too.
    calls.push_back({ "Application.Visible=", { true } });
    calls.push_back({ "Application.Activate", {} });
    calls.push_back({ "Application.Release", {} });
    return calls;
}

QStringList Formatted(const std::vector<TAutomationCall> &calls)
{
    QStringList lines;
    for (const TAutomationCall &c : calls)
        lines << FormatAutomationCall(c);
    return lines;
}

void CompareCalls(const std::vector<TAutomationCall> &actual, const std::vector<TAutomationCall> &expected)
{
    // The calls are compared as values first; the text form is used only after a difference, so
    // that QCOMPARE can print the line where the lists part.
    bool same = actual.size() == expected.size();
    for (std::size_t i = 0; same && i < actual.size(); ++i)
        same = SameAutomationCall(actual[i], expected[i]);
    if (!same)
        QCOMPARE(Formatted(actual), Formatted(expected));
}

// An empty file is enough, because the picture's size comes from the recorder's PictureSizes.
// QVERIFY returns from the enclosing function without a value, so this must stay void.
void Touch(const QString &path)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
}
} // namespace

// Lets QList<TExpectedSlide> be a test data column. It has to stand at global scope, after the
// type and before its first use in addColumn.
Q_DECLARE_METATYPE(TExpectedSlide)

class TestPresentationBuilder : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void buildsOneSlidePerPicture_data();
    void buildsOneSlidePerPicture();
    void emptyListStartsNothing();
    void missingPictureStopsAtItsSlide();
    void anyFailureIsReportedAndStops_data();
    void anyFailureIsReportedAndStops();
    void slidesFollowTheListOrder();

private:
    void Build(const QStringList &names, int layout);

    TScriptedDialogs FDialogs;
    TAutomationRecorder FRecorder;
    // Held by pointer so that init() can put a new folder in its place; the old one is deleted
    // with its files.
    std::unique_ptr<QTemporaryDir> FFolder;
};

void TestPresentationBuilder::init()
{
    // One test object serves all test functions and data rows, so whatever the last one recorded
    // or set, such as FailAt, has to be wiped here.
    FDialogs = {};
    FRecorder = {};
    SetDialogs(&FDialogs);
    FFolder = std::make_unique<QTemporaryDir>();
    QVERIFY(FFolder->isValid());
}

void TestPresentationBuilder::cleanup()
{
    // The dialogs were installed by address, and FDialogs goes away with this object, so the
    // pointer is withdrawn after each test.
    SetDialogs(nullptr);
}

void TestPresentationBuilder::Build(const QStringList &names, int layout)
{
    CreatePresentation(nullptr, names, FFolder->path(), layout, FRecorder.Factory());
}

void TestPresentationBuilder::buildsOneSlidePerPicture_data()
{
    QTest::addColumn<int>("layout");
    QTest::addColumn<QSizeF>("slideSize");
    QTest::addColumn<QList<TExpectedSlide>>("slides");
    QTest::addColumn<QRectF>("textBox");

    const QSizeF wide16x9(960, 540);
    // Layout 1 divides the slide at two thirds of its width, here 640. The picture area keeps 15
    // clear on each side: 610 wide and 510 high. The comment box keeps 10 clear left and right:
    // from 650, 300 wide.
    const QRectF comment(650, 40, 300, 480);
    // 1920 × 1080 pixels at 96 per inch, and a portrait picture.
    const TExpectedSlide worked1 = { "a.jpg", { 1440, 810 }, { 15, 98.4375, 610, 343.125 } };
    // Height limits this one: 510 high gives 510 * 600 / 900 = 340 wide, and centring in the area
    // gives a left edge of 15 + (610 - 340) / 2 = 150.
    const TExpectedSlide tall1 = { "b.jpg", { 600, 900 }, { 150, 15, 340, 510 } };
    // Without a comment box the whole slide is the area. 1440 × 810 has the slide's own ratio and
    // covers it exactly.
    const TExpectedSlide worked0 = { "a.jpg", { 1440, 810 }, { 0, 0, 960, 540 } };
    const TExpectedSlide tall0 = { "b.jpg", { 600, 900 }, { 300, 0, 360, 540 } };

    QTest::newRow("layout 1") << 1 << wide16x9 << QList<TExpectedSlide> { worked1, tall1 } << comment;
    QTest::newRow("layout 0") << 0 << wide16x9 << QList<TExpectedSlide> { worked0, tall0 } << QRectF();
    // Numbers outside the known layouts, above or below, must give the same calls as layout 0.
    QTest::newRow("layout 7 is full screen") << 7 << wide16x9 << QList<TExpectedSlide> { worked0, tall0 } << QRectF();
    QTest::newRow("layout -1 is full screen") << -1 << wide16x9 << QList<TExpectedSlide> { worked0, tall0 } << QRectF();
    // A picture wider than the area fills its width and is centred vertically.
    QTest::newRow("wide, layout 1") << 1 << wide16x9
                                    << QList<TExpectedSlide> { { "w.jpg", { 2000, 500 }, { 15, 193.75, 610, 152.5 } } }
                                    << comment;
    QTest::newRow("wide, layout 0") << 0 << wide16x9
                                    << QList<TExpectedSlide> { { "w.jpg", { 2000, 500 }, { 0, 150, 960, 240 } } }
                                    << QRectF();
    // A small one is enlarged: taller than the slide's ratio, it fills the height.
    QTest::newRow("small tall, layout 0")
        << 0 << wide16x9 << QList<TExpectedSlide> { { "s.jpg", { 100, 200 }, { 345, 0, 270, 540 } } } << QRectF();
    // The areas follow the page setup, not a fixed slide size.
    QTest::newRow("4:3 slide, layout 1") << 1 << QSizeF(720, 540)
                                         << QList<TExpectedSlide> { { "a.jpg", { 1440, 810 },
                                                { 15, 143.4375, 450, 253.125 } } }
                                         << QRectF(490, 40, 220, 480);
}

void TestPresentationBuilder::buildsOneSlidePerPicture()
{
    QFETCH(int, layout);
    QFETCH(QSizeF, slideSize);
    QFETCH(QList<TExpectedSlide>, slides);
    QFETCH(QRectF, textBox);

    // Must be set before Build(), which reads the slide size from the recorder.
    FRecorder.SlideWidth = float(slideSize.width());
    FRecorder.SlideHeight = float(slideSize.height());
    QStringList names;
    for (const TExpectedSlide &s : slides) {
        Touch(FFolder->filePath(s.File));
        FRecorder.PictureSizes.insert(s.File, s.OwnSize);
        names << s.File;
    }
    Build(names, layout);

    // Checked before the calls, so that a failure reported by the builder shows up with its own
    // text.
    QCOMPARE(FDialogs.Messages, QStringList());
    CompareCalls(FRecorder.Calls, ExpectedCalls(FFolder->path(), slides, textBox));
}

void TestPresentationBuilder::emptyListStartsNothing()
{
    Build({}, 1);
    // This message comes without the StartFailed prefix, as PowerPoint was not even tried.
    QCOMPARE(FDialogs.Messages, QStringList { QStringLiteral("PowerPointにする画像がありません。") });
    QCOMPARE(FRecorder.Created, 0);
    QVERIFY(FRecorder.Calls.empty());
}

void TestPresentationBuilder::missingPictureStopsAtItsSlide()
{
    for (const char *name : { "a.jpg", "b.jpg", "c.jpg" }) {
        Touch(FFolder->filePath(QString::fromLatin1(name)));
        FRecorder.PictureSizes.insert(QString::fromLatin1(name), { 1440, 810 });
    }
    // All three sizes stay registered and only the file is removed, so its absence on disk is the
    // one thing that can stop the run.
    QVERIFY(QFile::remove(FFolder->filePath(QStringLiteral("b.jpg"))));

    Build({ "a.jpg", "b.jpg", "c.jpg" }, 1);

    const QString missing = FFolder->filePath(QStringLiteral("b.jpg"));
    QCOMPARE(FDialogs.Messages, QStringList { StartFailed + QStringLiteral("ファイルが見つかりません：") + missing });
    // The first slide is complete, the second was added and stays blank, nothing follows;
    // the references are dropped, so the program keeps what was built.
    std::vector<TAutomationCall> expected = ExpectedCalls(
        FFolder->path(), { { "a.jpg", { 1440, 810 }, { 15, 98.4375, 610, 343.125 } } }, QRectF(650, 40, 300, 480));
    // Takes off the closing Visible, Activate and Release calls: 5 opening calls, 10 for the slide
    // and 3 closing ones make 18, and 15 remain.
    expected.resize(expected.size() - 3);
    expected.push_back({ "Slides.Add", { std::int32_t(2), std::int32_t(12) } });
    expected.push_back({ "Shapes.AddPicture",
        { missing, false, true, std::int32_t(0), std::int32_t(0), std::int8_t(-1), std::int8_t(-1) } });
    expected.push_back({ "Application.Release", {} });
    CompareCalls(FRecorder.Calls, expected);
}

void TestPresentationBuilder::anyFailureIsReportedAndStops_data()
{
    QTest::addColumn<QString>("failAt");
    QTest::addColumn<bool>("stdException");
    QTest::addColumn<QString>("errorText");

    for (const char *member : { "CreateObject", "Application.Visible=", "Presentations.Add", "PageSetup.SlideHeight",
             "Slides.Add", "Shape.Height=", "Shapes.AddTextbox", "TextRange.Text=", "Application.Activate" })
        QTest::newRow(member) << QString::fromLatin1(member) << false
                              << QString::fromLatin1(member) + QStringLiteral(" に失敗しました。");
    // An exception not raised as an automation error is reported with its own text, without the
    // name of the call.
    QTest::newRow("a library's own exception")
        << QStringLiteral("Shape.Width") << true << QStringLiteral("recorded failure");
}

void TestPresentationBuilder::anyFailureIsReportedAndStops()
{
    QFETCH(QString, failAt);
    QFETCH(bool, stdException);
    QFETCH(QString, errorText);

    for (const char *name : { "a.jpg", "b.jpg" }) {
        Touch(FFolder->filePath(QString::fromLatin1(name)));
        FRecorder.PictureSizes.insert(QString::fromLatin1(name), { 1440, 810 });
    }
    FRecorder.FailAt = failAt;
    FRecorder.FailWithStdException = stdException;

    // Layout 1 is needed here: the Shapes.AddTextbox and TextRange.Text= rows would never fail in
    // a layout without a comment box.
    Build({ "a.jpg", "b.jpg" }, 1);

    QCOMPARE(FDialogs.Messages, QStringList { StartFailed + errorText });
    // The failing call is the last one made; an application that was created is released.
    const std::vector<TAutomationCall> &calls = FRecorder.Calls;
    const bool created = failAt != QLatin1String("CreateObject");
    // Guards the index below, where the unsigned subtraction would wrap around on a shorter list.
    QVERIFY(calls.size() >= (created ? 2u : 1u));
    QCOMPARE(calls[calls.size() - (created ? 2 : 1)].Member, failAt);
    QCOMPARE(calls.back().Member, created ? QStringLiteral("Application.Release") : failAt);
    // Two slides are asked for, and Application.Visible= comes twice in a full run, so a builder
    // that carried on would make the call again.
    QCOMPARE(std::count_if(calls.begin(), calls.end(), [&](const auto &c) { return c.Member == failAt; }), 1);
}

void TestPresentationBuilder::slidesFollowTheListOrder()
{
    // Deliberately unsorted, so sorting by name anywhere on the way would change the result.
    const QStringList names = { "img003.jpg", "img001.jpg", "img010.jpg", "img002.jpg" };
    for (const QString &name : names) {
        Touch(FFolder->filePath(name));
        FRecorder.PictureSizes.insert(name, { 1440, 810 });
    }
    Build(names, 0);

    QStringList inserted;
    for (const TAutomationCall &c : FRecorder.Calls)
        if (c.Member == QLatin1String("Shapes.AddPicture"))
            inserted << QFileInfo(AutomationString(c.Arguments[0])).fileName();
    QCOMPARE(inserted, names);
}

QM_TEST_MAIN(TestPresentationBuilder)
#include "tst_presentation_builder.moc"
