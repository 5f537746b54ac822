#include "model/owning_list.h"
#include "model/undo_item.h"
#include "support/test_main.h"

namespace {
// Counts live instances, so ownership mistakes show up as wrong counts.
struct TCounted
{
    static inline int Alive = 0;
    int Id;
    explicit TCounted(int id)
        : Id(id)
    {
        ++Alive;
    }
    ~TCounted() { --Alive; }
};

QList<int> Ids(const TOwningList<TCounted> &list)
{
    QList<int> ids;
    for (const auto &item : list)
        ids << item->Id;
    return ids;
}
} // namespace

class TestOwningList : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void operationsKeepOrderAndOwnership();
    void undoItemOwnsOnlyWhatItHolds();
};

void TestOwningList::operationsKeepOrderAndOwnership()
{
    {
        TOwningList<TCounted> list;
        TCounted *a = list.Add(std::make_unique<TCounted>(1));
        list.Add(std::make_unique<TCounted>(3));
        list.Insert(1, std::make_unique<TCounted>(2));
        list.Insert(99, std::make_unique<TCounted>(4));
        QCOMPARE(Ids(list), QList<int>({ 1, 2, 3, 4 }));
        QCOMPARE(list.IndexOf(a), 0);
        QCOMPARE(TCounted::Alive, 4);

        std::unique_ptr<TCounted> taken = list.Extract(a);
        QCOMPARE(taken.get(), a);
        QCOMPARE(list.IndexOf(a), -1);
        QCOMPARE(TCounted::Alive, 4);
        QVERIFY(!list.Extract(a));

        list.Delete(0);
        QCOMPARE(Ids(list), QList<int>({ 3, 4 }));
        QCOMPARE(TCounted::Alive, 3);
        list.Remove(list[1]);
        QCOMPARE(Ids(list), QList<int>({ 3 }));
        list.Clear();
        QVERIFY(list.IsEmpty());
        QCOMPARE(TCounted::Alive, 1);
    }
    QCOMPARE(TCounted::Alive, 0);
}

void TestOwningList::undoItemOwnsOnlyWhatItHolds()
{
    TOwningList<TDrawShape> shapes;
    TDrawShape *inList = shapes.Add(std::make_unique<TDrawShape>());
    inList->Right = 42;
    {
        auto item = std::make_unique<TUndoItem>();
        QCOMPARE(item->UndoType, utLine);
        item->ShapeData = inList;
        item->EraseBeforeLines.Add(std::make_unique<TDrawLine>());
        item->EraseAfterLines.Add(std::make_unique<TDrawLine>());
        auto removed = std::make_unique<TDrawText>();
        item->TextData = removed.get();
        item->HeldText = std::move(removed);
    }
    // The shape still in its list survives the item that referred to it.
    QCOMPARE(shapes.Count(), 1);
    QCOMPARE(shapes[0]->Right, 42);
}

QM_TEST_MAIN(TestOwningList)
#include "tst_owning_list.moc"
