// Stored field arrays and the arrays of conditions and sort keys.
#include "fields/field_array.h"
#include "fields/field_compare_data.h"
#include "fields/field_match_data.h"
#include "tests/fuzz/fuzz_archive.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    // The first byte picks the reader, the rest is its block.
    const uint8_t* block = data + 1;
    const size_t n = size - 1;
    switch (data[0] % 3) {
        case 0:
            FuzzLoad(block, n, [](CArchive& ar) {
                CFieldArray fields;
                fields.Serialize(ar);
                fields.BuildLookup();
                (void)fields.Contains(a_str_name);
            });
            break;
        case 1:
            FuzzLoad(block, n, [](CArchive& ar) {
                CFieldMatchDataArray conditions;
                conditions.Serialize(ar);
            });
            break;
        default:
            FuzzLoad(block, n, [](CArchive& ar) {
                CFieldCompareDataArray keys;
                keys.Serialize(ar);
            });
            break;
    }
    return 0;
}
