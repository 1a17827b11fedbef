#include "fields/small_object_pool.h"
#include "fields/text_field_val.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

namespace {

struct CPiece {
    void* pMemory;
    size_t nBytes;
    unsigned char nFill;
};

} // namespace

// Every size, pooled or not, gets memory of its own, aligned as the heap aligns, that
// keeps what is written to it while the others are handed out and given back.
TEST(SmallObjectPool, PiecesOfEverySizeAreAlignedAndDoNotOverlap)
{
    std::vector<CPiece> pieces;
    for (int nRound = 0; nRound < 3; ++nRound) {
        for (size_t nBytes = 1; nBytes <= CSmallObjectPool::MAX_POOLED_BYTES + 40; nBytes += 7) {
            const unsigned char nFill = static_cast<unsigned char>(nBytes + size_t(nRound));
            void* pMemory = CSmallObjectPool::Allocate(nBytes);
            ASSERT_EQ(reinterpret_cast<std::uintptr_t>(pMemory) % __STDCPP_DEFAULT_NEW_ALIGNMENT__, 0u);
            std::memset(pMemory, nFill, nBytes);
            pieces.push_back({pMemory, nBytes, nFill});
        }
        // Every other piece goes back, so that the next round is given used ones too.
        for (size_t i = pieces.size(); i-- > 0;) {
            if (i % 2 == 0) {
                CSmallObjectPool::Free(pieces[i].pMemory, pieces[i].nBytes);
                pieces.erase(pieces.begin() + std::ptrdiff_t(i));
            }
        }
    }
    for (const CPiece& piece : pieces) {
        const unsigned char* p = static_cast<const unsigned char*>(piece.pMemory);
        for (size_t i = 0; i < piece.nBytes; ++i)
            ASSERT_EQ(p[i], piece.nFill) << piece.nBytes << " bytes, at " << i;
        CSmallObjectPool::Free(piece.pMemory, piece.nBytes);
    }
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
