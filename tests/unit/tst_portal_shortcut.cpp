/*
 * Checks the text forms a hot key takes for the desktop portal: PortalTrigger's description of a
 * key combination, and the identifier that PortalShortcutId makes and HotKeyIdOfPortalShortcut
 * turns back into a number.
 */
#include "platform/hot_keys.h"
#include "platform/portal_shortcut.h"
#include "support/test_main.h"

class TestPortalShortcut : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void trigger_data();
    void trigger();
    void idsRoundTrip_data();
    void idsRoundTrip();
};

void TestPortalShortcut::trigger_data()
{
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<Qt::Key>("key");
    QTest::addColumn<QString>("trigger");
    const Qt::KeyboardModifiers ctrlShift = Qt::ControlModifier | Qt::ShiftModifier;
    QTest::newRow("capture") << ctrlShift << Qt::Key_F12 << "CTRL+SHIFT+F12";
    QTest::newRow("library") << ctrlShift << Qt::Key_F11 << "CTRL+SHIFT+F11";
    // Modifiers are a set of flags without order, so the order CTRL, ALT, SHIFT, LOGO is the
    // function's own; Meta is written LOGO.
    QTest::newRow("every modifier") << (ctrlShift | Qt::AltModifier | Qt::MetaModifier) << Qt::Key_P
                                    << "CTRL+ALT+SHIFT+LOGO+P";
    QTest::newRow("bare key") << Qt::KeyboardModifiers() << Qt::Key_Print << "Print";
}

void TestPortalShortcut::trigger()
{
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(Qt::Key, key);
    QFETCH(QString, trigger);
    QCOMPARE(PortalTrigger(modifiers, key), trigger);
}

void TestPortalShortcut::idsRoundTrip_data()
{
    QTest::addColumn<int>("hotKey");
    QTest::addColumn<QString>("id");
    QTest::newRow("capture") << int(HotKeyCapture) << "capture";
    QTest::newRow("library") << int(HotKeyShowMain) << "show-library";
    // A number without a name of its own is carried in the text, so it can be read back.
    QTest::newRow("other") << 7 << "hot-key-7";
}

void TestPortalShortcut::idsRoundTrip()
{
    QFETCH(int, hotKey);
    QFETCH(QString, id);
    QCOMPARE(PortalShortcutId(hotKey), id);
    QCOMPARE(HotKeyIdOfPortalShortcut(id), hotKey);
    // An unknown identifier gives 0, so 0 cannot serve as a hot key's number.
    QCOMPARE(HotKeyIdOfPortalShortcut(QStringLiteral("nonsense")), 0);
}

QM_TEST_MAIN(TestPortalShortcut)
#include "tst_portal_shortcut.moc"
