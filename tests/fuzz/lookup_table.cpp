// Loads outside bytes as a lookup-table file: every entry read must be found
// again by its key.
#include "foundation/lookup_table.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // a scratch file of this process in TMPDIR, gone again once it is read
    static const std::string path =
        (std::filesystem::temp_directory_path() / ("stirpex-fuzz-lookup-" + std::to_string(getpid()) + ".txt"))
            .string();
    FILE* file = fopen(path.c_str(), "wb");
    if (file == nullptr)
        return 0;
    fwrite(data, 1, size, file);
    fclose(file);
    CLookupTable table;
    const bool loaded = table.Load(path.c_str(), ',');
    std::remove(path.c_str());
    if (!loaded)
        abort();
    for (int i = 0; i < table.GetCount(); ++i) {
        int index = -1;
        if (table.GetAt(i)->m_strKey.IsEmpty() || table.Lookup(table.GetAt(i)->m_strKey, &index) == nullptr)
            abort();
    }
    return 0;
}
