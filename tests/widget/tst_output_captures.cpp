/*
 * Runs capture windows over two pretend outputs that lie side by side and checks selecting,
 * confirming and closing across them. Each test hands its steps to RunWhile, which starts the
 * capture, lets the steps act from inside it and afterwards checks that both windows are gone.
 * FMain covers the output under the pointer; the window for the other one reaches the tests
 * through the callback given to TOutputCaptures, which stores it in FOther. The pointer must
 * therefore be placed before RunWhile is called.
 */
#include "app/output_captures.h"
#include "support/capture_editor.h"
#include "support/test_main.h"

#include <QCursor>
#include <QEnterEvent>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>

namespace {
// Every pixel its own: a region cut from the wrong place or output cannot pass for the right one.
QImage Pattern(QSize size, int blue)
{
    // The blue value tells the outputs apart, red and green give the position: pixel (200, 100) of
    // the second output is qRgb(200, 100, 200).
    QImage img(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            img.setPixel(x, y, qRgb(x % 256, y % 256, blue));
    return img;
}
} // namespace

// QTest calls init and cleanup around every test function and every data row, so no window or
// setting carries over from one row to the next.
class TestOutputCaptures : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void onlyTheOutputUnderThePointerStartsSelected_data();
    void onlyTheOutputUnderThePointerStartsSelected();
    void pointerEnteringAnotherOutputTakesThePreselection();
    void regionConfirmedOnAnotherOutputOpensTheEditorThere();
    void escInAnyWindowClosesThemAll_data();
    void escInAnyWindowClosesThemAll();

private:
    // Runs the two-output capture; AWhile acts once the windows are shown and must close them all.
    void RunWhile(const std::function<void()> &AWhile);

    QTemporaryDir FDir;
    std::unique_ptr<TAppSettings> FSettings;
    std::unique_ptr<TfrmCapture> FMain;
    std::unique_ptr<TOutputCaptures> FCaptures;
    TScriptedDialogs FDialogs;
    // The window the set made for the second output.
    TfrmCapture *FOther = nullptr;
    // Counts the callback's calls. RunWhile expects exactly one, so a test can call RunWhile only
    // once.
    int FFollowed = 0;
    QSize FSize;
};

// The globals are set in the order they are needed: dialogs and settings are in place before the
// window is constructed.
void TestOutputCaptures::init()
{
    SetDialogs(&FDialogs);
    // FDir lives as long as the test object, so a settings file left by an earlier test has to go
    // first.
    QFile::remove(FDir.filePath(QStringLiteral("q.ini")));
    FSettings = std::make_unique<TAppSettings>(FDir.filePath(QStringLiteral("q.ini")));
    AppSettings = FSettings.get();
    FMain = std::make_unique<TfrmCapture>();
    frmCapture = FMain.get();
    FOther = nullptr;
    FFollowed = 0;
    FCaptures = std::make_unique<TOutputCaptures>([this](TfrmCapture *window) {
        FOther = window;
        ++FFollowed;
    });
    FSize = QGuiApplication::primaryScreen()->geometry().size();
    // The pointer is on the first output.
    QCursor::setPos(10, 10);
}

// Undoes init in reverse. The set goes before the window it ran on, and each global is cleared
// before its object is destroyed, so none is left dangling.
void TestOutputCaptures::cleanup()
{
    FCaptures.reset();
    frmCapture = nullptr;
    FMain.reset();
    AppSettings = nullptr;
    FSettings.reset();
    SetDialogs(nullptr);
}

// A failing QVERIFY inside AWhile only leaves the lambda, not the test. The windows then stay open
// until the limit hides them and Run can return.
void TestOutputCaptures::RunWhile(const std::function<void()> &AWhile)
{
    // Both outputs have the primary screen's size, the second starting where the first ends: at a
    // width of 800, B begins at x = 800.
    const QRect first(QPoint(0, 0), FSize);
    std::vector<TFrozenScreen> screens {
        { QStringLiteral("A"), first, 1, Pattern(FSize, 10) },
        { QStringLiteral("B"), first.translated(FSize.width(), 0), 1, Pattern(FSize, 200) },
    };
    bool acted = false;
    // Queued before Run, but it can fire only once events are processed, which is during the
    // capture. Locals captured by reference are still alive then, because Run returns only after
    // the windows are closed.
    QTimer::singleShot(0, [&] {
        acted = true;
        AWhile();
    });
    // The test's own limit: a window left open would keep the capture running.
    QTimer limit;
    limit.setSingleShot(true);
    connect(&limit, &QTimer::timeout, [this] {
        // hide sends no close event, so an editor with unsaved changes cannot hold this up with a
        // question.
        FMain->hide();
        if (FOther)
            FOther->hide();
    });
    limit.start(10000);
    FCaptures->Run(*FMain, std::move(screens));
    // A single-shot timer is inactive once it has fired, so an active one means that the windows
    // closed by themselves.
    QVERIFY2(limit.isActive(), "the windows stayed open");
    QVERIFY(acted);
    QVERIFY(!FMain->isVisible());
    QVERIFY(FOther && !FOther->isVisible());
    QCOMPARE(FFollowed, 1);
}

void TestOutputCaptures::onlyTheOutputUnderThePointerStartsSelected_data()
{
    QTest::addColumn<bool>("second");
    QTest::newRow("pointer on the first output") << false;
    QTest::newRow("pointer on the second output") << true;
}

void TestOutputCaptures::onlyTheOutputUnderThePointerStartsSelected()
{
    QFETCH(bool, second);
    // B starts at x = FSize.width(), so this puts the pointer 10 pixels inside it.
    if (second)
        QCursor::setPos(FSize.width() + 10, 10);
    // The program's own window takes the output under the pointer.
    const int under = second ? 200 : 10, other = second ? 10 : 200;
    RunWhile([&] {
        QVERIFY(FMain->isVisible() && FOther->isVisible());
        QVERIFY(Probe(*FMain).Selected());
        // The area is in the window's own coordinates: it starts at (0, 0) even when the window
        // covers the second output.
        QCOMPARE(FMain->SelectedArea(), QRect(QPoint(0, 0), FSize));
        QCOMPARE(Probe(*FMain).ScreenBitmap(), Pattern(FSize, under));
        QVERIFY(!Probe(*FOther).Selected());
        QCOMPARE(Probe(*FOther).ScreenBitmap(), Pattern(FSize, other));
        // Enter without a region does nothing there.
        QTest::keyClick(FOther, Qt::Key_Return);
        QVERIFY(!Probe(*FOther).EditMode());
        QVERIFY(FOther->isVisible());
        // Only FMain is closed here. RunWhile's check that FOther is hidden too proves that the
        // set closed it.
        FMain->close();
    });
}

void TestOutputCaptures::pointerEnteringAnotherOutputTakesThePreselection()
{
    RunWhile([this] {
        QVERIFY(QTest::qWaitForWindowExposed(FOther));
        QTest::mouseMove(Probe(*FOther).Canvas(), QPoint(5, 5));
        QVERIFY(Probe(*FOther).Selected());
        QCOMPARE(FOther->SelectedArea(), QRect(QPoint(0, 0), FSize));
        QVERIFY(!Probe(*FMain).Selected());
        // Only the first window entered is the pointer's: entering the other later moves nothing.
        QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
        // sendEvent delivers at once and leaves the real pointer alone, so the result can be
        // checked on the next line.
        QCoreApplication::sendEvent(FMain.get(), &enter);
        QVERIFY(!Probe(*FMain).Selected());
        QVERIFY(Probe(*FOther).Selected());
        QTest::keyClick(FOther, Qt::Key_Return);
        QVERIFY(Probe(*FOther).EditMode());
        QCOMPARE(Probe(*FOther).Picture(), Pattern(FSize, 200));
        // Without this, closing would ask about the unsaved capture and the window could stay
        // open.
        TCaptureEditor::SetModified(*FOther, false);
        FOther->close();
    });
}

void TestOutputCaptures::regionConfirmedOnAnotherOutputOpensTheEditorThere()
{
    RunWhile([this] {
        // Dragging from (100, 50) to (300, 150) gives a region 200 wide and 100 high, the copy
        // compared below.
        QTest::mousePress(Probe(*FOther).Canvas(), Qt::LeftButton, {}, QPoint(100, 50));
        QTest::mouseMove(Probe(*FOther).Canvas(), QPoint(200, 100));
        QTest::mouseMove(Probe(*FOther).Canvas(), QPoint(300, 150));
        QTest::mouseRelease(Probe(*FOther).Canvas(), Qt::LeftButton, {}, QPoint(300, 150));
        QTest::keyClick(FOther, Qt::Key_Return);
        QVERIFY(Probe(*FOther).EditMode());
        QCOMPARE(Probe(*FOther).Picture(), Pattern(FSize, 200).copy(100, 50, 200, 100));
        // The first window may go a little after the editor opens, so this polls instead of
        // checking once.
        QTRY_VERIFY(!FMain->isVisible());
        QVERIFY(FOther->isVisible());
        // The editor asks before its unsaved capture goes; Cancel keeps it open, also on leaving.
        QTest::keyClick(FOther, Qt::Key_Escape);
        QVERIFY(FOther->isVisible());
        QVERIFY(!FCaptures->CloseAll());
        QVERIFY(FOther->isVisible());
        TCaptureEditor::SetModified(*FOther, false);
        // With nothing left unsaved CloseAll succeeds, and closing the editor lets Run return.
        QVERIFY(FCaptures->CloseAll());
    });
}

// The pointer stays on the first output, so the first row presses Esc in FMain and the second in
// FOther.
void TestOutputCaptures::escInAnyWindowClosesThemAll_data()
{
    QTest::addColumn<bool>("inOther");
    QTest::newRow("under the pointer") << false;
    QTest::newRow("on the other output") << true;
}

void TestOutputCaptures::escInAnyWindowClosesThemAll()
{
    QFETCH(bool, inOther);
    RunWhile([&] {
        QTest::keyClick(inOther ? FOther : FMain.get(), Qt::Key_Escape);
        // Only the window that got the key is checked here; RunWhile checks both.
        QVERIFY(!(inOther ? FOther : FMain.get())->isVisible());
    });
}

QM_TEST_MAIN(TestOutputCaptures)
#include "tst_output_captures.moc"
