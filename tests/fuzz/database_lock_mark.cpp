// The mark beside a database may come from any copy of the program on any computer
// sharing the folder, or be any file of that name: any bytes must read as an owner, and
// what was read must come back the same once written and read again.
#include "document/database_lock.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    const CDatabaseLockOwner owner = CDatabaseLockOwner::ParseMark(text);
    const CDatabaseLockOwner again = CDatabaseLockOwner::ParseMark(owner.FormatMark());
    if (again.strUser != owner.strUser || again.strFullName != owner.strFullName || again.strHost != owner.strHost ||
        again.strMachine != owner.strMachine || again.strBoot != owner.strBoot || again.nProcess != owner.nProcess ||
        again.nProcessStart != owner.nProcessStart || again.nOpened != owner.nOpened || again.strKey != owner.strKey ||
        again.IsReadable() != owner.IsReadable())
        std::abort();
    return 0;
}
