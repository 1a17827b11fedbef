// The text and GEDCOM imports as an automatic import runs them (the format's source, the
// import run and answers given by a script, no window), each the first import of a new
// process, from the file on disk to the committed database:
// - a CSV file of the generated breeders' database of 10,000, 100,000 and 1,000,000
//   animals, written by the program's own export layout "Varlo/Tessim/Korvane" (name,
//   sex, birth date, sire, dam, title, breeder, owner, registration number, breed,
//   colour; a tab between columns, a heading line), imported into an empty database
//   through an import layout of the same columns. Besides the time, the most memory the
//   import held (import_peak_MB) beside what the imported database holds when it is
//   opened (BM_OpenTheImportedCsv, open_peak_MB): an import should hold no more than a
//   small multiple of the finished database;
// - a generated GEDCOM file of 2.4 MB (4,700 individuals, 1,500 families, notes and
//   events) into an empty database;
// - generated GEDCOM files of three individuals, one holding lines nested 1,000, 20,000
//   and 100,000 levels deep.
#include "document/collection_kinds.h"
#include "document/config_object_map_mgr.h"
#include "document/kn_doc.h"
#include "fields/ent_config.h"
#include "interchange/export_text_file_layout.h"
#include "interchange/import_gedcom_source.h"
#include "interchange/import_text_file_source.h"
#include "interchange/scripted_import_decisions.h"
#include "interchange/text_export_writer.h"
#include "platform/gui/win_app.h"
#include "storage/ent_scope.h"
#include "storage/reg.h"
#include "tests/records/breeding_database_file.h"
#include "tests/support/benchmark_application.h"
#include "tests/support/fresh_process.h"
#include "ui/message_box.h"
#include "ui/ui_globals.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

constexpr int kIndividuals = 4700;
constexpr int kFamilies = 1500;
constexpr const char* kExportLayout = "Varlo/Tessim/Korvane";

// Every box of the run (the question about columns) answered Yes.
class CYesToEveryBox : public CAppMessageBoxHandler {
public:
    int AppMessageBox(const char*, const char*, UINT, UINT, int, int, const char*) override { return IDYES; }
};

std::string ScratchFile(const std::string& strName)
{
    const char* pszFolder = std::getenv("TMPDIR");
    return std::string(pszFolder != nullptr ? pszFolder : "/tmp") + "/" + strName + "-" + std::to_string(getpid());
}

// The files a benchmark process wrote, removed when it ends.
std::map<std::string, std::string>& ScratchFiles()
{
    struct CFiles {
        std::map<std::string, std::string> paths;
        ~CFiles()
        {
            for (const auto& [strKey, strPath] : paths)
                std::remove(strPath.c_str());
        }
    };
    static CFiles s_files;
    return s_files.paths;
}

// The generated database of this many animals exported through the program's own layout;
// empty when it could not be written.
const std::string& CsvFile(int nAnimals)
{
    std::string& strPath = ScratchFiles()["csv-" + std::to_string(nAnimals)];
    if (!strPath.empty())
        return strPath;
    const std::string& strDatabase = BreedingDatabaseFile(nAnimals, nAnimals / 10);
    auto pDoc = strDatabase.empty() ? nullptr : OpenBreedingDatabase(strDatabase);
    CString strLayout;
    CExportTextFileLayout layout;
    if (pDoc == nullptr || !pDoc->GetAnimals().GetConfig()->GetLayout(kExportLayout, strLayout) ||
        !layout.LoadFromString(strLayout))
        return strPath;
    const std::string strFile = ScratchFile("animals-" + std::to_string(nAnimals) + ".txt");
    CEntScope scope;
    scope.SetAllRecords(&pDoc->GetAnimals());
    CTextExportWriter writer(pDoc->GetAnimals(), layout);
    if (writer.WriteFile(scope, strFile.c_str(), nullptr, nullptr) == CTextExportWriter::DONE)
        strPath = strFile;
    return strPath;
}

// The import layout of the export's columns, in their order.
CImportTextFileLayout CsvImportLayout()
{
    struct CColumn {
        EField nField;
        EField nLinkField;
    };
    const CColumn columns[] = {
        {a_str_name, field_none},
        {x_sexandstatus, field_none},
        {a_date_birth, field_none},
        {a_refanimal_father, a_str_name},
        {a_refanimal_mother, a_str_name},
        {a_str_title, field_none},
        {a_refcontact_breeder, x_fullcontactname},
        {a_refcontact_owner, x_fullcontactname},
        {a_str_regno, field_none},
        {a_str_breed, field_none},
        {a_str_variety, field_none},
    };
    CImportTextFileLayout layout;
    layout.m_bDelimited = TRUE;
    layout.m_nDelimiterKind = 0; // tab
    layout.m_nQuoteKind = 0;
    layout.m_bIgnoreHeaderLine = TRUE;
    int nColumn = 1;
    for (const CColumn& column : columns) {
        CString strItem;
        strItem.Format("+;%d;%d;1;%d;", int(column.nField), int(column.nLinkField), nColumn++);
        layout.m_items.Add(strItem);
    }
    return layout;
}

int CountWithSire(CReg& animals)
{
    int nLinked = 0;
    const CRegMap& map = animals.GetAllocationMap();
    for (DWORD n = map.FindNextSet(0); n < NO_RECORD; n = map.FindNextSet(n + 1))
        if (animals.ReadLinkField(n, a_refanimal_father) != NO_RECORD)
            ++nLinked;
    return nLinked;
}

// The run's figures; a run that imported nothing (a file that could not be written or
// read) fails.
void NoteImported(CFreshTimings& timings, CKnDoc& doc)
{
    CReg& animals = doc.GetAnimals();
    timings.Note("animals", animals.GetAllocationMap().GetCount());
    timings.Note("with_sire", CountWithSire(animals));
    timings.Note("contacts", doc.GetContacts().GetAllocationMap().GetCount());
    if (animals.GetAllocationMap().GetCount() == 0)
        timings.Fail("nothing was imported");
}

// The CSV file (the first argument) imported into a new database, which is then saved
// under the second argument for the open that follows.
const bool s_bCsvImportRegistered =
    RegisterFreshWork("import-csv", [](const std::vector<std::string>& args, CFreshTimings& timings) {
        CYesToEveryBox boxes;
        SetAppMessageBoxHandler(&boxes);
        auto pDoc = NewEmptyDatabase();
        const CImportTextFileLayout layout = CsvImportLayout();
        auto* pLayouts =
            dynamic_cast<CConfigObjectMapMgr*>(pDoc->GetAnimals().GetCollection(REG_COLLECTION_IMPORT_LAYOUTS));
        pLayouts->SetObject("Exported animals", layout.SaveToString(), layout.m_nObjectValue);
        CImportTextFileSource source(*pDoc, 1);
        source.m_options.m_strLayoutName = "Exported animals";
        CScriptedImportDecisions decisions;
        CImportRun import(pDoc.get(), &source, &decisions);
        import.m_bAutomatic = TRUE;
        import.m_bShowSummary = FALSE;
        const double dBefore = CFreshTimings::PeakMegabytes();
        timings.Restart();
        import.Run(args.at(0).c_str());
        timings.Lap("import");
        timings.Note("import_peak_MB", CFreshTimings::PeakMegabytes());
        timings.Note("before_import_MB", dBefore);
        NoteImported(timings, *pDoc);
        if (!pDoc->OnSaveDocument(args.at(1).c_str()))
            timings.Fail("the imported database was not saved");
    });

const bool s_bOpenRegistered =
    RegisterFreshWork("open-imported", [](const std::vector<std::string>& args, CFreshTimings& timings) {
        SetUpRecordTypes();
        const double dBefore = CFreshTimings::PeakMegabytes();
        timings.Restart();
        auto pDoc = OpenBreedingDatabase(args.at(0));
        timings.Lap("open");
        timings.Note("open_peak_MB", CFreshTimings::PeakMegabytes());
        timings.Note("before_open_MB", dBefore);
        if (!pDoc || pDoc->GetAnimals().GetAllocationMap().GetCount() == 0)
            timings.Fail("the imported database did not open, or holds no animal");
    });

// The CSV file of that many animals (the first argument) copied to the second argument,
// for rounds run one at a time ("--fresh-work import-csv <file> <database>", then
// "--fresh-work open-imported <database>"): the benchmark's own file goes with its process.
const bool s_bWriteCsvRegistered =
    RegisterFreshWork("write-csv", [](const std::vector<std::string>& args, CFreshTimings& timings) {
        const std::string& strPath = CsvFile(std::atoi(args.at(0).c_str()));
        std::error_code error;
        if (strPath.empty() ||
            !std::filesystem::copy_file(strPath, args.at(1), std::filesystem::copy_options::overwrite_existing, error))
            timings.Fail("the CSV file was not written");
        timings.Lap("write");
    });

std::string ImportedDatabase(int nAnimals) { return ScratchFile("imported-" + std::to_string(nAnimals) + ".kdb"); }

void BM_ImportCsvOfTheGeneratedAnimals(benchmark::State& state)
{
    const int nAnimals = int(state.range(0));
    const std::string& strPath = CsvFile(nAnimals);
    if (strPath.empty()) {
        state.SkipWithError("the CSV file was not written");
        return;
    }
    const std::string strSaved = ImportedDatabase(nAnimals);
    ScratchFiles()["imported-" + std::to_string(nAnimals)] = strSaved;
    std::ifstream file(strPath, std::ios::binary | std::ios::ate);
    state.counters["file_MB"] = double(file.tellg()) / 1e6;
    CFreshRounds rounds(state);
    for (auto _ : state)
        rounds.Run("import-csv", {strPath, strSaved});
}
BENCHMARK(BM_ImportCsvOfTheGeneratedAnimals)
    ->ArgName("animals")
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(3);

// The database the import above saved, opened in a new process: what the finished
// database holds in memory.
void BM_OpenTheImportedCsv(benchmark::State& state)
{
    const std::string strSaved = ImportedDatabase(int(state.range(0)));
    if (std::ifstream(strSaved).fail()) {
        state.SkipWithError("no imported database: run BM_ImportCsvOfTheGeneratedAnimals of this size first");
        return;
    }
    CFreshRounds rounds(state);
    for (auto _ : state)
        rounds.Run("open-imported", {strSaved});
}
BENCHMARK(BM_OpenTheImportedCsv)
    ->ArgName("animals")
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(3);

// Individuals with names, sex, birth and death events and a note of several lines; each
// family has a father, a mother and two children of the individuals after them.
const std::string& GedcomFile()
{
    static const std::string strPath = [] {
        const std::string strFile = ScratchFile("tree.ged");
        ScratchFiles()["gedcom"] = strFile;
        std::ofstream out(strFile, std::ios::binary);
        out << "0 HEAD\r\n1 SOUR BENCH\r\n1 GEDC\r\n2 VERS 5.5.1\r\n2 FORM LINEAGE-LINKED\r\n1 CHAR UTF-8\r\n";
        char text[512];
        for (int i = 0; i < kIndividuals; ++i) {
            std::snprintf(text, sizeof(text),
                          "0 @I%d@ INDI\r\n1 NAME Individual %d /Family%03d/\r\n2 GIVN Individual %d\r\n2 SURN "
                          "Family%03d\r\n1 SEX %s\r\n1 BIRT\r\n2 DATE %d MAR %d\r\n2 PLAC Parish %d, County %d, "
                          "Country\r\n1 DEAT\r\n2 DATE %d JUN %d\r\n2 PLAC Parish %d, County %d, Country\r\n",
                          i, i, i % 500, i, i % 500, i % 2 == 0 ? "M" : "F", 1 + i % 28, 1800 + i % 150, i % 90, i % 30,
                          1 + i % 28, 1850 + i % 150, i % 70, i % 20);
            out << text;
            std::snprintf(text, sizeof(text),
                          "1 NOTE Individual %d was recorded in the parish registers and in the census of the "
                          "county; the entries\r\n2 CONT agree on the dates of birth and death given here, and "
                          "name the parents listed\r\n2 CONC  in the family record.\r\n1 FAMS @F%d@\r\n",
                          i, i % kFamilies);
            out << text;
        }
        for (int f = 0; f < kFamilies; ++f) {
            const int nFirst = 2 * f;
            std::snprintf(text, sizeof(text),
                          "0 @F%d@ FAM\r\n1 HUSB @I%d@\r\n1 WIFE @I%d@\r\n1 CHIL @I%d@\r\n1 CHIL @I%d@\r\n1 "
                          "MARR\r\n2 DATE %d MAY %d\r\n",
                          f, nFirst + 1000, nFirst + 1001, nFirst, nFirst + 1, 1 + f % 28, 1820 + f % 100);
            out << text;
        }
        out << "0 TRLR\r\n";
        return strFile;
    }();
    return strPath;
}

const bool s_bGedcomImportRegistered =
    RegisterFreshWork("import-gedcom", [](const std::vector<std::string>& args, CFreshTimings& timings) {
        CYesToEveryBox boxes;
        SetAppMessageBoxHandler(&boxes);
        auto pDoc = NewEmptyDatabase();
        CImportGedcomSource source(*pDoc);
        CScriptedImportDecisions decisions;
        CImportRun import(pDoc.get(), &source, &decisions);
        import.m_bAutomatic = TRUE;
        import.m_bShowSummary = FALSE;
        timings.Restart();
        import.Run(args.at(0).c_str());
        timings.Lap("import");
        timings.Note("import_peak_MB", CFreshTimings::PeakMegabytes());
        NoteImported(timings, *pDoc);
        // A second argument: the animals the file must give (its individuals).
        if (args.size() > 1 && pDoc->GetAnimals().GetAllocationMap().GetCount() != std::stoi(args[1]))
            timings.Fail("not every individual of the file was imported");
    });

void BM_ImportGedcomOf2_4MB(benchmark::State& state)
{
    const std::string& strPath = GedcomFile();
    CFreshRounds rounds(state);
    for (auto _ : state)
        rounds.Run("import-gedcom", {strPath});
    std::ifstream file(strPath, std::ios::binary | std::ios::ate);
    state.counters["file_MB"] = double(file.tellg()) / 1e6;
}
BENCHMARK(BM_ImportGedcomOf2_4MB)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

// Three individuals and their family, the first holding a note with lines nested ever
// deeper under it (levels 2, 3, ... as many as asked): each line costs what a shallow one
// does, so 100,000 levels (1.3 MB) import about as fast as a plain file of that size.
const std::string& NestedGedcomFile(int nLevels)
{
    std::string& strPath = ScratchFiles()["nested-" + std::to_string(nLevels)];
    if (!strPath.empty())
        return strPath;
    const std::string strFile = ScratchFile("nested-" + std::to_string(nLevels) + ".ged");
    {
        std::ofstream out(strFile, std::ios::binary);
        out << "0 HEAD\r\n1 CHAR UTF-8\r\n0 @I1@ INDI\r\n1 NAME Deep /Nesting/\r\n1 SEX M\r\n1 NOTE nested\r\n";
        for (int nLevel = 2; nLevel <= nLevels; ++nLevel)
            out << nLevel << " NOTE x\r\n";
        out << "0 @I2@ INDI\r\n1 NAME Dam /Nesting/\r\n1 SEX F\r\n0 @I3@ INDI\r\n1 NAME Pup /Nesting/\r\n"
               "0 @F1@ FAM\r\n1 HUSB @I1@\r\n1 WIFE @I2@\r\n1 CHIL @I3@\r\n0 TRLR\r\n";
        if (!out)
            return strPath;
    }
    strPath = strFile;
    return strPath;
}

void BM_ImportGedcomNestedLevels(benchmark::State& state)
{
    const std::string& strPath = NestedGedcomFile(int(state.range(0)));
    if (strPath.empty()) {
        state.SkipWithError("the GEDCOM file was not written");
        return;
    }
    CFreshRounds rounds(state);
    for (auto _ : state)
        rounds.Run("import-gedcom", {strPath, "3"});
    std::ifstream file(strPath, std::ios::binary | std::ios::ate);
    state.counters["file_MB"] = double(file.tellg()) / 1e6;
}
BENCHMARK(BM_ImportGedcomNestedLevels)
    ->ArgName("levels")
    ->Arg(1000)
    ->Arg(20000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(3);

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
