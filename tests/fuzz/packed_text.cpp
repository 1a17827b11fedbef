// Decodes outside texts as packed configuration texts, and checks that any
// text packs and unpacks to itself.
#include "foundation/packed_text.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string text(reinterpret_cast<const char*>(data), size);
    text = text.c_str();
    DecodePackedText(text.c_str());
    if (DecodePackedText(EncodePackedText(text.c_str())) != CString(text.c_str()))
        abort();
    return 0;
}
