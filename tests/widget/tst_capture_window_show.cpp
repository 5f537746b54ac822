#include "editor/capture_window.h"
#include "editor/paint_box.h"
#include "settings/app_settings.h"
#include "support/scripted_dialogs.h"
#include "support/test_main.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QScreen>
#include <QTemporaryDir>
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
    void firstPaintAlreadySelectsTheWholeScreen();
    void closingKeepsTheNativeWindow();

private:
    void GrabAndConfirm();

    QTemporaryDir FDir;
    std::unique_ptr<TAppSettings> FSettings;
    std::unique_ptr<TfrmCapture> FWindow;
    TScriptedDialogs FDialogs;
    QSize FScreenSize;
};

void TestCaptureWindowShow::init()
{
    SetDialogs(&FDialogs);
    QFile::remove(FDir.filePath(QStringLiteral("q.ini")));
    FSettings = std::make_unique<TAppSettings>(FDir.filePath(QStringLiteral("q.ini")));
    FSettings->SetToolbarHeight(85);
    AppSettings = FSettings.get();
    FWindow = std::make_unique<TfrmCapture>();
    frmCapture = FWindow.get();
    FScreenSize = QGuiApplication::primaryScreen()->geometry().size();
}

void TestCaptureWindowShow::cleanup()
{
    frmCapture = nullptr;
    FWindow.reset();
    AppSettings = nullptr;
    FSettings.reset();
    SetDialogs(nullptr);
}

// A grab of the whole screen, confirmed with Enter.
void TestCaptureWindowShow::GrabAndConfirm()
{
    FWindow->ResetCaptureState();
    FWindow->SetScreenBitmap(TestScreen(FScreenSize));
    FWindow->show();
    QVERIFY(QTest::qWaitForWindowExposed(FWindow.get()));
    FWindow->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(FWindow.get()));
    QTest::keyClick(FWindow.get(), Qt::Key_Return);
    QVERIFY(FWindow->FEditMode);
}

void TestCaptureWindowShow::restoringKeepsTheEdit()
{
    GrabAndConfirm();
    auto line = std::make_unique<TDrawLine>();
    line->Points = { QPoint(1, 1), QPoint(30, 30) };
    FWindow->FLines.Add(std::move(line));
    TDrawText *text = FWindow->FTexts.Add(std::make_unique<TDrawText>());
    FWindow->FSelectedText = text;
    const QImage picture = FWindow->FCapturedBitmap;

    Restore(FWindow.get());
    QVERIFY(FWindow->FEditMode);
    QCOMPARE(FWindow->FLines.Count(), 1);
    QCOMPARE(FWindow->FTexts.Count(), 1);
    QCOMPARE(FWindow->FSelectedText, text);
    QCOMPARE(FWindow->FCapturedBitmap, picture);
    QVERIFY(FWindow->pnlToolbar->isVisible());

    // The next grab still starts afresh.
    FWindow->hide();
    GrabAndConfirm();
    QVERIFY(FWindow->FLines.IsEmpty());
    QVERIFY(FWindow->FTexts.IsEmpty());
}

void TestCaptureWindowShow::windowStaysTheScreensSize_data()
{
    QTest::addColumn<int>("toolbar");
    QTest::newRow("toolbar open") << 85;
    QTest::newRow("toolbar collapsed") << 0;
}

void TestCaptureWindowShow::windowStaysTheScreensSize()
{
    QFETCH(int, toolbar);
    AppSettings->SetToolbarHeight(toolbar);
    GrabAndConfirm();
    QTRY_COMPARE(FWindow->PaintBox1->height(), FScreenSize.height() - toolbar);
    QCOMPARE(FWindow->geometry(), QGuiApplication::primaryScreen()->geometry());
    QCOMPARE(FWindow->PaintBox1->mapTo(FWindow.get(), QPoint(0, 0)), QPoint(0, toolbar));
    QCOMPARE(FWindow->PaintBox1->width(), FScreenSize.width());

    // The picture's bottom rows are fitted into the canvas: the screen's last row shows them.
    const QImage shown = FWindow->PaintBox1->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(shown.pixel(FScreenSize.width() / 2, shown.height() - 1), Bottom);
    QCOMPARE(shown.pixel(FScreenSize.width() / 2, shown.height() - 30), Above);
}

void TestCaptureWindowShow::toolbarRowsHaveTheNormalWindowColours()
{
    GrabAndConfirm();
    const QColor window = QApplication::palette().color(QPalette::Window);
    QCOMPARE(FWindow->pnlToolbar->palette().color(QPalette::Window), window);
    const QImage toolbar = FWindow->pnlToolbar->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(QColor(toolbar.pixel(toolbar.width() - 2, 2)), window);
    QCOMPARE(QColor(toolbar.pixel(toolbar.width() - 2, toolbar.height() - 2)), window);

    // Each label's glyphs stand out from the row behind them.
    const QList<QWidget *> labels { FWindow->chkShapeFill, FWindow->Label1, FWindow->Label2, FWindow->Label3,
        FWindow->Label4 };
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
    FWindow->FStartX = 100;
    FWindow->FStartY = 50;
    FWindow->FEndX = 300;
    FWindow->FEndY = 200;
    FWindow->ResetCaptureState();
    FWindow->SetScreenBitmap(TestScreen(FScreenSize));
    FWindow->show();
    // Before the window is active: the first paint shows the whole screen selected, undimmed.
    QCOMPARE(QRect(QPoint(FWindow->FStartX, FWindow->FStartY), QPoint(FWindow->FEndX, FWindow->FEndY)),
        QRect(QPoint(0, 0), QPoint(FScreenSize.width(), FScreenSize.height())));
    const QImage shown = FWindow->PaintBox1->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(shown.pixel(10, 10), Above);
}

void TestCaptureWindowShow::closingKeepsTheNativeWindow()
{
    // Made anew, the window and its full-screen backing store would cost every grab dearly.
    GrabAndConfirm();
    const WId native = FWindow->winId();
    FWindow->FModified = false;
    QTest::keyClick(FWindow.get(), Qt::Key_Escape);
    QVERIFY(!FWindow->isVisible());
    GrabAndConfirm();
    QCOMPARE(FWindow->winId(), native);
}

QM_TEST_MAIN(TestCaptureWindowShow)
#include "tst_capture_window_show.moc"
