// Stored token stores, and packed tokenised strings decoded against them.
#include "storage/token_store.h"
#include "tests/fuzz/fuzz_archive.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CTokenStore store;
    FuzzLoad(data, size, [&](CArchive& ar) { store.Serialize(ar); });
    for (int t = 0; t < store.GetCount(); t += 13) {
        int n = 0;
        LPCTSTR p = store.GetTokenText(t, &n);
        if (p != nullptr)
            store.FindToken(p, n);
    }
    store.FindOrAddToken("Probe");
    // The same bytes as a packed tokenised string.
    CTokenizedString s;
    if (s.Load(data, int(size)) > 0) {
        CString text;
        s.Decode(text, store);
    }
    return 0;
}
