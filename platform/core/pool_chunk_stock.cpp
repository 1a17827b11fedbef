/*
 * Sorts freed pieces by the chunk they lie in and hands them out again from the lowest address up.
 * Give files each piece under its chunk and sets that chunk's bit in m_held; Take scans the bits
 * from m_nFirstHeldWord and lets TakeFromChunk link pieces until the batch is full. A bit must be
 * set exactly while its chunk has grains, or Take would miss pieces or loop without end.
 */
#include "platform/core/pool_chunk_stock.h"

#include <algorithm>

// Masking the address gives the block's start, where its number is read. A piece 0x30000 bytes
// into block 2 lies in chunk 2 * 32 + 3 = 67.
size_t CPoolChunkStock::ChunkOf(const CFreePiece* pPiece)
{
    const std::uintptr_t nAddress = reinterpret_cast<std::uintptr_t>(pPiece);
    const std::uint32_t nBlock = *reinterpret_cast<const std::uint32_t*>(nAddress & ~std::uintptr_t(BLOCK_BYTES - 1));
    return size_t(nBlock) * kChunksPerBlock + (nAddress & (BLOCK_BYTES - 1)) / CHUNK_BYTES;
}

void CPoolChunkStock::Give(CFreePiece* pPieces)
{
    while (pPieces != nullptr) {
        CFreePiece* pNext = pPieces->pNext;
        const size_t nChunk = ChunkOf(pPieces);
        if (nChunk >= m_chunks.size()) {
            // Grows by whole blocks: chunk 67 makes room for 96 chunks and two words of bits.
            const size_t nChunks = (nChunk / kChunksPerBlock + 1) * kChunksPerBlock;
            m_chunks.resize(nChunks);
            m_held.resize((nChunks + 63) / 64, 0);
        }
        std::unique_ptr<CChunk>& pChunk = m_chunks[nChunk];
        const std::uintptr_t nAddress = reinterpret_cast<std::uintptr_t>(pPieces);
        if (pChunk == nullptr) {
            pChunk = std::make_unique<CChunk>();
            pChunk->nStart = nAddress & ~std::uintptr_t(CHUNK_BYTES - 1);
        }
        // A chunk has 4096 grains, so a place fits 16 bits. nInOrder stays as it was, which tells
        // TakeFromChunk to sort again.
        pChunk->grains.push_back(std::uint16_t((nAddress - pChunk->nStart) / GRAIN));
        m_held[nChunk / 64] |= std::uint64_t(1) << (nChunk % 64);
        m_nFirstHeldWord = std::min(m_nFirstHeldWord, nChunk / 64);
        pPieces = pNext;
    }
}

void CPoolChunkStock::TakeFromChunk(CChunk& chunk, int nMax, int& nCount, CFreePiece**& ppLink)
{
    auto link = [&](size_t nGrain) {
        CFreePiece* pPiece = reinterpret_cast<CFreePiece*>(chunk.nStart + nGrain * GRAIN);
        *ppLink = pPiece;
        ppLink = &pPiece->pNext;
        ++nCount;
    };
    std::vector<std::uint16_t>& grains = chunk.grains;
    if (chunk.nInOrder < grains.size()) {
        // Pieces came since the last batch: the chunk is put in order once, by a bit for
        // each grain, the lowest joining the batch, the rest kept from highest to lowest.
        std::uint64_t present[kGrains / 64] = {};
        for (const std::uint16_t nGrain : grains)
            present[nGrain / 64] |= std::uint64_t(1) << (nGrain % 64);
        for (size_t w = 0; w < kGrains / 64 && nCount < nMax; ++w) {
            while (present[w] != 0 && nCount < nMax) {
                link(w * 64 + size_t(__builtin_ctzll(present[w])));
                // Clears the lowest set bit, the one just linked.
                present[w] &= present[w] - 1;
            }
        }
        // Overwriting the list is fine here: every place left is in `present`.
        size_t nKept = 0;
        for (size_t w = kGrains / 64; w-- > 0;) {
            for (std::uint64_t bits = present[w]; bits != 0;) {
                const int nBit = 63 - __builtin_clzll(bits);
                grains[nKept++] = std::uint16_t(w * 64 + size_t(nBit));
                bits &= ~(std::uint64_t(1) << nBit);
            }
        }
        grains.resize(nKept);
        chunk.nInOrder = nKept;
        return;
    }
    // Still in order: the lowest are at the end.
    while (!grains.empty() && nCount < nMax) {
        link(grains.back());
        grains.pop_back();
    }
    chunk.nInOrder = grains.size();
}

CPoolChunkStock::CFreePiece* CPoolChunkStock::Take(int nMax, int& nCount)
{
    CFreePiece* pHead = nullptr;
    CFreePiece** ppLink = &pHead;
    nCount = 0;
    size_t w = m_nFirstHeldWord;
    for (; w < m_held.size() && nCount < nMax; ++w) {
        while (m_held[w] != 0 && nCount < nMax) {
            const size_t nChunk = w * 64 + size_t(__builtin_ctzll(m_held[w]));
            CChunk& chunk = *m_chunks[nChunk];
            TakeFromChunk(chunk, nMax, nCount, ppLink);
            if (chunk.grains.empty())
                m_held[w] &= ~(std::uint64_t(1) << (nChunk % 64));
        }
        if (m_held[w] != 0)
            break;
    }
    // The break above keeps w on a word with pieces left. When nothing is left, w is the size of
    // m_held, and Give lowers it again.
    m_nFirstHeldWord = w;
    *ppLink = nullptr;
    return pHead;
}
