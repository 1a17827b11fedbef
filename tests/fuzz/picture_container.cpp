// Reads outside bytes as the program's own picture container: a container
// either unpacks to exactly its stored size or is refused with an empty block.
#include "foundation/byte_block.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 1u << 20)
        return 0;
    BYTE_BLOCK block;
    InitByteBlock(block);
    BOOL ok = UnpackScrambledBytes(block, data, (DWORD)size, 7);
    if (!ok && (block.pData != nullptr || block.nSize != 0))
        abort();
    if (ok && size >= 8 && block.nSize != (DWORD)(data[4] | data[5] << 8 | data[6] << 16 | (DWORD)data[7] << 24))
        abort();
    FreeByteBlock(block);
    return 0;
}
