/*
 * Checks that an owning list keeps its order, hands objects over and destroys each one once.
 * Simple cases count live TCounted objects. For the model's own types the global operator new and
 * delete are replaced, and each delete reports its address to TFreeWatch before the memory is
 * released. The watch keeps its state in static slots, so the allocator can reach it without an
 * instance, and only one watch may be in use at a time.
 */
#include "model/object_edits.h"
#include "model/stroke_edits.h"
#include "support/test_main.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
// How often each watched address is freed. The model's structs cannot count their own
// instances, so the program's allocator does: a held object never freed counts 0, one freed
// twice counts 2.
class TFreeWatch
{
public:
    static constexpr int Capacity = 16;

    // Takes at most Capacity addresses; the test passes eight. The count is cleared before the
    // address is stored, so a free noted from then on starts from 0.
    explicit TFreeWatch(std::initializer_list<const void *> addresses)
    {
        int i = 0;
        for (const void *a : addresses) {
            Frees[i] = 0;
            Watched[i++] = a;
        }
    }
    // Emptying the slots ends the watching, so later frees of reused addresses match nothing.
    ~TFreeWatch()
    {
        for (auto &w : Watched)
            w = nullptr;
    }
    // -1 means the address is not watched, as opposed to 0 for watched but not freed.
    int FreesOf(const void *address) const
    {
        for (int i = 0; i < Capacity; ++i)
            if (Watched[i] == address)
                return Frees[i];
        return -1;
    }
    static void Note(const void *address)
    {
        // Unused slots hold null, so a null address would match and count in them.
        if (!address)
            return;
        for (int i = 0; i < Capacity; ++i)
            if (Watched[i] == address)
                ++Frees[i];
    }

private:
    // Atomic because operator delete may run on any thread. Note must not allocate or free, as it
    // is called from within the allocator.
    static inline std::atomic<const void *> Watched[Capacity] = {};
    static inline std::atomic<int> Frees[Capacity] = {};
};

// Counts live instances, so ownership mistakes show up as wrong counts.
struct TCounted
{
    // Shared by all instances, so each test leaves its block first and then expects 0 again.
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
    void outOfRangeIndexIsAnError_data();
    void outOfRangeIndexIsAnError();
    void editOwnsOnlyWhatItHolds();
};

void TestOwningList::operationsKeepOrderAndOwnership()
{
    {
        TOwningList<TCounted> list;
        TCounted *a = list.Add(std::make_unique<TCounted>(1));
        list.Add(std::make_unique<TCounted>(3));
        list.Insert(1, std::make_unique<TCounted>(2));
        // An index equal to the count is allowed and appends.
        list.Insert(3, std::make_unique<TCounted>(4));
        QCOMPARE(Ids(list), QList<int>({ 1, 2, 3, 4 }));
        QCOMPARE(list.IndexOf(a), 0);
        QCOMPARE(TCounted::Alive, 4);

        // Extract passes ownership to the caller: the object leaves the list but stays alive, so
        // the count remains 4.
        std::unique_ptr<TCounted> taken = list.Extract(a);
        QCOMPARE(taken.get(), a);
        QCOMPARE(list.IndexOf(a), -1);
        QCOMPARE(TCounted::Alive, 4);
        // Extracting what is no longer in the list gives null. The pointer is still valid here,
        // because taken holds the object.
        QVERIFY(!list.Extract(a));

        list.Delete(0);
        QCOMPARE(Ids(list), QList<int>({ 3, 4 }));
        // Object 2 is destroyed; 3 and 4 in the list and 1 in taken remain.
        QCOMPARE(TCounted::Alive, 3);
        list.Remove(list[1]);
        QCOMPARE(Ids(list), QList<int>({ 3 }));
        list.Clear();
        QVERIFY(list.IsEmpty());
        // The one left is held by taken, which goes at the end of the block.
        QCOMPARE(TCounted::Alive, 1);
    }
    QCOMPARE(TCounted::Alive, 0);
}

void TestOwningList::outOfRangeIndexIsAnError_data()
{
    // The list holds two objects, so insert takes 0 to 2 and delete 0 to 1. Index 2 is therefore
    // an error for delete only, and 3 is the first one for insert.
    QTest::addColumn<bool>("insert");
    QTest::addColumn<int>("index");
    QTest::newRow("insert below 0") << true << -1;
    QTest::newRow("insert past the end") << true << 3;
    QTest::newRow("delete below 0") << false << -1;
    QTest::newRow("delete at the end") << false << 2;
    QTest::newRow("delete far out") << false << 1000000;
}

void TestOwningList::outOfRangeIndexIsAnError()
{
    QFETCH(bool, insert);
    QFETCH(int, index);
    {
        TOwningList<TCounted> list;
        list.Add(std::make_unique<TCounted>(1));
        list.Add(std::make_unique<TCounted>(2));
        // std::out_of_range reaches the error report like any other error of a handler.
        if (insert)
            QVERIFY_THROWS_EXCEPTION(std::out_of_range, list.Insert(index, std::make_unique<TCounted>(3)));
        else
            QVERIFY_THROWS_EXCEPTION(std::out_of_range, list.Delete(index));
        // A refused call must leave the list as it was.
        QCOMPARE(Ids(list), QList<int>({ 1, 2 }));
        // The refused object is not leaked.
        QCOMPARE(TCounted::Alive, 2);
    }
    QCOMPARE(TCounted::Alive, 0);
}

void TestOwningList::editOwnsOnlyWhatItHolds()
{
    TOwningList<TDrawShape> shapes;
    TDrawShape *inList = shapes.Add(std::make_unique<TDrawShape>());
    // A mark to read back after the edits are gone.
    inList->Right = 42;
    TOwningList<TDrawLine> lines;
    lines.Add(std::make_unique<TDrawLine>());

    auto erased = std::make_unique<TStrokesErased>(lines, lines);
    auto text = std::make_unique<TObjectDeleted<TDrawText>>(0, std::make_unique<TDrawText>());
    auto line = std::make_unique<TObjectDeleted<TDrawLine>>(0, std::make_unique<TDrawLine>());
    auto shape = std::make_unique<TObjectDeleted<TDrawShape>>(0, std::make_unique<TDrawShape>());
    auto mosaic = std::make_unique<TObjectDeleted<TMosaicArea>>(0, std::make_unique<TMosaicArea>());
    auto blur = std::make_unique<TObjectDeleted<TBlurArea>>(0, std::make_unique<TBlurArea>());
    // The addresses are taken now because the pointers below are moved from. Moving a unique_ptr
    // does not move its object, so they stay valid.
    const void *held[] = { erased->Before()[0], erased->After()[0], text->Held(), line->Held(), shape->Held(),
        mosaic->Held(), blur->Held() };
    TOwningList<TEdit> edits;
    // A new shape's edit refers to it by its index; the list owns it.
    edits.Add(std::make_unique<TObjectAdded<TDrawShape>>(0));
    edits.Add(std::move(erased));
    edits.Add(std::move(text));
    edits.Add(std::move(line));
    edits.Add(std::move(shape));
    edits.Add(std::move(mosaic));
    edits.Add(std::move(blur));

    // Set up after the edits are filled, so only frees from here on are counted. The shape that is
    // still in its list is watched along with the held objects.
    const TFreeWatch watch { held[0], held[1], held[2], held[3], held[4], held[5], held[6], inList };
    edits.Clear();
    // Everything the edits held is freed exactly once; the shape still in its list survives.
    for (const void *object : held)
        QCOMPARE(watch.FreesOf(object), 1);
    QCOMPARE(watch.FreesOf(inList), 0);
    QCOMPARE(shapes[0]->Right, 42);
    shapes.Clear();
    // Shows that the watch would have seen this shape freed, so the 0 above means something.
    QCOMPARE(watch.FreesOf(inList), 1);
}

// The program's allocator, replaced to report frees to the watch.
void *operator new(std::size_t size)
{
    // malloc(0) may return null, which would look like a failure, so at least 1 byte is requested.
    if (void *p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}

void operator delete(void *p) noexcept
{
    // Noted before the release: afterwards another thread could be given the same address and free
    // it too.
    TFreeWatch::Note(p);
    std::free(p);
}

// The compiler may call the form with a size or the one without, so both have to report.
void operator delete(void *p, std::size_t) noexcept
{
    TFreeWatch::Note(p);
    std::free(p);
}

QM_TEST_MAIN(TestOwningList)
#include "tst_owning_list.moc"
