/*
 * Stores a growing array of fixed-size items in separately allocated pages, so that growth adds
 * pages without moving the old ones. An insertion or removal far from the end turns whole pages
 * and groups of 32 pages by changing a rotation number, and moves bytes only at the edges of the
 * change. Item access and RunAt translate an index through the group's rotation, then the page's.
 * Code that needs items in physical order, such as a general resize, freeing and storing, first
 * calls NormalizePages, which undoes the rotations. The archive form holds the layout numbers and
 * the pages under a checksum, and the signed vectors add a fixed item size.
 */
#include "storage/item_vector.h"

#include "platform/core/afx.h"
#include "platform/core/scope_exit.h"
#include "storage/archive_checksum.h"
#include "storage/ent.h"
#include "storage/storage_errors.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <unordered_set>
#include <utility>
#include <vector>

// IMPLEMENT_DYNAMIC gives run-time class information but no creation by class name, so an archive
// is read into a vector that already exists.
IMPLEMENT_DYNAMIC(CItemVector, CObject)
IMPLEMENT_DYNAMIC(CSignedItemVector, CItemVector)
IMPLEMENT_DYNAMIC(CSignedByteVector, CSignedItemVector)
IMPLEMENT_DYNAMIC(CSignedWordVector, CSignedItemVector)
IMPLEMENT_DYNAMIC(CSignedDWordVector, CSignedItemVector)
IMPLEMENT_DYNAMIC(CSignedDoubleVector, CSignedItemVector)

namespace {

// Magic and version go to the archive ahead of the checksum scope, so a block of another kind is
// refused before anything else in it is interpreted.
constexpr WORD kItemVectorMagic = 0xFD01;
constexpr WORD kItemVectorVersion = 0;

// log2 of the pages in a group that turns as a whole: 32 pages, about the square root
// of the pages of the largest index (a million record numbers).
constexpr int kGroupPageShift = 5;

// A page read from a file may not be larger than this; real vectors use 4096 bytes.
// Without the limit a damaged block could ask for gigabytes before a byte is read.
constexpr DWORD kMaxStoredPageSize = 1u << 20;

// One page is kept back when a vector lets its pages go: lists that empty and fill again
// at every record (the records made and not yet stored, those under edit) would
// otherwise have the allocator hand out and take back a zeroed page each time.
struct CSparePage {
    BYTE* pPage = nullptr;
    size_t nBytes = 0;
    ~CSparePage() { std::free(pPage); }
};
// One spare page per thread, so that taking and keeping it needs no lock. A page may be freed on
// another thread than the one that allocated it; it then becomes that thread's spare. The
// destructor gives it back when the thread ends.
thread_local CSparePage t_sparePage;

// Returns zeroed memory or throws, never null. The spare page still holds old items and has to be
// cleared, while calloc clears its own. A request for 0 bytes becomes 1, so that a null result can
// only mean failure.
BYTE* AllocZeroed(size_t nBytes)
{
    if (t_sparePage.pPage != nullptr && t_sparePage.nBytes == nBytes && nBytes != 0) {
        BYTE* pPage = std::exchange(t_sparePage.pPage, nullptr);
        std::memset(pPage, 0, nBytes);
        return pPage;
    }
    void* p = std::calloc(nBytes == 0 ? 1 : nBytes, 1);
    if (p == nullptr)
        AfxThrowMemoryException();
    return static_cast<BYTE*>(p);
}

// Keeps the page if the thread has no spare yet and the size is the default page size; otherwise
// the heap gets it. Items that do not divide the default page size evenly give shorter pages,
// which are therefore not kept.
void FreePage(BYTE* pPage, size_t nBytes)
{
    if (t_sparePage.pPage == nullptr && nBytes == CItemVector::DEFAULT_PAGE_SIZE) {
        t_sparePage.pPage = pPage;
        t_sparePage.nBytes = nBytes;
        return;
    }
    std::free(pPage);
}

// One item from page to page; record numbers, the usual items, are copied as words.
void CopyItem(BYTE* pTarget, const BYTE* pSource, DWORD nItemSize)
{
    if (nItemSize == sizeof(DWORD))
        std::memcpy(pTarget, pSource, sizeof(DWORD));
    else
        std::memcpy(pTarget, pSource, nItemSize);
}

// Entries added by the growth are uninitialised and the caller must fill them. Asking for 0
// entries gets room for 1, because a realloc to size 0 may return null without having failed. On
// failure the old table is still valid and stays with the vector.
BYTE** ReallocTable(BYTE** ppOld, DWORD nEntries)
{
    void* p = std::realloc(ppOld, (nEntries == 0 ? 1 : nEntries) * sizeof(BYTE*));
    if (p == nullptr)
        AfxThrowMemoryException();
    return static_cast<BYTE**>(p);
}

} // namespace

CItemVector::CItemVector() { Init(); }

// CopyFrom begins by freeing the pages present, so the fields must describe an empty vector first.
CItemVector::CItemVector(const CItemVector& other) : CObject()
{
    Init();
    CopyFrom(other);
}

// Assigning a vector to itself must do nothing: FreePages would destroy the source before it is
// copied.
CItemVector& CItemVector::operator=(const CItemVector& other)
{
    if (this != &other) {
        FreePages();
        Init();
        CopyFrom(other);
    }
    return *this;
}

CItemVector::~CItemVector() { FreePages(); }

// nPage is a physical page and nSlot a place in its logical order. The rotation is the physical
// slot of the page's first item: with 1,024 items per page and rotation 1,000, slot 30 lies at (30
// + 1,000) & 1,023 = 6. The mask works because rotations exist only where the items per page are a
// power of two.
BYTE* CItemVector::ItemOfPage(DWORD nPage, DWORD nSlot) const
{
    if (m_pnPageRotation != nullptr)
        nSlot = (nSlot + m_pnPageRotation[nPage]) & (m_nItemsPerPage - 1);
    return m_ppPages[nPage] + size_t(nSlot) * m_nItemSize;
}

// Puts one page back in physical order and clears its rotation. With four slots and rotation 3 the
// page holds B C D A: B C D is set aside, A moves to the front, and B C D follows it. Pages beyond
// the rotation table have never been turned.
void CItemVector::NormalizePage(DWORD nPage)
{
    if (m_pnPageRotation == nullptr || nPage >= m_nRotationEntries || m_pnPageRotation[nPage] == 0)
        return;
    // Rotated pages are whole pages: the items from the first one's slot to the end,
    // then those before it.
    const size_t nHead = size_t(m_pnPageRotation[nPage]) * m_nItemSize;
    const size_t nBytes = size_t(m_nItemsPerPage) * m_nItemSize;
    BYTE* pPage = m_ppPages[nPage];
    // Pages of the usual size wrap through the stack, as this runs at every insertion.
    BYTE stackHead[DEFAULT_PAGE_SIZE];
    std::vector<BYTE> heapHead;
    BYTE* pHead = stackHead;
    if (nHead > sizeof stackHead) {
        heapHead.resize(nHead);
        pHead = heapHead.data();
    }
    std::memcpy(pHead, pPage, nHead);
    std::memmove(pPage, pPage + nHead, nBytes - nHead);
    std::memcpy(pPage + (nBytes - nHead), pHead, nHead);
    m_pnPageRotation[nPage] = 0;
}

// Gathers the group's items in logical order through RunAt and writes them back in physical order.
// A group whose own rotation is 0 is left alone, though pages in it may still be turned; callers
// that need those in order call NormalizePage too.
void CItemVector::NormalizeGroup(DWORD nGroup)
{
    if (m_pnGroupRotation == nullptr || nGroup >= m_nGroupRotationEntries || m_pnGroupRotation[nGroup] == 0)
        return;
    // Only full groups turn: every page of this one is there and full.
    const DWORD nFirst = nGroup << m_nGroupShift;
    const DWORD nItems = ItemsPerGroup();
    // The copy is complete before a rotation or a page changes, because RunAt reads both. With
    // 4-byte items in pages of 1,024 it takes 32 x 4,096 = 131,072 bytes.
    std::vector<BYTE> items(size_t(nItems) * m_nItemSize);
    for (DWORD j = 0; j < nItems;) {
        const BYTE* pRun = nullptr;
        const DWORD nRun = std::min(RunAt(nFirst + j, &pRun), nItems - j);
        std::memcpy(items.data() + size_t(j) * m_nItemSize, pRun, size_t(nRun) * m_nItemSize);
        j += nRun;
    }
    m_pnGroupRotation[nGroup] = 0;
    const size_t nPageBytes = size_t(m_nItemsPerPage) * m_nItemSize;
    const DWORD nFirstPage = nGroup << kGroupPageShift;
    for (DWORD p = 0; p < (DWORD(1) << kGroupPageShift); ++p) {
        m_pnPageRotation[nFirstPage + p] = 0;
        std::memcpy(m_ppPages[nFirstPage + p], items.data() + p * nPageBytes, nPageBytes);
    }
}

// Afterwards index order is physical order everywhere. Both tables are freed and their pointers
// become null, which is what the other methods test to learn whether turning is in use; the next
// distant insertion or removal creates them again.
void CItemVector::NormalizePages()
{
    if (m_pnPageRotation == nullptr)
        return;
    for (DWORD g = 0; g < m_nGroupRotationEntries; ++g)
        NormalizeGroup(g);
    for (DWORD p = 0; p < m_nPageCount; ++p)
        NormalizePage(p);
    std::free(m_pnPageRotation);
    m_pnPageRotation = nullptr;
    m_nRotationEntries = 0;
    std::free(m_pnGroupRotation);
    m_pnGroupRotation = nullptr;
    m_nGroupRotationEntries = 0;
}

// Makes sure that every page and its group have a rotation entry, creating the tables on first
// use. New entries start at 0, meaning not turned. For 100 pages it makes 150 page entries and
// (150 >> 5) + 1 = 5 group entries.
void CItemVector::CoverPagesWithRotations()
{
    if (m_pnPageRotation != nullptr && m_nRotationEntries >= m_nPageCount)
        return;
    // Room for growth, so that a vector growing page by page does not copy the table
    // at every page.
    const DWORD nEntries = std::max<DWORD>(m_nPageCount + m_nPageCount / 2, 16);
    void* p = std::realloc(m_pnPageRotation, size_t(nEntries) * sizeof(DWORD));
    if (p == nullptr)
        AfxThrowMemoryException();
    m_pnPageRotation = static_cast<DWORD*>(p);
    std::fill(m_pnPageRotation + m_nRotationEntries, m_pnPageRotation + nEntries, 0u);
    m_nRotationEntries = nEntries;
    // A group entry for every group the page entries reach.
    const DWORD nGroups = (nEntries >> kGroupPageShift) + 1;
    if (nGroups > m_nGroupRotationEntries) {
        void* q = std::realloc(m_pnGroupRotation, size_t(nGroups) * sizeof(DWORD));
        if (q == nullptr)
            AfxThrowMemoryException();
        m_pnGroupRotation = static_cast<DWORD*>(q);
        std::fill(m_pnGroupRotation + m_nGroupRotationEntries, m_pnGroupRotation + nGroups, 0u);
        m_nGroupRotationEntries = nGroups;
    }
}

// Sets the fields of an empty vector without freeing anything, so pages must have been freed or
// handed on before the call.
void CItemVector::Init()
{
    m_nItemsPerPage = 0;
    UpdatePageShift();
    m_nItemSize = 0;
    m_nCount = 0;
    m_nPageSize = DEFAULT_PAGE_SIZE;
    m_nFullPages = 0;
    m_nItemsInLastPage = 0;
    m_nPageCount = 0;
    m_ppPages = nullptr;
}

// Frees pages, page table and rotations, but leaves item size and items per page as they were;
// callers reset or overwrite those.
void CItemVector::FreePages()
{
    // ReleasePage is told only how many items a page holds, so they must stand in the slots from 0
    // upwards.
    NormalizePages();
    if (m_ppPages != nullptr) {
        for (DWORD p = 0; p < m_nPageCount; ++p) {
            if (m_ppPages[p] != nullptr) {
                ReleasePage(m_ppPages[p], ItemsInPage(p), m_nItemSize);
                FreePage(m_ppPages[p], size_t(m_nItemsPerPage) * m_nItemSize);
            }
        }
        std::free(m_ppPages);
    }
    m_ppPages = nullptr;
    m_nPageCount = 0;
    m_nFullPages = 0;
    m_nItemsInLastPage = 0;
    m_nCount = 0;
}

// Does nothing here, as plain bytes need no clean-up of their own. FreePages calls it before
// freeing a page, and so does a load that fails.
void CItemVector::ReleasePage(BYTE*, DWORD, DWORD) {}

void CItemVector::Resize(DWORD nItemSize, DWORD nCount, DWORD nPageSize, BOOL bZeroFill)
{
    // Callers may fill or read the pages as runs after a resize.
    NormalizePages();
    ResizePages(nItemSize, nCount, nPageSize, bZeroFill);
}

// Changes the count by one at the end while keeping the rotations of the other pages and groups.
// Only the present and the future last group and page are put in order, since ResizePages handles
// them by physical slot.
void CItemVector::ResizeByOne(DWORD nCount, BOOL bZeroFill)
{
    if (m_pnPageRotation != nullptr && m_nItemsPerPage != 0) {
        // A group that will hold the last item is not full, or may not stay so: it
        // stands in order, as the pages do.
        if (m_nCount != 0)
            NormalizeGroup((m_nCount - 1) >> m_nGroupShift);
        // Removing the only item of the second group, for instance 32,769 to 32,768 items at 1,024
        // per page, makes the first group the last one. It may have been turned as a whole, so it
        // is put in order before it can become partly filled.
        if (nCount != 0)
            NormalizeGroup((nCount - 1) >> m_nGroupShift);
        // The last page's items and its zero-filled tail are handled by slot.
        if (m_nPageCount != 0)
            NormalizePage(m_nPageCount - 1);
        // When the vector grows into a new page, that page does not exist yet and has nothing to
        // put in order. A page about to be dropped is normalized above, so its entry is 0 if the
        // page is added again later.
        const DWORD nLastPage = nCount == 0 ? 0 : (nCount - 1) / m_nItemsPerPage;
        if (nLastPage < m_nPageCount)
            NormalizePage(nLastPage);
    }
    ResizePages(m_nItemSize, nCount, m_nPageSize, bZeroFill);
    if (m_pnPageRotation != nullptr)
        CoverPagesWithRotations();
}

// Works on physical slots, so the pages it touches must not be turned. ResizeByOne passes the
// present geometry and so never reaches the copying at the end; Resize may change the geometry and
// undoes all rotations first. An unchanged size and count return at once, even with bZeroFill.
void CItemVector::ResizePages(DWORD nItemSize, DWORD nCount, DWORD nPageSize, BOOL bZeroFill)
{
    if (nItemSize == m_nItemSize && nPageSize == m_nPageSize && nCount == m_nCount)
        return;
    // With item size 0 only the count is kept and no page exists.
    if (nItemSize == 0) {
        FreePages();
        Init();
        m_nPageSize = nPageSize;
        m_nCount = nCount;
        return;
    }
    // An item larger than the page size gets a page of its own, and the page size then becomes the
    // item size: a 5,000-byte item with a page size of 4,096 gives one item per 5,000-byte page.
    const DWORD nPageBytes = std::max(nItemSize, nPageSize);
    const DWORD nPerPage = nPageBytes / nItemSize;
    const DWORD nFullPages = nCount / nPerPage;
    const DWORD nInLastPage = nCount % nPerPage;
    const DWORD nPages = nFullPages + (nInLastPage != 0 ? 1 : 0);

    if (nPageBytes == m_nPageSize && nItemSize == m_nItemSize) {
        if (nCount < m_nCount) {
            // FreePages and Init also forget the geometry, which an emptied vector must keep for
            // the items added next.
            if (nCount == 0) {
                FreePages();
                Init();
                m_nItemsPerPage = nPerPage;
                UpdatePageShift();
                m_nItemSize = nItemSize;
                m_nPageSize = nPageBytes;
                return;
            }
            if (nPages < m_nPageCount) {
                for (DWORD p = nPages; p < m_nPageCount; ++p)
                    std::free(m_ppPages[p]);
                m_ppPages = ReallocTable(m_ppPages, nPages);
                m_nPageCount = nPages;
            }
        } else if (nPages > m_nPageCount) {
            // The old last page may still hold items dropped by an earlier shrink. Its free slots
            // now become items, so they are cleared when the caller asked for zeros.
            if (bZeroFill && m_nItemsInLastPage != 0 && m_nFullPages < m_nPageCount) {
                BYTE* pLast = m_ppPages[m_nFullPages];
                std::memset(pLast + size_t(m_nItemsInLastPage) * nItemSize, 0,
                            size_t(nPerPage - m_nItemsInLastPage) * nItemSize);
            }
            // The new entries are set to null and the page count advances with each page
            // allocated, so after a memory exception the table matches the pages that exist and
            // FreePages can free them.
            m_ppPages = ReallocTable(m_ppPages, nPages);
            for (DWORD p = m_nPageCount; p < nPages; ++p)
                m_ppPages[p] = nullptr;
            // Pages are always handed out zeroed, so stale bytes never become items.
            for (DWORD p = m_nPageCount; p < nPages; ++p) {
                m_ppPages[p] = AllocZeroed(size_t(nPerPage) * nItemSize);
                m_nPageCount = p + 1;
            }
        } else if (bZeroFill && m_nFullPages < m_nPageCount) {
            // Items dropped by an earlier shrink may still sit in the kept last page.
            const DWORD nNewFill = (nInLastPage == 0) ? nPerPage : nInLastPage;
            // A count that exactly fills the page has a remainder of 0 and is taken as a full
            // page: growing from 1,000 to 1,024 items at 1,024 per page clears slots 1,000 to
            // 1,023.
            if (nNewFill > m_nItemsInLastPage) {
                std::memset(m_ppPages[m_nFullPages] + size_t(m_nItemsInLastPage) * nItemSize, 0,
                            size_t(nNewFill - m_nItemsInLastPage) * nItemSize);
            }
        }
        m_nItemsPerPage = nPerPage;
        UpdatePageShift();
        m_nFullPages = nFullPages;
        m_nCount = nCount;
        m_nItemsInLastPage = nInLastPage;
        m_nPageCount = nPages;
        return;
    }

    // New geometry: copy every kept item into freshly laid-out pages.
    BYTE** ppNew = reinterpret_cast<BYTE**>(AllocZeroed(size_t(nPages) * sizeof(BYTE*)));
    const DWORD nOldSize = m_nItemSize;
    const DWORD nOldCount = m_nCount;
    const DWORD nOldPerPage = m_nItemsPerPage;
    // A narrower item keeps the first bytes of the old one. A wider item keeps all of them and has
    // zeros behind, as the new pages come zeroed.
    const DWORD nCopy = std::min(nItemSize, nOldSize);
    ScopeExit freeNewPages([&] {
        for (DWORD p = 0; p < nPages; ++p)
            std::free(ppNew[p]);
        std::free(ppNew);
    });
    const DWORD nMax = std::max(nOldCount, nCount);
    for (DWORD j = 0; j < nMax; ++j) {
        if (j < nCount && ppNew[j / nPerPage] == nullptr)
            ppNew[j / nPerPage] = AllocZeroed(size_t(nPerPage) * nItemSize);
        if (nOldSize != 0 && j < nOldCount) {
            const DWORD nOldPage = j / nOldPerPage;
            const DWORD nOldIndex = j % nOldPerPage;
            if (j < nCount)
                std::memcpy(ppNew[j / nPerPage] + size_t(j % nPerPage) * nItemSize,
                            m_ppPages[nOldPage] + size_t(nOldIndex) * nOldSize, nCopy);
            // Each old page is freed once its last item has been passed, so that the old and the
            // new layout do not both stay in memory in full.
            if (nOldIndex + 1 == nOldPerPage || j + 1 == nOldCount) {
                std::free(m_ppPages[nOldPage]);
                m_ppPages[nOldPage] = nullptr;
            }
        }
    }
    freeNewPages.Dismiss();
    if (m_ppPages != nullptr) {
        for (DWORD p = 0; p < m_nPageCount; ++p)
            std::free(m_ppPages[p]); // pages that held no item
        std::free(m_ppPages);
    }
    m_ppPages = ppNew;
    m_nItemsPerPage = nPerPage;
    UpdatePageShift();
    m_nItemSize = nItemSize;
    m_nCount = nCount;
    m_nPageSize = nPageBytes;
    m_nFullPages = nFullPages;
    m_nItemsInLastPage = nInLastPage;
    m_nPageCount = nPages;
}

// Sets the shift to -1 unless the items per page are a power of two; only then can masks and
// shifts replace division and pages be turned. 1,024 items per page give page shift 10 and group
// shift 15, or 32,768 items per group; 341 give -1, and the group shift of 0 is then not to be
// used.
void CItemVector::UpdatePageShift()
{
    m_nPageShift = -1;
    for (int nShift = 0; nShift < 32; ++nShift) {
        if (m_nItemsPerPage == (1u << nShift))
            m_nPageShift = nShift;
    }
    m_nGroupShift = m_nPageShift >= 0 ? m_nPageShift + kGroupPageShift : 0;
}

void CItemVector::GrowByOne(BOOL bZeroFill) { ResizeByOne(m_nCount + 1, bZeroFill); }

// Returns the index of the new item. Growth need not clear the slot, as it is written at once.
DWORD CItemVector::AddDWord(DWORD nValue)
{
    GrowByOne(FALSE);
    const DWORD nIndex = m_nCount - 1;
    SetDWordAt(nIndex, nValue);
    return nIndex;
}

// nIndex may be at most the old count, which appends. A null source inserts an item of zeros. The
// source must not point into this vector, because the items have already moved when it is read.
void CItemVector::InsertAt(DWORD nIndex, const void* pSource)
{
    const DWORD nOldCount = m_nCount;
    ResizeByOne(m_nCount + 1, FALSE);
    if (nIndex != nOldCount)
        OpenGap(nIndex);
    if (pSource != nullptr)
        std::memcpy(GetAt(nIndex), pSource, m_nItemSize);
    else
        std::memset(GetAt(nIndex), 0, m_nItemSize);
}

// Moves nItems items, counted in the page's logical order from nFrom, one slot up or down. The
// target slots must lie in the same page: callers carry an item that crosses to another page
// themselves, and going down nFrom is at least 1.
void CItemVector::MoveInsidePage(DWORD nPage, DWORD nFrom, DWORD nItems, bool bUp)
{
    const DWORD s = m_nItemSize;
    const DWORD d = m_nItemsPerPage;
    BYTE* pPage = m_ppPages[nPage];
    auto at = [&](DWORD nSlot) { return pPage + size_t(nSlot) * s; };
    // The page stays turned: the items move as at most two runs and one item across
    // the page's physical end.
    const DWORD nRotation = m_pnPageRotation[nPage];
    if (bUp) {
        const DWORD nStart = (nFrom + nRotation) & (d - 1);
        if (nStart + nItems < d) {
            std::memmove(at(nStart + 1), at(nStart), size_t(nItems) * s);
            return;
        }
        // The run crosses the physical end. With 8 slots, rotation 5, nFrom 1 and 4 items, they
        // lie in slots 6, 7, 0, 1: first 0 and 1 move to 1 and 2, then 7 goes to 0, then 6 to 7.
        // This order reads each slot before it is overwritten.
        const DWORD nToEnd = d - nStart;
        std::memmove(at(1), at(0), size_t(nItems - nToEnd) * s);
        std::memcpy(at(0), at(d - 1), s);
        std::memmove(at(nStart + 1), at(nStart), size_t(nToEnd - 1) * s);
        return;
    }
    // Down: the items at nFrom .. nFrom + nItems - 1 move one slot lower.
    const DWORD nTarget = (nFrom - 1 + nRotation) & (d - 1);
    if (nTarget + nItems < d) {
        std::memmove(at(nTarget), at(nTarget + 1), size_t(nItems) * s);
        return;
    }
    // The mirror case: with 8 slots, rotation 5, nFrom 2 and 4 items in slots 7, 0, 1, 2, first 7
    // moves to 6, then 0 goes to 7, then 1 and 2 move to 0 and 1.
    const DWORD nToEnd = d - 1 - nTarget;
    std::memmove(at(nTarget), at(nTarget + 1), size_t(nToEnd) * s);
    std::memcpy(at(d - 1), at(0), s);
    std::memmove(at(0), at(1), size_t(nItems - nToEnd - 1) * s);
}

// Moves the items at positions a to b - 1 of the group up by one. The item at b is overwritten, so
// it must be a free slot or already copied to the next group; position a keeps a stale copy for
// the caller to overwrite.
void CItemVector::ShiftUpInGroup(DWORD nGroup, DWORD a, DWORD b)
{
    const DWORD s = m_nItemSize;
    const DWORD d = m_nItemsPerPage;
    const DWORD nGroupMask = ItemsPerGroup() - 1;
    const DWORD nRotation = m_pnGroupRotation[nGroup];
    const DWORD nFirstPage = nGroup << kGroupPageShift;
    // From the top down, a page at a time: a page moved whole turns by one slot, the
    // item leaving a page's top enters the next page's bottom.
    for (DWORD j = b; j > a;) {
        const DWORD nTop = (j - 1 + nRotation) & nGroupMask;
        const DWORD nPage = nFirstPage + (nTop >> m_nPageShift);
        const DWORD nHigh = nTop & (d - 1);
        const DWORD nRun = std::min(nHigh + 1, j - a);
        const DWORD nLow = nHigh + 1 - nRun;
        DWORD nInside = nRun;
        j -= nRun;
        if (nHigh == d - 1) {
            // In a turned group the page after the physically last one is the group's first, hence
            // the mask.
            const DWORD nNext = nFirstPage + (((nTop + 1) & nGroupMask) >> m_nPageShift);
            CopyItem(ItemOfPage(nNext, 0), ItemOfPage(nPage, d - 1), s);
            --nInside;
            if (nLow == 0) {
                // Adding d - 1 under the mask turns the page back by one, so its former last item
                // now stands in logical slot 0. That item has already been copied to the next
                // page; the next step, or the caller, overwrites the slot.
                m_pnPageRotation[nPage] = (m_pnPageRotation[nPage] + d - 1) & (d - 1);
                continue;
            }
        }
        if (nInside != 0)
            MoveInsidePage(nPage, nLow, nInside, true);
    }
}

// Moves the items at positions a + 1 to b of the group down by one. The item at a is overwritten,
// and position b keeps a stale copy for the caller to overwrite or cut off.
void CItemVector::ShiftDownInGroup(DWORD nGroup, DWORD a, DWORD b)
{
    const DWORD s = m_nItemSize;
    const DWORD d = m_nItemsPerPage;
    const DWORD nGroupMask = ItemsPerGroup() - 1;
    const DWORD nRotation = m_pnGroupRotation[nGroup];
    const DWORD nFirstPage = nGroup << kGroupPageShift;
    // As ShiftUpInGroup, from the bottom up.
    for (DWORD j = a + 1; j <= b;) {
        const DWORD nBottom = (j + nRotation) & nGroupMask;
        const DWORD nPage = nFirstPage + (nBottom >> m_nPageShift);
        const DWORD nLow = nBottom & (d - 1);
        const DWORD nRun = std::min(d - nLow, b + 1 - j);
        DWORD nInside = nRun;
        DWORD nFrom = nLow;
        j += nRun;
        // The page's first item goes to the last slot of the page before, which the previous step
        // has already vacated. It must be copied before this page turns, since turning makes it
        // this page's last item.
        if (nLow == 0) {
            const DWORD nPrevious = nFirstPage + (((nBottom + nGroupMask) & nGroupMask) >> m_nPageShift);
            CopyItem(ItemOfPage(nPrevious, d - 1), ItemOfPage(nPage, 0), s);
            --nInside;
            ++nFrom;
            if (nRun == d) {
                m_pnPageRotation[nPage] = (m_pnPageRotation[nPage] + 1) & (d - 1);
                continue;
            }
        }
        if (nInside != 0)
            MoveInsidePage(nPage, nFrom, nInside, false);
    }
}

// Called after the count has grown: moves the items from nIndex on up by one into the new last
// slot. Slot nIndex keeps its old bytes, which InsertAt overwrites. With nIndex at the last slot
// there is nothing to move.
void CItemVector::OpenGap(DWORD nIndex)
{
    if (m_nCount < 2 || nIndex + 1 >= m_nCount)
        return;
    const DWORD s = m_nItemSize;
    const DWORD d = m_nItemsPerPage;
    const DWORD nLast = m_nCount - 1;
    const DWORD pFirst = nIndex / d;
    // Turning pays when at least one whole page lies between the first and the last page touched.
    // Once rotations exist this way must be taken whatever the distance, as the plain moves below
    // take logical order for physical order.
    if (m_nPageShift >= 0 && (m_pnPageRotation != nullptr || nLast / d > pFirst + 1)) {
        // Groups between turn whole; the first and the last shift their items, turning
        // the pages between.
        CoverPagesWithRotations();
        const DWORD nGroupMask = ItemsPerGroup() - 1;
        const DWORD gFirst = nIndex >> m_nGroupShift;
        // From the last group down, so that the last item of the group before is still in its old
        // place when it is copied. Inserting at 5 into what are now 100,000 items, at 1,024 per
        // page, shifts 1,695 items in group 3, changes one number each for groups 2 and 1, and
        // shifts group 0 from position 5.
        for (DWORD g = nLast >> m_nGroupShift;; --g) {
            const DWORD nFrom = g == gFirst ? nIndex & nGroupMask : 0;
            if (g == nLast >> m_nGroupShift)
                ShiftUpInGroup(g, nFrom, nLast & nGroupMask);
            else if (nFrom == 0)
                m_pnGroupRotation[g] = (m_pnGroupRotation[g] + nGroupMask) & nGroupMask;
            else
                ShiftUpInGroup(g, nFrom, nGroupMask);
            if (g == gFirst)
                return;
            // The item leaving the group before enters this one at its start.
            CopyItem(GetAt(g << m_nGroupShift), GetAt((g << m_nGroupShift) - 1), s);
        }
    }
    for (DWORD p = pFirst; p <= nLast / d; ++p)
        NormalizePage(p);
    // Plain moves, from the last page down: each page moves up one slot and then takes the last
    // item of the page before, which has not moved yet.
    for (DWORD p = nLast / d + 1; p-- > pFirst;) {
        BYTE* pPage = m_ppPages[p];
        const DWORD nStart = (p == pFirst) ? nIndex % d : 0;
        const DWORD nEnd = (p == nLast / d) ? nLast % d : d - 1;
        if (nEnd > nStart)
            std::memmove(pPage + size_t(nStart + 1) * s, pPage + size_t(nStart) * s, size_t(nEnd - nStart) * s);
        if (p > pFirst)
            std::memcpy(pPage, m_ppPages[p - 1] + size_t(d - 1) * s, s);
    }
}

// Moves the items behind nIndex down by one, over the item at nIndex. The last slot is left with a
// stale copy, which RemoveAt cuts off by lowering the count.
void CItemVector::CloseGap(DWORD nIndex)
{
    if (m_nCount < 2 || nIndex + 1 >= m_nCount)
        return;
    const DWORD s = m_nItemSize;
    const DWORD d = m_nItemsPerPage;
    const DWORD nLast = m_nCount - 1;
    const DWORD pLast = nLast / d;
    const DWORD pFirst = nIndex / d;
    if (m_nPageShift >= 0 && (m_pnPageRotation != nullptr || pLast > pFirst + 1)) {
        // As in OpenGap, the other way round.
        CoverPagesWithRotations();
        const DWORD nGroupMask = ItemsPerGroup() - 1;
        const DWORD gLast = nLast >> m_nGroupShift;
        // From the first group up: the first item of the next group is copied before that group
        // shifts or turns. The last group shifts its items and is not turned, because only full
        // groups may be.
        for (DWORD g = nIndex >> m_nGroupShift;; ++g) {
            const DWORD nFrom = g == nIndex >> m_nGroupShift ? nIndex & nGroupMask : 0;
            if (g == gLast) {
                ShiftDownInGroup(g, nFrom, nLast & nGroupMask);
                return;
            }
            if (nFrom == 0)
                m_pnGroupRotation[g] = (m_pnGroupRotation[g] + 1) & nGroupMask;
            else
                ShiftDownInGroup(g, nFrom, nGroupMask);
            // The first item of the next group enters this one at its end.
            CopyItem(GetAt(((g + 1) << m_nGroupShift) - 1), GetAt((g + 1) << m_nGroupShift), s);
        }
    }
    for (DWORD p = pFirst; p <= pLast; ++p)
        NormalizePage(p);
    // From the first page up, so that the first item of the next page is read before that page
    // moves.
    for (DWORD p = pFirst; p <= pLast; ++p) {
        BYTE* pPage = m_ppPages[p];
        const DWORD nStart = (p == nIndex / d) ? nIndex % d : 0;
        const DWORD nEnd = (p == pLast) ? nLast % d : d - 1;
        if (nEnd > nStart)
            std::memmove(pPage + size_t(nStart) * s, pPage + size_t(nStart + 1) * s, size_t(nEnd - nStart) * s);
        if (p < pLast)
            std::memcpy(pPage + size_t(d - 1) * s, m_ppPages[p + 1], s);
    }
}

// An index beyond the end is ignored. The gap must be closed while the count still includes the
// last item, or that item would not be moved.
void CItemVector::RemoveAt(DWORD nIndex)
{
    if (nIndex >= m_nCount)
        return;
    CloseGap(nIndex);
    ResizeByOne(m_nCount - 1, TRUE);
}

// Appends nItems items that lie side by side in one page and returns the first. It returns null
// for no items, no item size, more than a page holds, or a count beyond MAX_APPEND_COUNT. Later
// growth in the same geometry leaves pages where they are, so the pointer outlasts further
// appends.
BYTE* CItemVector::AppendRaw(DWORD nItems, const void* pSource)
{
    if (nItems == 0 || m_nItemSize == 0 || nItems > m_nItemsPerPage)
        return nullptr;
    DWORD nSkip = 0;
    // Slots skipped at the end of a page become zero items and count as items: with 1,024 per
    // page, 1,000 items and 50 to append, 24 are skipped, the run starts at 1,024 and the count
    // becomes 1,074.
    if (m_nCount != 0 && m_nItemsInLastPage != 0 && m_nItemsPerPage - m_nItemsInLastPage < nItems)
        nSkip = m_nItemsPerPage - m_nItemsInLastPage;
    const DWORD nStart = m_nCount + nSkip;
    // The sum is taken in 64 bits, as it could wrap round in 32 and pass the test.
    if (UINT64(nStart) + nItems > MAX_APPEND_COUNT)
        return nullptr;
    Resize(m_nItemSize, nStart + nItems, m_nPageSize, TRUE);
    BYTE* pRun = GetAt(nStart);
    if (pSource != nullptr)
        std::memcpy(pRun, pSource, size_t(nItems) * m_nItemSize);
    return pRun;
}

// Replaces the contents with a byte copy of the other vector's whole pages. Items that are
// pointers come out as the same pointers, so only one of the two vectors may delete the objects.
void CItemVector::CopyFrom(const CItemVector& other)
{
    if (this == &other)
        return;
    FreePages();
    BYTE** ppNew = nullptr;
    if (other.m_nPageCount != 0) {
        const size_t nPageBytes = size_t(other.m_nItemsPerPage) * other.m_nItemSize;
        ppNew = reinterpret_cast<BYTE**>(AllocZeroed(size_t(other.m_nPageCount) * sizeof(BYTE*)));
        ScopeExit freeCopies([&] {
            for (DWORD p = 0; p < other.m_nPageCount; ++p)
                std::free(ppNew[p]);
            std::free(ppNew);
            Init();
        });
        for (DWORD p = 0; p < other.m_nPageCount; ++p) {
            ppNew[p] = AllocZeroed(nPageBytes);
            std::memcpy(ppNew[p], other.m_ppPages[p], nPageBytes);
        }
        // The copied pages keep their rotations.
        if (other.m_pnPageRotation != nullptr) {
            m_pnPageRotation = static_cast<DWORD*>(std::malloc(size_t(other.m_nRotationEntries) * sizeof(DWORD)));
            if (m_pnPageRotation == nullptr)
                AfxThrowMemoryException();
            std::copy(other.m_pnPageRotation, other.m_pnPageRotation + other.m_nRotationEntries, m_pnPageRotation);
            m_nRotationEntries = other.m_nRotationEntries;
            m_pnGroupRotation = static_cast<DWORD*>(std::malloc(size_t(other.m_nGroupRotationEntries) * sizeof(DWORD)));
            if (m_pnGroupRotation == nullptr)
                AfxThrowMemoryException();
            std::copy(other.m_pnGroupRotation, other.m_pnGroupRotation + other.m_nGroupRotationEntries,
                      m_pnGroupRotation);
            m_nGroupRotationEntries = other.m_nGroupRotationEntries;
        }
        freeCopies.Dismiss();
    }
    m_nItemsPerPage = other.m_nItemsPerPage;
    UpdatePageShift();
    m_nItemSize = other.m_nItemSize;
    m_nCount = other.m_nCount;
    m_nPageSize = other.m_nPageSize;
    m_nFullPages = other.m_nFullPages;
    m_nItemsInLastPage = other.m_nItemsInLastPage;
    m_nPageCount = other.m_nPageCount;
    m_ppPages = ppNew;
}

// Returns how many items from nIndex on lie side by side in memory, and where they start; callers
// step by that number. nIndex must be below the count. Without rotations, index 1,000 at 1,024 per
// page gives at most 24 items.
DWORD CItemVector::RunAt(DWORD nIndex, const BYTE** ppRun) const
{
    *ppRun = GetAt(nIndex);
    const DWORD d = m_nItemsPerPage;
    DWORD nRun = m_nCount - nIndex;
    if (m_pnPageRotation == nullptr || m_nPageShift < 0)
        return std::min(nRun, d - nIndex % d);
    // Up to the end of the page in turned order, the physical end of the page, and the
    // end of the group (the next group turns on its own).
    const DWORD nGroupMask = ItemsPerGroup() - 1;
    const DWORD nTurned = (nIndex & ~nGroupMask) | ((nIndex + m_pnGroupRotation[nIndex >> m_nGroupShift]) & nGroupMask);
    // In an unturned group whose first page has rotation 1,000, index 10 lies in slot 1,010: 1,014
    // items remain in the page logically, but only 14 before its physical end, so the run is 14.
    const DWORD nSlot = (nTurned + m_pnPageRotation[nTurned >> m_nPageShift]) & (d - 1);
    nRun = std::min(nRun, d - (nTurned & (d - 1)));
    nRun = std::min(nRun, d - nSlot);
    return std::min(nRun, ItemsPerGroup() - (nIndex & nGroupMask));
}

// Returns the first index holding the value, or -1. Items of another size, and vectors without
// pages, are compared one at a time through GetDWordAt instead of as memory runs.
int CItemVector::Find(DWORD nValue) const
{
    if (m_nItemSize != sizeof(DWORD) || m_ppPages == nullptr) {
        for (DWORD i = 0; i < m_nCount; ++i) {
            if (GetDWordAt(i) == nValue)
                return int(i);
        }
        return -1;
    }
    // The record lists look numbers up in their unsorted tails all the time: items
    // are scanned a run of words at a time. Pages come from the heap, so their words
    // are aligned.
    for (DWORD nFirst = 0; nFirst < m_nCount;) {
        const BYTE* pRun = nullptr;
        const DWORD nRun = RunAt(nFirst, &pRun);
        const DWORD* pWords = reinterpret_cast<const DWORD*>(pRun);
        const DWORD* pFound = std::find(pWords, pWords + nRun, nValue);
        if (pFound != pWords + nRun)
            return int(nFirst + DWORD(pFound - pWords));
        nFirst += nRun;
    }
    return -1;
}

// The position reported is that of the later of two equal items, the first item that repeats an
// earlier one, or -1 if there is none. An empty vector counts as distinct.
bool CItemVector::AllDistinct(int* pnDuplicatePos) const
{
    if (pnDuplicatePos != nullptr)
        *pnDuplicatePos = -1;
    DWORD nLargest = 0;
    for (DWORD i = 0; i < m_nCount; ++i)
        nLargest = std::max(nLargest, GetDWordAt(i));
    // Record numbers stay below 2^20; a bit set beyond 2 MB would be waste, so larger
    // values are checked through a hash set with the same answer.
    if (nLargest < (1u << 24)) {
        // One bit per value from 0 to the largest: a largest value of 7 needs (7 + 8) / 8 = 1
        // byte, 8 needs 2.
        std::vector<BYTE> bits((size_t(nLargest) + 8) / 8, 0);
        for (DWORD i = 0; i < m_nCount; ++i) {
            const DWORD v = GetDWordAt(i);
            BYTE& b = bits[v / 8];
            const BYTE mask = BYTE(1u << (v % 8));
            if (b & mask) {
                if (pnDuplicatePos != nullptr)
                    *pnDuplicatePos = int(i);
                return false;
            }
            b |= mask;
        }
        return true;
    }
    std::unordered_set<DWORD> seen;
    for (DWORD i = 0; i < m_nCount; ++i) {
        if (!seen.insert(GetDWordAt(i)).second) {
            if (pnDuplicatePos != nullptr)
                *pnDuplicatePos = int(i);
            return false;
        }
    }
    return true;
}

// Only the item size tells whether the items are taken for pointers, so this may be called only on
// a vector that really holds CObject pointers, each object once. Null items do no harm. The vector
// ends empty with its geometry kept.
void CItemVector::DeleteOwnedObjects()
{
    if (m_nItemSize == sizeof(CObject*)) {
        for (DWORD i = 0; i < m_nCount; ++i) {
            CObject* pObject = nullptr;
            std::memcpy(&pObject, GetAt(i), sizeof pObject);
            delete pObject;
        }
    }
    Resize(m_nItemSize, 0, m_nPageSize, TRUE);
}

// Searches from the start, skipping null items, and takes the first match out of the vector
// without deleting it. Returns null if there is none or the items are not of pointer size.
CEnt* CItemVector::TakeRecordObject(DWORD nRecordNumber)
{
    if (m_nItemSize != sizeof(CEnt*))
        return nullptr;
    for (DWORD i = 0; i < m_nCount; ++i) {
        CEnt* pEnt = nullptr;
        std::memcpy(&pEnt, GetAt(i), sizeof pEnt);
        if (pEnt != nullptr && DWORD(pEnt->GetRecordNumber()) == nRecordNumber) {
            RemoveAt(i);
            return pEnt;
        }
    }
    return nullptr;
}

// The product is formed in 64 bits, since count times item size can exceed 32.
void CItemVector::ReportSize(CArchive& ar) { ArchiveAddProgress(ar, UINT64(m_nCount) * m_nItemSize); }

// Transfers only the items in use, so a short last page takes less room in the archive than in
// memory. A short read raises an exception.
void CItemVector::SerializePage(CArchive& ar, BYTE* pPage, DWORD nItems, DWORD nItemSize)
{
    const UINT nBytes = UINT(nItems * nItemSize);
    if (ar.IsStoring()) {
        ArWriteBytes(ar, pPage, nBytes);
        return;
    }
    if (ArReadBytes(ar, pPage, nBytes) != nBytes)
        ThrowPromptException(IDS_CORRUPT_ITEM_VECTOR_DATA, 6);
}

void CItemVector::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        // The archive has no place for rotations, so the pages must be in physical order before
        // they are written.
        NormalizePages();
        ArWriteWord(ar, kItemVectorMagic);
        ArWriteWord(ar, kItemVectorVersion);
        CChecksumScopeGuard scope(ar);
        ArWriteWord(ar, 0);
        ArWriteDWord(ar, m_nItemsPerPage);
        ArWriteDWord(ar, m_nItemSize);
        ArWriteDWord(ar, m_nCount);
        ArWriteDWord(ar, m_nPageSize);
        ArWriteDWord(ar, m_nFullPages);
        ArWriteDWord(ar, m_nItemsInLastPage);
        ArWriteDWord(ar, m_nPageCount);
        for (DWORD p = 0; p < m_nPageCount; ++p)
            SerializePage(ar, m_ppPages[p], ItemsInPage(p), m_nItemSize);
        scope.Close();
        return;
    }

    // The old contents go before the first read, so a load that fails leaves the vector empty,
    // with its former item size.
    Resize(m_nItemSize, 0, m_nPageSize, TRUE);
    if (ArReadWord(ar) != kItemVectorMagic)
        ThrowPromptException(IDS_ITEM_VECTOR_EXPECTED, 1);
    if (ArReadWord(ar) != kItemVectorVersion)
        ThrowPromptException(IDS_UNSUPPORTED_ITEM_VECTOR, 2);

    CChecksumScopeGuard scope(ar);
    ArReadWord(ar); // short last page: pages are always allocated whole (see below)
    const DWORD nPerPage = ArReadDWord(ar);
    const DWORD nItemSize = ArReadDWord(ar);
    const DWORD nCount = ArReadDWord(ar);
    const DWORD nPageSize = ArReadDWord(ar);
    const DWORD nFullPages = ArReadDWord(ar);
    const DWORD nInLastPage = ArReadDWord(ar);
    const DWORD nPages = ArReadDWord(ar);

    // Every member must agree with the others exactly: a page table that is shorter
    // than the count needs would let item access run off its end.
    bool bValid;
    if (nCount == 0) {
        bValid = nFullPages == 0 && nInLastPage == 0 && nPages == 0;
        if (bValid && nItemSize != 0)
            bValid = nPageSize != 0 && nPageSize <= kMaxStoredPageSize && nItemSize <= nPageSize &&
                     nPerPage == nPageSize / nItemSize;
    } else {
        // The order of the tests matters: item size 0 is ruled out before dividing by it, and an
        // item no larger than the page makes nPerPage at least 1 before the count is divided by
        // it. For 2,500 items at 1,024 per page the numbers must be 2 full pages, 452 items in the
        // last and 3 pages.
        bValid = nItemSize != 0 && nPageSize != 0 && nPageSize <= kMaxStoredPageSize && nItemSize <= nPageSize &&
                 nPerPage == nPageSize / nItemSize && nFullPages == nCount / nPerPage &&
                 nInLastPage == nCount % nPerPage && nPages == nFullPages + (nInLastPage != 0 ? 1 : 0);
    }
    if (!bValid)
        ThrowPromptException(IDS_CORRUPT_ITEM_VECTOR_DATA, 3);

    // The page table grows as pages arrive, so a count that the file cannot back is
    // never allocated ahead. Pages are whole even for a short last page, so that later
    // growth can use them like any other.
    std::vector<BYTE*> pages;
    // Until the checksum has been verified the pages belong to this local list, and any exception
    // releases them. Index nFullPages is the short last page; when the last page is full, no page
    // has that index.
    ScopeExit releasePages([&] {
        for (DWORD p = 0; p < pages.size(); ++p) {
            ReleasePage(pages[p], p == nFullPages ? nInLastPage : nPerPage, nItemSize);
            std::free(pages[p]);
        }
    });
    for (DWORD p = 0; p < nPages; ++p) {
        pages.push_back(AllocZeroed(size_t(nPerPage) * nItemSize));
        SerializePage(ar, pages.back(), p == nFullPages ? nInLastPage : nPerPage, nItemSize);
    }
    // Verified before the vector takes over the pages, so data with a wrong checksum never becomes
    // its contents.
    scope.CloseAndVerify(IDS_CORRUPT_ITEM_VECTOR_DATA, 5);
    releasePages.Dismiss();

    FreePages();
    Init();
    m_nItemsPerPage = nPerPage;
    UpdatePageShift();
    m_nItemSize = nItemSize;
    m_nCount = nCount;
    m_nPageSize = nPageSize;
    m_nFullPages = nFullPages;
    m_nItemsInLastPage = nInLastPage;
    m_nPageCount = nPages;
    if (nPages != 0) {
        m_ppPages = ReallocTable(nullptr, nPages);
        std::copy(pages.begin(), pages.end(), m_ppPages);
    }
}

void CSignedItemVector::Serialize(CArchive& ar) { CItemVector::Serialize(ar); }

namespace {

// The general load takes the item size from the archive, so a vector of another width can load
// without error. The size is compared afterwards, and a mismatch raises the message of the class
// concerned.
template <class TVector>
void SerializeSized(TVector& v, CArchive& ar, DWORD nItemSize, UINT nMessageId)
{
    v.CSignedItemVector::Serialize(ar);
    if (ar.IsLoading() && v.GetItemSize() != nItemSize) {
        // Leave a usable, empty vector of the right kind behind.
        v.Resize(0, 0, CItemVector::DEFAULT_PAGE_SIZE, TRUE);
        v.Resize(nItemSize, 0, CItemVector::DEFAULT_PAGE_SIZE, TRUE);
        ThrowPromptException(nMessageId, 1);
    }
}

} // namespace

// Each class fixes its item size in the constructor. The copy constructor need not, because
// CopyFrom takes the geometry of the other vector, which is of the same class.
#define STIRPEX_SIGNED_VECTOR(Class, Size, MessageId)                                                                  \
    Class::Class() { Resize(Size, 0, DEFAULT_PAGE_SIZE, TRUE); }                                                       \
    Class::Class(const Class& other) : CSignedItemVector() { CopyFrom(other); }                                        \
    void Class::Serialize(CArchive& ar) { SerializeSized(*this, ar, Size, MessageId); }

STIRPEX_SIGNED_VECTOR(CSignedByteVector, 1, IDS_INVALID_SIGNED_BYTE_VECTOR)
STIRPEX_SIGNED_VECTOR(CSignedWordVector, 2, IDS_INVALID_SIGNED_WORD_VECTOR)
STIRPEX_SIGNED_VECTOR(CSignedDWordVector, 4, IDS_INVALID_SIGNED_DWORD_VECTOR)
STIRPEX_SIGNED_VECTOR(CSignedDoubleVector, 8, IDS_SIGNED_DOUBLE_VECTOR_EXPECTED)

#undef STIRPEX_SIGNED_VECTOR
