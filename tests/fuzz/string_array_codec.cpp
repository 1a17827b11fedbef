// Decodes outside texts as string-array codec texts; a text that decodes
// must encode to a text that decodes to the same strings.
#include "foundation/string_array_codec.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string text(reinterpret_cast<const char*>(data), size);
    text = text.c_str(); // the codec reads NUL-terminated texts
    CStringArray array;
    if (!DecodeStringArray(text.c_str(), array))
        return 0;
    CStringArray again;
    if (!DecodeStringArray(EncodeStringArray(array), again) || again.GetSize() != array.GetSize())
        abort();
    for (INT_PTR i = 0; i < array.GetSize(); ++i)
        if (array[i] != again[i])
            abort();
    return 0;
}
