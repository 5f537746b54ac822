#include "support/capture_editor.h"
#include "support/test_main.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QScreen>
#include <QtTest/qtestspontaneevent.h>

namespace {
// The screen: one colour above, another in its bottom 20 rows.
constexpr QRgb Above = 0xFF3366CC;
constexpr QRgb Bottom = 0xFFCC3333;

QImage TestScreen(QSize size)
{
    QImage img(size, QImage::Format_RGB32);
    img.fill(Above);
    for (int y = size.height() - 20; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            img.setPixel(x, y, Bottom);
    return img;
}

int Lightness(QRgb c)
{
    return QColor(c).lightness();
}

// What the window system sends when a minimised window is restored (sendEvent would clear the
// spontaneous flag).
void Restore(QWidget *w)
{
    QHideEvent hide;
    QSpontaneKeyEvent::setSpontaneous(&hide);
    qApp->notify(w, &hide);
    QShowEvent show;
    QSpontaneKeyEvent::setSpontaneous(&show);
    qApp->notify(w, &show);
}
} // namespace

class TestCaptureWindowShow : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void restoringKeepsTheEdit();
    void windowStaysTheScreensSize_data();
    void windowStaysTheScreensSize();
    void toolbarRowsHaveTheNormalWindowColours();
    void toolbarFitsANarrowScreen();
    void firstPaintAlreadySelectsTheWholeScreen();
    void closingKeepsTheNativeWindow();

private:
    void GrabAndConfirm();

    std::unique_ptr<TCaptureEditor> E;
    QSize FScreenSize;
};

void TestCaptureWindowShow::init()
{
    E = std::make_unique<TCaptureEditor>();
    FScreenSize = QGuiApplication::primaryScreen()->geometry().size();
}

void TestCaptureWindowShow::cleanup()
{
    E.reset();
}

// A grab of the whole screen, confirmed with Enter.
void TestCaptureWindowShow::GrabAndConfirm()
{
    QVERIFY(E->Grab(TestScreen(FScreenSize)));
    E->W().activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&E->W()));
    QTest::keyClick(&E->W(), Qt::Key_Return);
    QVERIFY(E->P().EditMode());
}

void TestCaptureWindowShow::restoringKeepsTheEdit()
{
    GrabAndConfirm();
    auto line = std::make_unique<TDrawLine>();
    line->Points = { QPoint(1, 1), QPoint(30, 30) };
    E->Add(std::move(line));
    TDrawText *text = E->Add(std::make_unique<TDrawText>());
    E->PickText(text);
    const QImage picture = E->P().Picture();

    Restore(&E->W());
    QVERIFY(E->P().EditMode());
    QCOMPARE(E->P().Lines().Count(), 1);
    QCOMPARE(E->P().Texts().Count(), 1);
    QCOMPARE(E->P().SelectedText(), text);
    QCOMPARE(E->P().Picture(), picture);
    QVERIFY(E->P().Toolbar()->isVisible());

    // The next grab still starts afresh.
    E->W().hide();
    GrabAndConfirm();
    QVERIFY(E->P().Lines().IsEmpty());
    QVERIFY(E->P().Texts().IsEmpty());
}

void TestCaptureWindowShow::windowStaysTheScreensSize_data()
{
    QTest::addColumn<int>("stored");
    QTest::newRow("toolbar open") << 85;
    QTest::newRow("toolbar collapsed") << 0;
}

void TestCaptureWindowShow::windowStaysTheScreensSize()
{
    QFETCH(int, stored);
    AppSettings->SetToolbarHeight(stored);
    GrabAndConfirm();
    const int toolbar = stored == 0 ? 0 : E->P().OpenToolbarHeight();
    QTRY_COMPARE(E->P().Canvas()->height(), FScreenSize.height() - toolbar);
    QCOMPARE(E->W().geometry(), QGuiApplication::primaryScreen()->geometry());
    QCOMPARE(E->P().Canvas()->mapTo(&E->W(), QPoint(0, 0)), QPoint(0, toolbar));
    QCOMPARE(E->P().Canvas()->width(), FScreenSize.width());

    // The picture's bottom rows are fitted into the canvas: the screen's last row shows them.
    const QImage shown = E->P().Canvas()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(shown.pixel(FScreenSize.width() / 2, shown.height() - 1), Bottom);
    QCOMPARE(shown.pixel(FScreenSize.width() / 2, shown.height() - 30), Above);
}

void TestCaptureWindowShow::toolbarFitsANarrowScreen()
{
    // The test screen is 800 pixels wide, far less than the rows' design width: they go on in
    // lines below, and every control stays whole on the screen, none over another.
    GrabAndConfirm();
    QVERIFY(E->P().Toolbar()->height() > 85);
    QTRY_COMPARE(E->P().Canvas()->height(), FScreenSize.height() - E->P().Toolbar()->height());
    std::vector<QRect> placed;
    for (QWidget *w : E->P().Toolbar()->findChildren<QWidget *>()) {
        // The controls of the rows, not the rows or the controls' own parts.
        if (!w->isVisible() || w->parentWidget()->parentWidget() != E->P().Toolbar())
            continue;
        const QRect r(w->mapTo(&E->W(), QPoint(0, 0)), w->size());
        QVERIFY2(QRect(QPoint(0, 0), E->P().Toolbar()->size()).contains(r), qPrintable(w->objectName()));
        for (const QRect &other : placed)
            QVERIFY2(!other.intersects(r), qPrintable(w->objectName()));
        placed.push_back(r);
    }
    QVERIFY(placed.size() >= 30);
}

void TestCaptureWindowShow::toolbarRowsHaveTheNormalWindowColours()
{
    GrabAndConfirm();
    const QColor window = QApplication::palette().color(QPalette::Window);
    QCOMPARE(E->P().Toolbar()->palette().color(QPalette::Window), window);
    const QImage toolbar = E->P().Toolbar()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(QColor(toolbar.pixel(toolbar.width() - 2, 2)), window);
    QCOMPARE(QColor(toolbar.pixel(toolbar.width() - 2, toolbar.height() - 2)), window);

    // Each label's glyphs stand out from the row behind them.
    const QList<QWidget *> labels { E->P().Child<QCheckBox>("chkShapeFill"), E->P().Child<QLabel>("lblFillColor"),
        E->P().Child<QLabel>("lblFillAlpha"), E->P().Child<QLabel>("lblMosaicSize"),
        E->P().Child<QLabel>("lblBlurStrength") };
    for (QWidget *label : labels) {
        const QImage shown = label->grab().toImage().convertToFormat(QImage::Format_RGB32);
        int darkest = 255, lightest = 0;
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x) {
                darkest = std::min(darkest, Lightness(shown.pixel(x, y)));
                lightest = std::max(lightest, Lightness(shown.pixel(x, y)));
            }
        QVERIFY2(lightest - darkest > 128, qPrintable(label->objectName()));
        QCOMPARE(QColor(shown.pixel(0, 0)), window);
    }
}

void TestCaptureWindowShow::firstPaintAlreadySelectsTheWholeScreen()
{
    // Left from an earlier capture.
    E->SetRegion(false, QPoint(100, 50), QPoint(300, 200));
    E->W().ResetCaptureState();
    E->W().SetScreenBitmap(TestScreen(FScreenSize));
    E->W().show();
    // Before the window is active: the first paint shows the whole screen selected, undimmed.
    QCOMPARE(QRect(E->P().SelectionStart(), E->P().SelectionEnd()),
        QRect(QPoint(0, 0), QPoint(FScreenSize.width(), FScreenSize.height())));
    const QImage shown = E->P().Canvas()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(shown.pixel(10, 10), Above);
}

void TestCaptureWindowShow::closingKeepsTheNativeWindow()
{
    // Made anew, the window and its full-screen backing store would cost every grab dearly.
    GrabAndConfirm();
    const WId native = E->W().winId();
    E->SetModified(false);
    QTest::keyClick(&E->W(), Qt::Key_Escape);
    QVERIFY(!E->W().isVisible());
    GrabAndConfirm();
    QCOMPARE(E->W().winId(), native);
}

QM_TEST_MAIN(TestCaptureWindowShow)
#include "tst_capture_window_show.moc"
