/*
 * Breaks short texts at a width of five characters and compares the lines with those expected. The
 * rows cover plain filling, Japanese characters that may not begin or end a line, and words that
 * should stay whole. Every row also has to join back to its input, so breaking neither drops nor
 * adds a character.
 */
#include "model/line_breaking.h"
#include "support/test_main.h"

class TestLineBreaking : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void lines_data();
    void lines();
};

void TestLineBreaking::lines_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("lines"); // five characters to a line

    // Empty text gives one empty line, not an empty list.
    QTest::newRow("empty") << QString() << QStringList { QString() };
    QTest::newRow("fits") << QStringLiteral("あいう") << QStringList { QStringLiteral("あいう") };
    QTest::newRow("broken where full") << QStringLiteral("あいうえおかきくけこさ")
                                       << QStringList { QStringLiteral("あいうえお"), QStringLiteral("かきくけこ"),
                                              QStringLiteral("さ") };
    // The line may run over the limit: it measures 6 here, since the stop may not start the next
    // one.
    QTest::newRow("a full stop stays with its line")
        << QStringLiteral("あいうえお。かき") << QStringList { QStringLiteral("あいうえお。"), QStringLiteral("かき") };
    QTest::newRow("a closing bracket and a comma stay")
        << QStringLiteral("あいうえお」、か") << QStringList { QStringLiteral("あいうえお」、"), QStringLiteral("か") };
    QTest::newRow("a small kana stays") << QStringLiteral("あいうえおっか")
                                        << QStringList { QStringLiteral("あいうえおっ"), QStringLiteral("か") };
    QTest::newRow("a small katakana and a long vowel stay")
        << QStringLiteral("アイウエオャーカ") << QStringList { QStringLiteral("アイウエオャー"), QStringLiteral("カ") };
    // Five characters would end the line with the bracket, so it breaks after four.
    QTest::newRow("an opening bracket goes on to the next line")
        << QStringLiteral("あいうえ「おか」") << QStringList { QStringLiteral("あいうえ"), QStringLiteral("「おか」") };
    // The space stays at the end of the first line, which keeps the joined text equal to the
    // input.
    QTest::newRow("a word goes on whole") << QStringLiteral("ab cdefg")
                                          << QStringList { QStringLiteral("ab "), QStringLiteral("cdefg") };
    // No earlier break exists in the line, so the word is cut after the fifth character.
    QTest::newRow("a word longer than a line is cut")
        << QStringLiteral("abcdefgh") << QStringList { QStringLiteral("abcde"), QStringLiteral("fgh") };
    // Four characters and "OK" make 6, over the limit, so the break comes before the word.
    QTest::newRow("a word after Japanese goes on whole")
        << QStringLiteral("設定画面OK") << QStringList { QStringLiteral("設定画面"), QStringLiteral("OK") };
}

void TestLineBreaking::lines()
{
    QFETCH(QString, text);
    QFETCH(QStringList, lines);
    // Each UTF-16 unit measures 1, which makes the limit of 5 a count of characters and leaves
    // fonts out of the test.
    const QStringList broken = BreakLines(text, 5, [](QStringView s) { return double(s.size()); });
    QCOMPARE(broken, lines);
    QCOMPARE(broken.join(QString()), text);
}

QM_TEST_MAIN(TestLineBreaking)
#include "tst_line_breaking.moc"
