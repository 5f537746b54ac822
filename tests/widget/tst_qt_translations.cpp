/*
 * Loads the Qt translations into the running application and reads back the captions of standard
 * buttons in message boxes and in the color dialog. The load happens once in initTestCase, and the
 * other tests depend on it.
 */
#include "app/qt_translations.h"
#include "support/test_main.h"

#include <QColorDialog>
#include <QDialogButtonBox>
#include <QMessageBox>
#include <QPushButton>

// The platform's standard buttons speak Japanese once the translations are loaded, whatever the
// locale (the tests run in C.UTF-8).
class TestQtTranslations : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void standardButtons_data();
    void standardButtons();
    void colorDialog();
};

void TestQtTranslations::initTestCase()
{
    // The English caption is checked first, so the Japanese ones seen later must come from the
    // load. If this function fails, QTest skips the remaining tests.
    QMessageBox before(QMessageBox::Question, QString(), QString(), QMessageBox::No);
    QCOMPARE(before.button(QMessageBox::No)->text(), QStringLiteral("&No"));
    QVERIFY(LoadQtTranslations(*QCoreApplication::instance()));
}

void TestQtTranslations::standardButtons_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<QString>("caption");
    QTest::newRow("yes") << int(QMessageBox::Yes) << QStringLiteral("はい(&Y)");
    QTest::newRow("no") << int(QMessageBox::No) << QStringLiteral("いいえ(&N)");
    QTest::newRow("cancel") << int(QMessageBox::Cancel) << QStringLiteral("キャンセル");
    QTest::newRow("open") << int(QMessageBox::Open) << QStringLiteral("開く");
}

void TestQtTranslations::standardButtons()
{
    QFETCH(int, button);
    QMessageBox box(QMessageBox::Question, QString(), QString(), QMessageBox::StandardButton(button));
    // QTEST compares with the caption column of the current row.
    QTEST(box.button(QMessageBox::StandardButton(button))->text(), "caption");
}

void TestQtTranslations::colorDialog()
{
    QColorDialog dialog;
    // A native dialog would have no QDialogButtonBox child to find.
    dialog.setOption(QColorDialog::DontUseNativeDialog);
    const auto *buttons = dialog.findChild<QDialogButtonBox *>();
    QVERIFY(buttons);
    QCOMPARE(buttons->button(QDialogButtonBox::Cancel)->text(), QStringLiteral("キャンセル"));
}

QM_TEST_MAIN(TestQtTranslations)
#include "tst_qt_translations.moc"
