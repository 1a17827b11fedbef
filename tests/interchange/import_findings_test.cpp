// What an import run lists when it ends: the pedigree faults it brought in (an animal
// named as its own parent, one animal as both sire and dam, a parent of the wrong sex,
// ancestry that loops), in the words of the database's own pedigree checks, from every
// format through the engine; and the characters a text file's import replaced.
#include "tests/interchange/import_test_support.h"

#include "document/config_object_map_mgr.h"
#include "document/reg_doc.h"
#include "interchange/import_gedcom_dlg.h"
#include "interchange/import_opsx_dlg.h"
#include "interchange/import_pedigree_check.h"
#include "interchange/import_text_file_dlg.h"
#include "interchange/opsx_ids.h"
#include "storage/reg.h"

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

namespace {

// The lines the errors and warnings list was given, with their marks.
std::vector<std::string> g_listedFindings;
std::vector<std::string> g_listCaptions;
void NoteFindings(CRegDoc*, LPCTSTR pszCaption, UINT, const CStringArray& lines)
{
    g_listCaptions.emplace_back(pszCaption);
    for (INT_PTR i = 0; i < lines.GetSize(); ++i)
        g_listedFindings.emplace_back(lines[i].GetString());
}

std::string FindingsScratch(const char* pszName, const std::string& strBytes)
{
    const char* pszScratch = getenv("STIRPEX_TEST_SCRATCH");
    const std::string strPath =
        std::string(pszScratch != nullptr ? pszScratch : std::filesystem::temp_directory_path().c_str()) + "/" +
        std::to_string(::getpid()) + "-" + pszName; // ctest runs the findings tests side by side
    std::ofstream(strPath, std::ios::binary) << strBytes;
    return strPath;
}

class ImportFindings : public ImportTest {
protected:
    void SetUp() override
    {
        ImportTest::SetUp();
        g_listedFindings.clear();
        g_listCaptions.clear();
        CatchErrorsAndWarnings(&NoteFindings);
    }
    void TearDown() override
    {
        CatchErrorsAndWarnings(nullptr);
        ImportTest::TearDown();
    }
    // A fresh database and an empty list for the next case.
    void Restart()
    {
        m_pDoc = NewDatabase();
        g_listedFindings.clear();
        g_listCaptions.clear();
    }
    // The animals imported by an automatic run into a fresh database; the run's outcome.
    CImportRun::ERunOutcome ImportAnew(const std::vector<TestRow>& rows)
    {
        Restart();
        CBoxScript boxes;
        auto pDlg = MakeImport({AnimalPass(rows)});
        pDlg->GetRun().m_bAutomatic = TRUE;
        pDlg->UpdateData(FALSE);
        pDlg->RunImport();
        return pDlg->GetRun().GetRunOutcome();
    }
    void ImportGedcom(const std::string& strText)
    {
        auto pDlg = std::make_unique<CImportGedcomDlg>(&Doc());
        pDlg->m_options.m_strFileName = FindingsScratch("findings.ged", strText).c_str();
        pDlg->Create(IDD_IMPORT_GEDCOM, nullptr);
        pDlg->UpdateData(FALSE);
        pDlg->SendMessage(WM_COMMAND, IDOK, 0);
    }
    // A file of name, sex, sire and dam through a layout of those columns.
    CImportRun::ERunOutcome ImportCsv(const std::string& strBytes)
    {
        CImportTextFileLayout layout;
        layout.m_nQuoteKind = 2;
        for (const char* pszItem : {"+;34;0;1;1;", "+;84;0;1;1;", "+;45;34;1;1;", "+;46;34;1;1;"})
            layout.m_items.Add(pszItem);
        auto* pLayouts =
            dynamic_cast<CConfigObjectMapMgr*>(Doc().GetReg(1)->GetCollection(REG_COLLECTION_IMPORT_LAYOUTS));
        pLayouts->SetObject("Pedigree", layout.SaveToString(), layout.m_nObjectValue);
        auto pDlg = std::make_unique<CNewImportTextFileDlg>(&Doc(), 1);
        pDlg->m_options.m_strLayoutName = "Pedigree";
        pDlg->m_options.m_strFileName = FindingsScratch("findings.csv", strBytes).c_str();
        pDlg->m_options.m_bFromClipboard = FALSE;
        pDlg->Create(IDD_IMPORT_TEXT_FILE, nullptr);
        pDlg->UpdateData(FALSE);
        pDlg->SendMessage(WM_COMMAND, IDOK, 0);
        return pDlg->GetRun().GetRunOutcome();
    }
    CImportRun::ERunOutcome ImportOpsx(const std::string& strAnimals)
    {
        const std::string strBytes = "<?xml version=\"1.0\" encoding=\"ISO-8859-15\"?>\r\n"
                                     "<opsg version='2' source='kennora'><definition/><data><t tid='1'>" +
                                     strAnimals + "</t></data></opsg>";
        CImportOPSXDlg dialog(&Doc());
        dialog.Create(IDD_IMPORT_OPSX, nullptr);
        dialog.m_options.m_strFileName = FindingsScratch("findings.xml", strBytes).c_str();
        dialog.GetRun().m_bAutomatic = TRUE;
        dialog.GetRun().m_bShowSummary = FALSE;
        dialog.UpdateData(FALSE);
        dialog.RunImport();
        const CImportRun::ERunOutcome nOutcome = dialog.GetRun().GetRunOutcome();
        dialog.DestroyWindow();
        return nOutcome;
    }
};

// Animals imported and the lines listed for them.
struct PedigreeCase {
    const char* pszName;
    std::vector<TestRow> rows;
    std::vector<std::string> expected;
};

const char kAnnBenLoop[] = "E'Ben' Circularity detected, G0-2: Ben-> Ann-> Ben";
const char kNarcissus[] = "E'Narcissus' refers to itself as sire. An animal cannot be its own sire or dam. The sire "
                          "link to itself was not imported.";
const char kAnnBoth[] = "E'Ann' is female, but animal 'Cub' refers to it as sire and dam";
const char kAnnAsSire[] = "E'Ann' is female, but animal 'Cub' refers to it as sire";
std::string AnnAsSireOf(const char* pszOffspring)
{
    return std::string("E'Ann' is female, but animal '") + pszOffspring + "' refers to it as sire";
}

TEST_F(ImportFindings, TheEngineListsThePedigreeFaultsARunBringsIn)
{
    const PedigreeCase cases[] = {
        {"sound", {AnimalRow("Rex", "M"), AnimalRow("Pup", "F", "Rex")}, {}},
        {"a loop of two", {AnimalRow("Ann", "F", "Ben"), AnimalRow("Ben", "M", "", "Ann")}, {kAnnBenLoop}},
        {"its own sire", {AnimalRow("Narcissus", "M", "Narcissus")}, {kNarcissus}},
        {"its own dam, after it",
         {AnimalRow("Echo", "F"), AnimalRow("Echo", "F", "", "Echo")},
         {"E'Echo' refers to itself as dam. An animal cannot be its own sire or dam. The dam link to itself was not "
          "imported."}},
        {"both parents", {AnimalRow("Ann", "F"), AnimalRow("Cub", "M", "Ann", "Ann")}, {kAnnBoth}},
        {"both parents, of unknown sex",
         {AnimalRow("Pat"), AnimalRow("Cub", "M", "Pat", "Pat")},
         {"E'Pat' is of unknown sex, but animal 'Cub' refers to it as sire and dam"}},
        {"a female as sire", {AnimalRow("Ann", "F"), AnimalRow("Cub", "M", "Ann")}, {kAnnAsSire}},
        {"a male as dam, named before it is read",
         {AnimalRow("Cub", "F", "", "Ben"), AnimalRow("Ben", "M")},
         {"E'Ben' is male, but animal 'Cub' refers to it as dam"}},
        {"both of the wrong sex",
         {AnimalRow("Ann", "F"), AnimalRow("Ben", "M"), AnimalRow("Cub", "M", "Ann", "Ben")},
         {kAnnAsSire, "E'Ben' is male, but animal 'Cub' refers to it as dam"}},
        // One line for the loop, not one per animal on it or descended from it.
        {"a loop of three with offspring",
         {AnimalRow("A", "M", "B"), AnimalRow("B", "M", "C"), AnimalRow("C", "M", "A"), AnimalRow("D", "F", "A")},
         {"E'C' Circularity detected, G0-3: C-> A-> B-> C"}},
    };
    for (const PedigreeCase& c : cases) {
        SCOPED_TRACE(c.pszName);
        EXPECT_EQ(CImportRun::RUN_COMPLETED, ImportAnew(c.rows));
        EXPECT_EQ(c.expected, g_listedFindings);
    }
}

// The list is made when the run has ended: looking at the parents of every animal the
// run linked reads them, and the record cache is kept to its limit meanwhile, as it is
// while the rows are read, instead of holding every parent of a large run at once.
TEST_F(ImportFindings, ListingTheFaultsKeepsTheRecordCacheToItsLimit)
{
    constexpr int kLitters = 300;
    std::vector<std::string> names;
    for (const char* pszKind : {"Sire", "Dam", "Pup"})
        for (int i = 0; i < kLitters; ++i)
            names.push_back(std::string(pszKind) + " " + std::to_string(i));
    std::vector<TestRow> rows;
    for (int i = 0; i < kLitters; ++i)
        rows.push_back(AnimalRow(names[size_t(i)].c_str(), "M"));
    for (int i = 0; i < kLitters; ++i)
        rows.push_back(AnimalRow(names[size_t(kLitters + i)].c_str(), "F"));
    for (int i = 0; i < kLitters; ++i)
        rows.push_back(AnimalRow(names[size_t(2 * kLitters + i)].c_str(), "F", names[size_t(i)].c_str(),
                                 names[size_t(kLitters + i)].c_str()));
    CReg& animals = *Doc().GetReg(1);
    animals.SetCacheLimits(100, 50);
    CBoxScript boxes;
    auto pDlg = MakeImport({AnimalPass(rows)});
    pDlg->GetRun().m_bAutomatic = TRUE;
    pDlg->UpdateData(FALSE);
    pDlg->RunImport();
    ASSERT_EQ(CImportRun::RUN_COMPLETED, pDlg->GetRun().GetRunOutcome());
    EXPECT_EQ(3 * kLitters, animals.GetAllocationMap().GetCount());
    EXPECT_TRUE(g_listedFindings.empty());
    EXPECT_LE(animals.GetUnpackedCount(), animals.GetCacheLimit());
}

// The closing check reads the parents' sexes once, in record-number order, from their
// packed bytes: with the register packed, a run without findings leaves it so, and the
// findings keep the order in which the run linked the animals (here the last first).
TEST_F(ImportFindings, TheParentsAreLookedAtWithoutUnpackingThem)
{
    const PedigreeCase cases[] = {
        {"parents of the right sex",
         {AnimalRow("Rex", "M"), AnimalRow("Ann", "F"), AnimalRow("Pup", "F", "Rex", "Ann"),
          AnimalRow("Cub", "M", "Rex")},
         {}},
        {"parents of unknown sex, and none",
         {AnimalRow("Pat"), AnimalRow("Sam"), AnimalRow("Pup", "F", "Pat", "Sam"), AnimalRow("Lone", "M")},
         {}},
        {"a female as sire, a male as dam",
         {AnimalRow("Ann", "F"), AnimalRow("Ben", "M"), AnimalRow("Cub", "M", "Ann"), AnimalRow("Pup", "F", "", "Ben"),
          AnimalRow("Kit", "F", "Ann", "Ben")},
         {AnnAsSireOf("Kit"), "E'Ben' is male, but animal 'Kit' refers to it as dam",
          "E'Ben' is male, but animal 'Pup' refers to it as dam", kAnnAsSire}},
        {"a loop and a female as sire",
         {AnimalRow("Ann", "F", "Ben"), AnimalRow("Ben", "M", "", "Ann"), AnimalRow("Cub", "M", "Ann")},
         {kAnnAsSire, "E'Ben' Circularity detected, G0-2: Ben-> Ann-> Ben"}},
    };
    for (const PedigreeCase& c : cases) {
        SCOPED_TRACE(c.pszName);
        ASSERT_EQ(CImportRun::RUN_COMPLETED, ImportAnew(c.rows));
        CReg& animals = *Doc().GetReg(1);
        animals.SetCacheLimits(0, 0);
        animals.TrimRecordCache(TRUE);
        animals.SetCacheLimits(100000, 100000);
        ASSERT_EQ(0, animals.GetUnpackedCount());
        std::vector<DWORD> numbers;
        const CRegMap& map = animals.GetAllocationMap();
        for (DWORD n = map.FindNextSet(0); n < NO_RECORD; n = map.FindNextSet(n + 1))
            numbers.push_back(n);
        CImportPedigreeCheck check;
        for (auto it = numbers.rbegin(); it != numbers.rend(); ++it)
            check.NoteLinked(1, *it);
        CStringArray lines;
        check.Report(Doc(), lines);
        std::vector<std::string> listed;
        for (INT_PTR i = 0; i < lines.GetSize(); ++i)
            listed.emplace_back(lines[i].GetString());
        EXPECT_EQ(c.expected, listed);
        if (c.expected.empty()) {
            EXPECT_EQ(0, animals.GetUnpackedCount());
        }
    }
}

// A sire found by a text of its own (its registration number) that is the animal's own
// is no link either.
TEST_F(ImportFindings, AnAnimalFoundAsItsOwnSireByAKeyTextIsNotLinkedToItself)
{
    CBoxScript boxes;
    TestRow narcissus = AnimalRow("Narcissus", "M");
    narcissus.cells.push_back(Cell(a_str_regno, "N-1"));
    narcissus.cells.push_back(LinkCell(a_refanimal_father, a_str_regno, "N-1"));
    TestRow pup = AnimalRow("Pup", "F");
    pup.cells.push_back(LinkCell(a_refanimal_father, a_str_regno, "N-1"));
    auto pDlg = MakeImport({AnimalPass({narcissus, pup})});
    pDlg->m_sourceFields.insert({a_refanimal_father, a_str_regno});
    pDlg->GetRun().m_bAutomatic = TRUE;
    pDlg->UpdateData(FALSE);
    pDlg->RunImport();
    EXPECT_EQ(CImportRun::RUN_COMPLETED, pDlg->GetRun().GetRunOutcome());
    EXPECT_EQ("", LinkedName(Animal("Narcissus"), a_refanimal_father));
    EXPECT_EQ("Narcissus", LinkedName(Animal("Pup"), a_refanimal_father));
    EXPECT_EQ(std::vector<std::string>{kNarcissus}, g_listedFindings);
}

TEST_F(ImportFindings, ARunTakenBackListsNoPedigreeFaults)
{
    CBoxScript boxes;
    TestRow readError;
    readError.bReadError = true;
    auto pDlg = MakeImport({AnimalPass({AnimalRow("Ann", "F", "Ben"), AnimalRow("Ben", "M", "", "Ann"),
                                        AnimalRow("Kit", "F", "Ann", "Ann"), readError})});
    pDlg->GetRun().m_bAutomatic = TRUE;
    pDlg->UpdateData(FALSE);
    pDlg->RunImport();
    EXPECT_NE(CImportRun::RUN_COMPLETED, pDlg->GetRun().GetRunOutcome());
    EXPECT_EQ(0, AnimalCount());
    EXPECT_EQ(std::vector<std::string>{}, g_listedFindings);
}

TEST_F(ImportFindings, AFaultTheDatabaseHeldBeforeIsNotReportedAgain)
{
    const DWORD nAnn = StoreNew(Doc(), Animals(), [](CEnt& ent) { ent.SetTextField(a_str_name, "Ann"); });
    const DWORD nBen = StoreNew(Doc(), Animals(), [&](CEnt& ent) {
        ent.SetTextField(a_str_name, "Ben");
        ent.SetRefField(a_refanimal_father, nAnn);
    });
    Update(Doc(), Animals(), nAnn, [&](CEnt& ent) { ent.SetRefField(a_refanimal_father, nBen); });
    CBoxScript boxes;
    auto pDlg = MakeImport({AnimalPass({AnimalRow("Pup", "F", "Ann")})});
    pDlg->GetRun().m_bAutomatic = TRUE;
    pDlg->UpdateData(FALSE);
    pDlg->RunImport();
    EXPECT_EQ(CImportRun::RUN_COMPLETED, pDlg->GetRun().GetRunOutcome());
    EXPECT_EQ(std::vector<std::string>{}, g_listedFindings);
}

TEST_F(ImportFindings, GedcomFamiliesWithPedigreeFaultsAreListed)
{
    struct Case {
        const char* pszName;
        std::string records;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"a loop of two",
         "0 @A@ INDI\n1 NAME Ann\n1 SEX F\n0 @B@ INDI\n1 NAME Ben\n1 SEX M\n"
         "0 @F1@ FAM\n1 HUSB @B@\n1 CHIL @A@\n0 @F2@ FAM\n1 WIFE @A@\n1 CHIL @B@\n",
         {kAnnBenLoop}},
        {"its own sire", "0 @N@ INDI\n1 NAME Narcissus\n1 SEX M\n0 @F1@ FAM\n1 HUSB @N@\n1 CHIL @N@\n", {kNarcissus}},
        {"husband and wife at once",
         "0 @A@ INDI\n1 NAME Ann\n1 SEX F\n0 @C@ INDI\n1 NAME Cub\n0 @F1@ FAM\n1 HUSB @A@\n1 WIFE @A@\n1 CHIL @C@\n",
         {kAnnBoth}},
        {"a male wife",
         "0 @B@ INDI\n1 NAME Ben\n1 SEX M\n0 @C@ INDI\n1 NAME Cub\n0 @F1@ FAM\n1 WIFE @B@\n1 CHIL @C@\n",
         {"E'Ben' is male, but animal 'Cub' refers to it as dam"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        Restart();
        CBoxScript boxes;
        ImportGedcom("0 HEAD\n1 CHAR UTF-8\n" + c.records + "0 TRLR\n");
        EXPECT_EQ(c.expected, g_listedFindings);
        EXPECT_EQ(std::vector<std::string>{"GEDCOM Import"}, g_listCaptions);
    }
}

TEST_F(ImportFindings, TextAndInterchangeFilesWithPedigreeFaultsAreListed)
{
    CBoxScript boxes;
    ASSERT_EQ(CImportRun::RUN_COMPLETED, ImportCsv("Name,Sex,Sire,Dam\r\n"
                                                   "Ann,F,Ben,\r\n"
                                                   "Ben,M,,Ann\r\n"
                                                   "Narcissus,M,Narcissus,\r\n"
                                                   "Cub,M,Ann,Ann\r\n"));
    const std::vector<std::string> expected = {kNarcissus, kAnnBenLoop, kAnnBoth};
    EXPECT_EQ(expected, g_listedFindings);

    Restart();
    ASSERT_EQ(CImportRun::RUN_COMPLETED, ImportOpsx("<record><f fid='500'>Ann</f><f fid='506'>Ben</f></record>"
                                                    "<record><f fid='500'>Ben</f><f fid='507'>Ann</f></record>"
                                                    "<record><f fid='500'>Narcissus</f><f fid='506'>Narcissus</f>"
                                                    "</record>"));
    const std::vector<std::string> expectedOpsx = {kNarcissus, kAnnBenLoop};
    EXPECT_EQ(expectedOpsx, g_listedFindings);
}

// The line that lists an animal an import row names as its own sire or dam.
std::string OwnParentLine(const char* pszAnimal, const char* pszLink)
{
    return std::string("E'") + pszAnimal + "' refers to itself as " + pszLink +
           ". An animal cannot be its own sire or dam. The " + pszLink + " link to itself was not imported.";
}

// The sire and dam stored for the animal of that name, by their names ("" for none);
// "<none>" when there is no such animal.
std::pair<std::string, std::string> StoredParents(CKnDoc& doc, const char* pszAnimal)
{
    CReg& animals = doc.GetAnimals();
    const DWORD nAnimal = FindRecordByText(animals, a_str_name, pszAnimal);
    if (nAnimal == NO_RECORD)
        return {"<none>", "<none>"};
    return {LinkedRecordName(animals, nAnimal, a_refanimal_father),
            LinkedRecordName(animals, nAnimal, a_refanimal_mother)};
}

// A row that names its animal as its own sire or dam never links the animal to itself,
// whether the animal is new or on file and whatever the clash is resolved to: the
// animal's sire and dam stay as they were (none for a new one), in the database and in
// its saved file, and the run's list names the animal and the link left out, also when
// the run changes nothing else.
TEST_F(ImportFindings, AnAnimalIsNeverLinkedToItselfAndTheListSaysWhichLinkWasLeftOut)
{
    struct Case {
        const char* pszName;
        bool bOnFile;      // "Old" is on file before the run
        bool bWithParents; // ... with Rex and Bella as its sire and dam
        int nClashChoice;  // 0: an automatic run; else a manual one, the clash answered so for all
        bool bPrompt;      // the option to prompt to resolve ambiguities
        std::vector<TestRow> rows;
        std::pair<std::string, std::string> parents; // of "Old" after the run
        std::vector<std::string> expected;
    };
    const std::string strSire = OwnParentLine("Old", "sire");
    const std::string strDam = OwnParentLine("Old", "dam");
    const TestRow bothOwn = AnimalRow("Old", "M", "Old", "Old");
    const Case cases[] = {
        {"a new animal, its own sire", false, false, 0, false, {AnimalRow("Old", "M", "Old")}, {"", ""}, {strSire}},
        {"a new animal, its own dam beside a sire that comes later",
         false,
         false,
         0,
         false,
         {AnimalRow("Old", "F", "Rex", "Old"), AnimalRow("Rex", "M")},
         {"Rex", ""},
         {strDam}},
        {"on file without parents, automatic", true, false, 0, false, {bothOwn}, {"", ""}, {strSire, strDam}},
        {"on file with parents, automatic", true, true, 0, false, {bothOwn}, {"Rex", "Bella"}, {strSire, strDam}},
        {"on file with parents, priority to the imported data",
         true,
         true,
         IMPORT_RESOLVE_MERGE_IMPORTED,
         false,
         {bothOwn},
         {"Rex", "Bella"},
         {strSire, strDam}},
        {"on file with parents, priority to the existing data",
         true,
         true,
         IMPORT_RESOLVE_MERGE_EXISTING,
         false,
         {bothOwn},
         {"Rex", "Bella"},
         {strSire, strDam}},
        {"on file with parents, overwritten",
         true,
         true,
         IMPORT_RESOLVE_OVERWRITE,
         false,
         {bothOwn},
         {"Rex", "Bella"},
         {strSire, strDam}},
        {"on file with parents, overwritten, asking about ambiguities",
         true,
         true,
         IMPORT_RESOLVE_OVERWRITE,
         true,
         {bothOwn},
         {"Rex", "Bella"},
         {strSire, strDam}},
        {"on file without parents, overwritten with a sire of its own",
         true,
         false,
         IMPORT_RESOLVE_OVERWRITE,
         false,
         {AnimalRow("Old", "M", "Rex", "Old")},
         {"Rex", ""},
         {strDam}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        Restart();
        if (c.bOnFile) {
            const DWORD nRex = AddAnimal(Doc(), "Rex", 1);
            const DWORD nBella = AddAnimal(Doc(), "Bella", 0);
            AddAnimal(Doc(), "Old", 1, c.bWithParents ? nRex : NO_RECORD, c.bWithParents ? nBella : NO_RECORD);
        }
        CTestRowsSource source({AnimalPass(c.rows)});
        CScriptedImportDecisions decisions;
        if (c.nClashChoice != 0)
            decisions.AnswerClash(c.nClashChoice, TRUE);
        CImportOptions options;
        options.m_bPromptToResolveAmbiguities = c.bPrompt;
        CImportRun run(&Doc(), &source, &decisions);
        source.m_pRun = &run;
        run.m_pOptions = &options;
        run.m_nRegisterIndex = 1;
        run.m_bAutomatic = c.nClashChoice == 0;
        run.Run(nullptr);

        EXPECT_EQ(0, decisions.AskedCount(CScriptedImportDecisions::QUESTION_AMBIGUOUS_LINK));
        EXPECT_EQ(c.parents, StoredParents(Doc(), "Old"));
        std::vector<std::string> listed;
        for (INT_PTR i = 0; i < decisions.m_runMessages.GetSize(); ++i)
            listed.emplace_back(decisions.m_runMessages[i].GetString());
        EXPECT_EQ(c.expected, listed);
        auto pReopened = Reopen(Doc());
        EXPECT_EQ(c.parents, StoredParents(*pReopened, "Old"));
    }
}

// The same through each format's own reading, a new animal and one on file alike (the
// sample database's "Larkspur Teasel" keeps its sire and dam).
TEST_F(ImportFindings, NoFormatLinksAnAnimalToItself)
{
    for (const char* pszFormat : {"text", "GEDCOM", "interchange"}) {
        SCOPED_TRACE(pszFormat);
        Restart();
        Doc().AddSampleData();
        const std::pair<std::string, std::string> teasel = StoredParents(Doc(), "Larkspur Teasel");
        ASSERT_EQ(std::make_pair(std::string("Larkspur Quince"), std::string("Larkspur Alder")), teasel);
        CBoxScript boxes;
        if (pszFormat == std::string("text"))
            EXPECT_EQ(CImportRun::RUN_COMPLETED, ImportCsv("Name,Sex,Sire,Dam\r\n"
                                                           "Wintergreen,M,Wintergreen,\r\n"
                                                           "Larkspur Teasel,F,Larkspur Teasel,Larkspur Teasel\r\n"));
        else if (pszFormat == std::string("GEDCOM"))
            ImportGedcom("0 HEAD\n1 CHAR UTF-8\n0 @W@ INDI\n1 NAME Wintergreen\n1 SEX M\n"
                         "0 @T@ INDI\n1 NAME Larkspur Teasel\n1 SEX F\n"
                         "0 @F1@ FAM\n1 HUSB @W@\n1 CHIL @W@\n"
                         "0 @F2@ FAM\n1 HUSB @T@\n1 WIFE @T@\n1 CHIL @T@\n0 TRLR\n");
        else
            EXPECT_EQ(CImportRun::RUN_COMPLETED,
                      ImportOpsx("<record><f fid='500'>Wintergreen</f><f fid='506'>Wintergreen</f></record>"
                                 "<record><f fid='500'>Larkspur Teasel</f><f fid='506'>Larkspur Teasel</f>"
                                 "<f fid='507'>Larkspur Teasel</f></record>"));
        const std::pair<std::string, std::string> none("", "");
        EXPECT_EQ(none, StoredParents(Doc(), "Wintergreen"));
        EXPECT_EQ(teasel, StoredParents(Doc(), "Larkspur Teasel"));
        // Teasel, on file, is listed as its row is imported; the new Wintergreen as the
        // pass links the animals that came later.
        const std::vector<std::string> expected = {OwnParentLine("Larkspur Teasel", "sire"),
                                                   OwnParentLine("Larkspur Teasel", "dam"),
                                                   OwnParentLine("Wintergreen", "sire")};
        EXPECT_EQ(expected, g_listedFindings);
        auto pReopened = Reopen(Doc());
        EXPECT_EQ(none, StoredParents(*pReopened, "Wintergreen"));
        EXPECT_EQ(teasel, StoredParents(*pReopened, "Larkspur Teasel"));
    }
}

TEST_F(ImportFindings, ATextFileSaysWhatItsImportReplaced)
{
    struct Case {
        const char* pszName;
        std::string bytes;
        const char* pszAnimal; // as stored
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        // UTF-8 but for a stray byte is read as UTF-8, not as Windows-1252 ("ZoÃ«").
        {"UTF-8 with a stray byte",
         "Name,Sex\nZo\xC3\xAB,F\nRex\xFF,M\n",
         "Zo\xEB",
         {"W1 byte that is not valid UTF-8 was replaced by \"?\"."}},
        {"a NUL",
         std::string("Name,Sex\nZo\xEB,F\nR\0x,M\n", 21),
         "Zo\xEB",
         {"W1 character that the database cannot hold was replaced by \"?\"."}},
        {"nothing replaced", "Name,Sex\nZo\xC3\xAB,F\n", "Zo\xEB", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        Restart();
        CBoxScript boxes;
        ASSERT_EQ(CImportRun::RUN_COMPLETED, ImportCsv(c.bytes));
        EXPECT_NE(NO_RECORD, Animal(c.pszAnimal));
        EXPECT_EQ(c.expected, g_listedFindings);
    }
}


// A file that says nothing of its encoding, of UTF-8 letters and more Windows-1252 ones,
// is read by sequence, as a text file and as a GEDCOM file alike: each UTF-8 letter as
// UTF-8, each other byte as Windows-1252, and the list says how many bytes were read so.
TEST_F(ImportFindings, AFileOfUtf8AndWindows1252LettersIsReadLetterByLetter)
{
    struct Case {
        const char* pszName;
        std::string first; // the two names as written in the file
        std::string second;
        const char* pszFirst; // as stored
        const char* pszSecond;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"more Windows-1252 letters than UTF-8",
         "Plain\xC3\xA9",
         "Zo\xEB M\xFCller",
         "Plain\xE9",
         "Zo\xEB M\xFCller",
         {"W2 bytes that are not valid UTF-8 were read as Windows-1252."}},
        {"a name of each",
         "Plain\xC3\xA9",
         "Fran\xE7ois Jos\xE9 \x80",
         "Plain\xE9",
         "Fran\xE7ois Jos\xE9 \x80",
         {"W3 bytes that are not valid UTF-8 were read as Windows-1252."}},
        {"Windows-1252 only", "Plain\xE9", "Zo\xEB M\xFCller", "Plain\xE9", "Zo\xEB M\xFCller", {}},
        {"UTF-8 only", "Plain\xC3\xA9", "Zo\xC3\xAB", "Plain\xE9", "Zo\xEB", {}},
    };
    for (const Case& c : cases) {
        for (const bool bGedcom : {false, true}) {
            SCOPED_TRACE(std::string(c.pszName) + (bGedcom ? ", GEDCOM" : ", text"));
            Restart();
            CBoxScript boxes;
            if (bGedcom)
                ImportGedcom("0 HEAD\n0 @I1@ INDI\n1 NAME " + c.first + "\n1 SEX F\n0 @I2@ INDI\n1 NAME " + c.second +
                             "\n1 SEX M\n0 TRLR\n");
            else
                ASSERT_EQ(CImportRun::RUN_COMPLETED, ImportCsv("Name,Sex\n" + c.first + ",F\n" + c.second + ",M\n"));
            EXPECT_NE(NO_RECORD, Animal(c.pszFirst));
            EXPECT_NE(NO_RECORD, Animal(c.pszSecond));
            EXPECT_EQ(c.expected, g_listedFindings);
        }
    }
}

} // namespace
