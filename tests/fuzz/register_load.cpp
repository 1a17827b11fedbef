// A register read from arbitrary bytes, then used: records unpacked, single fields
// read, index positions found, and the register written again. Damage must end in the
// program's exception or a sound register.
#include "storage/reg_field_val_getter.h"
#include "storage/reg_index.h"
#include "tests/fuzz/fuzz_archive.h"
// The register tests' record type (a field of every kind, a tokenised name).
#include "storage/record_engine_ui.h"
#include "tests/storage/reg_test_types.cpp"

namespace {

void UseRegister(CReg& reg)
{
    int nVisited = 0;
    const CRegMap& map = reg.GetAllocationMap();
    for (DWORD n = map.FindNextSet(0); n < REG_MAP_NUMBERS && nVisited < 64; n = map.FindNextSet(n + 1), ++nVisited) {
        CRegFieldValGetter getter;
        getter.Fetch(&reg, n, a_str_name);
        getter.Fetch(&reg, n, g_int_u1);
        getter.Fetch(&reg, n, a_refanimal_father);
        reg.GetEnt(n);
    }
    for (int i = 0; i < reg.GetIndexCount(); ++i) {
        CRegIndex* pIndex = reg.GetIndex(i);
        for (int p = 0; p < pIndex->GetCount() && p < 16; ++p)
            pIndex->FindPosition(pIndex->GetEntNo(p));
        pIndex->FindFirstMatch(pIndex->GetSubset(), 0, NO_RECORD, 0);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Damage found in packed bytes would show the stop box, which ends the program.
    // The engine's plain user interface shows nothing.
    static CRecordEngineUi s_quiet;
    InstallRecordEngineUi(&s_quiet);
    CTestRegister t;
    CReg& reg = t.reg;
    BOOL bLoaded = FALSE;
    FuzzLoad(data, size, [&](CArchive& ar) {
        reg.Serialize(ar);
        bLoaded = TRUE;
    });
    if (!bLoaded)
        return 0;
    // Using what was read may still meet a link key on a field that links nowhere: the
    // program's invalid-argument exception, which the command loop reports.
    try {
        UseRegister(reg);
    } catch (CException* e) {
        e->Delete();
    }
    CMemFile file;
    try {
        CArchive ar(&file, CArchive::store);
        reg.Serialize(ar);
        ar.Close();
    } catch (CException* e) {
        e->Delete();
    }
    return 0;
}
