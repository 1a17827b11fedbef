// The memory of the record engine's many small objects: field values and records are
// made and dropped by the million when a large register is read, edited and committed,
// and the general heap spends more time sorting its free pieces than the engine spends
// on the records. Here each size (in steps of 16 bytes, up to MAX_POOLED_BYTES) has its
// own list of free pieces: a piece freed is the next one handed out, in constant time.
//
// Each thread keeps its own lists and gives a batch of pieces to a shared stock when it
// holds too many (or when it ends), and takes one from there before carving new memory,
// so that values made on one thread and dropped on another are used again. The memory
// stays with the pool for the life of the process. Under AddressSanitizer every piece
// comes from the general heap, so that a use after free is still found.
#pragma once

#include <cstddef>

class CSmallObjectPool {
public:
    static constexpr size_t MAX_POOLED_BYTES = 512;
    // FALSE under AddressSanitizer: then the pool hands out and takes back heap memory
    // only, and nothing else should keep spare memory either.
    static const bool POOLS_MEMORY;

    // nBytes of memory aligned for any object; never null (throws std::bad_alloc).
    static void* Allocate(size_t nBytes);
    // Gives back memory from Allocate with the same nBytes.
    static void Free(void* pMemory, size_t nBytes);
    // The same for the slots of object arrays, from blocks of their own: a record's
    // value array is touched when the record is read or copied, its values by every walk
    // over the register, which would step over the arrays between them.
    static void* AllocateSlots(size_t nBytes);
    static void FreeSlots(void* pMemory, size_t nBytes);

    // Makes the memory that the next new pieces of each kind are carved from resident,
    // up to nBytes a kind within the block being carved: each fresh page costs a fault
    // when first touched (dearer still in a virtual machine), which an idle moment can
    // pay ahead of the work that needs it. Answers the bytes made resident.
    static size_t PrepareFreshMemory(size_t nBytes);
};
