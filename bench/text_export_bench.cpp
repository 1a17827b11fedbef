// The text export of the generated 100,000-animal database to a CSV file, as a user runs
// it: ten columns (name, title, sex, date of birth, breed, registration number, sire,
// dam, breeder, owner) between double quotes with a heading line, written beside the
// file and renamed over it. The database is opened from its file, and the export is the
// first after opening it, each round in a new process (as a user meets it), then a
// second one in the same process (export_again_ms). Bytes per second are those of the
// file.
#include "document/kn_doc.h"
#include "interchange/adorned_output_field.h"
#include "interchange/export_text_file_layout.h"
#include "interchange/text_export_writer.h"
#include "platform/gui/win_app.h"
#include "render/bracket_functions.h"
#include "storage/ent_scope.h"
#include "storage/reg.h"
#include "tests/records/breeding_database_file.h"
#include "tests/support/benchmark_application.h"
#include "tests/support/fresh_process.h"
#include "ui/ui_globals.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

CExportTextFileLayout CsvLayout()
{
    CExportTextFileLayout layout;
    layout.m_nQuotation = CExportTextFileLayout::QUOTATION_DOUBLE;
    for (const char* pszCode : {"Name", "Title", "Sex", "DateOfBirth", "Breed", "RegNo", "FatherName", "MotherName",
                                "BreederFullName", "OwnerFullName"}) {
        CAdornedOutputField column;
        column.SetCode(pszCode);
        layout.m_columns.Add(column.SaveToString());
    }
    return layout;
}

std::string CsvPath()
{
    const char* pszFolder = std::getenv("TMPDIR");
    return std::string(pszFolder != nullptr ? pszFolder : "/tmp") + "/stirpex-csv-bench-" + std::to_string(::getpid()) +
           ".csv";
}

BOOL ExportToCsv(CReg& animals, const CExportTextFileLayout& layout, const std::string& strPath)
{
    CEntScope scope;
    scope.SetAllRecords(&animals);
    CTextExportWriter writer(animals, layout);
    return writer.WriteFile(scope, strPath.c_str(), nullptr, nullptr) == CTextExportWriter::DONE;
}

// The database file (the argument) opened, then exported twice.
const bool s_bExportRegistered =
    RegisterFreshWork("export-csv", [](const std::vector<std::string>& args, CFreshTimings& timings) {
        SetUpRecordTypes();
        auto pDoc = OpenBreedingDatabase(args.at(0));
        if (!pDoc || pDoc->GetAnimals().GetAllocationMap().GetCount() == 0) {
            timings.Fail("the database did not open, or holds no animal");
            return;
        }
        CReg& animals = pDoc->GetAnimals();
        const CExportTextFileLayout layout = CsvLayout();
        const std::string strPath = CsvPath();
        timings.Restart();
        if (!ExportToCsv(animals, layout, strPath))
            timings.Fail("the export failed");
        timings.Lap("export");
        ExportToCsv(animals, layout, strPath);
        timings.Lap("export_again");
        const auto nBytes = std::filesystem::exists(strPath) ? std::filesystem::file_size(strPath) : 0;
        timings.Note("animals", animals.GetAllocationMap().GetCount());
        timings.Note("file_MB", double(nBytes) / 1e6);
        if (nBytes == 0)
            timings.Fail("the export wrote nothing");
        std::remove(strPath.c_str());
    });

void BM_ExportDatabaseToCsvFirstAfterOpening(benchmark::State& state)
{
    const std::string& strPath = BreedingDatabaseFile();
    if (strPath.empty()) {
        state.SkipWithError("the database was not written");
        return;
    }
    CFreshRounds rounds(state);
    for (auto _ : state)
        if (!rounds.Run("export-csv", {strPath}))
            break;
}
BENCHMARK(BM_ExportDatabaseToCsvFirstAfterOpening)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    BenchmarkApplication bench(argc, argv);
    CWinApp program("Stirpex");
    InitUiGlobals();
    // Names made from templates evaluate their bracket functions, as in the program.
    CReg::s_pfnExpandBracketFunctions = &ExpandBracketFunctions;
    int nExitCode = 0;
    if (RunFreshWorkIfAsked(argc, argv, nExitCode))
        return nExitCode;
    return bench.Run();
}
