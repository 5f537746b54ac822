#include "editor/capture_window.h"
#include "editor/color_panel.h"
#include "editor/paint_box.h"
#include "settings/app_settings.h"
#include "support/scripted_dialogs.h"
#include "support/test_main.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFrame>
#include <QPushButton>
#include <QTemporaryDir>

namespace {
// A picture whose every pixel differs from its neighbours, so a shifted copy is caught.
QImage TestScreen(QSize size)
{
    QImage img(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            img.setPixel(x, y, qRgb(x & 0xFF, y & 0xFF, ((x >> 8) << 4 | (y >> 8)) & 0xFF));
    return img;
}
} // namespace

class TestCaptureSelection : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void enterAtOnceKeepsWholeCanvas();
    void dragSelectsRegion();
    void clickWithoutDragGivesEmptyPicture();
    void rightButtonChangesNothing();
    void overlayDimsOutsideOnly();
    void escapeClosesDuringSelection();
    void toolbarHeight_data();
    void toolbarHeight();
    void components_data();
    void components();
    void resetKeepsOptionsButClearsModel();

private:
    void StartGrab();

    QTemporaryDir FDir;
    std::unique_ptr<TAppSettings> FSettings;
    std::unique_ptr<TfrmCapture> FWindow;
    TScriptedDialogs FDialogs;
    QImage FScreen;
};

void TestCaptureSelection::init()
{
    SetDialogs(&FDialogs);
    QFile::remove(FDir.filePath(QStringLiteral("q.ini")));
    FSettings = std::make_unique<TAppSettings>(FDir.filePath(QStringLiteral("q.ini")));
    FSettings->SetToolbarHeight(85);
    AppSettings = FSettings.get();
    FWindow = std::make_unique<TfrmCapture>();
    frmCapture = FWindow.get();
}

void TestCaptureSelection::cleanup()
{
    frmCapture = nullptr;
    FWindow.reset();
    AppSettings = nullptr;
    FSettings.reset();
    SetDialogs(nullptr);
}

// What a grab does, without the modal loop: reset, hand over the screen, show.
void TestCaptureSelection::StartGrab()
{
    FWindow->ResetCaptureState();
    FScreen = TestScreen(QGuiApplication::primaryScreen()->geometry().size());
    FWindow->SetScreenBitmap(FScreen);
    FWindow->show();
    QVERIFY(QTest::qWaitForWindowExposed(FWindow.get()));
    FWindow->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(FWindow.get()));
    QCOMPARE(FWindow->PaintBox1->size(), FScreen.size());
    QVERIFY(FWindow->FSelected);
    QCOMPARE(QRect(QPoint(FWindow->FStartX, FWindow->FStartY), QPoint(FWindow->FEndX, FWindow->FEndY)),
        QRect(QPoint(0, 0), QPoint(FScreen.width(), FScreen.height())));
}

void TestCaptureSelection::enterAtOnceKeepsWholeCanvas()
{
    StartGrab();
    QTest::keyClick(FWindow.get(), Qt::Key_Return);
    QVERIFY(FWindow->FEditMode);
    QVERIFY(FWindow->FModified);
    QVERIFY(FWindow->pnlToolbar->isVisible());
    QCOMPARE(FWindow->FCapturedBitmap, FScreen);
}

void TestCaptureSelection::dragSelectsRegion()
{
    StartGrab();
    QTest::mousePress(FWindow->PaintBox1, Qt::LeftButton, {}, QPoint(300, 200));
    QTest::mouseMove(FWindow->PaintBox1, QPoint(200, 120));
    QTest::mouseMove(FWindow->PaintBox1, QPoint(100, 50));
    QTest::mouseRelease(FWindow->PaintBox1, Qt::LeftButton, {}, QPoint(100, 50));
    QTest::keyClick(FWindow.get(), Qt::Key_Return);
    QCOMPARE(FWindow->FCapturedBitmap.size(), QSize(200, 150));
    QCOMPARE(FWindow->FCapturedBitmap, FScreen.copy(100, 50, 200, 150));
}

void TestCaptureSelection::clickWithoutDragGivesEmptyPicture()
{
    StartGrab();
    QTest::mouseClick(FWindow->PaintBox1, Qt::LeftButton, {}, QPoint(40, 30));
    QVERIFY(FWindow->FSelected);
    QTest::keyClick(FWindow.get(), Qt::Key_Return);
    QVERIFY(FWindow->FEditMode);
    QVERIFY(FWindow->FCapturedBitmap.isNull());
    const QImage shown = FWindow->PaintBox1->grab().toImage();
    for (int y = 0; y < shown.height(); y += 7)
        for (int x = 0; x < shown.width(); x += 7)
            QCOMPARE(shown.pixel(x, y), qRgb(0, 0, 0));
}

void TestCaptureSelection::rightButtonChangesNothing()
{
    StartGrab();
    QTest::mousePress(FWindow->PaintBox1, Qt::RightButton, {}, QPoint(10, 10));
    QTest::mouseMove(FWindow->PaintBox1, QPoint(50, 60));
    QTest::mouseRelease(FWindow->PaintBox1, Qt::RightButton, {}, QPoint(50, 60));
    QVERIFY(!FWindow->FSelecting);
    QVERIFY(FWindow->FSelected);
    QCOMPARE(QRect(QPoint(FWindow->FStartX, FWindow->FStartY), QPoint(FWindow->FEndX, FWindow->FEndY)),
        QRect(QPoint(0, 0), QPoint(FScreen.width(), FScreen.height())));
}

void TestCaptureSelection::overlayDimsOutsideOnly()
{
    StartGrab();
    QTest::mousePress(FWindow->PaintBox1, Qt::LeftButton, {}, QPoint(100, 80));
    QTest::mouseMove(FWindow->PaintBox1, QPoint(300, 200));
    const QImage shown = FWindow->PaintBox1->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const auto dimmed = [](QRgb c) {
        const auto d = [](int v) { return v * 155 / 255; };
        return qRgb(d(qRed(c)), d(qGreen(c)), d(qBlue(c)));
    };
    const auto near = [](QRgb a, QRgb b) {
        return std::abs(qRed(a) - qRed(b)) <= 1 && std::abs(qGreen(a) - qGreen(b)) <= 1
            && std::abs(qBlue(a) - qBlue(b)) <= 1;
    };
    for (const QPoint p : { QPoint(50, 50), QPoint(99, 150), QPoint(350, 150), QPoint(150, 79), QPoint(150, 250) })
        QVERIFY2(near(shown.pixel(p), dimmed(FScreen.pixel(p))),
            qPrintable(QStringLiteral("outside %1,%2").arg(p.x()).arg(p.y())));
    for (const QPoint p : { QPoint(101, 81), QPoint(200, 150), QPoint(298, 198) })
        QCOMPARE(shown.pixel(p), FScreen.pixel(p));
}

void TestCaptureSelection::escapeClosesDuringSelection()
{
    StartGrab();
    QTest::keyClick(FWindow.get(), Qt::Key_Escape);
    QVERIFY(!FWindow->isVisible());
    QVERIFY(FDialogs.Questions.isEmpty());
}

void TestCaptureSelection::toolbarHeight_data()
{
    QTest::addColumn<int>("stored");
    QTest::addColumn<int>("height");
    QTest::newRow("collapsed") << 0 << 0;
    QTest::newRow("open") << 85 << 85;
    QTest::newRow("any non-zero") << 3 << 85;
}

void TestCaptureSelection::toolbarHeight()
{
    QFETCH(int, stored);
    QFETCH(int, height);
    AppSettings->SetToolbarHeight(stored);
    StartGrab();
    QTest::keyClick(FWindow.get(), Qt::Key_Return);
    QCOMPARE(FWindow->pnlToolbar->height(), height);
    // The window keeps the screen's size: the canvas gives up the toolbar's rows.
    QTRY_COMPARE(FWindow->PaintBox1->height(), FScreen.height() - height);
    QCOMPARE(FWindow->height(), FScreen.height());
}

void TestCaptureSelection::components_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("hint");
    const char *rows[][3] = { { "btnPen", "[ ペン ]", "ペン（P）" }, { "btnRectangle", "四角形", "四角形（Q）" },
        { "btnEllipse", "楕円", "楕円（E）" }, { "btnArrow", "矢印", "矢印（A）" }, { "btnLine", "直線", "直線（I）" },
        { "btnTriangle", "三角形", "三角形（Shift+T）" }, { "btnMosaic", "モザイク", "モザイク（M）" },
        { "btnBlur", "ぼかし", "ぼかし（L）" }, { "btnText", "文字", "文字（T）" }, { "btnBold", "B", "" },
        { "btnItalic", "I", "" }, { "btnSettings", "設定", "" }, { "btnClearAll", "全クリア", "" },
        { "btnSave", "保存", "" }, { "btnLoadJson", "開く", "" }, { "btnTextSizeUp", "A+", "" },
        { "btnTextSizeDown", "A-", "" }, { "btnHighlighter", "蛍光", "蛍光ペン（H）" }, { "btnPenThin", "細", "" },
        { "btnPenMedium", "[ 中 ]", "" }, { "btnPenThick", "太", "" }, { "btnPenExtraThick", "極太", "" },
        { "btnCrop", "トリミング", "トリミング（C）" }, { "btnEraser", "消しゴム", "消しゴム（D）" },
        { "chkShapeFill", "塗り", "" } };
    for (const auto &r : rows)
        QTest::newRow(r[0]) << QString::fromUtf8(r[0]) << QString::fromUtf8(r[1]) << QString::fromUtf8(r[2]);
}

void TestCaptureSelection::components()
{
    QFETCH(QString, name);
    FWindow->ResetCaptureState();
    auto *button = FWindow->findChild<QAbstractButton *>(name);
    QVERIFY(button);
    QTEST(button->text(), "caption");
    QTEST(button->toolTip(), "hint");
    QCOMPARE(button->isVisibleTo(FWindow->pnlToolbar), name != QStringLiteral("btnTriangle"));
}

void TestCaptureSelection::resetKeepsOptionsButClearsModel()
{
    QCOMPARE(FWindow->cmbMosaicSize->currentIndex(), 1);
    QCOMPARE(FWindow->cmbBlurStrength->currentIndex(), 1);
    QCOMPARE(FWindow->cmbFont->currentText(), QStringLiteral("ＭＳ ゴシック"));
    QCOMPARE(FWindow->cmbSize->currentText(), QStringLiteral("20"));
    QVERIFY(!FWindow->cmbFont->isEnabled());

    FWindow->cmbMosaicSize->setCurrentIndex(2);
    FWindow->cmbBlurStrength->setCurrentIndex(0);
    FWindow->cmbShapeAlpha->setCurrentIndex(3);
    FWindow->FLines.Add(std::make_unique<TDrawLine>());
    FWindow->FShapes.Add(std::make_unique<TDrawShape>());
    FWindow->AddUndoItem(std::make_unique<TUndoItem>());
    FWindow->FNormalPenWidth = 8;
    FWindow->ResetCaptureState();

    QCOMPARE(FWindow->cmbMosaicSize->currentIndex(), 2);
    QCOMPARE(FWindow->cmbBlurStrength->currentIndex(), 0);
    QCOMPARE(FWindow->cmbShapeAlpha->currentIndex(), 3);
    QVERIFY(FWindow->FLines.IsEmpty());
    QVERIFY(FWindow->FShapes.IsEmpty());
    QVERIFY(FWindow->FUndoList.IsEmpty());
    QCOMPARE(FWindow->FNormalPenWidth, 3);
    QCOMPARE(FWindow->btnPenMedium->text(), QStringLiteral("[ 中 ]"));
    QVERIFY(FWindow->pnlColorRed->IsRaised());
}

QM_TEST_MAIN(TestCaptureSelection)
#include "tst_capture_selection.moc"
