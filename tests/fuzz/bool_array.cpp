// Loads outside bytes as the archive form of a bit array.
#include "foundation/bool_array.h"
#include "tests/fuzz/fuzz_archive.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzLoad(data, size, [](CArchive& ar) {
        CBOOLArray bits;
        bits.Serialize(ar);
        bits.CountSetBits();
    });
    return 0;
}
