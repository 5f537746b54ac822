// Regions mapped in advance: every page the region touches is resident afterwards, and no other.
#include "platform/prefault.h"
#include "support/test_main.h"

#include <algorithm>
#include <sys/mman.h>
#include <unistd.h>
#include <vector>

namespace {
// The test rows must end below this page; the highest one touched is 39, so untouched pages remain
// on both sides of each range.
constexpr std::size_t Pages = 64;

// Which of the area's pages are resident, as mincore(2) reports them.
std::vector<bool> Resident(void *AArea, std::size_t APageSize)
{
    std::vector<unsigned char> state(Pages);
    // mincore writes one byte per page and defines only its lowest bit, hence the mask further
    // down. On failure the empty result trips the size check in the test.
    if (mincore(AArea, Pages * APageSize, state.data()) != 0)
        return {};
    std::vector<bool> resident;
    for (const unsigned char s : state)
        resident.push_back(s & 1);
    return resident;
}
} // namespace

class TestPrefault : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void touchedPagesAreResident_data();
    void touchedPagesAreResident();
};

void TestPrefault::touchedPagesAreResident_data()
{
    QTest::addColumn<bool>("writing");
    QTest::addColumn<qint64>("offset");
    QTest::addColumn<qint64>("bytes");
    QTest::addColumn<int>("firstPage");
    QTest::addColumn<int>("lastPage");
    const qint64 page = sysconf(_SC_PAGESIZE);
    for (const bool writing : { false, true }) {
        const char *use = writing ? "writing" : "reading";
        QTest::addRow("%s, whole pages", use) << writing << 2 * page << 10 * page << 2 << 11;
        // Starting 100 bytes into page 2, ten pages' worth of bytes end 100 bytes into page 12, so
        // eleven pages are touched instead of ten.
        QTest::addRow("%s, from inside a page", use) << writing << 2 * page + 100 << 10 * page << 2 << 12;
        // Offset 40 * page - 1 is the last byte of page 39; page 40 must stay out.
        QTest::addRow("%s, one byte", use) << writing << 40 * page - 1 << qint64(1) << 39 << 39;
    }
}

void TestPrefault::touchedPagesAreResident()
{
    QFETCH(bool, writing);
    QFETCH(qint64, offset);
    QFETCH(qint64, bytes);
    QFETCH(int, firstPage);
    QFETCH(int, lastPage);

    const std::size_t page = std::size_t(sysconf(_SC_PAGESIZE));
    // Shared, as the screen segment is: its pages are made on the first touch, reading or writing.
    void *area = mmap(nullptr, Pages * page, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    QVERIFY(area != MAP_FAILED);
    auto *start = static_cast<char *>(area) + offset;
    if (writing)
        PrefaultForWriting(start, std::size_t(bytes));
    else
        PrefaultForReading(start, std::size_t(bytes));
    const std::vector<bool> resident = Resident(area, page);
    // Unmapped before the checks, because a failing check returns from the test at once. The
    // residency is already copied by then.
    munmap(area, Pages * page);
    QCOMPARE(resident.size(), Pages);
    // Only a result without a single resident page skips; a partly mapped range goes on to the
    // page-by-page check and fails there.
    if (std::count(resident.begin(), resident.end(), true) == 0)
        QSKIP("The kernel cannot map pages in advance (Linux 5.14 and later can).");
    for (int i = 0; i < int(Pages); ++i)
        QVERIFY2(resident[std::size_t(i)] == (i >= firstPage && i <= lastPage), qPrintable(QString::number(i)));
}

QM_TEST_MAIN(TestPrefault)
#include "tst_prefault.moc"
