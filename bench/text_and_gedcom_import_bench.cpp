// The text and GEDCOM imports as a user runs them, from the file on disk to the committed
// database: a CSV file of 100,000 animals naming their sire and dam (parents later in the
// file) into an empty database through a layout, and a generated GEDCOM file of 2.4 MB
// (4,700 individuals, 1,500 families, notes and events) into an empty database.
#include "document/collection_kinds.h"
#include "document/config_object_map_mgr.h"
#include "document/kn_doc.h"
#include "interchange/import_gedcom_dlg.h"
#include "interchange/import_text_file_dlg.h"
#include "platform/gui/win_app.h"
#include "storage/reg.h"
#include "tests/support/benchmark_application.h"
#include "ui/message_box.h"
#include "ui/ui_globals.h"
// The empty database the benchmarks share.
#include "tests/records/breeding_database.cpp"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

constexpr int kCsvAnimals = 100000;
constexpr int kIndividuals = 4700;
constexpr int kFamilies = 1500;

// Every box of the run (the question about columns) answered Yes.
class CYesToEveryBox : public CAppMessageBoxHandler {
public:
    int AppMessageBox(const char*, const char*, UINT, UINT, int, int, const char*) override { return IDYES; }
};

std::string ScratchFile(const char* pszName)
{
    const char* pszFolder = std::getenv("TMPDIR");
    return std::string(pszFolder != nullptr ? pszFolder : "/tmp") + "/" + pszName + "-" + std::to_string(getpid());
}

// Animal i is male when even; its sire and dam are animals some hundreds of rows later.
const std::string& CsvFile()
{
    static const std::string strPath = [] {
        const std::string strFile = ScratchFile("animals.csv");
        std::ofstream out(strFile, std::ios::binary);
        out << "Name,Sex,Sire,Dam\r\n";
        char line[160];
        for (int i = 0; i < kCsvAnimals; ++i) {
            const int nLater = i + 200 + (i * 7919) % 600;
            const int nSire = nLater + nLater % 2;
            const int nDam = nLater + 1 - nLater % 2;
            char sire[32] = "", dam[32] = "";
            if (nSire < kCsvAnimals)
                std::snprintf(sire, sizeof(sire), "Generated %06d", nSire);
            if (nDam < kCsvAnimals)
                std::snprintf(dam, sizeof(dam), "\"Generated %06d\"", nDam);
            std::snprintf(line, sizeof(line), "Generated %06d,%s,%s,%s\r\n", i, i % 2 == 0 ? "M" : "F", sire, dam);
            out << line;
        }
        return strFile;
    }();
    return strPath;
}

// Individuals with names, sex, birth and death events and a note of several lines; each
// family has a father, a mother and two children of the individuals after them.
const std::string& GedcomFile()
{
    static const std::string strPath = [] {
        const std::string strFile = ScratchFile("tree.ged");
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

int CountWithSire(CReg& animals)
{
    int nLinked = 0;
    const CRegMap& map = animals.GetAllocationMap();
    for (DWORD n = map.FindNextSet(0); n < NO_RECORD; n = map.FindNextSet(n + 1))
        if (animals.ReadLinkField(n, a_refanimal_father) != NO_RECORD)
            ++nLinked;
    return nLinked;
}

// The run's counters; a run that imported nothing (a file that could not be written or
// read) is reported as an error instead of being timed.
bool CountImported(benchmark::State& state, CReg& animals)
{
    state.counters["animals"] = animals.GetAllocationMap().GetCount();
    state.counters["with_sire"] = CountWithSire(animals);
    if (animals.GetAllocationMap().GetCount() > 0)
        return true;
    state.SkipWithError("nothing was imported");
    return false;
}

void BM_ImportCsvOf100000AnimalsWithParents(benchmark::State& state)
{
    const std::string& strPath = CsvFile();
    CYesToEveryBox boxes;
    CAppMessageBoxHandler* pPrevious = SetAppMessageBoxHandler(&boxes);
    CImportDlg::s_bLegalWarningShown = TRUE;
    for (auto _ : state) {
        state.PauseTiming();
        auto pDoc = NewEmptyDatabase();
        CImportTextFileLayout layout;
        layout.m_nQuoteKind = 2;
        for (const char* pszItem : {"+;34;0;1;1;", "+;84;0;1;1;", "+;45;34;1;1;", "+;46;34;1;1;"})
            layout.m_items.Add(pszItem);
        auto* pLayouts =
            dynamic_cast<CConfigObjectMapMgr*>(pDoc->GetAnimals().GetCollection(REG_COLLECTION_IMPORT_LAYOUTS));
        pLayouts->SetObject("Animals CSV", layout.SaveToString(), layout.m_nObjectValue);
        CNewImportTextFileDlg import(pDoc.get(), 1);
        import.m_options.m_strLayoutName = "Animals CSV";
        import.m_options.m_strFileName = strPath.c_str();
        import.m_options.m_bFromClipboard = FALSE;
        import.m_bShowSummary = FALSE;
        import.Create(IDD_IMPORT_TEXT_FILE, nullptr);
        import.UpdateData(FALSE);
        state.ResumeTiming();
        import.RunImport();
        state.PauseTiming();
        const bool bImported = CountImported(state, pDoc->GetAnimals());
        import.DestroyWindow();
        pDoc.reset();
        state.ResumeTiming();
        if (!bImported)
            break;
    }
    SetAppMessageBoxHandler(pPrevious);
}
BENCHMARK(BM_ImportCsvOf100000AnimalsWithParents)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ImportGedcomOf2_4MB(benchmark::State& state)
{
    const std::string& strPath = GedcomFile();
    CYesToEveryBox boxes;
    CAppMessageBoxHandler* pPrevious = SetAppMessageBoxHandler(&boxes);
    CImportDlg::s_bLegalWarningShown = TRUE;
    for (auto _ : state) {
        state.PauseTiming();
        auto pDoc = NewEmptyDatabase();
        CImportGedcomDlg import(pDoc.get());
        import.m_options.m_strFileName = strPath.c_str();
        import.m_bShowSummary = FALSE;
        import.Create(IDD_IMPORT_GEDCOM, nullptr);
        import.UpdateData(FALSE);
        state.ResumeTiming();
        import.RunImport();
        state.PauseTiming();
        const bool bImported = CountImported(state, pDoc->GetAnimals());
        import.DestroyWindow();
        pDoc.reset();
        state.ResumeTiming();
        if (!bImported)
            break;
    }
    std::ifstream file(strPath, std::ios::binary | std::ios::ate);
    state.counters["file_MB"] = double(file.tellg()) / 1e6;
    SetAppMessageBoxHandler(pPrevious);
}
BENCHMARK(BM_ImportGedcomOf2_4MB)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char** argv)
{
    BenchmarkApplication bench(argc, argv);
    CWinApp program("Stirpex");
    InitUiGlobals();
    const int nResult = bench.Run();
    std::remove(ScratchFile("animals.csv").c_str());
    std::remove(ScratchFile("tree.ged").c_str());
    return nResult;
}
