// The pieces of one size that the threads of the small-object pool gave up: kept by the
// chunk of their block they lie in, and handed out again lowest chunk first, each chunk's
// lowest addresses first (small_object_pool.cpp says why).
//
// A chunk keeps the places of its pieces in a list of its own instead of linking them
// through the pieces: a large register's freed pieces are cold by the time they are
// handed out again, and following a link from piece to piece waits for memory at each.
// What a batch leaves over of a chunk stays in order, so that the next batch is taken
// from its end without sorting the chunk again; only pieces given since are sorted in.
//
// Blocks are BLOCK_BYTES large, aligned to their size, and begin with their number (an
// unsigned 32-bit value), which orders their chunks. Not thread-safe: the pool holds a
// lock around it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class CPoolChunkStock {
public:
    static constexpr size_t GRAIN = 16;
    static constexpr size_t BLOCK_BYTES = 2 * 1024 * 1024;
    static constexpr size_t CHUNK_BYTES = 64 * 1024;

    struct CFreePiece {
        CFreePiece* pNext;
    };

    // Takes over a list of pieces (GRAIN-aligned, each inside a block).
    void Give(CFreePiece* pPieces);
    // Up to nMax of the lowest pieces, as one list in that order; null when none are held.
    CFreePiece* Take(int nMax, int& nCount);

private:
    static constexpr size_t kChunksPerBlock = BLOCK_BYTES / CHUNK_BYTES;
    static constexpr size_t kGrains = CHUNK_BYTES / GRAIN;
    static size_t ChunkOf(const CFreePiece* pPiece);

    struct CChunk {
        std::uintptr_t nStart = 0;
        // Each piece's grain within the chunk: the first nInOrder from highest to lowest
        // (what the last batch left), then those given since, as they came.
        std::vector<std::uint16_t> grains;
        size_t nInOrder = 0;
    };
    // Appends the chunk's lowest pieces, up to nMax in all, to the list that ends at ppLink.
    static void TakeFromChunk(CChunk& chunk, int nMax, int& nCount, CFreePiece**& ppLink);

    std::vector<std::unique_ptr<CChunk>> m_chunks;
    // A bit for each chunk that holds any piece; the words before m_nFirstHeldWord hold none.
    std::vector<std::uint64_t> m_held;
    size_t m_nFirstHeldWord = 0;
};
