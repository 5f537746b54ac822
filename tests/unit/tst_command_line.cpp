/*
 * Checks how arguments become a start command and how that command travels to a running instance
 * as a word. ParseStartCommand yields the command, a problem text and a delay; ChannelWord turns
 * command and delay into the word, and CommandOfWord reads it back. The rows of parses go through
 * all three, which holds both ends of the exchange to one format. The other tests tie the usage
 * text to the options and refuse words that only resemble the format.
 */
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
    void wordsNotOursDoNothing_data();
    void wordsNotOursDoNothing();
};

void TestCommandLine::parses_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<TStartCommand>("command");
    // The word expected from ChannelWord; empty for commands that are not passed on, such as Help
    // and Invalid.
    QTest::addColumn<QString>("word");
    QTest::addColumn<QString>("problem");
    QTest::addColumn<int>("delay");

    QTest::newRow("nothing") << QStringList {} << TStartCommand::None << QString() << QString() << 0;
    QTest::newRow("capture") << QStringList { "--capture" } << TStartCommand::Capture << "capture" << QString() << 0;
    QTest::newRow("library") << QStringList { "--library" } << TStartCommand::Library << "library" << QString() << 0;
    QTest::newRow("clipboard") << QStringList { "--clipboard" } << TStartCommand::Clipboard << "clipboard" << QString()
                               << 0;
    QTest::newRow("help") << QStringList { "--help" } << TStartCommand::Help << QString() << QString() << 0;
    QTest::newRow("short help") << QStringList { "-h" } << TStartCommand::Help << QString() << QString() << 0;
    // Help takes precedence even when a valid command stands before it.
    QTest::newRow("help wins") << QStringList { "--capture", "--help" } << TStartCommand::Help << QString() << QString() << 0;
    // Neither "-platform" nor its value "xcb" is reported, while the misspelt "--captur" in the
    // last row is.
    QTest::newRow("Qt's own options pass") << QStringList { "-platform", "xcb", "--capture" }
                                           << TStartCommand::Capture << "capture" << QString() << 0;
    QTest::newRow("repeated") << QStringList { "--capture", "--capture" } << TStartCommand::Capture << "capture" << QString() << 0;
    QTest::newRow("two commands") << QStringList { "--capture", "--library" } << TStartCommand::Invalid << QString()
                                  << "--capture and --library cannot be given together" << 0;
    // The problem names the two options in the order they were given, not in a fixed one.
    QTest::newRow("the clipboard and a capture") << QStringList { "--clipboard", "--capture" } << TStartCommand::Invalid
                                                 << QString() << "--clipboard and --capture cannot be given together" << 0;
    QTest::newRow("a capture after a wait") << QStringList { "--capture", "--delay", "5" } << TStartCommand::Capture
                                           << "capture 5" << QString() << 5;
    // 60 is still allowed, and the delay may come before the command it belongs to.
    QTest::newRow("the wait joined, and at its longest")
        << QStringList { "--delay=60", "--capture" } << TStartCommand::Capture << "capture 60" << QString() << 60;
    // A zero delay is left out of the word. "capture" is its only spelling; "capture 0" is refused
    // on reading.
    QTest::newRow("no wait") << QStringList { "--capture", "--delay", "0" } << TStartCommand::Capture << "capture"
                             << QString() << 0;
    QTest::newRow("a wait too long") << QStringList { "--capture", "--delay", "61" } << TStartCommand::Invalid
                                     << QString() << "--delay takes 0 to 60 seconds, not '61'" << 0;
    // The "-1" after --delay is taken as its value, not as another option.
    QTest::newRow("a wait that is no number") << QStringList { "--capture", "--delay", "-1" }
                                              << TStartCommand::Invalid << QString()
                                              << "--delay takes 0 to 60 seconds, not '-1'" << 0;
    QTest::newRow("a wait without its number") << QStringList { "--capture", "--delay" } << TStartCommand::Invalid
                                               << QString() << "--delay needs a number of seconds (0 to 60)" << 0;
    QTest::newRow("a wait for the library") << QStringList { "--library", "--delay", "3" } << TStartCommand::Invalid
                                            << QString() << "--delay goes with --capture" << 0;
    QTest::newRow("unknown") << QStringList { "--captur" } << TStartCommand::Invalid << QString()
                             << "unknown option: --captur" << 0;
}

void TestCommandLine::parses()
{
    QFETCH(QStringList, args);
    QFETCH(TStartCommand, command);
    QFETCH(QString, word);
    QFETCH(QString, problem);
    QFETCH(int, delay);

    // The first entry stands for the program's name. These arrays own the characters argv points
    // to, so they must live until parsing is done.
    std::vector<QByteArray> bytes { "quillmark" };
    for (const QString &a : args)
        bytes.push_back(a.toLocal8Bit());
    std::vector<const char *> argv;
    for (const QByteArray &b : bytes)
        argv.push_back(b.constData());

    QString said;
    // No valid delay is -1, so a parser that left the delay unset would be noticed.
    int seconds = -1;
    const TStartCommand parsed = ParseStartCommand(int(argv.size()), argv.data(), &said, &seconds);
    QCOMPARE(parsed, command);
    QCOMPARE(said, problem);
    if (parsed != TStartCommand::Invalid)
        QCOMPARE(seconds, delay);
    QCOMPARE(ChannelWord(parsed, seconds), word);
    // The instance reads the word back as the same command.
    int received = -1;
    // An empty word must read back as None, also where parsing gave Help or Invalid.
    QCOMPARE(CommandOfWord(word, received), word.isEmpty() ? TStartCommand::None : parsed);
    if (!word.isEmpty())
        QCOMPARE(received, delay);
}

void TestCommandLine::usageNamesEveryOption()
{
    const QString usage = UsageText(QStringLiteral("/opt/q/quillmark"));
    QVERIFY(usage.startsWith(QStringLiteral("Usage: /opt/q/quillmark ")));
    // The option doubles as the failure message, so a failure names the one missing from the usage
    // text.
    for (const char *option : { "--capture", "--delay", "--library", "--clipboard", "--help" })
        QVERIFY2(usage.contains(QLatin1String(option)), option);
}

void TestCommandLine::wordsNotOursDoNothing_data()
{
    QTest::addColumn<QString>("word");
    // Near misses: a delay out of range, not a number or zero, two blanks, a longer word, a delay
    // on another command, and a capital letter.
    for (const char *word : { "", "capture 61", "capture -1", "capture x", "capture 0", "capture  5", "captured",
             "library 3", "Capture" })
        QTest::newRow(word) << QString::fromLatin1(word);
}

void TestCommandLine::wordsNotOursDoNothing()
{
    QFETCH(QString, word);
    int seconds = -1;
    QCOMPARE(CommandOfWord(word, seconds), TStartCommand::None);
    // The delay is reset to 0 even when the word is refused, not left at the caller's -1.
    QCOMPARE(seconds, 0);
}

QM_TEST_MAIN(TestCommandLine)
#include "tst_command_line.moc"
