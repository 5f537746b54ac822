/*
 * Checks how drawn objects move between the lists of a TCaptureModel and a TUndoItem, and back
 * again. TakeOut and PutBack move one object by its index, TakeOutAll and PutBackAll move all
 * lines and texts at once. The tests compare raw pointers, because undo has to bring back the very
 * same object and not an equal copy. While an object is out, the item owns it, and an item that
 * merely names an object has nothing to put back.
 */
#include "model/undo_replay.h"
#include "support/capture_model.h"
#include "support/test_main.h"

namespace {
// The tests create shape i with Left equal to i, so the Left values work as ids and show both
// which shapes remain and in what order.
QList<int> Lefts(const TOwningList<TDrawShape> &shapes)
{
    QList<int> ids;
    for (const auto &s : shapes)
        ids << s->Left;
    return ids;
}

// The objects an item names, by kind; a take-out must set exactly one.
QList<const void *> Named(const TUndoItem &u)
{
    // The order here defines the kind numbers that RoundTripOfKind receives: 0 for lines up to 4
    // for blur areas.
    return { u.LineData, u.TextData, u.ShapeData, u.MosaicData, u.BlurData };
}

// Needs a list of exactly three objects, as the counts of 2 and 3 are fixed. A failed check
// returns from this helper only, so the caller still goes on to the other kinds.
template <class T> void RoundTripOfKind(TOwningList<T> &list, int kind)
{
    TUndoItem u;
    T *second = list[1];
    QCOMPARE(TakeOut(u, list, 1), second);
    QCOMPARE(list.Count(), 2);
    QCOMPARE(list.IndexOf(second), -1);
    // For kind 3 this is four nulls with the object in the fourth place, so an object filed under
    // the wrong kind fails as well.
    QList<const void *> expected(5, nullptr);
    expected[kind] = second;
    QCOMPARE(Named(u), expected);

    QCOMPARE(PutBack(u, list, 1), second);
    QCOMPARE(list.IndexOf(second), 1);
    QCOMPARE(Named(u), QList<const void *>(5, nullptr));
    // The item gave it up: a second put-back has nothing to insert.
    QVERIFY(!PutBack(u, list, 1));
    QCOMPARE(list.Count(), 3);
}
} // namespace

class TestUndoReplay : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void takeOutAndPutBack_data();
    void takeOutAndPutBack();
    void eachKindPairsItsOwnFields();
    void referenceToAnObjectInItsListIsNoHold();
    void clearTakesEverythingAndPutsItBack();
    void clearOfNothingTakesNothing();
};

void TestUndoReplay::takeOutAndPutBack_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("takeIndex");
    QTest::addColumn<int>("putIndex");
    QTest::addColumn<QList<int>>("afterTake");
    QTest::addColumn<QList<int>>("afterPut");

    QTest::newRow("middle, back to its place") << 4 << 1 << 1 << QList<int> { 0, 2, 3 } << QList<int> { 0, 1, 2, 3 };
    QTest::newRow("first") << 4 << 0 << 0 << QList<int> { 1, 2, 3 } << QList<int> { 0, 1, 2, 3 };
    QTest::newRow("last") << 4 << 3 << 3 << QList<int> { 0, 1, 2 } << QList<int> { 0, 1, 2, 3 };
    // Three shapes are left after the take-out, so index 3 is the count itself and the shape lands
    // at the end.
    QTest::newRow("put back at the count") << 4 << 1 << 3 << QList<int> { 0, 2, 3 } << QList<int> { 0, 2, 3, 1 };
    QTest::newRow("put back past the end appends")
        << 4 << 1 << 10 << QList<int> { 0, 2, 3 } << QList<int> { 0, 2, 3, 1 };
    // A negative index appends as well; it does not mean the front.
    QTest::newRow("put back below 0 appends") << 4 << 1 << -1 << QList<int> { 0, 2, 3 } << QList<int> { 0, 2, 3, 1 };
    // Nothing was taken, so the put-back that follows has nothing to insert and the list stays as
    // it was.
    QTest::newRow("take out below 0: nothing")
        << 4 << -1 << -1 << QList<int> { 0, 1, 2, 3 } << QList<int> { 0, 1, 2, 3 };
    QTest::newRow("take out at the count: nothing")
        << 4 << 4 << 4 << QList<int> { 0, 1, 2, 3 } << QList<int> { 0, 1, 2, 3 };
    QTest::newRow("empty list") << 0 << 0 << 0 << QList<int> {} << QList<int> {};
}

void TestUndoReplay::takeOutAndPutBack()
{
    QFETCH(int, count);
    QFETCH(int, takeIndex);
    QFETCH(int, putIndex);
    QFETCH(QList<int>, afterTake);
    QFETCH(QList<int>, afterPut);

    TCaptureModel m;
    for (int i = 0; i < count; ++i)
        m.AddShape(stRectangle, i, 0, 10, 10, clRed, 3);
    // Also keeps the test itself from indexing the list out of range. For such rows a null pointer
    // is the expected answer throughout.
    const bool inRange = takeIndex >= 0 && takeIndex < count;
    TDrawShape *target = inRange ? m.Shapes[takeIndex] : nullptr;

    TUndoItem u;
    QCOMPARE(TakeOut(u, m.Shapes, takeIndex), target);
    QCOMPARE(Lefts(m.Shapes), afterTake);
    // ShapeData names the shape and HeldShape owns it. Both have to be set by the take-out and
    // both emptied by the put-back.
    QCOMPARE(u.ShapeData, target);
    QCOMPARE(u.HeldShape.get(), target);

    QCOMPARE(PutBack(u, m.Shapes, putIndex), target);
    QCOMPARE(Lefts(m.Shapes), afterPut);
    QVERIFY(!u.ShapeData && !u.HeldShape);
    // Ids equal the original indexes, so the id's place in afterPut is where the object must be.
    // With takeIndex 1 and afterPut 0, 2, 3, 1 that is index 3.
    if (target)
        QCOMPARE(m.Shapes.IndexOf(target), afterPut.indexOf(takeIndex));
}

void TestUndoReplay::eachKindPairsItsOwnFields()
{
    TCaptureModel m;
    // Three of each kind give the middle one a neighbour on both sides, so a put-back at the wrong
    // end shows.
    for (int i = 0; i < 3; ++i) {
        m.AddLine({ QPoint(i, 0), QPoint(i, 9) }, clRed, 3);
        m.AddText(i, 0, QStringLiteral("t"), clRed, 20, QStringLiteral("f"));
        m.AddShape(stEllipse, i, 0, 9, 9, clRed, 3);
        m.AddMosaic(i, 0, 9, 9, 10);
        m.AddBlur(i, 0, 9, 9, 8);
    }
    RoundTripOfKind(m.Lines, 0);
    RoundTripOfKind(m.Texts, 1);
    RoundTripOfKind(m.Shapes, 2);
    RoundTripOfKind(m.Mosaics, 3);
    RoundTripOfKind(m.BlurAreas, 4);
}

// A new blur area's item names the area while the list still owns it; putting "it" back
// would put one object in the list twice.
void TestUndoReplay::referenceToAnObjectInItsListIsNoHold()
{
    TCaptureModel m;
    TBlurArea *area = m.AddBlur(0, 0, 9, 9, 8);
    TUndoItem u;
    u.UndoType = utBlur;
    u.BlurData = area;
    // An index past the end would append a held object, so the refusal comes from the item holding
    // nothing and not from the index.
    QVERIFY(!PutBack(u, m.BlurAreas, 5));
    QCOMPARE(m.BlurAreas.Count(), 1);
}

void TestUndoReplay::clearTakesEverythingAndPutsItBack()
{
    TCaptureModel m;
    TDrawLine *l0 = m.AddLine({ QPoint(0, 0), QPoint(5, 5) }, clRed, 3);
    TDrawLine *l1 = m.AddLine({ QPoint(1, 1), QPoint(6, 6) }, clBlue, 5);
    TDrawText *t0 = m.AddText(1, 1, QStringLiteral("a"), clRed, 20, QStringLiteral("f"));
    TDrawText *t1 = m.AddText(2, 2, QStringLiteral("b"), clRed, 20, QStringLiteral("f"));
    TDrawShape *shape = m.AddShape(stRectangle, 0, 0, 9, 9, clRed, 3);

    TUndoItem u;
    u.UndoType = utClearAll;
    QVERIFY(TakeOutAll(u, m.Lines, m.Texts));
    QVERIFY(m.Lines.IsEmpty() && m.Texts.IsEmpty());
    // Only the two lists passed in are emptied; the shape stays in the model.
    QCOMPARE(m.Shapes.Count(), 1);
    QCOMPARE(u.HeldLines.Count(), 2);
    QCOMPARE(u.HeldTexts.Count(), 2);

    PutBackAll(u, m.Lines, m.Texts);
    QVERIFY(u.HeldLines.IsEmpty() && u.HeldTexts.IsEmpty());
    // Two objects per list, so a put-back in reverse order would show.
    QCOMPARE(m.Lines.IndexOf(l0), 0);
    QCOMPARE(m.Lines.IndexOf(l1), 1);
    QCOMPARE(m.Texts.IndexOf(t0), 0);
    QCOMPARE(m.Texts.IndexOf(t1), 1);
    QCOMPARE(m.Shapes[0], shape);

    // Something that came into the list meanwhile keeps its place past the old ones.
    QVERIFY(TakeOutAll(u, m.Lines, m.Texts));
    // The list holds only this text when the old ones return: c becomes a, b, c, so they go in at
    // the front and are not appended.
    TDrawText *later = m.AddText(3, 3, QStringLiteral("c"), clRed, 20, QStringLiteral("f"));
    PutBackAll(u, m.Lines, m.Texts);
    QCOMPARE(m.Texts.Count(), 3);
    QCOMPARE(m.Texts.IndexOf(t0), 0);
    QCOMPARE(m.Texts.IndexOf(t1), 1);
    QCOMPARE(m.Texts.IndexOf(later), 2);
}

void TestUndoReplay::clearOfNothingTakesNothing()
{
    TCaptureModel m;
    m.AddShape(stRectangle, 0, 0, 9, 9, clRed, 3);
    TUndoItem u;
    // False tells that the item took nothing, even though the model still has a shape.
    QVERIFY(!TakeOutAll(u, m.Lines, m.Texts));
    QVERIFY(u.HeldLines.IsEmpty() && u.HeldTexts.IsEmpty());
    QCOMPARE(m.Shapes.Count(), 1);

    // Only texts is still something.
    m.AddText(3, 3, QStringLiteral("c"), clRed, 20, QStringLiteral("f"));
    QVERIFY(TakeOutAll(u, m.Lines, m.Texts));
    QCOMPARE(u.HeldTexts.Count(), 1);
}

QM_TEST_MAIN(TestUndoReplay)
#include "tst_undo_replay.moc"
