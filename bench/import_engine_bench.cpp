// The import engine alone (no source file to read or decode, no window): 100,000
// animals with their sex, each naming a sire and a dam that come later in the source,
// added in automatic mode into an empty database, the parents linked when the pass
// ends, the change committed and the indexes brought up to date. The run is headless,
// its one question (the columns of the imported fields) answered by a script.
#include "document/kn_doc.h"
#include "fields/bool_field_val.h"
#include "fields/text_field_val.h"
#include "interchange/import_options.h"
#include "interchange/import_run.h"
#include "interchange/scripted_import_decisions.h"
#include "platform/gui/win_app.h"
#include "storage/reg.h"
#include "tests/support/benchmark_application.h"
#include "ui/ui_globals.h"
// The empty database the benchmarks share.
#include "tests/records/breeding_database.cpp"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

namespace {

constexpr int kAnimals = 100000;
CString AnimalName(int i)
{
    char name[32];
    std::snprintf(name, sizeof(name), "Generated %06d", i);
    return name;
}

// Animals 0, 1, 2 ...: even ones male. The sire and the dam of animal i are animals
// further on (a male and a female some hundreds of rows later), or none near the end.
class CGeneratedAnimals : public CImportSource {
public:
    explicit CGeneratedAnimals(CKnDoc& doc) : m_doc(doc) {}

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
        CReg* pAnimals = &m_doc.GetAnimals();
        auto* pName = new CTextFieldVal(a_str_name);
        pName->SetTextValue(AnimalName(i));
        m_pRun->AddImportValue(pAnimals, pName, field_none);
        auto* pSex = new CBOOLFieldVal(a_flag_male);
        pSex->SetValue(i % 2 == 0);
        m_pRun->AddImportValue(pAnimals, pSex, field_none);
        const int nLater = i + 200 + (i * 7919) % 600;
        const int nSire = nLater + nLater % 2;
        const int nDam = nLater + 1 - nLater % 2;
        if (nSire < kAnimals) {
            auto* pSire = new CTextFieldVal(a_str_name);
            pSire->SetTextValue(AnimalName(nSire));
            m_pRun->AddImportValue(pAnimals, pSire, a_refanimal_father);
        }
        if (nDam < kAnimals) {
            auto* pDam = new CTextFieldVal(a_str_name);
            pDam->SetTextValue(AnimalName(nDam));
            m_pRun->AddImportValue(pAnimals, pDam, a_refanimal_mother);
        }
        return TRUE;
    }

    CImportRun* m_pRun = nullptr;

private:
    CKnDoc& m_doc;
    int m_nNext = 0;
};

void BM_ImportAnimalsWithParentsLinkedAtTheEnd(benchmark::State& state)
{
    int nLinked = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto pDoc = NewEmptyDatabase();
        CGeneratedAnimals source(*pDoc);
        CScriptedImportDecisions decisions;
        CImportOptions options;
        CImportRun run(pDoc.get(), &source, &decisions);
        source.m_pRun = &run;
        run.m_pOptions = &options;
        run.m_nRegisterIndex = 1;
        run.m_bAutomatic = TRUE;
        run.m_bShowSummary = FALSE;
        state.ResumeTiming();
        const CImportRun::ERunOutcome nOutcome = run.Run(nullptr);
        state.PauseTiming();
        if (nOutcome != CImportRun::RUN_COMPLETED || decisions.AskedCount() != 1) {
            state.SkipWithError("the run did not complete, or asked more than the columns");
            break;
        }
        CReg& animals = pDoc->GetAnimals();
        nLinked = 0;
        const CRegMap& map = animals.GetAllocationMap();
        for (DWORD n = map.FindNextSet(0); n < NO_RECORD; n = map.FindNextSet(n + 1))
            if (animals.ReadLinkField(n, a_refanimal_father) != NO_RECORD)
                ++nLinked;
        state.counters["animals"] = animals.GetAllocationMap().GetCount();
        pDoc.reset();
        state.ResumeTiming();
    }
    state.counters["with_sire"] = nLinked;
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
