#include "app/command_line.h"
#include "support/test_main.h"

#include <vector>

class TestCommandLine : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void parses_data();
    void parses();
    void usageNamesEveryOption();
};

void TestCommandLine::parses_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<TStartCommand>("command");
    QTest::addColumn<QString>("word");
    QTest::addColumn<QString>("problem");

    QTest::newRow("nothing") << QStringList {} << TStartCommand::None << QString() << QString();
    QTest::newRow("capture") << QStringList { "--capture" } << TStartCommand::Capture << "capture" << QString();
    QTest::newRow("library") << QStringList { "--library" } << TStartCommand::Library << "library" << QString();
    QTest::newRow("help") << QStringList { "--help" } << TStartCommand::Help << QString() << QString();
    QTest::newRow("short help") << QStringList { "-h" } << TStartCommand::Help << QString() << QString();
    QTest::newRow("help wins") << QStringList { "--capture", "--help" } << TStartCommand::Help << QString() << QString();
    QTest::newRow("Qt's own options pass") << QStringList { "-platform", "xcb", "--capture" }
                                           << TStartCommand::Capture << "capture" << QString();
    QTest::newRow("repeated") << QStringList { "--capture", "--capture" } << TStartCommand::Capture << "capture" << QString();
    QTest::newRow("two commands") << QStringList { "--capture", "--library" } << TStartCommand::Invalid << QString()
                                  << "--capture and --library cannot be given together";
    QTest::newRow("unknown") << QStringList { "--captur" } << TStartCommand::Invalid << QString()
                             << "unknown option: --captur";
}

void TestCommandLine::parses()
{
    QFETCH(QStringList, args);
    QFETCH(TStartCommand, command);
    QFETCH(QString, word);
    QFETCH(QString, problem);

    std::vector<QByteArray> bytes { "quillmark" };
    for (const QString &a : args)
        bytes.push_back(a.toLocal8Bit());
    std::vector<const char *> argv;
    for (const QByteArray &b : bytes)
        argv.push_back(b.constData());

    QString said;
    const TStartCommand parsed = ParseStartCommand(int(argv.size()), argv.data(), &said);
    QCOMPARE(parsed, command);
    QCOMPARE(said, problem);
    QCOMPARE(ChannelWord(parsed), word);
}

void TestCommandLine::usageNamesEveryOption()
{
    const QString usage = UsageText(QStringLiteral("/opt/q/quillmark"));
    QVERIFY(usage.startsWith(QStringLiteral("Usage: /opt/q/quillmark ")));
    for (const char *option : { "--capture", "--library", "--help" })
        QVERIFY2(usage.contains(QLatin1String(option)), option);
}

QM_TEST_MAIN(TestCommandLine)
#include "tst_command_line.moc"
