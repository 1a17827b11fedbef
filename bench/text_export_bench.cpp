// The text export of the generated 100,000-animal database to a CSV file, as a user runs
// it: ten columns (name, title, sex, date of birth, breed, registration number, sire,
// dam, breeder, owner) between double quotes with a heading line, written beside the
// file and renamed over it. Bytes per second are those of the file.
#include "document/kn_doc.h"
#include "interchange/adorned_output_field.h"
#include "interchange/export_text_file_layout.h"
#include "interchange/text_export_writer.h"
#include "platform/gui/win_app.h"
#include "render/bracket_functions.h"
#include "storage/ent_scope.h"
#include "storage/reg.h"
#include "tests/support/benchmark_application.h"
#include "ui/ui_globals.h"
// The generated database the benchmarks share.
#include "tests/records/breeding_database.cpp"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

CKnDoc& GeneratedDatabase()
{
    static std::unique_ptr<CKnDoc> s_pDoc;
    if (s_pDoc == nullptr) {
        s_pDoc = NewEmptyDatabase();
        GenerateBreedingDatabase(*s_pDoc);
    }
    return *s_pDoc;
}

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

void BM_ExportGeneratedDatabaseToCsv(benchmark::State& state)
{
    CReg& animals = GeneratedDatabase().GetAnimals();
    const CExportTextFileLayout layout = CsvLayout();
    const char* pszFolder = std::getenv("TMPDIR");
    const std::string path = std::string(pszFolder != nullptr ? pszFolder : "/tmp") + "/stirpex-csv-bench-" +
                             std::to_string(::getpid()) + ".csv";
    for (auto _ : state) {
        CEntScope scope;
        scope.SetAllRecords(&animals);
        CTextExportWriter writer(animals, layout);
        if (writer.WriteFile(scope, path.c_str(), nullptr, nullptr) != CTextExportWriter::DONE) {
            state.SkipWithError("the export failed");
            break;
        }
    }
    const auto nBytes = std::filesystem::exists(path) ? std::filesystem::file_size(path) : 0;
    state.SetBytesProcessed(int64_t(nBytes) * int64_t(state.iterations()));
    state.counters["animals"] = animals.GetAllocationMap().GetCount();
    state.counters["file_MB"] = double(nBytes) / 1e6;
    std::remove(path.c_str());
}
BENCHMARK(BM_ExportGeneratedDatabaseToCsv)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    BenchmarkApplication bench(argc, argv);
    CWinApp program("Stirpex");
    InitUiGlobals();
    // Names made from templates evaluate their bracket functions, as in the program.
    CReg::s_pfnExpandBracketFunctions = &ExpandBracketFunctions;
    return bench.Run();
}
