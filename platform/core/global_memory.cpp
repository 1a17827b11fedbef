#include "platform/core/global_memory.h"

#include "platform/core/win_error.h"

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <unordered_map>

namespace {

struct Block {
    void* bytes = nullptr;
    SIZE_T size = 0;
    UINT locks = 0;
    bool movable = false;
};

struct Blocks {
    std::mutex mutex;
    std::unordered_map<HGLOBAL, Block> byHandle;
    std::unordered_map<const void*, HGLOBAL> byAddress;
};

Blocks& All()
{
    static Blocks blocks;
    return blocks;
}

// The table is made before the program starts: statics made once it runs
// (caches, files kept open) are then destroyed before the table, and the
// blocks they free at the end still find it.
[[maybe_unused]] const Blocks& g_tableMadeFirst = All();

// A token for a movable block: never an address of block bytes.
HGLOBAL NewToken() { return static_cast<HGLOBAL>(new char); }

void* Allocate(SIZE_T bytes, bool zero)
{
    // malloc(0) may give NULL; a block of no bytes is still a block.
    void* p = zero ? std::calloc(bytes != 0 ? bytes : 1, 1) : std::malloc(bytes != 0 ? bytes : 1);
    if (p == nullptr)
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return p;
}

// Runs `f(block)` for the block of a handle under the lock; `failure` (with
// ERROR_INVALID_HANDLE) for a handle that is not a block.
template <typename R, typename F>
R WithBlock(HGLOBAL mem, R failure, F&& f)
{
    Blocks& b = All();
    std::lock_guard<std::mutex> guard(b.mutex);
    auto it = b.byHandle.find(mem);
    if (it == b.byHandle.end()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return failure;
    }
    return f(it->second);
}

} // namespace

HGLOBAL GlobalAlloc(UINT flags, SIZE_T bytes)
{
    void* p = Allocate(bytes, (flags & GMEM_ZEROINIT) != 0);
    if (p == nullptr)
        return nullptr;
    Blocks& b = All();
    std::lock_guard<std::mutex> guard(b.mutex);
    const bool movable = (flags & GMEM_MOVEABLE) != 0;
    HGLOBAL handle = movable ? NewToken() : static_cast<HGLOBAL>(p);
    b.byHandle[handle] = Block{p, bytes, 0, movable};
    b.byAddress[p] = handle;
    return handle;
}

HGLOBAL GlobalReAlloc(HGLOBAL mem, SIZE_T bytes, UINT flags)
{
    Blocks& b = All();
    std::lock_guard<std::mutex> guard(b.mutex);
    auto it = b.byHandle.find(mem);
    if (it == b.byHandle.end()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    Block& block = it->second;
    if (flags & GMEM_MODIFY)
        return mem; // only attributes change, which we do not keep
    // A fixed block may only change in place unless the caller lets it move.
    if (!block.movable && !(flags & GMEM_MOVEABLE)) {
        if (bytes > block.size) {
            SetLastError(ERROR_NOT_ENOUGH_MEMORY);
            return nullptr;
        }
        block.size = bytes;
        return mem;
    }
    void* p = std::realloc(block.bytes, bytes != 0 ? bytes : 1);
    if (p == nullptr) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    if ((flags & GMEM_ZEROINIT) && bytes > block.size)
        std::memset(static_cast<char*>(p) + block.size, 0, bytes - block.size);
    b.byAddress.erase(block.bytes);
    Block moved = block;
    moved.bytes = p;
    moved.size = bytes;
    HGLOBAL handle = mem;
    if (!moved.movable && p != block.bytes) {
        b.byHandle.erase(it);
        handle = static_cast<HGLOBAL>(p);
    }
    b.byHandle[handle] = moved;
    b.byAddress[p] = handle;
    return handle;
}

HGLOBAL GlobalFree(HGLOBAL mem)
{
    if (mem == nullptr)
        return nullptr;
    Blocks& b = All();
    std::lock_guard<std::mutex> guard(b.mutex);
    auto it = b.byHandle.find(mem);
    if (it == b.byHandle.end()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return mem;
    }
    b.byAddress.erase(it->second.bytes);
    std::free(it->second.bytes);
    if (it->second.movable)
        delete static_cast<char*>(mem);
    b.byHandle.erase(it);
    return nullptr;
}

LPVOID GlobalLock(HGLOBAL mem)
{
    return WithBlock(mem, static_cast<LPVOID>(nullptr), [](Block& block) {
        if (block.movable && block.locks < GMEM_LOCKCOUNT)
            ++block.locks;
        return block.bytes;
    });
}

BOOL GlobalUnlock(HGLOBAL mem)
{
    return WithBlock(mem, FALSE, [](Block& block) -> BOOL {
        if (block.locks == 0) {
            SetLastError(ERROR_NOT_LOCKED);
            return FALSE;
        }
        if (--block.locks == 0) {
            SetLastError(NO_ERROR);
            return FALSE;
        }
        return TRUE;
    });
}

SIZE_T GlobalSize(HGLOBAL mem)
{
    return WithBlock(mem, SIZE_T{0}, [](Block& block) { return block.size; });
}

UINT GlobalFlags(HGLOBAL mem)
{
    Blocks& b = All();
    std::lock_guard<std::mutex> guard(b.mutex);
    auto it = b.byHandle.find(mem);
    return it == b.byHandle.end() ? GMEM_INVALID_HANDLE : it->second.locks;
}

HGLOBAL GlobalHandle(LPCVOID mem)
{
    Blocks& b = All();
    std::lock_guard<std::mutex> guard(b.mutex);
    auto it = b.byAddress.find(mem);
    if (it == b.byAddress.end()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    return it->second;
}
