// Evaluates arbitrary output texts as bracket expressions: whatever a form
// text or name template holds, the expansion ends, stays within its bounds
// and never reads or writes outside its buffers.
#include "render/bracket_functions.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string text(reinterpret_cast<const char*>(data), size);
    text = text.c_str();
    CString expanded = ExpandBracketFunctions(text.c_str());
    // plain text is copied and results are cut at 256 KiB
    if (static_cast<size_t>(expanded.GetLength()) > text.size() + 256 * 1024)
        abort();
    // text without a group comes back unchanged
    if (text.find('[') == std::string::npos && text != static_cast<const char*>(expanded))
        abort();
    EvalBracketFunction(text.c_str());
    return 0;
}
