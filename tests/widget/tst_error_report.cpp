/*
 * Checks that an exception thrown in a handler ends up as one message to the user while the
 * program keeps running. One test throws inside RunGuarded from a button click, the other from a
 * queued call with no guard of its own. Scripted dialogs collect the messages, so no real box
 * opens.
 */
#include "base/app_error.h"
#include "base/guarded_handler.h"
#include "support/scripted_dialogs.h"
#include "support/test_main.h"

#include <QPushButton>

class TestErrorReport : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void handlerErrorIsShownAndProgramGoesOn_data();
    void handlerErrorIsShownAndProgramGoesOn();
    void errorLeavingQueuedCallReachesReport();
};

void TestErrorReport::handlerErrorIsShownAndProgramGoesOn_data()
{
    QTest::addColumn<bool>("appError");
    QTest::addColumn<QString>("text");
    QTest::newRow("program error") << true << QStringLiteral("JPEGファイルではありません。");
    QTest::newRow("library error") << false << QStringLiteral("bad_alloc-like failure");
}

void TestErrorReport::handlerErrorIsShownAndProgramGoesOn()
{
    QFETCH(bool, appError);
    QFETCH(QString, text);
    TScriptedDialogs dialogs;
    SetDialogs(&dialogs);
    QPushButton button;
    int clicks = 0;
    // Connected the way the program connects its handlers.
    connect(&button, &QPushButton::clicked, &button, [&] {
        RunGuarded([&] {
            ++clicks;
            if (appError)
                throw TAppError(text);
            // Stands for errors from outside the program: the handler must show what() as it does
            // the text of a TAppError.
            throw std::runtime_error(text.toStdString());
        });
    });
    button.show();
    QVERIFY(QTest::qWaitForWindowExposed(&button));
    QTest::mouseClick(&button, Qt::LeftButton);
    QCOMPARE(dialogs.Messages, QStringList { text });
    // The handler runs again on the next click: nothing was left half-done.
    QTest::mouseClick(&button, Qt::LeftButton);
    QCOMPARE(clicks, 2);
    QCOMPARE(dialogs.Messages.size(), 2);
    // The dialogs object is local to this test, so the global pointer to it is cleared before it
    // goes.
    SetDialogs(nullptr);
}

void TestErrorReport::errorLeavingQueuedCallReachesReport()
{
    TScriptedDialogs dialogs;
    SetDialogs(&dialogs);
    QObject target;
    QMetaObject::invokeMethod(
        &target, [] { throw TAppError(QStringLiteral("書き込めません。")); }, Qt::QueuedConnection);
    // The queued call throws only once the event loop runs, which this waiting check sees to.
    QTRY_COMPARE(dialogs.Messages, QStringList { QStringLiteral("書き込めません。") });
    SetDialogs(nullptr);
}

QM_TEST_MAIN(TestErrorReport)
#include "tst_error_report.moc"
