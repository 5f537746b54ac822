/*
 * Checks how step markers are numbered and labelled. StepNumbers works out the numbers from series
 * and list order, StepLabel writes a number as digits or letters, and ContrastingColor picks the
 * label colour for a fill. Markers builds the lists from short pairs, so a test row shows the
 * whole input.
 */
#include "drawing/contrasting_color.h"
#include "model/step_numbering.h"
#include "support/test_main.h"

namespace {

using TSeriesAndFirst = QList<QPair<int, int>>;

// Markers by series, in list order; the first number is the one each was given.
TOwningList<TStepMarker> Markers(const TSeriesAndFirst &seriesAndFirst)
{
    TOwningList<TStepMarker> list;
    for (const auto &[series, first] : seriesAndFirst) {
        auto m = std::make_unique<TStepMarker>();
        m->Series = series;
        m->First = first;
        list.Add(std::move(m));
    }
    return list;
}

} // namespace

class TestStepNumbering : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void numbers_data();
    void numbers();
    void labels_data();
    void labels();
    void contrastingColour_data();
    void contrastingColour();
    void series();
};

void TestStepNumbering::numbers_data()
{
    QTest::addColumn<TSeriesAndFirst>("markers");
    QTest::addColumn<QList<int>>("numbers");
    using S = TSeriesAndFirst;
    QTest::newRow("none") << S {} << QList<int> {};
    // Each marker carries a 1, yet they show 1, 2, 3: only the earliest one's value is used and
    // the rest count on from it.
    QTest::newRow("one series from 1") << S { { 0, 1 }, { 0, 1 }, { 0, 1 } } << QList<int> { 1, 2, 3 };
    QTest::newRow("one series from 8") << S { { 0, 8 }, { 0, 8 } } << QList<int> { 8, 9 };
    // Each series counts by itself: series 0 at positions 0 and 2 gives 1, 2, and series 1 at
    // positions 1, 3 and 4 gives 1, 2, 3.
    QTest::newRow("two series interleaved")
        << S { { 0, 1 }, { 1, 1 }, { 0, 1 }, { 1, 1 }, { 1, 1 } } << QList<int> { 1, 1, 2, 2, 3 };
    // The earliest marker of a series holds its first number; later ones' own are not read.
    QTest::newRow("the earliest marker's first number counts")
        << S { { 3, 5 }, { 3, 40 }, { 0, 2 } } << QList<int> { 5, 6, 2 };
    // Counting on may pass 999.
    QTest::newRow("the largest first number") << S { { 0, 999 }, { 0, 999 } } << QList<int> { 999, 1000 };
}

void TestStepNumbering::numbers()
{
    QFETCH(TSeriesAndFirst, markers);
    QFETCH(QList<int>, numbers);
    const TOwningList<TStepMarker> list = Markers(markers);
    const std::vector<int> shown = StepNumbers(list);
    QCOMPARE(QList<int>(shown.begin(), shown.end()), numbers);
    // An empty list has 0 as its highest number. It is handled apart because max_element would
    // return the end iterator, which must not be dereferenced.
    QCOMPARE(HighestStepNumber(list), numbers.isEmpty() ? 0 : *std::max_element(numbers.begin(), numbers.end()));
}

void TestStepNumbering::labels_data()
{
    QTest::addColumn<int>("number");
    // The style travels as an int, which needs no type declaration, and is cast back in labels.
    QTest::addColumn<int>("style");
    QTest::addColumn<QString>("label");
    QTest::newRow("1") << 1 << int(ssDigits) << QStringLiteral("1");
    QTest::newRow("1000") << 1000 << int(ssDigits) << QStringLiteral("1000");
    QTest::newRow("A") << 1 << int(ssLetters) << QStringLiteral("A");
    QTest::newRow("Z") << 26 << int(ssLetters) << QStringLiteral("Z");
    QTest::newRow("AA") << 27 << int(ssLetters) << QStringLiteral("AA");
    // The letters run from 1 to 26 with no zero, so 52 = 1 * 26 + 26 is AZ, 53 = 2 * 26 + 1 is BA
    // and 702 = 26 * 26 + 26 is ZZ. The next number needs a third letter.
    QTest::newRow("AZ") << 52 << int(ssLetters) << QStringLiteral("AZ");
    QTest::newRow("BA") << 53 << int(ssLetters) << QStringLiteral("BA");
    QTest::newRow("ZZ") << 702 << int(ssLetters) << QStringLiteral("ZZ");
    QTest::newRow("AAA") << 703 << int(ssLetters) << QStringLiteral("AAA");
}

void TestStepNumbering::labels()
{
    QFETCH(int, number);
    QFETCH(int, style);
    QFETCH(QString, label);
    QCOMPARE(StepLabel(number, TStepStyle(style)), label);
}

void TestStepNumbering::contrastingColour_data()
{
    QTest::addColumn<TColor>("fill");
    QTest::addColumn<TColor>("label");
    QTest::newRow("black") << clBlack << clWhite;
    QTest::newRow("red") << clRed << clBlack;
    QTest::newRow("blue") << clBlue << clWhite;
    QTest::newRow("green") << clGreen << clWhite;
    QTest::newRow("yellow") << clYellow << clBlack;
    QTest::newRow("white") << clWhite << clBlack;
    // All three bytes are equal, so the channel order of TColor plays no part.
    QTest::newRow("dark grey") << TColor(0x404040) << clWhite;
}

void TestStepNumbering::contrastingColour()
{
    QFETCH(TColor, fill);
    QFETCH(TColor, label);
    QCOMPARE(ContrastingColor(fill), label);
}

void TestStepNumbering::series()
{
    // The series are out of order on purpose: the current one is that of the last marker, 2, not
    // the highest, and a new one is the highest plus one, 5, not the count of 3.
    TOwningList<TStepMarker> list = Markers({ { 0, 1 }, { 4, 1 }, { 2, 1 } });
    QCOMPARE(CurrentStepSeries(list), 2);
    QCOMPARE(NewStepSeries(list), 5);
    QCOMPARE(SeriesLead(list, 4), list[1]);
    // A series without markers has no lead, even when its number lies below the highest.
    QCOMPARE(SeriesLead(list, 3), nullptr);
    list.Clear();
    QCOMPARE(CurrentStepSeries(list), 0);
    QCOMPARE(NewStepSeries(list), 0);
}

QM_TEST_MAIN(TestStepNumbering)
#include "tst_step_numbering.moc"
