// The settings file is read from disk at every start: any bytes must either
// parse or be refused, and what parses must survive being written and read again.
#include "platform/core/registry_tree.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    RegistryKeyNode root;
    std::string error;
    if (!ParseRegistryText(text, root, error))
        return 0;
    const std::string written = FormatRegistryText(root);
    RegistryKeyNode again;
    if (!ParseRegistryText(written, again, error) || !(again == root))
        std::abort();
    return 0;
}
