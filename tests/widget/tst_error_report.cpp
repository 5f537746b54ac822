#include "app/app_error.h"
#include "support/scripted_dialogs.h"
#include "support/test_main.h"

#include <QPushButton>

class TestErrorReport : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void exceptionFromHandlerIsShownAndProgramGoesOn_data();
    void exceptionFromHandlerIsShownAndProgramGoesOn();
};

void TestErrorReport::exceptionFromHandlerIsShownAndProgramGoesOn_data()
{
    QTest::addColumn<bool>("appError");
    QTest::addColumn<QString>("text");
    QTest::newRow("program error") << true << QStringLiteral("JPEGファイルではありません。");
    QTest::newRow("library error") << false << QStringLiteral("bad_alloc-like failure");
}

void TestErrorReport::exceptionFromHandlerIsShownAndProgramGoesOn()
{
    QFETCH(bool, appError);
    QFETCH(QString, text);
    TScriptedDialogs dialogs;
    SetDialogs(&dialogs);
    QPushButton button;
    int clicks = 0;
    connect(&button, &QPushButton::clicked, &button, [&] {
        ++clicks;
        if (appError)
            throw TAppError(text);
        throw std::runtime_error(text.toStdString());
    });
    button.show();
    QVERIFY(QTest::qWaitForWindowExposed(&button));
    QTest::mouseClick(&button, Qt::LeftButton);
    QCOMPARE(dialogs.Messages, QStringList{text});
    // The handler runs again on the next click: nothing was left half-done in Qt.
    QTest::mouseClick(&button, Qt::LeftButton);
    QCOMPARE(clicks, 2);
    QCOMPARE(dialogs.Messages.size(), 2);
    SetDialogs(nullptr);
}

QM_TEST_MAIN(TestErrorReport)
#include "tst_error_report.moc"
