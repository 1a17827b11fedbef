// The interchange (OPSX) file of the generated 100,000-animal database, opened from its
// file as a user has it: every animal with its breeders and owners exported to a file,
// and that file imported through the import engine (automatic mode) into an empty
// database, after which the two databases are compared value by value (a difference
// fails the benchmark). Each is the first of its kind in a new process, as a user meets
// it; the import notes the most memory it held. Bytes per second are those of the file.
// The import runs through its dialog as a user's does, and headless.
#include "document/kn_doc.h"
#include "fields/field_val.h"
#include "interchange/import_dlg.h"
#include "interchange/import_opsx_dlg.h"
#include "interchange/import_opsx_source.h"
#include "interchange/opsx_export.h"
#include "interchange/opsx_ids.h"
#include "interchange/scripted_import_decisions.h"
#include "platform/gui/win_app.h"
#include "storage/ent.h"
#include "storage/ent_scope.h"
#include "storage/reg.h"
#include "tests/records/breeding_database_file.h"
#include "tests/support/benchmark_application.h"
#include "tests/support/fresh_process.h"
#include "ui/message_box.h"
#include "ui/ui_globals.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

class CYesToEveryBox : public CAppMessageBoxHandler {
public:
    int AppMessageBox(const char*, const char*, UINT, UINT, int, int, const char*) override { return IDYES; }
};

// Each process's own file.
std::string OpsxBenchPath()
{
    const char* pszFolder = std::getenv("TMPDIR");
    return std::string(pszFolder != nullptr ? pszFolder : "/tmp") + "/stirpex-opsx-bench-" +
           std::to_string(::getpid()) + ".xml";
}

ULONGLONG ExportToOpsx(CKnDoc& doc, const std::string& path)
{
    CExportOPSXOptions options;
    options.m_strFileName = path.c_str();
    options.m_nIncludeContacts = 1;
    options.m_nIncludeUserFields = 1;
    COpsxExport exporter(doc, options);
    CEntScope scope;
    scope.SetAllRecords(&doc.GetAnimals());
    return exporter.Run(scope, nullptr) ? exporter.GetBytesWritten() : 0;
}

// The database file (the first argument) opened, then exported.
const bool s_bExportRegistered =
    RegisterFreshWork("export-opsx", [](const std::vector<std::string>& args, CFreshTimings& timings) {
        SetUpRecordTypes();
        auto pDoc = OpenBreedingDatabase(args.at(0));
        if (!pDoc || pDoc->GetAnimals().GetAllocationMap().GetCount() == 0) {
            timings.Fail("the database did not open, or holds no animal");
            return;
        }
        const std::string path = OpsxBenchPath();
        timings.Restart();
        const ULONGLONG nBytes = ExportToOpsx(*pDoc, path);
        timings.Lap("export");
        timings.Note("animals", pDoc->GetAnimals().GetAllocationMap().GetCount());
        timings.Note("file_MB", double(nBytes) / 1e6);
        if (nBytes == 0)
            timings.Fail("the export failed");
        std::remove(path.c_str());
    });

void BM_ExportDatabaseToOpsxFirstAfterOpening(benchmark::State& state)
{
    const std::string& strPath = BreedingDatabaseFile();
    if (strPath.empty()) {
        state.SkipWithError("the database was not written");
        return;
    }
    CFreshRounds rounds(state);
    for (auto _ : state)
        if (!rounds.Run("export-opsx", {strPath}))
            break;
}
BENCHMARK(BM_ExportDatabaseToOpsxFirstAfterOpening)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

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

// The OPSX file (the first argument) imported into a new database, which is then
// compared with the database it was exported from (the second argument). Through the
// dialog's OK with its pass and progress windows, or headless (the format's source and
// a run, no dialog, its one question answered by a script).
void ImportOpsx(const std::vector<std::string>& args, CFreshTimings& timings, bool bHeadless)
{
    CYesToEveryBox boxes;
    SetAppMessageBoxHandler(&boxes);
    CImportDlg::s_bLegalWarningShown = TRUE;
    auto pImported = NewEmptyDatabase();
    // The import timed, with the most memory it held.
    const auto timeImport = [&timings](const std::function<void()>& import) {
        const double dBefore = CFreshTimings::PeakMegabytes();
        timings.Restart();
        import();
        timings.Lap("import");
        timings.Note("import_peak_MB", CFreshTimings::PeakMegabytes());
        timings.Note("before_import_MB", dBefore);
    };
    BOOL bCompleted = FALSE;
    if (bHeadless) {
        CImportOPSXSource source(*pImported);
        CScriptedImportDecisions decisions;
        CImportRun import(pImported.get(), &source, &decisions);
        import.m_bAutomatic = TRUE;
        import.m_bShowSummary = FALSE;
        timeImport([&] { import.Run(args.at(0).c_str()); });
        bCompleted = import.GetRunOutcome() == CImportRun::RUN_COMPLETED;
    } else {
        CImportOPSXDlg import(pImported.get());
        import.Create(IDD_IMPORT_OPSX, nullptr);
        import.m_options.m_strFileName = args.at(0).c_str();
        import.GetRun().m_bAutomatic = TRUE;
        import.GetRun().m_bShowSummary = FALSE;
        import.UpdateData(FALSE);
        timeImport([&] { import.RunImport(); });
        bCompleted = import.GetRun().GetRunOutcome() == CImportRun::RUN_COMPLETED;
        import.DestroyWindow();
    }
    if (!bCompleted) {
        timings.Fail("the import did not complete");
        return;
    }
    auto pExported = OpenBreedingDatabase(args.at(1));
    if (!pExported) {
        timings.Fail("the exported database did not open");
        return;
    }
    const auto after = AnimalTexts(*pImported);
    timings.Note("animals", double(after.size()));
    timings.Note("contacts", pImported->GetContacts().GetAllocationMap().GetCount());
    if (after.empty() || AnimalTexts(*pExported) != after)
        timings.Fail("the imported animals differ from the exported ones");
}

const bool s_bImportRegistered =
    RegisterFreshWork("import-opsx", [](const std::vector<std::string>& args, CFreshTimings& timings) {
        ImportOpsx(args, timings, false);
    });
const bool s_bHeadlessImportRegistered =
    RegisterFreshWork("import-opsx-headless", [](const std::vector<std::string>& args, CFreshTimings& timings) {
        ImportOpsx(args, timings, true);
    });

void ImportOpsxRounds(benchmark::State& state, const char* pszWork)
{
    const std::string& strDatabase = BreedingDatabaseFile();
    auto pDoc = strDatabase.empty() ? nullptr : OpenBreedingDatabase(strDatabase);
    const std::string path = OpsxBenchPath();
    const ULONGLONG nBytes = pDoc != nullptr ? ExportToOpsx(*pDoc, path) : 0;
    pDoc.reset();
    if (nBytes == 0) {
        state.SkipWithError("the file to import was not written");
        return;
    }
    {
        CFreshRounds rounds(state);
        for (auto _ : state)
            if (!rounds.Run(pszWork, {path, strDatabase}))
                break;
    }
    state.SetBytesProcessed(int64_t(nBytes) * int64_t(state.iterations()));
    state.counters["file_MB"] = double(nBytes) / 1e6;
    std::remove(path.c_str());
}

void BM_ImportOpsxIntoEmptyDatabase(benchmark::State& state) { ImportOpsxRounds(state, "import-opsx"); }
BENCHMARK(BM_ImportOpsxIntoEmptyDatabase)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

void BM_ImportOpsxIntoEmptyDatabaseHeadless(benchmark::State& state)
{
    ImportOpsxRounds(state, "import-opsx-headless");
}
BENCHMARK(BM_ImportOpsxIntoEmptyDatabaseHeadless)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    BenchmarkApplication bench(argc, argv);
    CWinApp program("Stirpex");
    InitUiGlobals();
    int nExitCode = 0;
    if (RunFreshWorkIfAsked(argc, argv, nExitCode))
        return nExitCode;
    return bench.Run();
}
