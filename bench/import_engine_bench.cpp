// The import engine alone (no source file to read or decode): 100,000 animals with
// their sex, each naming a sire and a dam that come later in the source, added in
// automatic mode into an empty database, the parents linked when the pass ends, the
// change committed and the indexes brought up to date.
#include "document/kn_doc.h"
#include "fields/bool_field_val.h"
#include "fields/text_field_val.h"
#include "interchange/import_dlg.h"
#include "interchange/import_options_dlg.h"
#include "interchange/importing_dlg.h"
#include "platform/gui/resource_loader.h"
#include "platform/gui/win_app.h"
#include "storage/reg.h"
#include "tests/support/benchmark_application.h"
#include "ui/message_box.h"
#include "ui/ui_globals.h"
// The empty database the benchmarks share.
#include "tests/records/breeding_database.cpp"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

namespace {

constexpr int kAnimals = 100000;
constexpr UINT kDialogId = 9950;

// Styles as numbers (a pop-up with a caption): the script is compiled where the source
// tree and its headers are not at hand.
const char kDialogScript[] = R"(
9950 DIALOG 0, 0, 200, 60
STYLE 0x80C00000
CAPTION "Import Generated Animals"
FONT 8, "MS Sans Serif"
BEGIN
    DEFPUSHBUTTON "&Import...", 1, 33, 39, 50, 14
    PUSHBUTTON "Cancel", 2, 88, 39, 50, 14
END
)";

// Every box of the run (the question about columns) answered Yes.
class CYesToEveryBox : public CAppMessageBoxHandler {
public:
    int AppMessageBox(const char*, const char*, UINT, UINT, int, int, const char*) override { return IDYES; }
};

CString AnimalName(int i)
{
    char name[32];
    std::snprintf(name, sizeof(name), "Generated %06d", i);
    return name;
}

// Animals 0, 1, 2 ...: even ones male. The sire and the dam of animal i are animals
// further on (a male and a female some hundreds of rows later), or none near the end.
class CGeneratedAnimalsImport : public CImportDlg {
public:
    explicit CGeneratedAnimalsImport(CKnDoc& doc) : CImportDlg(&doc, kDialogId)
    {
        m_pOptions = &m_options;
        m_nRegisterIndex = 1;
        m_bHasFileName = FALSE;
        m_bAutomatic = TRUE;
        m_bShowSummary = FALSE;
    }
    void SaveOptions() override {}
    CImportOptionsDlg* CreateOptionsDlg() override { return nullptr; }
    void CopyOptions(CImportOptions& destination, const CImportOptions& source) override
    {
        destination.CopyFrom(source);
    }
    CString OpenSource(LPCTSTR) override
    {
        m_nNext = 0;
        return CString();
    }
    void CloseSource(LPCTSTR) override {}
    BOOL ReadNextRecord(BOOL& bError) override
    {
        bError = FALSE;
        if (m_nNext >= kAnimals)
            return FALSE;
        const int i = m_nNext++;
        CReg* pAnimals = m_pDocument->GetReg(1);
        auto* pName = new CTextFieldVal(a_str_name);
        pName->SetTextValue(AnimalName(i));
        AddImportValue(pAnimals, pName, field_none);
        auto* pSex = new CBOOLFieldVal(a_flag_male);
        pSex->SetValue(i % 2 == 0);
        AddImportValue(pAnimals, pSex, field_none);
        const int nLater = i + 200 + (i * 7919) % 600;
        const int nSire = nLater + nLater % 2;
        const int nDam = nLater + 1 - nLater % 2;
        if (nSire < kAnimals) {
            auto* pSire = new CTextFieldVal(a_str_name);
            pSire->SetTextValue(AnimalName(nSire));
            AddImportValue(pAnimals, pSire, a_refanimal_father);
        }
        if (nDam < kAnimals) {
            auto* pDam = new CTextFieldVal(a_str_name);
            pDam->SetTextValue(AnimalName(nDam));
            AddImportValue(pAnimals, pDam, a_refanimal_mother);
        }
        return TRUE;
    }

    CImportOptions m_options;
    int m_nNext = 0;
};

void BM_ImportAnimalsWithParentsLinkedAtTheEnd(benchmark::State& state)
{
    CString strError;
    if (!AfxRegisterResourceScript(kDialogScript, "", &strError)) {
        state.SkipWithError(strError.GetString());
        return;
    }
    CYesToEveryBox boxes;
    CAppMessageBoxHandler* pPrevious = SetAppMessageBoxHandler(&boxes);
    CImportDlg::s_bLegalWarningShown = TRUE;
    int nLinked = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto pDoc = NewEmptyDatabase();
        CGeneratedAnimalsImport import(*pDoc);
        import.Create(kDialogId, nullptr);
        state.ResumeTiming();
        import.RunImport();
        state.PauseTiming();
        CReg& animals = pDoc->GetAnimals();
        nLinked = 0;
        const CRegMap& map = animals.GetAllocationMap();
        for (DWORD n = map.FindNextSet(0); n < NO_RECORD; n = map.FindNextSet(n + 1))
            if (animals.ReadLinkField(n, a_refanimal_father) != NO_RECORD)
                ++nLinked;
        state.counters["animals"] = animals.GetAllocationMap().GetCount();
        import.DestroyWindow();
        pDoc.reset();
        state.ResumeTiming();
    }
    state.counters["with_sire"] = nLinked;
    SetAppMessageBoxHandler(pPrevious);
}
BENCHMARK(BM_ImportAnimalsWithParentsLinkedAtTheEnd)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    BenchmarkApplication bench(argc, argv);
    CWinApp program("Stirpex");
    InitUiGlobals();
    return bench.Run();
}
