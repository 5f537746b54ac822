#include "platform/frozen_desktop.h"

#include "support/test_main.h"

namespace {

// Every pixel tells where it came from: monitor, x and y.
QImage Numbered(QSize size, int monitor)
{
    QImage picture(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            picture.setPixel(x, y, qRgb(monitor * 100, x % 256, y % 256));
    return picture;
}

TFrozenScreen Screen(const char *name, QRect geometry, qreal ratio, QSize pixels, int number)
{
    return TFrozenScreen { QString::fromLatin1(name), geometry, ratio, Numbered(pixels, number) };
}

} // namespace

class TestFrozenDesktop : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void layout_data();
    void layout();
    void singleMonitorIsNotCopied();
    void selectionBelongsToItsLargestShare();
};

void TestFrozenDesktop::layout_data()
{
    QTest::addColumn<std::vector<TFrozenScreen>>("screens");
    QTest::addColumn<bool>("nativeOrigins");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QRect>("right");
    // X11 at 200 %: Qt halves the sizes and keeps the right monitor's origin at 1920.
    QTest::newRow("X11, both at 2") << std::vector<TFrozenScreen> {
        Screen("L", QRect(0, 0, 960, 540), 2, QSize(1920, 1080), 1),
        Screen("R", QRect(1920, 0, 960, 540), 2, QSize(1920, 1080), 2)
    } << true << QSize(3840, 1080) << QRect(1920, 0, 1920, 1080);
    // A logical layout, 1 beside 2: drawn at 2, the left monitor enlarged.
    QTest::newRow("logical, 1 and 2") << std::vector<TFrozenScreen> {
        Screen("L", QRect(0, 0, 1920, 1080), 1, QSize(1920, 1080), 1),
        Screen("R", QRect(1920, 0, 1280, 720), 2, QSize(2560, 1440), 2)
    } << false << QSize(6400, 2160) << QRect(3840, 0, 2560, 1440);
    // A monitor left of the origin, above the other's top.
    QTest::newRow("X11, negative origin") << std::vector<TFrozenScreen> {
        Screen("R", QRect(0, 0, 800, 600), 1, QSize(800, 600), 2),
        Screen("L", QRect(-640, -100, 640, 480), 1, QSize(640, 480), 1)
    } << true << QSize(1440, 700) << QRect(640, 100, 800, 600);
}

void TestFrozenDesktop::layout()
{
    QFETCH(std::vector<TFrozenScreen>, screens);
    QFETCH(bool, nativeOrigins);
    QFETCH(QSize, size);
    QFETCH(QRect, right);
    const TFrozenDesktop desktop = ComposeDesktop(screens, nativeOrigins);
    QCOMPARE(desktop.Picture.size(), size);
    const int r = desktop.MonitorNamed(QStringLiteral("R"));
    const int l = desktop.MonitorNamed(QStringLiteral("L"));
    QVERIFY(r >= 0 && l >= 0);
    QCOMPARE(desktop.Monitors[std::size_t(r)].Area, right);
    for (const int i : { l, r }) {
        const TFrozenDesktop::TMonitor &monitor = desktop.Monitors[std::size_t(i)];
        const QImage &grabbed = screens[std::size_t(i)].Picture;
        const qreal enlarged = qreal(monitor.Area.width()) / grabbed.width();
        // Each grabbed pixel covers its place, repeated where enlarged, never blended.
        for (const QPoint p : { QPoint(0, 0), QPoint(1, 1), QPoint(37, 23), QPoint(grabbed.width() - 1, grabbed.height() - 1) })
            for (const QPoint d : { QPoint(0, 0), QPoint(int(enlarged) - 1, int(enlarged) - 1) })
                QCOMPARE(desktop.Picture.pixel(monitor.Area.topLeft() + (QPointF(p) * enlarged).toPoint() + d),
                    grabbed.pixel(p));
    }
}

void TestFrozenDesktop::singleMonitorIsNotCopied()
{
    // The picture may differ from the screen's size (a grab of another mode): it is shown as it is.
    const std::vector<TFrozenScreen> screens { Screen("M", QRect(100, 50, 960, 540), 2, QSize(1000, 500), 1) };
    const TFrozenDesktop desktop = ComposeDesktop(screens, true);
    QCOMPARE(desktop.Picture.constBits(), screens[0].Picture.constBits());
    QCOMPARE(desktop.Monitors.size(), std::size_t(1));
    QCOMPARE(desktop.Monitors[0].Area, QRect(0, 0, 1000, 500));
}

void TestFrozenDesktop::selectionBelongsToItsLargestShare()
{
    const TFrozenDesktop desktop = ComposeDesktop({ Screen("L", QRect(0, 0, 100, 100), 1, QSize(100, 100), 1),
                                                      Screen("R", QRect(100, 0, 100, 100), 1, QSize(100, 100), 2) },
        true);
    QCOMPARE(desktop.MonitorOf(QRect(90, 10, 20, 20)), 0);
    QCOMPARE(desktop.MonitorOf(QRect(60, 10, 60, 20)), 0);
    QCOMPARE(desktop.MonitorOf(QRect(80, 10, 60, 20)), 1);
    QCOMPARE(desktop.MonitorOf(QRect(300, 10, 20, 20)), -1);
    // The output holding both, as an X server may list it too, loses to the monitor on a tie.
    const TFrozenDesktop listed = ComposeDesktop({ Screen("all", QRect(0, 0, 200, 100), 1, QSize(200, 100), 3),
                                                     Screen("L", QRect(0, 0, 100, 100), 1, QSize(100, 100), 1) },
        true);
    QCOMPARE(listed.MonitorOf(QRect(10, 10, 20, 20)), 1);
    QCOMPARE(listed.MonitorOf(QRect(90, 10, 20, 20)), 0);
}

QM_TEST_MAIN(TestFrozenDesktop)
#include "tst_frozen_desktop.moc"
