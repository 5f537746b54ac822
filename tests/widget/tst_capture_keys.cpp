#include "editor/capture_window.h"
#include "editor/paint_box.h"
#include "settings/app_settings.h"
#include "support/scripted_dialogs.h"
#include "support/test_main.h"

#include <QFrame>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

class TestCaptureKeys : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void ctrlMCollapsesAndRemembers();

private:
    void OpenEditMode();
    int StoredToolbarHeight() const { return TAppSettings(FSettings->GetIniPath()).ToolbarHeight(); }

    std::unique_ptr<QTemporaryDir> FDir;
    std::unique_ptr<TAppSettings> FSettings;
    std::unique_ptr<TfrmCapture> FWindow;
    TScriptedDialogs FDialogs;
};

void TestCaptureKeys::init()
{
    FDialogs = TScriptedDialogs();
    SetDialogs(&FDialogs);
    FDir = std::make_unique<QTemporaryDir>();
    FSettings = std::make_unique<TAppSettings>(FDir->filePath(QStringLiteral("q.ini")));
    FSettings->SetToolbarHeight(85);
    AppSettings = FSettings.get();
    FWindow = std::make_unique<TfrmCapture>();
    frmCapture = FWindow.get();
}

void TestCaptureKeys::cleanup()
{
    frmCapture = nullptr;
    FWindow.reset();
    AppSettings = nullptr;
    FSettings.reset();
    SetDialogs(nullptr);
}

// A grab of a small screen, confirmed with Enter.
void TestCaptureKeys::OpenEditMode()
{
    FWindow->hide();
    FWindow->ResetCaptureState();
    QImage screen(320, 240, QImage::Format_RGB32);
    screen.fill(Qt::white);
    FWindow->SetScreenBitmap(screen);
    FWindow->show();
    QVERIFY(QTest::qWaitForWindowExposed(FWindow.get()));
    QTest::keyClick(FWindow.get(), Qt::Key_Return);
    QVERIFY(FWindow->FEditMode);
    FWindow->FModified = false;
}

void TestCaptureKeys::ctrlMCollapsesAndRemembers()
{
    FWindow->ResetCaptureState();
    FWindow->show();
    QVERIFY(QTest::qWaitForWindowExposed(FWindow.get()));
    // Not during region selection.
    QTest::keyClick(FWindow.get(), Qt::Key_M, Qt::ControlModifier);
    QCOMPARE(FWindow->pnlToolbar->maximumHeight(), 85);
    QVERIFY(!QFile::exists(FSettings->GetIniPath()));

    OpenEditMode();
    QTest::keyClick(FWindow.get(), Qt::Key_M, Qt::ControlModifier);
    QTRY_COMPARE(FWindow->pnlToolbar->height(), 0);
    QTRY_COMPARE(FWindow->PaintBox1->height(), FWindow->height());
    QCOMPARE(StoredToolbarHeight(), 0);

    // With Shift as well, and from a focused control.
    FWindow->btnSave->setFocus();
    QTest::keyClick(FWindow->btnSave, Qt::Key_M, Qt::ControlModifier | Qt::ShiftModifier);
    QTRY_COMPARE(FWindow->pnlToolbar->height(), 85);
    QCOMPARE(StoredToolbarHeight(), 85);

    // The next capture opens as the toolbar was left.
    QTest::keyClick(FWindow.get(), Qt::Key_M, Qt::ControlModifier);
    OpenEditMode();
    QTRY_COMPARE(FWindow->PaintBox1->height(), FWindow->height());

    // Nothing while a text is being typed: the key is the box's.
    auto *box = new QLineEdit(FWindow.get());
    FWindow->FTextEdit = box;
    box->show();
    box->setFocus();
    QTest::keyClick(box, Qt::Key_M, Qt::ControlModifier);
    QCOMPARE(FWindow->pnlToolbar->maximumHeight(), 0);
    QCOMPARE(StoredToolbarHeight(), 0);
}

QM_TEST_MAIN(TestCaptureKeys)
#include "tst_capture_keys.moc"
