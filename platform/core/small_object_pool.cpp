#include "platform/core/small_object_pool.h"

#include "platform/core/pool_chunk_stock.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <new>
#include <utility>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define STIRPEX_POOL_USES_HEAP 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define STIRPEX_POOL_USES_HEAP 1
#endif
#endif

#ifdef STIRPEX_POOL_USES_HEAP

const bool CSmallObjectPool::POOLS_MEMORY = false;

void* CSmallObjectPool::Allocate(size_t nBytes) { return ::operator new(nBytes); }

void CSmallObjectPool::Free(void* pMemory, size_t) { ::operator delete(pMemory); }

void* CSmallObjectPool::AllocateSlots(size_t nBytes) { return ::operator new(nBytes); }

void CSmallObjectPool::FreeSlots(void* pMemory, size_t) { ::operator delete(pMemory); }

size_t CSmallObjectPool::PrepareFreshMemory(size_t) { return 0; }

#else

namespace {

constexpr size_t kGrain = 16;
static_assert(kGrain >= __STDCPP_DEFAULT_NEW_ALIGNMENT__, "a piece must be aligned as the heap aligns");
constexpr size_t kSizes = CSmallObjectPool::MAX_POOLED_BYTES / kGrain;
// A thread gives pieces of one size to the stock this many at a time, once it holds
// twice as many; it takes as many back at a time.
constexpr int kBatch = 256;
// New memory is carved from blocks of this size, a few pieces at a time. A block is
// one huge page where the system gives them: a large register fills hundreds of MB,
// and touching each small page of it for the first time costs more than the records.
constexpr size_t kBlockBytes = CPoolChunkStock::BLOCK_BYTES;
constexpr int kCarved = 32;
// A block's first bytes hold its number, so that a piece given up finds its chunk.
constexpr size_t kBlockHeader = kGrain;
// Pieces given up are kept by the chunk of their block they lie in, and handed out again
// from the first chunk that holds any: a large register's records are freed when a
// period is committed in whatever order its steps release them, and read again in the
// order of their numbers. Handed out as they were freed, the values of one record would
// lie further apart with every period, and every walk over the register would wait for
// memory more; from one chunk at a time they lie as close as when first carved.
// (CPoolChunkStock keeps them so.)
using CFreePiece = CPoolChunkStock::CFreePiece;

// Each kind of memory has lists and blocks of its own: the slots of object arrays are
// carved apart from the records and values, which stay as close together as the walks
// over a large register read them.
enum EPoolKind : size_t {
    POOL_OBJECTS,
    POOL_SLOTS,
    POOL_KINDS,
};

// What every thread shares: the pieces given up, and the blocks new pieces are carved
// from. Never destroyed: values may be dropped while the program's statics go.
struct CStock {
    std::mutex lock;
    CPoolChunkStock sizes[kSizes];
    std::vector<char*> blocks;
    char* pCarve = nullptr;
    size_t nCarveLeft = 0;
};

CStock& Stock(EPoolKind nKind)
{
    static CStock* s_pStocks = new CStock[POOL_KINDS];
    return s_pStocks[nKind];
}

// The thread's own free lists: plain data, usable until the thread's very end.
struct CThreadLists {
    CFreePiece* pHeads[kSizes];
    int nCounts[kSizes];
};
thread_local CThreadLists t_lists[POOL_KINDS]{};

// Gives every piece the thread holds to the stock when the thread ends.
struct CThreadEnd {
    CThreadEnd() = default;
    CThreadEnd(const CThreadEnd&) = delete;
    CThreadEnd& operator=(const CThreadEnd&) = delete;
    ~CThreadEnd()
    {
        for (size_t nKind = 0; nKind < POOL_KINDS; ++nKind) {
            CThreadLists& lists = t_lists[nKind];
            CStock& stock = Stock(EPoolKind(nKind));
            const std::lock_guard<std::mutex> hold(stock.lock);
            for (size_t k = 0; k < kSizes; ++k) {
                stock.sizes[k].Give(lists.pHeads[k]);
                lists.pHeads[k] = nullptr;
                lists.nCounts[k] = 0;
            }
        }
    }
};

void NoteThreadUsesPool()
{
    static thread_local CThreadEnd t_end;
    (void)&t_end;
}

void* TakeFromStock(EPoolKind nKind, size_t k)
{
    NoteThreadUsesPool();
    CThreadLists& lists = t_lists[nKind];
    CStock& stock = Stock(nKind);
    const std::lock_guard<std::mutex> hold(stock.lock);
    int nCount = 0;
    if (CFreePiece* pTaken = stock.sizes[k].Take(kBatch, nCount)) {
        lists.pHeads[k] = pTaken->pNext;
        lists.nCounts[k] = nCount - 1;
        return pTaken;
    }
    const size_t nPiece = (k + 1) * kGrain;
    if (stock.nCarveLeft < nPiece * kCarved) {
        // What is left of the old block is too little to matter.
        char* pBlock = static_cast<char*>(::operator new(kBlockBytes, std::align_val_t(kBlockBytes)));
        // Only advice: without huge pages the block is used as it is. The first block of
        // each kind keeps small pages: a process that needs only a little of it (a page
        // typeset, a dialog) then zeroes only the pages it touches.
        if (!stock.blocks.empty())
            (void)madvise(pBlock, kBlockBytes, MADV_HUGEPAGE);
        // Numbered across both kinds, so that every chunk has a number of its own.
        static std::atomic<std::uint32_t> s_nBlocks{0};
        *reinterpret_cast<std::uint32_t*>(pBlock) = s_nBlocks++;
        stock.blocks.push_back(pBlock);
        stock.pCarve = pBlock + kBlockHeader;
        stock.nCarveLeft = kBlockBytes - kBlockHeader;
    }
    char* pPieces = stock.pCarve;
    stock.pCarve += nPiece * kCarved;
    stock.nCarveLeft -= nPiece * kCarved;
    for (int i = kCarved - 1; i >= 1; --i) {
        CFreePiece* pPiece = reinterpret_cast<CFreePiece*>(pPieces + size_t(i) * nPiece);
        pPiece->pNext = lists.pHeads[k];
        lists.pHeads[k] = pPiece;
    }
    lists.nCounts[k] += kCarved - 1;
    return pPieces;
}

void GiveBatchToStock(EPoolKind nKind, size_t k)
{
    NoteThreadUsesPool();
    CThreadLists& lists = t_lists[nKind];
    CFreePiece* pHead = lists.pHeads[k];
    CFreePiece* pLast = pHead;
    for (int i = 1; i < kBatch; ++i)
        pLast = pLast->pNext;
    lists.pHeads[k] = pLast->pNext;
    lists.nCounts[k] -= kBatch;
    pLast->pNext = nullptr;
    CStock& stock = Stock(nKind);
    const std::lock_guard<std::mutex> hold(stock.lock);
    stock.sizes[k].Give(pHead);
}

template <EPoolKind KIND>
void* AllocateFrom(size_t nBytes)
{
    if (nBytes > CSmallObjectPool::MAX_POOLED_BYTES)
        return ::operator new(nBytes);
    const size_t k = nBytes == 0 ? 0 : (nBytes - 1) / kGrain;
    CThreadLists& lists = t_lists[KIND];
    CFreePiece* pPiece = lists.pHeads[k];
    if (pPiece == nullptr)
        return TakeFromStock(KIND, k);
    lists.pHeads[k] = pPiece->pNext;
    --lists.nCounts[k];
    // Freed pieces lie anywhere: the next one is fetched while this one is filled.
    __builtin_prefetch(lists.pHeads[k], 1);
    return pPiece;
}

template <EPoolKind KIND>
void FreeTo(void* pMemory, size_t nBytes)
{
    if (pMemory == nullptr)
        return;
    if (nBytes > CSmallObjectPool::MAX_POOLED_BYTES) {
        ::operator delete(pMemory);
        return;
    }
    const size_t k = nBytes == 0 ? 0 : (nBytes - 1) / kGrain;
    CThreadLists& lists = t_lists[KIND];
    // A thread that only frees gives its pieces back at its end too.
    if (lists.pHeads[k] == nullptr)
        NoteThreadUsesPool();
    CFreePiece* pPiece = static_cast<CFreePiece*>(pMemory);
    pPiece->pNext = lists.pHeads[k];
    lists.pHeads[k] = pPiece;
    if (++lists.nCounts[k] >= 2 * kBatch)
        GiveBatchToStock(KIND, k);
}

// Makes the whole pages of [pStart, pEnd) resident: in one call where the system can,
// else a page at a time. The memory is no piece's yet, so writing to it changes none.
size_t MakeResident(char* pStart, char* pEnd)
{
    const auto nPage = std::uintptr_t(sysconf(_SC_PAGESIZE));
    const std::uintptr_t nStart = (reinterpret_cast<std::uintptr_t>(pStart) + nPage - 1) & ~(nPage - 1);
    const std::uintptr_t nEnd = reinterpret_cast<std::uintptr_t>(pEnd) & ~(nPage - 1);
    if (nEnd <= nStart)
        return 0;
#ifdef MADV_POPULATE_WRITE
    if (madvise(reinterpret_cast<void*>(nStart), nEnd - nStart, MADV_POPULATE_WRITE) == 0)
        return nEnd - nStart;
#endif
    for (std::uintptr_t nAt = nStart; nAt < nEnd; nAt += nPage)
        *reinterpret_cast<volatile char*>(nAt) = 0;
    return nEnd - nStart;
}

} // namespace

const bool CSmallObjectPool::POOLS_MEMORY = true;

size_t CSmallObjectPool::PrepareFreshMemory(size_t nBytes)
{
    size_t nPrepared = 0;
    for (size_t nKind = 0; nKind < POOL_KINDS; ++nKind) {
        CStock& stock = Stock(EPoolKind(nKind));
        const std::lock_guard<std::mutex> hold(stock.lock);
        if (stock.pCarve != nullptr)
            nPrepared += MakeResident(stock.pCarve, stock.pCarve + std::min(nBytes, stock.nCarveLeft));
    }
    return nPrepared;
}

void* CSmallObjectPool::Allocate(size_t nBytes) { return AllocateFrom<POOL_OBJECTS>(nBytes); }

void CSmallObjectPool::Free(void* pMemory, size_t nBytes) { FreeTo<POOL_OBJECTS>(pMemory, nBytes); }

void* CSmallObjectPool::AllocateSlots(size_t nBytes) { return AllocateFrom<POOL_SLOTS>(nBytes); }

void CSmallObjectPool::FreeSlots(void* pMemory, size_t nBytes) { FreeTo<POOL_SLOTS>(pMemory, nBytes); }

#endif
