// The X11 hot keys and grabber where Qt's platform has no X server behind it (offscreen, no
// DISPLAY): the hot keys are refused and Qt's own grab serves, instead of a crash at start-up.
#include "platform/x11_hot_keys.h"
#include "platform/x11_screen_grabber.h"
#include "support/test_main.h"

#include <QGuiApplication>
#include <QScreen>

class TestX11WithoutDisplay : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { QVERIFY(qEnvironmentVariableIsEmpty("DISPLAY")); }
    void hotKeysRefused();
    void grabFallsBackToQt();
};

void TestX11WithoutDisplay::hotKeysRefused()
{
    TX11HotKeys keys;
    QVERIFY(!keys.Register(1, Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_F12));
    keys.Unregister(1);
}

void TestX11WithoutDisplay::grabFallsBackToQt()
{
    TX11ScreenGrabber grabber;
    const std::vector<TFrozenScreen> screens = grabber.GrabScreens();
    QCOMPARE(screens.size(), std::size_t(QGuiApplication::screens().size()));
    QCOMPARE(screens.front().Picture.size(), QGuiApplication::primaryScreen()->size());
    grabber.ReleaseIdle();
}

QM_TEST_MAIN(TestX11WithoutDisplay)
#include "tst_x11_without_display.moc"
