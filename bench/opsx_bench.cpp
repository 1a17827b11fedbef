// The interchange (OPSX) file of the generated 100,000-animal database: every animal
// with its breeders and owners exported to a file, and that file imported through the
// import engine (automatic mode) into an empty database, after which the two databases
// are compared value by value (a difference fails the benchmark). Bytes per second are
// those of the file.
#include "document/kn_doc.h"
#include "fields/field_val.h"
#include "interchange/import_dlg.h"
#include "interchange/import_opsx_dlg.h"
#include "interchange/opsx_export.h"
#include "interchange/opsx_ids.h"
#include "platform/gui/win_app.h"
#include "storage/ent.h"
#include "storage/ent_scope.h"
#include "storage/reg.h"
#include "tests/support/benchmark_application.h"
#include "ui/message_box.h"
#include "ui/ui_globals.h"
// The generated database the benchmarks share.
#include "tests/records/breeding_database.cpp"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

class CYesToEveryBox : public CAppMessageBoxHandler {
public:
    int AppMessageBox(const char*, const char*, UINT, UINT, int, int, const char*) override { return IDYES; }
};

std::string OpsxBenchPath()
{
    const char* pszFolder = std::getenv("TMPDIR");
    return std::string(pszFolder != nullptr ? pszFolder : "/tmp") + "/stirpex-opsx-bench-" +
           std::to_string(::getpid()) + ".xml";
}

CKnDoc& GeneratedDatabase()
{
    static std::unique_ptr<CKnDoc> s_pDoc;
    if (s_pDoc == nullptr) {
        s_pDoc = NewEmptyDatabase();
        GenerateBreedingDatabase(*s_pDoc);
    }
    return *s_pDoc;
}

ULONGLONG ExportGenerated(const std::string& path)
{
    CExportOPSXOptions options;
    options.m_strFileName = path.c_str();
    options.m_nIncludeContacts = 1;
    options.m_nIncludeUserFields = 1;
    COpsxExport exporter(GeneratedDatabase(), options);
    CEntScope scope;
    scope.SetAllRecords(&GeneratedDatabase().GetAnimals());
    return exporter.Run(scope, nullptr) ? exporter.GetBytesWritten() : 0;
}

void BM_ExportGeneratedDatabaseToOpsx(benchmark::State& state)
{
    CKnDoc& doc = GeneratedDatabase();
    const std::string path = OpsxBenchPath();
    ULONGLONG nBytes = 0;
    for (auto _ : state) {
        nBytes = ExportGenerated(path);
        if (nBytes == 0) {
            state.SkipWithError("the export failed");
            break;
        }
    }
    state.SetBytesProcessed(int64_t(nBytes) * int64_t(state.iterations()));
    state.counters["animals"] = doc.GetAnimals().GetAllocationMap().GetCount();
    state.counters["file_MB"] = double(nBytes) / 1e6;
    std::remove(path.c_str());
}
BENCHMARK(BM_ExportGeneratedDatabaseToOpsx)->Unit(benchmark::kMillisecond)->Iterations(3);

// Each animal's exported values as texts (links as the linked record's name), by name.
std::map<std::string, std::string> AnimalTexts(CKnDoc& doc)
{
    const EField fields[] = {a_flag_male,        a_flag_entire,        a_date_birth,
                             a_str_breed,        a_str_regno,          a_refanimal_father,
                             a_refanimal_mother, a_refcontact_breeder, a_refcontact_owner};
    std::map<std::string, std::string> texts;
    CReg& animals = doc.GetAnimals();
    const CRegMap& map = animals.GetAllocationMap();
    for (DWORD n = map.FindNextSet(0); n < NO_RECORD; n = map.FindNextSet(n + 1)) {
        CEnt* pEnt = animals.GetEnt(n);
        std::string text;
        for (EField nField : fields) {
            if (CReg* pLinked = animals.GetLinkedRegister(nField)) {
                const DWORD nTarget = pEnt->GetRefField(nField);
                const EField nName = pLinked == &animals ? a_str_name : c_str_surname;
                text += nTarget < NO_RECORD ? pLinked->GetEnt(nTarget)->GetFieldText(nName).GetString() : "";
            } else {
                const CFieldVal* pValue = pEnt->GetFieldVal(nField);
                text += pValue != nullptr ? pValue->GetCanonicalText().GetString() : "";
            }
            text += '|';
        }
        texts[pEnt->GetFieldText(a_str_name).GetString()] = text;
        animals.TrimRecordCache();
    }
    return texts;
}

void BM_ImportOpsxIntoEmptyDatabase(benchmark::State& state)
{
    CYesToEveryBox boxes;
    CAppMessageBoxHandler* pPrevious = SetAppMessageBoxHandler(&boxes);
    CImportDlg::s_bLegalWarningShown = TRUE;
    const std::string path = OpsxBenchPath();
    const ULONGLONG nBytes = ExportGenerated(path);
    std::unique_ptr<CKnDoc> pImported;
    for (auto _ : state) {
        state.PauseTiming();
        pImported = NewEmptyDatabase();
        auto pDialog = std::make_unique<CImportOPSXDlg>(pImported.get());
        pDialog->Create(IDD_IMPORT_OPSX, nullptr);
        pDialog->m_options.m_strFileName = path.c_str();
        pDialog->m_bAutomatic = TRUE;
        pDialog->m_bShowSummary = FALSE;
        pDialog->UpdateData(FALSE);
        state.ResumeTiming();
        pDialog->RunImport();
        state.PauseTiming();
        const BOOL bCompleted = pDialog->GetRunOutcome() == CImportDlg::RUN_COMPLETED;
        pDialog->DestroyWindow();
        state.ResumeTiming();
        if (!bCompleted) {
            state.SkipWithError("the import did not complete");
            break;
        }
    }
    state.SetBytesProcessed(int64_t(nBytes) * int64_t(state.iterations()));
    if (pImported != nullptr) {
        const auto before = AnimalTexts(GeneratedDatabase());
        const auto after = AnimalTexts(*pImported);
        state.counters["animals"] = double(after.size());
        state.counters["contacts"] = pImported->GetContacts().GetAllocationMap().GetCount();
        if (before != after)
            state.SkipWithError("the imported animals differ from the exported ones");
    }
    std::remove(path.c_str());
    SetAppMessageBoxHandler(pPrevious);
}
BENCHMARK(BM_ImportOpsxIntoEmptyDatabase)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    BenchmarkApplication bench(argc, argv);
    CWinApp program("Stirpex");
    InitUiGlobals();
    return bench.Run();
}
