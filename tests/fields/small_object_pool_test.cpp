#include "fields/text_field_val.h"
#include "platform/core/small_object_pool.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <iterator>
#include <memory>
#include <random>
#include <set>
#include <thread>
#include <vector>

namespace {

// The pool's two kinds of memory: records and values, and the slots of object arrays.
struct CPoolKind {
    const char* pszName;
    void* (*pfnAllocate)(size_t);
    void (*pfnFree)(void*, size_t);
};
const CPoolKind kKinds[] = {
    {"objects", &CSmallObjectPool::Allocate, &CSmallObjectPool::Free},
    {"slots", &CSmallObjectPool::AllocateSlots, &CSmallObjectPool::FreeSlots},
};

struct CPiece {
    const CPoolKind* pKind;
    void* pMemory;
    size_t nBytes;
    unsigned char nFill;
};

// The huge-page-sized block a pooled piece was carved from.
std::uintptr_t BlockOf(const void* pMemory) { return reinterpret_cast<std::uintptr_t>(pMemory) >> 21; }

} // namespace

// Every size of either kind, pooled or not, gets memory of its own, aligned as the heap
// aligns, that keeps what is written to it while pieces of both kinds are handed out
// and given back in turn.
TEST(SmallObjectPool, PiecesOfEverySizeAreAlignedAndDoNotOverlap)
{
    std::vector<CPiece> pieces;
    for (int nRound = 0; nRound < 3; ++nRound) {
        for (size_t nBytes = 1; nBytes <= CSmallObjectPool::MAX_POOLED_BYTES + 40; nBytes += 7) {
            for (const CPoolKind& kind : kKinds) {
                const unsigned char nFill =
                    static_cast<unsigned char>(nBytes + size_t(nRound) + size_t(&kind - kKinds));
                void* pMemory = kind.pfnAllocate(nBytes);
                ASSERT_EQ(reinterpret_cast<std::uintptr_t>(pMemory) % __STDCPP_DEFAULT_NEW_ALIGNMENT__, 0u);
                std::memset(pMemory, nFill, nBytes);
                pieces.push_back({&kind, pMemory, nBytes, nFill});
            }
        }
        // Every other piece goes back, so that the next round is given used ones too.
        for (size_t i = pieces.size(); i-- > 0;) {
            if (i % 2 == 0) {
                pieces[i].pKind->pfnFree(pieces[i].pMemory, pieces[i].nBytes);
                pieces.erase(pieces.begin() + std::ptrdiff_t(i));
            }
        }
    }
    for (const CPiece& piece : pieces) {
        const unsigned char* p = static_cast<const unsigned char*>(piece.pMemory);
        for (size_t i = 0; i < piece.nBytes; ++i)
            ASSERT_EQ(p[i], piece.nFill) << piece.pKind->pszName << ", " << piece.nBytes << " bytes, at " << i;
        piece.pKind->pfnFree(piece.pMemory, piece.nBytes);
    }
}

// Array slots never share a block with records and values: a walk over a large
// register's values would otherwise step over the arrays between them.
TEST(SmallObjectPool, ArraySlotsAreCarvedFromBlocksOfTheirOwn)
{
    if (!CSmallObjectPool::POOLS_MEMORY)
        GTEST_SKIP() << "every piece comes from the heap";
    // A value array's size, a record's and a value's, and the smallest and largest.
    const size_t kSizes[] = {432, 160, 48, 1, CSmallObjectPool::MAX_POOLED_BYTES};
    std::vector<CPiece> pieces;
    for (int i = 0; i < 3000; ++i) {
        for (const CPoolKind& kind : kKinds) {
            const size_t nBytes = kSizes[size_t(i) % std::size(kSizes)];
            pieces.push_back({&kind, kind.pfnAllocate(nBytes), nBytes, 0});
        }
    }
    std::set<std::uintptr_t> objectBlocks;
    for (const CPiece& piece : pieces) {
        if (piece.pKind == &kKinds[0])
            objectBlocks.insert(BlockOf(piece.pMemory));
    }
    for (const CPiece& piece : pieces) {
        if (piece.pKind == &kKinds[1]) {
            EXPECT_EQ(objectBlocks.count(BlockOf(piece.pMemory)), 0u) << piece.nBytes << " bytes";
        }
    }
    for (const CPiece& piece : pieces)
        piece.pKind->pfnFree(piece.pMemory, piece.nBytes);
}

// Values made on one thread (as an import reads records ahead) and dropped on another,
// round after round, keep their texts, and the ones the ending threads held are used
// again.
TEST(SmallObjectPool, ValuesMadeOnOneThreadAreDroppedOnAnother)
{
    constexpr int kValues = 5000;
    for (int nRound = 0; nRound < 4; ++nRound) {
        std::vector<std::unique_ptr<CTextFieldVal>> values;
        std::thread maker([&] {
            for (int i = 0; i < kValues; ++i) {
                values.push_back(std::make_unique<CTextFieldVal>(g_str_u1));
                CString strText;
                strText.Format("value %d of round %d, long enough for the heap", i, nRound);
                values.back()->SetText(strText);
                // Some die on the thread that made them.
                if (i % 3 == 0)
                    values.pop_back();
            }
        });
        maker.join();
        int nExpected = 0;
        for (const auto& pValue : values) {
            while (nExpected % 3 == 0)
                ++nExpected;
            CString strText;
            strText.Format("value %d of round %d, long enough for the heap", nExpected, nRound);
            ASSERT_STREQ(LPCTSTR(pValue->m_value), LPCTSTR(strText));
            ++nExpected;
        }
        values.clear();
    }
}

// Pieces given back in any order are handed out again lowest address first, none twice:
// the records a period freed are read again in order of their numbers, and their values
// must not lie further apart each time. Both kinds, in a value's size and a record's,
// each on a thread of its own so that its lists start empty.
TEST(SmallObjectPool, PiecesGivenBackInAnyOrderComeBackInTheOrderOfTheirAddresses)
{
    if (!CSmallObjectPool::POOLS_MEMORY)
        GTEST_SKIP() << "every piece comes from the heap";
    constexpr size_t kPieces = 20000;
    // What the thread keeps of its own (at most two batches) comes back first, as freed.
    constexpr size_t kKeptByThread = 512;
    for (const CPoolKind& kind : kKinds) {
        for (const size_t nBytes : {size_t(48), size_t(160)}) {
            std::vector<void*> first;
            std::vector<void*> again;
            std::thread worker([&] {
                for (size_t i = 0; i < kPieces; ++i)
                    first.push_back(kind.pfnAllocate(nBytes));
                std::vector<void*> shuffled = first;
                std::shuffle(shuffled.begin(), shuffled.end(), std::mt19937(7));
                for (void* pMemory : shuffled)
                    kind.pfnFree(pMemory, nBytes);
                for (size_t i = 0; i < kPieces; ++i)
                    again.push_back(kind.pfnAllocate(nBytes));
                for (void* pMemory : again)
                    kind.pfnFree(pMemory, nBytes);
            });
            worker.join();
            EXPECT_EQ(std::set<void*>(again.begin(), again.end()).size(), kPieces)
                << kind.pszName << ", " << nBytes << " bytes";
            // A step down only where the pieces go on in another block.
            size_t nStepsDown = 0;
            for (size_t i = kKeptByThread + 1; i < again.size(); ++i) {
                if (std::less<>()(again[i], again[i - 1]) && BlockOf(again[i]) == BlockOf(again[i - 1]))
                    ++nStepsDown;
            }
            EXPECT_EQ(nStepsDown, 0u) << kind.pszName << ", " << nBytes << " bytes";
        }
    }
}

// Fresh memory made resident ahead is carved from without a fault for each page it
// reaches, in either kind; pieces from it keep what is written to them.
TEST(SmallObjectPool, FreshMemoryMadeResidentAheadIsCarvedWithoutFaults)
{
    if (!CSmallObjectPool::POOLS_MEMORY)
        GTEST_SKIP() << "every piece comes from the heap";
    constexpr size_t kBytes = 64;
    constexpr size_t kWanted = size_t(256) << 10;
    for (const CPoolKind& kind : kKinds) {
        // A piece first, so that the kind has a block being carved.
        void* pFirst = kind.pfnAllocate(kBytes);
        // A new process's blocks have room for it in either kind (whole pages of it: the
        // one carving had begun is left out).
        ASSERT_GE(CSmallObjectPool::PrepareFreshMemory(kWanted), kWanted - 4096) << kind.pszName;
        // Half of it, which leaves room for the page carving had begun.
        const size_t nPieces = kWanted / 2 / kBytes;
        std::vector<void*> pieces;
        pieces.reserve(nPieces);
        rusage before{};
        getrusage(RUSAGE_THREAD, &before);
        for (size_t i = 0; i < nPieces; ++i) {
            pieces.push_back(kind.pfnAllocate(kBytes));
            std::memset(pieces.back(), int(i & 0xff), kBytes);
        }
        rusage after{};
        getrusage(RUSAGE_THREAD, &after);
        EXPECT_LT(after.ru_minflt - before.ru_minflt, 4) << kind.pszName << ": " << nPieces << " pieces";
        for (size_t i = 0; i < nPieces; ++i) {
            const auto* p = static_cast<const unsigned char*>(pieces[i]);
            ASSERT_TRUE(std::all_of(p, p + kBytes, [i](unsigned char b) { return b == (i & 0xff); }))
                << kind.pszName << ", piece " << i;
        }
        for (void* pMemory : pieces)
            kind.pfnFree(pMemory, kBytes);
        kind.pfnFree(pFirst, kBytes);
    }
}
