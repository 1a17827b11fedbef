/*
 * Plays scripted rounds of giving and taking free memory pieces and compares each batch with a
 * sorted set that models what the stock should hold. A case builds its steps for two real, aligned
 * blocks; the test body threads a give into one linked list and checks a take against the lowest
 * keys of the model. Model and stock must see the same steps in the same order, as a piece may be
 * given again only after a take has handed it out. A last oversized take compares how many pieces
 * remain.
 */
#include "platform/core/pool_chunk_stock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <new>
#include <ostream>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

using CFreePiece = CPoolChunkStock::CFreePiece;
constexpr size_t kBlockBytes = CPoolChunkStock::BLOCK_BYTES;
constexpr size_t kChunkBytes = CPoolChunkStock::CHUNK_BYTES;

// Two blocks as the pool carves them, numbered against the order of their addresses:
// the block numbered first goes first whatever its address.
class CTwoBlocks {
public:
    explicit CTwoBlocks(size_t nPieceBytes) : m_nPieceBytes(nPieceBytes)
    {
        // Aligned to their own size, so clearing the low bits of a piece's address yields the
        // start of its block.
        for (std::uint32_t n = 0; n < 2; ++n)
            m_blocks[n] = static_cast<char*>(::operator new(kBlockBytes, std::align_val_t(kBlockBytes)));
        // After the swap number 0 sits at the higher address, so a stock that sorted by address
        // alone would hand out block 1 first and fail.
        if (m_blocks[0] < m_blocks[1])
            std::swap(m_blocks[0], m_blocks[1]);
        for (std::uint32_t n = 0; n < 2; ++n)
            std::memcpy(m_blocks[n], &n, sizeof n);
    }
    ~CTwoBlocks()
    {
        for (char* pBlock : m_blocks)
            ::operator delete(pBlock, std::align_val_t(kBlockBytes));
    }
    CTwoBlocks(const CTwoBlocks&) = delete;
    CTwoBlocks& operator=(const CTwoBlocks&) = delete;

    // Pieces follow the block's header; a piece may run over into the next chunk.
    size_t PiecesPerBlock() const { return (kBlockBytes - CPoolChunkStock::GRAIN) / m_nPieceBytes; }
    CFreePiece* Piece(size_t nBlock, size_t i) const
    {
        return reinterpret_cast<CFreePiece*>(m_blocks[nBlock] + CPoolChunkStock::GRAIN + i * m_nPieceBytes);
    }
    // The order pieces come back in: block by number, then address.
    std::pair<size_t, const void*> Key(const CFreePiece* pPiece) const
    {
        const char* p = reinterpret_cast<const char*>(pPiece);
        // The end of block 1 is excluded, and whatever lies outside that block counts as block 0.
        // The number compares first, so pieces of block 0 sort ahead despite their higher
        // addresses.
        return {p >= m_blocks[1] && p < m_blocks[1] + kBlockBytes ? 1 : 0, pPiece};
    }

private:
    size_t m_nPieceBytes;
    char* m_blocks[2];
};

// One step of a case: give these pieces (one list, in this order), or take up to n.
struct CStep {
    // When this is not empty the step is a give and nTake is ignored; an empty list makes the step
    // a take.
    std::vector<std::pair<size_t, size_t>> given; // block, piece
    int nTake = 0;
};

struct CStockCase {
    const char* pszName;
    size_t nPieceBytes;
    std::function<std::vector<CStep>(const CTwoBlocks&)> steps;
};

std::vector<std::pair<size_t, size_t>> Range(size_t nBlock, size_t nFirst, size_t nEnd, size_t nStep = 1)
{
    std::vector<std::pair<size_t, size_t>> pieces;
    for (size_t i = nFirst; i < nEnd; i += nStep)
        pieces.push_back({nBlock, i});
    return pieces;
}

std::vector<std::pair<size_t, size_t>> Shuffled(std::vector<std::pair<size_t, size_t>> pieces, unsigned nSeed)
{
    std::shuffle(pieces.begin(), pieces.end(), std::mt19937(nSeed));
    return pieces;
}

std::vector<std::pair<size_t, size_t>> Reversed(std::vector<std::pair<size_t, size_t>> pieces)
{
    std::reverse(pieces.begin(), pieces.end());
    return pieces;
}

// Pieces that lie in one chunk of the block, for a piece size.
size_t PiecesPerChunk(size_t nPieceBytes) { return kChunkBytes / nPieceBytes; }

const CStockCase kCases[] = {
    {"NothingHeld", 48,
     [](const CTwoBlocks&) {
         return std::vector<CStep>{{{}, 256}, {{}, 1}};
     }},
    {"OneChunkGivenInOrder", 48,
     [](const CTwoBlocks&) {
         return std::vector<CStep>{{Range(0, 0, 1000), 0}, {{}, 256}, {{}, 256}, {{}, 256}, {{}, 256}, {{}, 256}};
     }},
    {"OneChunkGivenBackwards", 48,
     [](const CTwoBlocks&) {
         return std::vector<CStep>{{Reversed(Range(0, 0, 1300)), 0}, {{}, 256}, {{}, 100}, {{}, 256}, {{}, 2000}};
     }},
    {"AFullChunkOfTheSmallestPiecesShuffled", 16,
     [](const CTwoBlocks&) {
         // 12288 pieces fill exactly 48 takes of 256, so the last two of the 50 come back empty.
         std::vector<CStep> steps{{Shuffled(Range(0, 0, 3 * 4096), 1), 0}};
         for (int i = 0; i < 50; ++i)
             steps.push_back({{}, 256});
         return steps;
     }},
    {"ChunksOfBothBlocksGivenMixed", 160,
     [](const CTwoBlocks& blocks) {
         auto pieces = Range(0, 0, blocks.PiecesPerBlock(), 3);
         const auto other = Range(1, 0, blocks.PiecesPerBlock(), 5);
         pieces.insert(pieces.end(), other.begin(), other.end());
         std::vector<CStep> steps{{Shuffled(pieces, 2), 0}};
         for (int i = 0; i < 40; ++i)
             steps.push_back({{}, 256});
         return steps;
     }},
    {"GivenIntoTheChunkBeingTaken", 48,
     [](const CTwoBlocks&) {
         // The chunk's odd pieces first; its even ones come while it is being taken.
         const size_t n = PiecesPerChunk(48);
         // With room for more than 768 pieces in the chunk, the first take removes the odd pieces
         // 1 to 511. Once the even ones arrive, the next 256 are 0 to 510, and the take after that
         // runs on from 512 through odd and even alike. Pieces 0 to 18 may be given a second time
         // because they have been taken by then.
         return std::vector<CStep>{{Shuffled(Range(0, 1, n, 2), 3), 0},
                                   {{}, 256},
                                   {Shuffled(Range(0, 0, n, 2), 4), 0},
                                   {{}, 256},
                                   {{}, 256},
                                   {Range(0, 0, 20, 2), 0},
                                   {{}, 256},
                                   {{}, 256},
                                   {{}, 256}};
     }},
    {"GivenIntoALowerChunkWhileAHigherOneIsTaken", 48,
     [](const CTwoBlocks&) {
         const size_t n = PiecesPerChunk(48);
         // The second batch comes wholly from the 300 lower pieces; the third takes their last 44
         // and then 212 of the higher ones. The 40 pieces of block 0 come next, while the 40 of
         // block 1 wait until block 0 is used up, though their addresses are lower.
         return std::vector<CStep>{{Shuffled(Range(0, 5 * n, 7 * n), 5), 0},
                                   {{}, 256},
                                   {Reversed(Range(0, n, n + 300)), 0},
                                   {{}, 256},
                                   {{}, 256},
                                   {Shuffled(Range(0, 0, 40), 6), 0},
                                   {Shuffled(Range(1, 0, 40), 7), 0},
                                   {{}, 256},
                                   {{}, 256},
                                   {{}, 256},
                                   {{}, 10000}};
     }},
    {"GivenAboveAndBelowWhatIsLeftOfAChunk", 32,
     [](const CTwoBlocks&) {
         const size_t n = PiecesPerChunk(32);
         // The last give returns pieces n/4 to n/4 + 255, the very ones the first take handed out;
         // that holds only while a quarter of a chunk has at least 256 pieces of this size.
         return std::vector<CStep>{{Range(0, n / 4, n / 2), 0},
                                   {{}, 256},
                                   {Reversed(Range(0, n / 2, n)), 0},
                                   {{}, 7},
                                   {Shuffled(Range(0, 0, n / 4), 8), 0},
                                   {{}, 256},
                                   {{}, 256},
                                   {Range(0, n / 4, n / 4 + 256), 0},
                                   {{}, 256},
                                   {{}, 4096}};
     }},
    {"TakenEmptyAndGivenAgain", 512,
     [](const CTwoBlocks&) {
         const size_t n = PiecesPerChunk(512);
         // The take of 10000 has to empty the stock, since the first 2n pieces of block 0 are
         // given again later and must not still be held.
         return std::vector<CStep>{{Range(0, 0, 3 * n), 0},
                                   {{}, 10000},
                                   {{}, 1},
                                   {Range(1, n, 2 * n), 0},
                                   {{}, 3},
                                   {Shuffled(Range(0, 0, 2 * n), 9), 0},
                                   {{}, 256},
                                   {{}, 256},
                                   {{}, 256}};
     }},
    {"GivenOneAtATime", 64,
     [](const CTwoBlocks& blocks) {
         std::vector<CStep> steps;
         const auto pieces = Shuffled(Range(0, 0, blocks.PiecesPerBlock(), 7), 10);
         for (size_t i = 0; i < pieces.size(); ++i) {
             steps.push_back({{pieces[i]}, 0});
             // At most 97 pieces are held when this take of 256 runs, so it empties the stock each
             // time and the next give starts from nothing.
             if (i % 97 == 96)
                 steps.push_back({{}, 256});
         }
         steps.push_back({{}, 100000});
         return steps;
     }},
};

void PrintTo(const CStockCase& c, std::ostream* pStream) { *pStream << c.pszName; }

class PoolChunkStock : public ::testing::TestWithParam<CStockCase> {};

// Pieces given in any order and amount come back lowest first: block by number, then
// address, none twice, none lost, each batch no larger than asked, whatever is given
// between batches and wherever it lies.
TEST_P(PoolChunkStock, HandsOutTheLowestPiecesHeldInOrder)
{
    const CStockCase& c = GetParam();
    CTwoBlocks blocks(c.nPieceBytes);
    CPoolChunkStock stock;
    std::set<std::pair<size_t, const void*>> held;
    int nStep = 0;
    for (const CStep& step : c.steps(blocks)) {
        ++nStep;
        if (!step.given.empty()) {
            CFreePiece* pList = nullptr;
            // Built from the back, because each piece is put in front: for a, b, c the loop links
            // c, then b, then a, and the list reads a, b, c.
            for (auto it = step.given.rbegin(); it != step.given.rend(); ++it) {
                CFreePiece* pPiece = blocks.Piece(it->first, it->second);
                pPiece->pNext = pList;
                pList = pPiece;
                // A failed insert means the case itself gives a piece that is still held, not that
                // the stock is at fault.
                ASSERT_TRUE(held.insert(blocks.Key(pPiece)).second) << "step " << nStep;
            }
            stock.Give(pList);
            continue;
        }
        // Starts at -1, so a take that leaves the count unset fails even for an empty batch.
        int nCount = -1;
        std::vector<const void*> taken;
        for (CFreePiece* p = stock.Take(step.nTake, nCount); p != nullptr; p = p->pNext)
            taken.push_back(p);
        std::vector<const void*> expected;
        while (!held.empty() && expected.size() < size_t(step.nTake)) {
            expected.push_back(held.begin()->second);
            held.erase(held.begin());
        }
        ASSERT_EQ(taken, expected) << "step " << nStep;
        ASSERT_EQ(nCount, int(taken.size())) << "step " << nStep;
    }
    int nCount = -1;
    size_t nLeft = 0;
    for (CFreePiece* p = stock.Take(1 << 30, nCount); p != nullptr; p = p->pNext)
        ++nLeft;
    EXPECT_EQ(nLeft, held.size());
}

// GoogleTest accepts only letters, digits and underscores in these names and needs them unique, so
// the pszName of a new case must keep to that.
INSTANTIATE_TEST_SUITE_P(Cases, PoolChunkStock, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<CStockCase>& info) { return info.param.pszName; });

} // namespace
