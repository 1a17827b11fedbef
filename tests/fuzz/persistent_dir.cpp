// Reads outside bytes as an archived tree of in-memory files: damage must end
// in the archive exception, never a crash, a hang or a runaway allocation.
#include "foundation/persistent_dir.h"
#include "tests/fuzz/fuzz_archive.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzLoad(data, size, [](CArchive& ar) {
        CPersistentDir dir;
        dir.Serialize(ar);
    });
    return 0;
}
