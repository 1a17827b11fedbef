// The record of the kept versions beside a database may be damaged, cut short, or any
// file of that name: any bytes must read as a record (of nothing, if need be), and what
// was read must come back the same once written and read again.
#include "document/version_ledger.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    CVersionLedger ledger;
    ledger.Parse(CString(reinterpret_cast<const char*>(data), int(size)));
    const CString written = ledger.FormatText();
    CVersionLedger again;
    again.Parse(written);
    if (again.FormatText() != written)
        std::abort();
    return 0;
}
