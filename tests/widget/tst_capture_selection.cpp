/*
 * Drives the capture window through the selection that follows a grab, then compares the resulting
 * picture with a synthetic screen pixel by pixel. Each selection test begins with StartGrab, which
 * resets the window, hands it the screen and waits until it is active. Mouse events then go to the
 * canvas and Enter or Escape to the window, and the outcome is read back through the editor's P().
 * The editor and the screen image are shared through members; QtTest runs init and cleanup around
 * every test and every data row.
 */
#include "editor/color_panel.h"
#include "support/capture_editor.h"
#include "support/test_main.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QPushButton>

namespace {
// A picture whose every pixel differs from its neighbours, so a shifted copy is caught.
QImage TestScreen(QSize size)
{
    QImage img(size, QImage::Format_RGB32);
    // Red and green hold the low bytes of x and y, blue holds the higher bits: x / 256 in its
    // upper four bits, y / 256 in its lower four. Pixel (300, 200) becomes red 44, green 200, blue
    // 16. Colours are therefore unique up to 4096 pixels either way.
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            img.setPixel(x, y, qRgb(x & 0xFF, y & 0xFF, ((x >> 8) << 4 | (y >> 8)) & 0xFF));
    return img;
}
} // namespace

// QtTest finds the tests through the private slots; a slot ending in _data fills the table for the
// test of the same name, which then runs once per row.
class TestCaptureSelection : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void enterAtOnceKeepsWholeCanvas();
    void dragSelectsRegion();
    void emptyRegionKeepsSelecting_data();
    void emptyRegionKeepsSelecting();
    void sizeShowsWhileDragging();
    void rightButtonChangesNothing();
    void overlayDimsOutsideOnly();
    void escapeClosesDuringSelection();
    void toolbarHeight_data();
    void toolbarHeight();
    void components_data();
    void components();
    void controlTooltips_data();
    void controlTooltips();
    void toolbarTextsFit();
    void resetKeepsOptionsButClearsModel();
    void outlineFollowsThePointer();
    void clickTakesTheWindowUnderIt_data();
    void clickTakesTheWindowUnderIt();

private:
    void StartGrab();
    // A grab over windows whose frames are known: a large one under a small one.
    void StartGrabOverWindows();

    // Built anew by init, so nothing a test does to the editor carries over to the next row.
    std::unique_ptr<TCaptureEditor> E;
    // The image given to the window by the last StartGrab, and the source of the expected
    // pictures. Tests that do not call StartGrab must not rely on it.
    QImage FScreen;
};

void TestCaptureSelection::init()
{
    E = std::make_unique<TCaptureEditor>();
}

void TestCaptureSelection::cleanup()
{
    // Destroys the editor here, before init builds the next one; assigning in init alone would
    // construct the new editor while the old one still lived.
    E.reset();
}

// What a grab does, without the modal loop: reset, hand over the screen, show.
void TestCaptureSelection::StartGrab()
{
    E->W().ResetCaptureState();
    // The image has exactly the size of the primary screen, because the checks below expect a
    // canvas of that size.
    FScreen = TestScreen(QGuiApplication::primaryScreen()->geometry().size());
    E->W().SetScreenBitmap(FScreen);
    E->W().show();
    QVERIFY(QTest::qWaitForWindowExposed(&E->W()));
    E->W().activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&E->W()));
    // With the canvas as large as the screen image, one canvas pixel is one screen pixel. The
    // tests count on this when they use the same coordinates for mouse events and for
    // FScreen.copy.
    QCOMPARE(E->P().Canvas()->size(), FScreen.size());
    QVERIFY(E->P().Selected());
    // A grab starts with the whole screen selected. The selection's end is exclusive: it is
    // (width, height), not the last pixel. Both sides are built from two points in the same way,
    // so this compares just the corners.
    QCOMPARE(QRect(E->P().SelectionStart(), E->P().SelectionEnd()),
        QRect(QPoint(0, 0), QPoint(FScreen.width(), FScreen.height())));
}

void TestCaptureSelection::enterAtOnceKeepsWholeCanvas()
{
    StartGrab();
    // No mouse event comes first, so Enter accepts the whole-screen selection that StartGrab has
    // checked.
    QTest::keyClick(&E->W(), Qt::Key_Return);
    QVERIFY(E->P().EditMode());
    QVERIFY(E->P().Modified());
    QVERIFY(E->P().Toolbar()->isVisible());
    QCOMPARE(E->P().Picture(), FScreen);
}

void TestCaptureSelection::dragSelectsRegion()
{
    StartGrab();
    // Drags up and to the left, so the release point has the smaller coordinates and the selection
    // has to be put in order. The size is 300 - 100 = 200 by 200 - 50 = 150, with the pixels at x
    // = 300 and y = 200 left out.
    QTest::mousePress(E->P().Canvas(), Qt::LeftButton, {}, QPoint(300, 200));
    QTest::mouseMove(E->P().Canvas(), QPoint(200, 120));
    QTest::mouseMove(E->P().Canvas(), QPoint(100, 50));
    QTest::mouseRelease(E->P().Canvas(), Qt::LeftButton, {}, QPoint(100, 50));
    QTest::keyClick(&E->W(), Qt::Key_Return);
    QCOMPARE(E->P().Picture().size(), QSize(200, 150));
    QCOMPARE(E->P().Picture(), FScreen.copy(100, 50, 200, 150));
}

void TestCaptureSelection::emptyRegionKeepsSelecting_data()
{
    QTest::addColumn<QPoint>("press");
    QTest::addColumn<QPoint>("release");
    // Three ways to enclose no pixels: no movement, a vertical line (width 0, height 170) and a
    // horizontal line drawn leftwards (width 260, height 0).
    QTest::newRow("click") << QPoint(40, 30) << QPoint(40, 30);
    QTest::newRow("no width") << QPoint(40, 30) << QPoint(40, 200);
    QTest::newRow("no height") << QPoint(300, 30) << QPoint(40, 30);
}

void TestCaptureSelection::emptyRegionKeepsSelecting()
{
    QFETCH(QPoint, press);
    QFETCH(QPoint, release);
    StartGrab();
    QTest::mousePress(E->P().Canvas(), Qt::LeftButton, {}, press);
    QTest::mouseMove(E->P().Canvas(), release);
    QTest::mouseRelease(E->P().Canvas(), Qt::LeftButton, {}, release);
    // Unlike in enterAtOnceKeepsWholeCanvas, Enter must do nothing here: the press gave up the
    // whole-screen selection, and the empty region is no replacement for it. The window stays open
    // and unmodified.
    QTest::keyClick(&E->W(), Qt::Key_Return);
    QVERIFY(!E->P().EditMode());
    QVERIFY(!E->P().Modified());
    QVERIFY(!E->P().Toolbar()->isVisible());
    QVERIFY(E->W().isVisible());

    // The next drag selects as ever.
    QTest::mousePress(E->P().Canvas(), Qt::LeftButton, {}, QPoint(10, 20));
    // Two pixels each way is enough for a region when no window frames were given, so the picture
    // is 2 by 2.
    QTest::mouseMove(E->P().Canvas(), QPoint(12, 22));
    QTest::mouseRelease(E->P().Canvas(), Qt::LeftButton, {}, QPoint(12, 22));
    QTest::keyClick(&E->W(), Qt::Key_Return);
    QVERIFY(E->P().EditMode());
    QCOMPARE(E->P().Picture(), FScreen.copy(10, 20, 2, 2));
}

// The size shows beside the region while it is dragged, and goes with the release.
void TestCaptureSelection::sizeShowsWhileDragging()
{
    StartGrab();
    const auto label = [this] {
        const QImage shown = E->P().Canvas()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        // Light text on a dark box below the region's bottom-left corner: pixels the dimmed screen
        // (at most 155 in every channel) cannot show.
        int light = 0;
        // The region covers rows 80 to 199, so row 200 is the first one below it. The search takes
        // 40 rows and 100 columns from its left edge. Even undimmed, the test screen reaches a
        // grey of only 187 here, so a count above zero can come only from something drawn over it.
        for (int y = 200; y < 240; ++y)
            for (int x = 100; x < 200; ++x)
                light += qGray(shown.pixel(x, y)) > 200;
        return light;
    };
    QTest::mousePress(E->P().Canvas(), Qt::LeftButton, {}, QPoint(100, 80));
    QTest::mouseMove(E->P().Canvas(), QPoint(300, 200));
    QVERIFY2(label() > 10, "no size beside the region");
    QTest::mouseRelease(E->P().Canvas(), Qt::LeftButton, {}, QPoint(300, 200));
    // The region itself remains after the release; just its size text has to go.
    QCOMPARE(label(), 0);
}

void TestCaptureSelection::rightButtonChangesNothing()
{
    StartGrab();
    QTest::mousePress(E->P().Canvas(), Qt::RightButton, {}, QPoint(10, 10));
    QTest::mouseMove(E->P().Canvas(), QPoint(50, 60));
    QTest::mouseRelease(E->P().Canvas(), Qt::RightButton, {}, QPoint(50, 60));
    // The right button neither starts a selection nor disturbs the whole-screen one that was there
    // before.
    QVERIFY(!E->P().Selecting());
    QVERIFY(E->P().Selected());
    QCOMPARE(QRect(E->P().SelectionStart(), E->P().SelectionEnd()),
        QRect(QPoint(0, 0), QPoint(FScreen.width(), FScreen.height())));
}

void TestCaptureSelection::overlayDimsOutsideOnly()
{
    StartGrab();
    // The button stays down, so the canvas is grabbed in the middle of the drag, with the region
    // covering x 100 to 299 and y 80 to 199.
    QTest::mousePress(E->P().Canvas(), Qt::LeftButton, {}, QPoint(100, 80));
    QTest::mouseMove(E->P().Canvas(), QPoint(300, 200));
    const QImage shown = E->P().Canvas()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const auto dimmed = [](QRgb c) {
        // Scales a channel to 155/255 in whole numbers: 255 gives 155 and 100 gives 60. The
        // division cuts off the fraction.
        const auto d = [](int v) { return v * 155 / 255; };
        return qRgb(d(qRed(c)), d(qGreen(c)), d(qBlue(c)));
    };
    // Painting may round differently from the division above, so one step of difference per
    // channel is allowed.
    const auto near = [](QRgb a, QRgb b) {
        return std::abs(qRed(a) - qRed(b)) <= 1 && std::abs(qGreen(a) - qGreen(b)) <= 1
            && std::abs(qBlue(a) - qBlue(b)) <= 1;
    };
    // One point beyond a corner and one on each side of the region. (99, 150) and (150, 79) are
    // the last pixels before its left and top edges, so dimming that stops one pixel short is
    // caught.
    for (const QPoint p : { QPoint(50, 50), QPoint(99, 150), QPoint(350, 150), QPoint(150, 79), QPoint(150, 250) })
        QVERIFY2(near(shown.pixel(p), dimmed(FScreen.pixel(p))),
            qPrintable(QStringLiteral("outside %1,%2").arg(p.x()).arg(p.y())));
    // The outer two points lie one pixel inside the corners (100, 80) and (299, 199), which keeps
    // the check clear of anything drawn on the edge itself. Inside, the match must be exact.
    for (const QPoint p : { QPoint(101, 81), QPoint(200, 150), QPoint(298, 198) })
        QCOMPARE(shown.pixel(p), FScreen.pixel(p));
}

void TestCaptureSelection::escapeClosesDuringSelection()
{
    StartGrab();
    QTest::keyClick(&E->W(), Qt::Key_Escape);
    QVERIFY(!E->W().isVisible());
    // Nothing has been captured yet, so the window closes without asking.
    QVERIFY(E->Dialogs.Questions.isEmpty());
}

void TestCaptureSelection::toolbarHeight_data()
{
    QTest::addColumn<int>("stored");
    QTest::addColumn<bool>("open");
    // The stored number acts as a switch: 0 collapses the toolbar, and other values open it at its
    // own height. A stored 3 must therefore still give at least 85.
    QTest::newRow("collapsed") << 0 << false;
    QTest::newRow("open") << 85 << true;
    QTest::newRow("any non-zero") << 3 << true;
}

void TestCaptureSelection::toolbarHeight()
{
    QFETCH(int, stored);
    QFETCH(bool, open);
    // Stored before the grab, so that the value is in place when Enter brings up the toolbar.
    AppSettings->SetToolbarHeight(stored);
    StartGrab();
    QTest::keyClick(&E->W(), Qt::Key_Return);
    // The expected height comes from the editor and not from the stored value. The canvas height
    // is polled below, since the layout may settle only after events have been processed.
    const int height = open ? E->P().OpenToolbarHeight() : 0;
    QVERIFY(!open || height >= 85);
    QCOMPARE(E->P().Toolbar()->height(), height);
    // The window keeps the screen's size: the canvas gives up the toolbar's rows.
    QTRY_COMPARE(E->P().Canvas()->height(), FScreen.height() - height);
    QCOMPARE(E->W().height(), FScreen.height());
}

void TestCaptureSelection::components_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("hint");
    // Object name, caption and tooltip. Brackets mark the active choice, so after a reset the pen
    // tool and the medium width carry them.
    const char *rows[][3] = { { "btnPen", "[ ペン ]", "ペン（P）" }, { "btnRectangle", "四角形", "四角形（Q）" },
        { "btnEllipse", "楕円", "楕円（E）" }, { "btnArrow", "矢印", "矢印（A）" }, { "btnLine", "直線", "直線（I）" },
        { "btnTriangle", "三角形", "三角形" }, { "btnMosaic", "モザイク", "モザイク（M）" },
        { "btnBlur", "ぼかし", "ぼかし（L）" }, { "btnText", "文字", "文字（T）" }, { "btnBold", "B", "太字" },
        { "btnItalic", "I", "斜体" }, { "btnSettings", "設定", "設定" }, { "btnClearAll", "全クリア", "全クリア" },
        { "btnSave", "保存", "保存（Ctrl+S）" }, { "btnCopy", "コピー", "コピー（Ctrl+C）" },
        { "btnLoadJson", "開く", "開く" },
        { "btnTextSizeUp", "A+", "文字を大きく" }, { "btnTextSizeDown", "A-", "文字を小さく" },
        { "btnHighlighter", "蛍光", "蛍光ペン（H）" }, { "btnPenThin", "細", "細" },
        { "btnPenMedium", "[ 中 ]", "中（3）" }, { "btnPenThick", "太", "太（5）" },
        { "btnPenExtraThick", "極太", "極太（8）" }, { "btnCrop", "トリミング", "トリミング（C）" },
        { "btnEraser", "消しゴム", "消しゴム（D）" }, { "chkShapeFill", "塗り", "図形を塗りつぶす" } };
    for (const auto &r : rows)
        QTest::newRow(r[0]) << QString::fromUtf8(r[0]) << QString::fromUtf8(r[1]) << QString::fromUtf8(r[2]);
}

void TestCaptureSelection::components()
{
    QFETCH(QString, name);
    E->W().ResetCaptureState();
    // Looked up as QAbstractButton, the common base of the push buttons and the check box
    // chkShapeFill.
    auto *button = E->W().findChild<QAbstractButton *>(name);
    QVERIFY(button);
    QTEST(button->text(), "caption");
    QTEST(button->toolTip(), "hint");
    // The window is not shown in this test, so isVisible would be false for each button.
    // isVisibleTo tells whether a button would show along with the toolbar; btnTriangle is the one
    // expected to be hidden.
    QCOMPARE(button->isVisibleTo(E->P().Toolbar()), name != QStringLiteral("btnTriangle"));
}

void TestCaptureSelection::controlTooltips_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("hint");
    // The controls that are not buttons, namely colour panels and combo boxes, hence the lookup as
    // plain QWidget in the test.
    const char *rows[][2] = { { "pnlColorBlack", "黒（K）" }, { "pnlColorRed", "赤（R）" },
        { "pnlColorBlue", "青（B）" }, { "pnlColorGreen", "緑（G）" }, { "pnlColorYellow", "黄（Y）" },
        { "pnlShapeFillColor", "塗りつぶしの色" }, { "cmbFont", "フォント" }, { "cmbSize", "文字の大きさ" },
        { "cmbShapeAlpha", "塗りつぶしの透明度" }, { "cmbMosaicSize", "モザイクの粗さ" },
        { "cmbBlurStrength", "ぼかしの強さ" } };
    for (const auto &r : rows)
        QTest::newRow(r[0]) << QString::fromUtf8(r[0]) << QString::fromUtf8(r[1]);
}

void TestCaptureSelection::controlTooltips()
{
    QFETCH(QString, name);
    auto *control = E->P().Toolbar()->findChild<QWidget *>(name);
    QVERIFY(control);
    QTEST(control->toolTip(), "hint");
}

// Each caption shows whole, in its longest form (marked as the active choice), and no two
// controls overlap.
void TestCaptureSelection::toolbarTextsFit()
{
    StartGrab();
    // Enter leads to edit mode, where the toolbar is visible; without it the isVisible filter
    // below would find no controls.
    QTest::keyClick(&E->W(), Qt::Key_Return);
    for (QWidget *row : { static_cast<QWidget *>(E->P().Child<QFrame>("pnlToolRow")),
             static_cast<QWidget *>(E->P().Child<QFrame>("pnlOptionRow")) }) {
        QList<QWidget *> shown;
        for (QWidget *w : row->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            if (w->isVisible())
                shown << w;
        // Keeps the loop below from passing merely because it had little or nothing to check.
        QVERIFY(shown.size() > 10);
        for (QWidget *w : shown) {
            // Every control names what it does, and its key where it has one.
            QVERIFY2(qobject_cast<QLabel *>(w) || !w->toolTip().isEmpty(), qPrintable(w->objectName()));
            // QRect::bottom is the last row inside the rectangle, so a control of height 30 at y =
            // 0 has bottom 29 and just fits a row of height 30.
            QVERIFY2(w->y() >= 0 && w->geometry().bottom() < row->height(), qPrintable(w->objectName()));
            for (QWidget *other : shown)
                QVERIFY2(w == other || !w->geometry().intersects(other->geometry()),
                    qPrintable(w->objectName() + QStringLiteral(" overlaps ") + other->objectName()));
            const QFontMetrics metrics(w->font());
            if (auto *b = qobject_cast<QPushButton *>(w)) {
                // Removes the marks of an active button, so that they are added exactly once for
                // the measurement.
                const QString plain = b->text().remove(QStringLiteral("[ ")).remove(QStringLiteral(" ]"));
                // A caption of 四角 is measured as the longer 四角形, so the button must have room for
                // either form whichever it shows now.
                const QString widest
                    = QStringLiteral("[ %1 ]").arg(plain == QStringLiteral("四角") ? QStringLiteral("四角形") : plain);
                // Inside the button's frame, two pixels either side.
                QVERIFY2(b->width() >= metrics.horizontalAdvance(widest) + 8, qPrintable(b->objectName()));
                QVERIFY2(b->height() >= metrics.height(), qPrintable(b->objectName()));
            } else if (auto *l = qobject_cast<QLabel *>(w)) {
                QVERIFY2(l->width() >= metrics.horizontalAdvance(l->text()), qPrintable(l->objectName()));
                QVERIFY2(l->height() >= l->sizeHint().height(), qPrintable(l->objectName()));
            } else if (auto *c = qobject_cast<QCheckBox *>(w)) {
                QVERIFY2(c->width() >= c->sizeHint().width(), qPrintable(c->objectName()));
            } else if (auto *box = qobject_cast<QComboBox *>(w)) {
                // Measures every entry, not just the current one, since any of them can be chosen
                // later.
                for (int i = 0; i < box->count(); ++i)
                    QVERIFY2(box->width() > metrics.horizontalAdvance(box->itemText(i)) + 20,
                        qPrintable(box->objectName() + QStringLiteral(": ") + box->itemText(i)));
            }
        }
    }
}

void TestCaptureSelection::resetKeepsOptionsButClearsModel()
{
    // The defaults of a fresh editor. The font box is disabled while no text is selected.
    QCOMPARE(E->P().Combo("cmbMosaicSize")->currentIndex(), 1);
    QCOMPARE(E->P().Combo("cmbBlurStrength")->currentIndex(), 1);
    QCOMPARE(E->P().Combo("cmbFont")->currentText(), QStringLiteral("ＭＳ ゴシック"));
    QCOMPARE(E->P().Combo("cmbSize")->currentText(), QStringLiteral("20"));
    QVERIFY(!E->P().Combo("cmbFont")->isEnabled());

    // Each index set here differs from the default checked above (mosaic 1 to 2, blur 1 to 0), so
    // a reset that restored the defaults would show.
    E->P().Combo("cmbMosaicSize")->setCurrentIndex(2);
    E->P().Combo("cmbBlurStrength")->setCurrentIndex(0);
    E->P().Combo("cmbShapeAlpha")->setCurrentIndex(3);
    E->Add(std::make_unique<TDrawLine>());
    E->Add(std::make_unique<TDrawShape>());
    // The undo item refers to the line by its index 0. Emptying the lines without the undo list
    // would leave it pointing at nothing, so both are checked after the reset.
    E->W().AddUndoItem(std::make_unique<TObjectAdded<TDrawLine>>(0));
    E->P().Button("btnPenExtraThick")->click();
    QCOMPARE(E->P().NormalPenWidth(), 8);
    E->W().ResetCaptureState();

    QCOMPARE(E->P().Combo("cmbMosaicSize")->currentIndex(), 2);
    QCOMPARE(E->P().Combo("cmbBlurStrength")->currentIndex(), 0);
    QCOMPARE(E->P().Combo("cmbShapeAlpha")->currentIndex(), 3);
    QVERIFY(E->P().Lines().IsEmpty());
    QVERIFY(E->P().Shapes().IsEmpty());
    QVERIFY(E->P().UndoList().IsEmpty());
    // The pen width, unlike the combo boxes, does go back: from 8 to 3, along with the mark on its
    // button and the red colour.
    QCOMPARE(E->P().NormalPenWidth(), 3);
    QCOMPARE(E->P().Button("btnPenMedium")->text(), QStringLiteral("[ 中 ]"));
    QVERIFY(E->P().Child<TColorPanel>("pnlColorRed")->IsRaised());
}

// TopWindow covers x 100 to 399 and y 80 to 279, wholly inside LowerWindow, which covers x 50 to
// 449 and y 50 to 349. The pointer positions in the tests below are chosen from these ranges.
const QRect TopWindow(100, 80, 300, 200), LowerWindow(50, 50, 400, 300);

void TestCaptureSelection::StartGrabOverWindows()
{
    StartGrab();
    const QScreen *screen = QGuiApplication::primaryScreen();
    // Needs the FScreen that StartGrab has just filled, so the grab comes first.
    E->W().SetFrozenScreens({ TFrozenScreen { screen->name(), screen->geometry(), 1, FScreen } });
    // TopWindow stands first in the list and is expected to win wherever both frames contain the
    // pointer.
    E->W().SetWindowFrames({ TopWindow, LowerWindow });
}

void TestCaptureSelection::outlineFollowsThePointer()
{
    StartGrabOverWindows();
    // The selection's end is exclusive, but QRect takes its second point as the last pixel inside.
    // For TopWindow the end (400, 280) becomes (399, 279), which gives 300 by 200 again.
    const auto outlined = [&] { return QRect(E->P().SelectionStart(), E->P().SelectionEnd() - QPoint(1, 1)); };
    E->Hover(QPoint(150, 100));
    QVERIFY(E->P().Selected());
    QCOMPARE(outlined(), TopWindow);
    E->Hover(QPoint(60, 60));
    // (60, 60) is left of and above TopWindow, so only LowerWindow contains it.
    QCOMPARE(outlined(), LowerWindow);
    // Over the desktop: the monitor, as before the pointer moved.
    E->Hover(QPoint(700, 500));
    QCOMPARE(outlined(), FScreen.rect());
    // Enter takes what is outlined.
    E->Hover(QPoint(380, 260));
    QTest::keyClick(&E->W(), Qt::Key_Return);
    QVERIFY(E->P().EditMode());
    QCOMPARE(E->P().Picture(), FScreen.copy(TopWindow));
}

void TestCaptureSelection::clickTakesTheWindowUnderIt_data()
{
    QTest::addColumn<QPoint>("press");
    QTest::addColumn<QPoint>("release");
    QTest::addColumn<QRect>("picture");
    QTest::newRow("click on the top window") << QPoint(150, 100) << QPoint(150, 100) << TopWindow;
    // Two pixels of movement each way still count as a click when windows are known, so the window
    // is taken and not a 2 by 2 region.
    QTest::newRow("a shaky click") << QPoint(150, 100) << QPoint(152, 98) << TopWindow;
    // (420, 330) is past TopWindow's last pixel (399, 279) but within LowerWindow.
    QTest::newRow("click on the window below") << QPoint(420, 330) << QPoint(420, 330) << LowerWindow;
    // The data function runs before init and StartGrab, so the size is asked of the screen and not
    // of FScreen.
    QTest::newRow("click on the desktop") << QPoint(700, 500) << QPoint(700, 500) << QRect(QPoint(0, 0), QGuiApplication::primaryScreen()->geometry().size());
    // Starts on TopWindow and ends outside both windows. The drag overrides the window outlined at
    // its start: 500 - 150 = 350 wide, 420 - 100 = 320 high.
    QTest::newRow("a drag is a free region") << QPoint(150, 100) << QPoint(500, 420) << QRect(150, 100, 350, 320);
}

void TestCaptureSelection::clickTakesTheWindowUnderIt()
{
    QFETCH(QPoint, press);
    QFETCH(QPoint, release);
    QFETCH(QRect, picture);
    StartGrabOverWindows();
    E->Hover(press);
    QTest::mousePress(E->P().Canvas(), Qt::LeftButton, {}, press);
    QTest::mouseMove(E->P().Canvas(), release);
    QTest::mouseRelease(E->P().Canvas(), Qt::LeftButton, {}, release);
    // What was clicked stays chosen wherever the pointer goes next.
    E->Hover(QPoint(60, 60));
    // The pointer now rests on LowerWindow alone. If the outline still followed it, the rows for
    // the top window, the desktop and the drag would all yield LowerWindow's picture.
    QTest::keyClick(&E->W(), Qt::Key_Return);
    QVERIFY(E->P().EditMode());
    QCOMPARE(E->P().Picture(), FScreen.copy(picture));
}

QM_TEST_MAIN(TestCaptureSelection)
#include "tst_capture_selection.moc"
