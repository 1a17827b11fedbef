/*
 * Tests a paged item vector and a list of record numbers through their public methods alone. Most
 * vector tests run the same operations on the vector and on a std::vector model, then compare the
 * two item by item. Storage tests turn a vector into bytes, check the size, patch header fields at
 * the offsets below, and load the result back to see which error code comes out. Random tests use
 * fixed seeds, so a failing step number can be reached again. Storing can reorder a vector's
 * pages, so tests that care about turned pages make their copies before they store.
 */
#include "storage/item_vector.h"
#include "storage/smart_ent_no_array.h"
#include "storage/storage_errors.h"
#include "tests/storage/archive_test_util.h"

#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

// Offsets of the stored block's fields.
constexpr size_t kOffShort = 4, kOffPerPage = 6, kOffItemSize = 10, kOffCount = 14, kOffPageSize = 18, kOffFull = 22,
                 kOffInLast = 26, kOffPages = 30, kOffData = 34;

// Item i holds nFirst + i, so with the default start item 5 holds 6. Many expected values below
// rest on this offset of one.
CSignedDWordVector MakeSequence(DWORD nCount, DWORD nFirst = 1)
{
    CSignedDWordVector v;
    for (DWORD i = 0; i < nCount; ++i)
        v.AddDWord(nFirst + i);
    return v;
}

// Reads through GetDWordAt, so it shows the logical order of the items whatever their order in
// memory. It suits four-byte items only; the test with other item sizes compares bytes instead.
std::vector<DWORD> Contents(const CItemVector& v)
{
    std::vector<DWORD> out;
    for (DWORD i = 0; i < v.GetCount(); ++i)
        out.push_back(v.GetDWordAt(i));
    return out;
}

// Takes a non-const reference because Serialize may put the vector's pages in order while storing.
// The items read the same afterwards.
Bytes StoreVector(CItemVector& v)
{
    return StoreToBytes([&](CArchive& ar) { v.Serialize(ar); });
}

} // namespace

// The address of item 0 is taken before the growth and compared after it, so growth has to add
// pages and may not reallocate existing ones.
TEST(ItemVector, ItemsNeverMoveWhenTheVectorGrows)
{
    CSignedDWordVector v;
    v.AddDWord(42);
    const BYTE* pFirst = v.GetAt(0);
    for (DWORD i = 0; i < 5000; ++i)
        v.AddDWord(i);
    EXPECT_EQ(v.GetAt(0), pFirst);
    EXPECT_EQ(v.GetDWordAt(0), 42u);
    // Rounds up to whole pages: one item plus 5000 more is 5001, and (5001 + 1023) / 1024 gives 5.
    // The 1024 is a 4096-byte page divided by four-byte items.
    EXPECT_EQ(v.GetPageCount(), (5001u + 1023u) / 1024u);
    EXPECT_EQ(v.GetItemsPerPage(), 1024u);
}

TEST(ItemVector, ResizeGeometry)
{
    CSignedDWordVector v = MakeSequence(3000);
    // A resize to zero items gives up all pages but keeps the item size and page size, so the
    // vector can grow again with the same geometry.
    v.Resize(4, 0, 4096, TRUE);
    EXPECT_EQ(v.GetCount(), 0u);
    EXPECT_EQ(v.GetPageCount(), 0u);
    EXPECT_EQ(v.GetItemSize(), 4u);
    EXPECT_EQ(v.GetPageSize(), 4096u);

    CItemVector none;
    // With an item size of zero the vector only counts: it reports 17 items, yet there is no
    // storage behind them, so GetAt returns null.
    none.Resize(0, 17, 4096, TRUE);
    EXPECT_EQ(none.GetCount(), 17u);
    EXPECT_EQ(none.GetItemSize(), 0u);
    EXPECT_EQ(none.GetAt(0), nullptr);

    // New geometry keeps the items (narrowed to the new size).
    CSignedDWordVector w = MakeSequence(10, 0x1000);
    // Two-byte items in a 16-byte page make 8 per page, so 10 items need 2 pages. Item 9 was
    // 0x1000 + 9 = 0x1009, which fits in 16 bits and so survives the narrowing.
    w.Resize(2, 10, 16, TRUE);
    EXPECT_EQ(w.GetItemsPerPage(), 8u);
    EXPECT_EQ(w.GetPageCount(), 2u);
    EXPECT_EQ(w.GetWordAt(9), 0x1009);
}

TEST(ItemVector, GrowingAfterShrinkZeroesTheReusedItems)
{
    CSignedDWordVector v = MakeSequence(10);
    // Items 3 to 7 held 4 to 8 before the shrink. The second resize brings the same positions
    // back, and they must read zero rather than those old values, while item 2 keeps its 3.
    v.Resize(4, 3, 4096, TRUE);
    v.Resize(4, 8, 4096, TRUE);
    for (DWORD i = 3; i < 8; ++i)
        EXPECT_EQ(v.GetDWordAt(i), 0u) << i;
    EXPECT_EQ(v.GetDWordAt(2), 3u);
}

// A page let go by one emptied vector is handed to the next that grows: it comes back
// zeroed, and neither vector sees the other's items, whichever empties first.
TEST(ItemVector, AVectorGrowingAfterAnotherEmptiedStartsFromZeroes)
{
    CSignedDWordVector first = MakeSequence(1000);
    CSignedDWordVector second;
    // Several rounds make pages pass back and forth: first empties before second grows, then
    // second empties before first is filled again. Writing 77 to one and 9 to the other while both
    // are in use shows that they share no page.
    for (int nRound = 0; nRound < 3; ++nRound) {
        first.Resize(4, 0, 4096, TRUE);
        second.Resize(4, 700, 4096, TRUE);
        for (DWORD i = 0; i < 700; ++i)
            ASSERT_EQ(second.GetDWordAt(i), 0u) << nRound << " " << i;
        second.SetDWordAt(5, 77);
        first.AddDWord(9);
        EXPECT_EQ(Contents(first), std::vector<DWORD>{9});
        EXPECT_EQ(second.GetDWordAt(5), 77u);
        second.RemoveAt(5);
        second.Resize(4, 0, 4096, TRUE);
        // Later rounds make the sequence longer by nRound, so item 999 exists in each round and
        // holds 1000.
        first = MakeSequence(1000 + DWORD(nRound));
        EXPECT_EQ(first.GetDWordAt(999), 1000u);
    }
    // An empty vector still stores as one with no pages.
    CSignedDWordVector emptied = MakeSequence(10);
    emptied.Resize(4, 0, 4096, TRUE);
    // Header of 34 bytes, no items, and the two bytes that follow the items: 36 in all.
    EXPECT_EQ(StoreVector(emptied).size(), kOffData + 2);
}

TEST(ItemVector, AppendRawKeepsRunsInsideOnePage)
{
    CSignedDWordVector v;
    // 1022 items leave two free places in the first page of 1024, one too few for the run of
    // three.
    v.Resize(4, 1022, 4096, TRUE);
    const DWORD run[3] = {7, 8, 9};
    BYTE* p = v.AppendRaw(3, run);
    ASSERT_NE(p, nullptr);
    // The run starts on the next page at item 1024. Items 1022 and 1023 are passed over but still
    // counted, so the count is 1024 + 3 = 1027 and the last value of the run is item 1026.
    EXPECT_EQ(p, v.GetAt(1024));
    EXPECT_EQ(v.GetCount(), 1027u);
    EXPECT_EQ(v.GetDWordAt(1022), 0u); // skipped filler
    EXPECT_EQ(v.GetDWordAt(1026), 9u);
    // An empty run adds nothing and returns null, so a null result doesn't by itself mean that the
    // vector is full.
    EXPECT_EQ(v.AppendRaw(0, nullptr), nullptr);
}

TEST(ItemVector, AppendRawStopsAt64999Items)
{
    CSignedDWordVector v;
    // Starts one below the limit: the first append reaches 64999 and succeeds, the second would
    // make 65000 and is refused with null, leaving the count as it was. A null source is accepted
    // when the place is only being reserved.
    v.Resize(4, 64998, 4096, TRUE);
    EXPECT_NE(v.AppendRaw(1, nullptr), nullptr);
    EXPECT_EQ(v.GetCount(), 64999u);
    EXPECT_EQ(v.AppendRaw(1, nullptr), nullptr);
    EXPECT_EQ(v.GetCount(), 64999u);
}

TEST(ItemVector, InsertAndRemoveAcrossPagesMatchAPlainList)
{
    // Four items per page, so almost every operation crosses page boundaries.
    CItemVector v;
    v.Resize(4, 0, 16, TRUE);
    std::vector<DWORD> model;
    std::mt19937 rng(7);
    for (int step = 0; step < 3000; ++step) {
        // Two draws in three insert, so the list tends to grow. An empty model forces an
        // insertion, as there is nothing to remove and a modulo by zero must not happen.
        const int op = int(rng() % 3);
        if (op < 2 || model.empty()) {
            // The + 1 lets the position equal the count, which is an insertion at the end.
            const DWORD at = model.empty() ? 0 : DWORD(rng() % (model.size() + 1));
            const DWORD value = rng();
            v.InsertAt(at, &value);
            model.insert(model.begin() + at, value);
        } else {
            const DWORD at = DWORD(rng() % model.size());
            v.RemoveAt(at);
            model.erase(model.begin() + at);
        }
        ASSERT_EQ(Contents(v), model) << "step " << step;
    }
}

// Insertions and removals in the middle turn whole pages instead of shifting every item
// after them. Whatever the mix of operations, the vector reads, finds, copies, grows and
// stores exactly as one filled plainly, item after item, with the same contents.
TEST(ItemVector, TurnedPagesMatchAVectorFilledInOrder)
{
    // One run's geometry and mix. nInsertPercent is the chance of an insertion at each step: 600
    // items with 30 percent over 1500 steps means about 450 insertions and 1050 removals, so that
    // case runs down towards empty. The last case has 20 / 4 = 5 items per page, the one count
    // here that is not a power of two.
    struct TurnCase {
        const char* name;
        DWORD nPageSize;
        DWORD nItemSize;
        DWORD nStartCount;
        int nSteps;
        int nInsertPercent;
        unsigned nSeed;
    } turnCases[] = {
        {"four per page, mixed", 16, 4, 0, 4000, 60, 1},
        {"four per page, mostly removals", 16, 4, 600, 1500, 30, 2},
        {"real index pages, inserts", 4096, 4, 9000, 1500, 100, 3},
        {"real index pages, mixed", 4096, 4, 5000, 2000, 55, 4},
        {"two-byte items", 64, 2, 200, 2500, 60, 5},
        {"eight-byte items", 64, 8, 100, 2500, 60, 6},
        {"odd page (never turned)", 20, 4, 50, 1500, 60, 7},
    };
    for (const TurnCase& c : turnCases) {
        SCOPED_TRACE(c.name);
        std::mt19937 rng(c.nSeed);
        CItemVector v;
        v.Resize(c.nItemSize, 0, c.nPageSize, TRUE);
        std::vector<std::vector<BYTE>> model;
        auto randomItem = [&] {
            std::vector<BYTE> item(c.nItemSize);
            for (BYTE& b : item)
                b = BYTE(rng());
            return item;
        };
        // Compares raw bytes, so it works for any item size. The count is checked first because
        // the loop uses the vector's count to index the model.
        auto check = [&](int nStep) {
            ASSERT_EQ(v.GetCount(), DWORD(model.size())) << nStep;
            for (DWORD i = 0; i < v.GetCount(); ++i)
                ASSERT_EQ(std::memcmp(v.GetAt(i), model[i].data(), c.nItemSize), 0) << nStep << " item " << i;
        };
        for (DWORD i = 0; i < c.nStartCount; ++i) {
            model.push_back(randomItem());
            v.InsertAt(i, model.back().data());
        }
        for (int nStep = 0; nStep < c.nSteps; ++nStep) {
            if (model.empty() || int(rng() % 100) < c.nInsertPercent) {
                const DWORD at = DWORD(rng() % (model.size() + 1));
                // The model is changed first because the vector then copies its item from
                // model[at].
                model.insert(model.begin() + at, randomItem());
                v.InsertAt(at, model[at].data());
            } else {
                const DWORD at = DWORD(rng() % model.size());
                model.erase(model.begin() + at);
                v.RemoveAt(at);
            }
            // A full comparison visits each item, up to thousands of them, so it runs on every
            // 97th step only; the call after the loop covers the final state.
            if (nStep % 97 == 0)
                check(nStep);
        }
        check(c.nSteps);

        // The reference vector: the same items, appended one by one at the end, so its pages were
        // never turned.
        CItemVector plain;
        plain.Resize(c.nItemSize, 0, c.nPageSize, TRUE);
        for (const std::vector<BYTE>& item : model)
            plain.InsertAt(plain.GetCount(), item.data());
        if (c.nItemSize == sizeof(DWORD)) {
            for (int nProbe = 0; nProbe < 200 && !model.empty(); ++nProbe) {
                // Probes are values known to be present. If a value occurs twice, both vectors
                // must still report the same position.
                const DWORD nValue = plain.GetDWordAt(DWORD(rng() % model.size()));
                EXPECT_EQ(v.Find(nValue), plain.Find(nValue));
            }
            EXPECT_EQ(v.Find(0xFFFFFFFF), plain.Find(0xFFFFFFFF));
            // The position reported by AllDistinct has to agree as well as its result, which would
            // fail if the search followed the order in memory instead of the logical one.
            int nTurned = 0, nPlain = 0;
            EXPECT_EQ(v.AllDistinct(&nTurned), plain.AllDistinct(&nPlain));
            EXPECT_EQ(nTurned, nPlain);
        }
        // A copy keeps the order; the stored block is the plain one's, byte for byte.
        CItemVector copy(v);
        // The copy was made before v itself is stored. Once v is stored its pages are in order,
        // and a copy made then would no longer test turned pages.
        EXPECT_EQ(StoreVector(copy), StoreVector(plain));
        EXPECT_EQ(StoreVector(v), StoreVector(plain));
        // Growing by a run or to a new count goes on from the same items.
        const DWORD nBefore = v.GetCount();
        v.Resize(c.nItemSize, nBefore + 3, c.nPageSize, TRUE);
        plain.Resize(c.nItemSize, nBefore + 3, c.nPageSize, TRUE);
        EXPECT_EQ(StoreVector(v), StoreVector(plain));
    }
}

// Runs of insertions and removals at the places where pages and groups of pages meet:
// four items a page and 32 pages a group, so a group holds 128 items. After every step
// the vector reads as a plain list does; at the end it finds, copies, assigns, stores
// and loads as one filled in order.
TEST(ItemVector, InsertionsAndRemovalsAtPageAndGroupEdgesMatchAPlainList)
{
    constexpr DWORD kPerPage = 4, kPerGroup = 128;
    // A starting size and a rule for where to act. The rule is asked again at each step, so the
    // position follows the changing count. For example, 647 items give 640 as the last group's
    // edge and 644 as the last page's edge.
    struct EdgeCase {
        const char* name;
        DWORD nStartCount;
        // Where the next step acts, from the current count.
        DWORD (*at)(DWORD nCount);
    } edgeCases[] = {
        {"single page, start", 3, [](DWORD) { return 0u; }},
        {"single page, end", 3, [](DWORD n) { return n; }},
        {"full pages, start", 4 * kPerPage, [](DWORD) { return 0u; }},
        {"full pages, middle", 4 * kPerPage, [](DWORD n) { return n / 2; }},
        {"full group, start", kPerGroup, [](DWORD) { return 0u; }},
        {"full group, last item", kPerGroup, [](DWORD n) { return n - 1; }},
        {"full group, end", kPerGroup, [](DWORD n) { return n; }},
        {"one past a group, start", kPerGroup + 1, [](DWORD) { return 0u; }},
        {"groups, start", 5 * kPerGroup, [](DWORD) { return 0u; }},
        {"groups, second item", 5 * kPerGroup, [](DWORD) { return 1u; }},
        {"groups, middle", 5 * kPerGroup + 7, [](DWORD n) { return n / 2; }},
        {"groups, end", 5 * kPerGroup + 7, [](DWORD n) { return n; }},
        {"groups, last item", 5 * kPerGroup + 7, [](DWORD n) { return n - 1; }},
        {"groups, before a page edge", 5 * kPerGroup, [](DWORD) { return kPerPage - 1; }},
        {"groups, at a page edge", 5 * kPerGroup, [](DWORD) { return 3 * kPerPage; }},
        {"groups, before a group edge", 5 * kPerGroup, [](DWORD) { return 2 * kPerGroup - 1; }},
        {"groups, at a group edge", 5 * kPerGroup, [](DWORD) { return 2 * kPerGroup; }},
        {"groups, after a group edge", 5 * kPerGroup, [](DWORD) { return 2 * kPerGroup + 1; }},
        {"groups, last group's edge", 5 * kPerGroup + 7, [](DWORD n) { return n - n % kPerGroup; }},
        {"groups, one group from the end", 5 * kPerGroup + 7, [](DWORD n) { return n - kPerGroup; }},
        {"groups, last page's edge", 5 * kPerGroup + 7, [](DWORD n) { return n - n % kPerPage; }},
    };
    enum EStep {
        INSERT,
        REMOVE,
        ALTERNATE
    };
    for (const EdgeCase& c : edgeCases) {
        for (EStep nStep : {INSERT, REMOVE, ALTERNATE}) {
            SCOPED_TRACE(std::string(c.name) + (nStep == INSERT   ? ", inserting"
                                                : nStep == REMOVE ? ", removing"
                                                                  : ", both"));
            CItemVector v;
            v.Resize(4, 0, 16, TRUE);
            std::vector<DWORD> model;
            DWORD nNext = 1;
            for (; nNext <= c.nStartCount; ++nNext) {
                model.push_back(nNext);
                v.InsertAt(v.GetCount(), &nNext);
            }
            // Enough steps to turn every page and group many times over.
            for (int i = 0; i < 3 * int(kPerGroup); ++i) {
                // ALTERNATE does two insertions and then one removal, so 384 steps add 128 items
                // in total. A removal run that empties the list inserts one item and carries on.
                const bool bInsert = nStep == INSERT || (nStep == ALTERNATE && i % 3 != 2) || model.empty();
                const DWORD nCount = DWORD(model.size());
                // Passing at least 1 keeps rules such as n - 1 from wrapping round on an empty
                // list. The outer minimum then limits fixed positions to the end of a list that
                // has become shorter.
                DWORD nAt = std::min(c.at(std::max<DWORD>(nCount, 1)), nCount);
                if (bInsert) {
                    model.insert(model.begin() + nAt, nNext);
                    v.InsertAt(nAt, &nNext);
                    ++nNext;
                } else {
                    // An insertion may act at the count, a removal may not. With 3 items and the
                    // rule "end", the position 3 becomes 2. The count is above zero here because
                    // an empty model always inserts.
                    nAt = std::min(nAt, nCount - 1);
                    model.erase(model.begin() + nAt);
                    v.RemoveAt(nAt);
                }
                ASSERT_EQ(Contents(v), model) << "step " << i << " at " << nAt;
            }
            CItemVector plain;
            plain.Resize(4, 0, 16, TRUE);
            for (DWORD nValue : model)
                plain.InsertAt(plain.GetCount(), &nValue);
            // Values are handed out once and never repeated, so each has at most one position. 0
            // and nNext were never inserted and test the search for absent values; nNext - 1 is
            // the newest.
            for (DWORD nProbe : {0u, 1u, nNext - 1, nNext / 2, nNext})
                EXPECT_EQ(v.Find(nProbe), plain.Find(nProbe)) << nProbe;
            // Both the copy and the assignment come before v is stored, so they read pages that
            // may still be turned.
            const CItemVector copy(v);
            CItemVector assigned;
            // Gives the target nine items of its own, so the assignment has to replace existing
            // contents and not just fill an empty vector.
            assigned.Resize(4, 9, 16, TRUE);
            assigned = v;
            EXPECT_EQ(Contents(copy), model);
            EXPECT_EQ(Contents(assigned), model);
            const Bytes stored = StoreVector(plain);
            EXPECT_EQ(StoreVector(v), stored);
            EXPECT_EQ(StoreVector(assigned), stored);
            CItemVector loaded;
            LoadFromBytes(stored, [&](CArchive& ar) { loaded.Serialize(ar); });
            EXPECT_EQ(Contents(loaded), model);
            // Storing put the pages in order; the vector goes on from the same items.
            const DWORD nValue = 0xABCDEF;
            v.InsertAt(DWORD(model.size() / 2), &nValue);
            model.insert(model.begin() + model.size() / 2, nValue);
            EXPECT_EQ(Contents(v), model);
        }
    }
}

// Runs read from a page after a resize are the items in order, even when the pages
// were turned just before.
TEST(ItemVector, RunsAfterAResizeAreInOrder)
{
    CItemVector v;
    v.Resize(4, 0, 16, TRUE);
    std::vector<DWORD> model;
    // Inserting at the front each time fills ten pages of four in reverse, 39 down to 0, and moves
    // items across page boundaries as it goes.
    for (DWORD i = 0; i < 40; ++i) {
        model.insert(model.begin(), i);
        v.InsertAt(0, &i);
    }
    for (DWORD nAt : {3u, 17u, 30u}) {
        v.RemoveAt(nAt);
        model.erase(model.begin() + nAt);
    }
    const DWORD nCount = v.GetCount();
    // The count stays at 37; the resize is there for its effect on the pages, which must be in
    // memory order afterwards because the checks below read straight from a page pointer.
    v.Resize(4, nCount, 16, TRUE);
    const DWORD run[3] = {100, 101, 102};
    // Items 36 to 39 share the last page, so three places are free after 37 items and the run fits
    // exactly without filler.
    BYTE* pRun = v.AppendRaw(3, run);
    ASSERT_NE(pRun, nullptr);
    for (DWORD nFirst = 0; nFirst < nCount; nFirst += v.GetItemsPerPage()) {
        const BYTE* pPage = v.GetAt(nFirst);
        for (DWORD i = 0; i < v.GetItemsPerPage() && nFirst + i < nCount; ++i) {
            DWORD nValue = 0;
            // Steps through the page by address instead of calling GetDWordAt, which would return
            // the right item even from a turned page. The loop stops at nCount, so the appended
            // run is left out.
            std::memcpy(&nValue, pPage + i * 4, 4);
            EXPECT_EQ(nValue, model[nFirst + i]) << nFirst + i;
        }
    }
}

TEST(ItemVector, FindAndAllDistinct)
{
    CSignedDWordVector v;
    for (DWORD x : {5u, 3u, 5u})
        v.AddDWord(x);
    int nPos = 0;
    EXPECT_FALSE(v.AllDistinct(&nPos));
    // The position is that of the repeat, not of the first occurrence: 5, 3, 5 gives 2. When all
    // items differ it is set to -1, as the check further down shows.
    EXPECT_EQ(nPos, 2);
    EXPECT_EQ(v.Find(3), 1);
    EXPECT_EQ(v.Find(4), -1);
    CSignedDWordVector w = MakeSequence(100, 0x7FFFFF00); // large values take the other path
    EXPECT_TRUE(w.AllDistinct(&nPos));
    EXPECT_EQ(nPos, -1);
}

TEST(ItemVector, CopiesAreDeep)
{
    CSignedDWordVector a = MakeSequence(2000);
    CSignedDWordVector b(a);
    b.SetDWordAt(5, 99);
    EXPECT_EQ(a.GetDWordAt(5), 6u);
    // Assigns the vector to itself through a reference. An assignment that released its own pages
    // before copying would lose the 2000 items.
    const CSignedDWordVector& same = a;
    a = same;
    EXPECT_EQ(a.GetCount(), 2000u);
    CSignedDWordVector c;
    c = b;
    EXPECT_EQ(Contents(c), Contents(b));
}

TEST(ItemVector, StoredBlockRoundTrips)
{
    for (DWORD nCount : {0u, 1u, 1024u, 1025u, 5000u}) {
        CSignedDWordVector v = MakeSequence(nCount);
        const Bytes bytes = StoreVector(v);
        // Full and partly filled pages are stored without padding: 5000 items take 34 + 20000 + 2
        // = 20036 bytes, though they occupy five pages in memory.
        EXPECT_EQ(bytes.size(), kOffData + nCount * 4 + 2) << nCount;
        // Starts with seven items so that the load must replace them, also when the block holds
        // none.
        CSignedDWordVector loaded = MakeSequence(7);
        LoadFromBytes(bytes, [&](CArchive& ar) { loaded.Serialize(ar); });
        EXPECT_EQ(Contents(loaded), Contents(v)) << nCount;
        // Growing a loaded vector works like any other.
        loaded.AddDWord(123);
        EXPECT_EQ(loaded.GetDWordAt(nCount), 123u);
    }
}

TEST(ItemVector, DamagedBlocksRaiseTheirErrors)
{
    // 1500 items make one full page of 1024 and a last page of 476, so the damaged fields below
    // each contradict a real value. The whole block is 34 + 6000 + 2 = 6036 bytes.
    CSignedDWordVector source = MakeSequence(1500);
    const Bytes good = StoreVector(source);
    // Each case damages a fresh copy of the good block and names the expected message id and code.
    // The code tells apart failures that share an id: 3 for header fields, 5 for the checksum, 6
    // for data that ends too soon. A null text skips the text comparison.
    struct Case {
        const char* name;
        std::function<void(Bytes&)> damage;
        long long id;
        int code;
        const char* text;
    } cases[] = {
        {"magic", [](Bytes& b) { b[0] = 0x02; }, IDS_ITEM_VECTOR_EXPECTED, 1, "Corrupt file (item vector expected)"},
        {"version", [](Bytes& b) { b[2] = 1; }, IDS_UNSUPPORTED_ITEM_VECTOR, 2,
         "Corrupt file (unsupported item vector format)"},
        {"items per page", [](Bytes& b) { PutDWord(b, kOffPerPage, 1000); }, IDS_CORRUPT_ITEM_VECTOR_DATA, 3,
         "Corrupt file (invalid item vector data)"},
        {"items in last page", [](Bytes& b) { PutDWord(b, kOffInLast, 0); }, IDS_CORRUPT_ITEM_VECTOR_DATA, 3, nullptr},
        {"full pages", [](Bytes& b) { PutDWord(b, kOffFull, 0); }, IDS_CORRUPT_ITEM_VECTOR_DATA, 3, nullptr},
        {"huge page",
         [](Bytes& b) {
             // The two values agree with each other, 0x40000000 / 4 = 0x10000000, so the block has
             // to be refused for the page size itself and not for a mismatch.
             PutDWord(b, kOffPageSize, 0x40000000);
             PutDWord(b, kOffPerPage, 0x10000000);
         },
         IDS_CORRUPT_ITEM_VECTOR_DATA, 3, nullptr},
        {"item size above page", [](Bytes& b) { PutDWord(b, kOffItemSize, 8192); }, IDS_CORRUPT_ITEM_VECTOR_DATA, 3,
         nullptr},
        {"checksum", [](Bytes& b) { b[kOffData + 100] ^= 0x04; }, IDS_CORRUPT_ITEM_VECTOR_DATA, 5, nullptr},
        {"short page", [](Bytes& b) { b.resize(kOffData + 5000); }, IDS_CORRUPT_ITEM_VECTOR_DATA, 6, nullptr},
        {"count beyond file",
         [](Bytes& b) {
             // The four fields fit together: 48 * 1024 + 848 = 50000 in 49 pages. The header
             // passes, and the load fails only when the bytes run out.
             PutDWord(b, kOffCount, 50000);
             PutDWord(b, kOffFull, 48);
             PutDWord(b, kOffInLast, 848);
             PutDWord(b, kOffPages, 49);
         },
         IDS_CORRUPT_ITEM_VECTOR_DATA, 6, nullptr},
    };
    for (const Case& c : cases) {
        Bytes bytes = good;
        c.damage(bytes);
        // Begins with three items so that the zero count afterwards proves a failed load drops the
        // old contents. The item size stays at 4, so the vector keeps its type.
        CSignedDWordVector v = MakeSequence(3);
        const ReadOutcome r = TryLoad(bytes, [&](CArchive& ar) { v.Serialize(ar); });
        EXPECT_EQ(r.id, c.id) << c.name;
        EXPECT_EQ(r.code, c.code) << c.name;
        if (c.text != nullptr) {
            EXPECT_EQ(r.text, c.text) << c.name;
        }
        EXPECT_EQ(v.GetCount(), 0u) << c.name;
        EXPECT_EQ(v.GetItemSize(), 4u) << c.name;
    }
}

TEST(ItemVector, EmptyVectorWithAPageIsRejected)
{
    CSignedDWordVector empty;
    Bytes bytes = StoreVector(empty);
    // A count of zero goes with zero pages; claiming one page breaks that rule and gives the code
    // for header fields.
    PutDWord(bytes, kOffPages, 1);
    CSignedDWordVector v;
    const ReadOutcome r = TryLoad(bytes, [&](CArchive& ar) { v.Serialize(ar); });
    EXPECT_EQ(r.id, IDS_CORRUPT_ITEM_VECTOR_DATA);
    EXPECT_EQ(r.code, 3);
    (void)kOffShort;
}

TEST(ItemVector, SignedVectorsCheckTheirItemSize)
{
    CSignedDWordVector dwords = MakeSequence(10);
    const Bytes bytes = StoreVector(dwords);
    // The block holds four-byte items and is itself valid. Each vector made here has another item
    // size, so the load must fail with that type's own message. Serialize is called through the
    // base pointer, so the type's own check has to run from there.
    struct Case {
        std::function<CItemVector*()> make;
        long long id;
        const char* text;
    } cases[] = {
        {[] { return new CSignedWordVector; }, IDS_INVALID_SIGNED_WORD_VECTOR,
         "Corrupt file (invalid signed word vector)"},
        {[] { return new CSignedByteVector; }, IDS_INVALID_SIGNED_BYTE_VECTOR,
         "Corrupt file (invalid signed byte vector)"},
        {[] { return new CSignedDoubleVector; }, IDS_SIGNED_DOUBLE_VECTOR_EXPECTED,
         "Corrupt file (signed double vector expected)"},
    };
    for (const Case& c : cases) {
        std::unique_ptr<CItemVector> v(c.make());
        const DWORD nSize = v->GetItemSize();
        const ReadOutcome r = TryLoad(bytes, [&](CArchive& ar) { v->Serialize(ar); });
        EXPECT_EQ(r.id, c.id);
        EXPECT_EQ(r.code, 1);
        EXPECT_EQ(r.text, c.text);
        // The stored size of 4 must not replace the vector's own, even though the block was read
        // far enough to see it.
        EXPECT_EQ(v->GetItemSize(), nSize);
        EXPECT_EQ(v->GetCount(), 0u);
    }
    CSignedDWordVector same;
    // An id of 0 means that no error was raised.
    EXPECT_EQ(TryLoad(bytes, [&](CArchive& ar) { same.Serialize(ar); }).id, 0);
    EXPECT_EQ(TryLoad(bytes,
                      [&](CArchive& ar) {
                          CSignedDWordVector v;
                          v.Serialize(ar);
                      })
                  .id,
              0);
}

TEST(ItemVector, EveryTruncationAndBitFlipFailsCleanly)
{
    CSignedWordVector source;
    for (WORD i = 0; i < 5000; ++i) {
        source.GrowByOne(FALSE);
        // The item has to exist before it is set, hence the growth first. The largest value is
        // 4999 * 7 = 34993, which still fits in a WORD.
        source.SetWordAt(i, WORD(i * 7));
    }
    CItemVector& base = source;
    const Bytes good = StoreVector(base);
    // One vector serves all loads of the sweep, so each load starts from whatever the one before
    // left behind, be it a refusal or a success.
    CSignedWordVector v;
    SweepDamage(
        good, [&](CArchive& ar) { v.Serialize(ar); },
        [&](const ReadOutcome& r) {
            // A refused block leaves the vector empty; an accepted one is consistent.
            if (r.id != 0) {
                EXPECT_EQ(v.GetCount(), 0u);
            } else {
                // The items counted must have room in the pages held; a larger count would let an
                // index point past the last page.
                EXPECT_LE(v.GetCount(), v.GetPageCount() * v.GetItemsPerPage());
            }
        });
}

TEST(SmartEntNoArray, TailFindAndRemove)
{
    CSmartEntNoArray list;
    for (DWORD n : {10u, 20u, 30u})
        list.Add(n);
    // From here on additions are not merged into the sorted part: 5 is smaller than 30 but gets
    // position 3. Find must therefore look at this tail as well as at the sorted items.
    list.SetSorted(TRUE);
    EXPECT_EQ(list.Add(5), 3); // goes to the tail once sorted
    EXPECT_EQ(list.GetCount(), 4);
    EXPECT_EQ(list.Find(5), 3);
    EXPECT_EQ(list.GetAt(3), 5u);
    EXPECT_TRUE(list.RemoveValue(5));
    EXPECT_EQ(list.Find(5), -1);
    EXPECT_EQ(list.GetCount(), 3);
    EXPECT_FALSE(list.RemoveValue(77));
}

// Lookups answer the first position of a number, as a scan of the list in position order
// does, through additions, removals, sorts and copies in any mix.
TEST(SmartEntNoArray, FindAgreesWithAScanOfThePositions)
{
    // Small ranges such as 10 and 50 produce many equal numbers and test the "first position"
    // rule; 200000 produces mostly distinct ones and a long list.
    const struct {
        unsigned nSeed;
        DWORD nRange;
        int nSteps;
    } cases[] = {{1, 50, 400}, {2, 3000, 4000}, {3, 200000, 6000}, {4, 10, 300}};
    for (const auto& c : cases) {
        std::mt19937 random(c.nSeed);
        CSmartEntNoArray list;
        // The reference answer: the lowest position holding the number, or -1. It captures the
        // list by reference, so it follows each change.
        auto scan = [&list](DWORD nRecord) {
            for (int p = 0; p < list.GetCount(); ++p) {
                if (list.GetAt(p) == nRecord)
                    return p;
            }
            return -1;
        };
        for (int nStep = 0; nStep < c.nSteps; ++nStep) {
            const DWORD nRecord = DWORD(random() % c.nRange);
            // Twelve of the sixteen values add a number, so the list grows between the other
            // operations. Clearing needs a second draw of one in fifty, about once in 800 steps,
            // so that long lists can build up.
            switch (random() % 16) {
                case 0: list.RemoveValue(nRecord); break;
                case 1: list.Sort(random() % 2 == 0); break;
                case 2: list = CSmartEntNoArray(list); break;
                case 3:
                    if (random() % 50 == 0)
                        list.RemoveAll();
                    break;
                default: list.Add(nRecord); break;
            }
            // A separate draw, so lookups also ask for numbers that this step didn't touch and for
            // ones that are absent.
            const DWORD nProbe = DWORD(random() % c.nRange);
            ASSERT_EQ(list.Find(nProbe), scan(nProbe)) << c.nSeed << " step " << nStep;
        }
    }
}

TEST(SmartEntNoArray, BinarySearchFindsTheFirstOfEqualNumbers)
{
    CSmartEntNoArray list;
    for (DWORD n = 0; n < 40; ++n) {
        // Even numbers in rising order, with 40 added twice at positions 20 and 21. That makes 41
        // items and moves 78 from position 39 to 40.
        list.Add(n * 2);
        if (n == 20)
            list.Add(n * 2);
    }
    // The numbers are already in order, so the list only needs to be told so; no sort is run.
    list.SetSorted(TRUE);
    EXPECT_EQ(list.Find(40), 20);
    EXPECT_EQ(list.Find(41), -1);
    CSmartEntNoArray copy;
    copy = list;
    EXPECT_EQ(copy.GetCount(), list.GetCount());
    // The assigned copy must answer lookups by itself, here for the last item.
    EXPECT_EQ(copy.Find(78), 40);
}
