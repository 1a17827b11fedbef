// The GEDCOM import run over real files: each file's individuals become animals with
// their sire and dam as the file's families say; the same tree in several encodings gives
// the same records; a record that cannot be read is reported and skipped, never ending
// the import of the others.
#include "tests/interchange/import_test_support.h"
#include "tests/support/source_folders.h"

#include "document/reg_doc.h"
#include "interchange/import_gedcom_dlg.h"
#include "tests/support/window_pictures.h"
#include "ui/progress_wnd.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include <iterator>
#include <map>
#include <set>
#include <unistd.h>

namespace {

std::string SharedGedcom(const char* pszFile) { return std::string(TestSharedDir()) + "/testdata/gedcom/" + pszFile; }

// What the errors and warnings list was given.
std::vector<std::string> g_shownWarnings;
void NoteWarnings(CRegDoc*, LPCTSTR, UINT, const CStringArray& lines)
{
    // Each line is marked as a warning for the list.
    for (INT_PTR i = 0; i < lines.GetSize(); ++i) {
        EXPECT_EQ('W', lines[i].IsEmpty() ? '\0' : lines[i][0]) << lines[i].GetString();
        g_shownWarnings.emplace_back(lines[i].Mid(1).GetString());
    }
}

class GedcomImport : public ImportTest {
protected:
    void SetUp() override
    {
        ImportTest::SetUp();
        g_shownWarnings.clear();
        CatchErrorsAndWarnings(&NoteWarnings);
    }
    void TearDown() override
    {
        CatchErrorsAndWarnings(nullptr);
        ImportTest::TearDown();
    }
    // Imports the file through the dialog's OK, as a user would in automatic mode.
    std::unique_ptr<CImportGedcomDlg> Import(const std::string& strPath)
    {
        auto pDlg = std::make_unique<CImportGedcomDlg>(&Doc());
        pDlg->m_options.m_strFileName = strPath.c_str();
        pDlg->Create(IDD_IMPORT_GEDCOM, nullptr);
        pDlg->UpdateData(FALSE);
        pDlg->SendMessage(WM_COMMAND, IDOK, 0);
        return pDlg;
    }
    std::string Write(const char* pszName, const std::string& strText)
    {
        const std::string strPath =
            std::string(getenv("STIRPEX_TEST_SCRATCH") != nullptr ? getenv("STIRPEX_TEST_SCRATCH")
                                                                  : std::filesystem::temp_directory_path().c_str()) +
            "/" + std::to_string(::getpid()) + "-" + pszName; // ctest runs these tests side by side
        std::ofstream(strPath, std::ios::binary) << strText;
        return strPath;
    }
    // Every animal as name -> (sire, dam).
    std::map<std::string, std::pair<std::string, std::string>> Pedigrees()
    {
        std::map<std::string, std::pair<std::string, std::string>> result;
        const CRegMap& map = Animals().GetAllocationMap();
        for (DWORD n = map.FindNextSet(0); n < NO_RECORD; n = map.FindNextSet(n + 1))
            result[Animals().GetEnt(n)->GetFieldText(a_str_name).GetString()] = {LinkedName(n, a_refanimal_father),
                                                                                 LinkedName(n, a_refanimal_mother)};
        return result;
    }
};

TEST_F(GedcomImport, EveryFileImportsItsIndividualsWithTheirParents)
{
    struct Case {
        const char* pszFile;
        int nAnimals;
        const char* pszAnimal; // a named individual of the file
        const char* pszSire;
        const char* pszDam;
    };
    const Case cases[] = {
        {"555SAMPLE.GED", 3, "Joe Williams", "Robert Eugene Williams", "Mary Ann Wilson"},
        {"555SAMPLE16BE.GED", 3, "Joe Williams", "Robert Eugene Williams", "Mary Ann Wilson"},
        {"555SAMPLE16LE.GED", 3, "Joe Williams", "Robert Eugene Williams", "Mary Ann Wilson"},
        {"REMARR.GED", 3, "", "", ""},
        {"SSMARR.GED", 2, "", "", ""},
        {"MINIMAL555.GED", 0, "", "", ""},
        {"minimal55.ged", 0, "", "", ""},
        {"utf8_lf_nobom.ged", 10, "", "", ""},
        {"TGC55C.ged", 15, "", "", ""},
        {"willis.ged", 758, "", "", ""}, // three individuals without a name
    };
    for (const Case& c : cases) {
        m_pDoc = NewDatabase();
        CBoxScript boxes;
        auto pDlg = Import(SharedGedcom(c.pszFile));
        EXPECT_EQ(c.nAnimals, AnimalCount()) << c.pszFile;
        if (*c.pszAnimal != '\0') {
            const DWORD nAnimal = Animal(c.pszAnimal);
            ASSERT_NE(NO_RECORD, nAnimal) << c.pszFile;
            EXPECT_EQ(c.pszSire, LinkedName(nAnimal, a_refanimal_father)) << c.pszFile;
            EXPECT_EQ(c.pszDam, LinkedName(nAnimal, a_refanimal_mother)) << c.pszFile;
        }
        EXPECT_TRUE(IndexIsSound(Animals(), "d-uniq")) << c.pszFile;
    }
}

TEST_F(GedcomImport, TheSameTreeInSeveralEncodingsGivesTheSameRecords)
{
    const std::vector<std::vector<const char*>> groups = {
        {"willis-ansel.ged", "willis-ascii.ged", "willis-unicode-bigendian.ged", "willis-unicode-littleendian.ged"},
        {"unicode-littleendian-crlf.ged", "unicode-littleendian-cronly.ged"},
        {"555SAMPLE.GED", "555SAMPLE16BE.GED", "555SAMPLE16LE.GED"},
        {"utf8_lf_nobom.ged", "utf8_cr_nobom.ged", "utf8_crlf_bom.ged", "utf8_crlf_nobom.ged"},
        {"TGC55C.ged", "TGC55CLF.ged"},
    };
    for (const auto& group : groups) {
        std::map<std::string, std::pair<std::string, std::string>> first;
        for (const char* pszFile : group) {
            m_pDoc = NewDatabase();
            CBoxScript boxes;
            Import(SharedGedcom(pszFile));
            const auto pedigrees = Pedigrees();
            EXPECT_GT(pedigrees.size(), 1u) << pszFile;
            if (pszFile == group.front())
                first = pedigrees;
            else
                EXPECT_EQ(first, pedigrees) << pszFile << " against " << group.front();
        }
    }
}

TEST_F(GedcomImport, AccentsOfEveryEncodingArriveAsTheProgramsLetters)
{
    // The same names written in ANSEL (marks before the letter), UTF-8 and UTF-16.
    const std::string strAnsel = "0 HEAD\n1 CHAR ANSEL\n0 @I1@ INDI\n1 NAME Zo\xE8"
                                 "e /M\xE2"
                                 "uller/\n"
                                 "0 @I2@ INDI\n1 NAME \xA1"
                                 "ukasz\n0 TRLR\n";
    const std::string strUtf8 = "\xEF\xBB\xBF"
                                "0 HEAD\n1 CHAR ANSEL\n0 @I1@ INDI\n1 NAME Zo\xC3\xAB /M\xC3\xBAller/\n"
                                "0 @I2@ INDI\n1 NAME \xC5\x81ukasz\n0 TRLR\n";
    for (const auto& [pszName, strText] : {std::pair{"ansel.ged", strAnsel}, std::pair{"utf8.ged", strUtf8}}) {
        m_pDoc = NewDatabase();
        g_shownWarnings.clear();
        CBoxScript boxes;
        Import(Write(pszName, strText));
        EXPECT_NE(NO_RECORD, Animal("Zo\xEB M\xFAller")) << pszName;
        // The letter the program cannot hold is shown, never dropped.
        EXPECT_NE(NO_RECORD, Animal("?ukasz")) << pszName;
        EXPECT_EQ(std::vector<std::string>{"1 character that the database cannot hold was replaced by \"?\"."},
                  g_shownWarnings)
            << pszName;
    }
}

TEST_F(GedcomImport, ARecordThatCannotBeReadIsReportedAndTheOthersAreImported)
{
    const std::string strPath = Write("broken.ged",
                                      "0 HEAD\n1 CHAR UTF-8\n"
                                      "0 @I1@ INDI\n1 SEX M\n"              // no name
                                      "0 @I2@ INDI\n1 NAME Rex\n3 DATE x\n" // a level jump
                                      "0 @I3@ INDI\n1 NAME /\n"             // a name of nothing
                                      "0 @I4@ INDI\n1 NAME Bella /Hollow/\n1 SEX F\n"
                                      "0 @I5@ INDI\n1 NAME Pip\n"
                                      "0 @F1@ FAM\n1 HUSB @I2@\n1 WIFE @I4@\n1 CHIL @I5@\n0 TRLR\n");
    CBoxScript boxes;
    Import(strPath);
    // Rex's own record was not read, but the family names him as the sire.
    EXPECT_EQ(3, AnimalCount());
    EXPECT_NE(NO_RECORD, Animal("Rex"));
    EXPECT_NE(NO_RECORD, Animal("Bella Hollow"));
    EXPECT_FALSE(Animals().GetEnt(Animal("Bella Hollow"))->IsFieldMissing(a_flag_male));
    EXPECT_FALSE(Animals().GetEnt(Animal("Bella Hollow"))->GetBOOLField(a_flag_male));
    const DWORD nPip = Animal("Pip");
    ASSERT_NE(NO_RECORD, nPip);
    EXPECT_EQ("Rex", LinkedName(nPip, a_refanimal_father));
    EXPECT_EQ("Bella Hollow", LinkedName(nPip, a_refanimal_mother));
    const std::vector<std::string> expected = {
        "NAME tag not found (line 3, individual @I1@). The individual's record was skipped.",
        "Error in GEDCOM input: a level 3 line followed a level 1 line (line 7, individual @I2@). The individual's "
        "record was skipped.",
        "NAME tag not found (line 8, individual @I3@). The individual's record was skipped.",
        "3 individual records could not be read (see above); every other record was imported."};
    EXPECT_EQ(expected, g_shownWarnings);
}

TEST_F(GedcomImport, ParentsReadAfterTheirChildrenKeepTheirSex)
{
    const std::string strPath = Write("parents-later.ged", "0 @C@ INDI\n1 NAME Kid\n1 SEX F\n"
                                                           "0 @P@ INDI\n1 NAME Pa\n1 SEX M\n"
                                                           "0 @M@ INDI\n1 NAME Ma\n1 SEX F\n"
                                                           "0 @F@ FAM\n1 HUSB @P@\n1 WIFE @M@\n1 CHIL @C@\n");
    CBoxScript boxes;
    Import(strPath);
    ASSERT_EQ(3, AnimalCount());
    EXPECT_EQ("Pa", LinkedName(Animal("Kid"), a_refanimal_father));
    EXPECT_TRUE(Animals().GetEnt(Animal("Pa"))->GetBOOLField(a_flag_male));
    EXPECT_FALSE(Animals().GetEnt(Animal("Ma"))->IsFieldMissing(a_flag_male));
    EXPECT_FALSE(Animals().GetEnt(Animal("Ma"))->GetBOOLField(a_flag_male));
}

TEST_F(GedcomImport, NamesakesKeepTheirOwnParents)
{
    const std::string strPath = Write("namesakes.ged", "0 HEAD\n"
                                                       "0 @A@ INDI\n1 NAME Sam\n1 SEX M\n"
                                                       "0 @B@ INDI\n1 NAME Sam\n1 SEX M\n"
                                                       "0 @C@ INDI\n1 NAME Max\n1 SEX M\n"
                                                       "0 @D@ INDI\n1 NAME Meg\n1 SEX F\n"
                                                       "0 @E@ INDI\n1 NAME sam\n"
                                                       "0 @F1@ FAM\n1 HUSB @C@\n1 CHIL @A@\n"
                                                       "0 @F2@ FAM\n1 WIFE @D@\n1 CHIL @B@\n"
                                                       "0 @F3@ FAM\n1 HUSB @B@\n1 CHIL @E@\n0 TRLR\n");
    CBoxScript boxes;
    Import(strPath);
    const auto pedigrees = Pedigrees();
    ASSERT_EQ(5u, pedigrees.size());
    EXPECT_EQ(std::make_pair(std::string("Max"), std::string()), pedigrees.at("Sam"));
    EXPECT_EQ(std::make_pair(std::string(), std::string("Meg")), pedigrees.at("Sam (B)"));
    EXPECT_EQ(std::make_pair(std::string("Sam (B)"), std::string()), pedigrees.at("sam (E)"));
    const std::vector<std::string> expected = {
        "Individual @B@ (line 5) has the same name as individual @A@, 'Sam': it was imported as 'Sam (B)'.",
        "Individual @E@ (line 14) has the same name as individual @A@, 'sam': it was imported as 'sam (E)'."};
    EXPECT_EQ(expected, g_shownWarnings);
}

// The database finds an animal by its name ignoring case and accents: individuals whose
// names differ only so are namesakes, each kept apart with its own parents.
TEST_F(GedcomImport, NamesThatDifferOnlyByAccentsOrCaseAreNamesakes)
{
    struct Case {
        const char* pszFirst; // as the file writes them, in UTF-8
        const char* pszSecond;
        const char* pszFirstStored; // as the database holds them
        const char* pszSecondStored;
    };
    const Case cases[] = {
        {"Jose", "Jos\xC3\xA9", "Jose", "Jos\xE9"},
        {"Muller", "M\xC3\xBCller", "Muller", "M\xFCller"},
        {"Zo\xC3\xAB", "ZOE", "Zo\xEB", "ZOE"},
        {"\xC3\x85sa N\xC3\xB8rd", "asa nord", "\xC5sa N\xF8rd", "asa nord"},
        {"Sam", "sam", "Sam", "sam"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszSecondStored);
        m_pDoc = NewDatabase();
        g_shownWarnings.clear();
        CBoxScript boxes;
        Import(Write("accents.ged", std::string("0 HEAD\n1 CHAR UTF-8\n") + "0 @A@ INDI\n1 NAME " + c.pszFirst +
                                        "\n1 SEX M\n0 @B@ INDI\n1 NAME " + c.pszSecond +
                                        "\n1 SEX M\n"
                                        "0 @P@ INDI\n1 NAME Max\n1 SEX M\n0 @M@ INDI\n1 NAME Meg\n1 SEX F\n"
                                        "0 @K@ INDI\n1 NAME Kit\n"
                                        "0 @F1@ FAM\n1 HUSB @P@\n1 CHIL @A@\n0 @F2@ FAM\n1 WIFE @M@\n1 CHIL @B@\n"
                                        "0 @F3@ FAM\n1 HUSB @B@\n1 CHIL @K@\n0 TRLR\n"));
        const std::string strSecondRenamed = std::string(c.pszSecondStored) + " (B)";
        const auto pedigrees = Pedigrees();
        EXPECT_EQ(5u, pedigrees.size());
        ASSERT_EQ(1u, pedigrees.count(c.pszFirstStored));
        ASSERT_EQ(1u, pedigrees.count(strSecondRenamed));
        EXPECT_EQ(std::make_pair(std::string("Max"), std::string()), pedigrees.at(c.pszFirstStored));
        EXPECT_EQ(std::make_pair(std::string(), std::string("Meg")), pedigrees.at(strSecondRenamed));
        EXPECT_EQ(std::make_pair(strSecondRenamed, std::string()), pedigrees.at("Kit"));
        EXPECT_EQ(std::vector<std::string>{"Individual @B@ (line 6) has the same name as individual @A@, '" +
                                           std::string(c.pszSecondStored) + "': it was imported as '" +
                                           strSecondRenamed + "'."},
                  g_shownWarnings);
    }
}

// A file written in UTF-8 with one stray byte (its header saying so, or not) keeps every
// accent; the stray byte is replaced and counted.
TEST_F(GedcomImport, AUtf8FileWithAStrayByteKeepsItsAccents)
{
    std::ifstream source(SharedGedcom("utf8_lf_nobom.ged"), std::ios::binary);
    const std::string strOriginal((std::istreambuf_iterator<char>(source)), std::istreambuf_iterator<char>());
    const size_t nFirstIndividual = strOriginal.find("0 @I1@ INDI\n");
    ASSERT_NE(std::string::npos, nFirstIndividual);
    std::string strStray = strOriginal;
    strStray.insert(nFirstIndividual, "0 @N1@ NOTE caf\xE9\n");
    std::string strUndeclared = strStray;
    const size_t nCharLine = strUndeclared.find("1 CHAR UTF-8\n");
    ASSERT_NE(std::string::npos, nCharLine);
    strUndeclared.erase(nCharLine, 13);
    for (const auto& [pszName, strBytes] : {std::pair{"declared", strStray}, std::pair{"undeclared", strUndeclared}}) {
        SCOPED_TRACE(pszName);
        m_pDoc = NewDatabase();
        g_shownWarnings.clear();
        CBoxScript boxes;
        Import(Write("stray.ged", strBytes));
        EXPECT_EQ(10, AnimalCount());
        for (const char* pszAnimal :
             {"John Gr\xFC"
              "ber",
              "Mary H\xE6germann", "Betsy Gro\xDFmann", "Michael Gar\xE7on", "Daniel ?uar\xF3n", "Ellen ?owenst?in"})
            EXPECT_NE(NO_RECORD, Animal(pszAnimal)) << pszAnimal;
        const std::vector<std::string> expected = {"3 characters that the database cannot hold were replaced by \"?\".",
                                                   "1 byte that is not valid UTF-8 was replaced by \"?\"."};
        EXPECT_EQ(expected, g_shownWarnings);
    }
}

TEST_F(GedcomImport, TagColumnsFillTheirFields)
{
    const std::string strPath = Write("tags.ged", "0 @I1@ INDI\n1 NAME Rex\n1 BIRT\n2 DATE 12 MAR 2020\n"
                                                  "1 NOTE first\n2 CONT second\n");
    auto pDlg = std::make_unique<CImportGedcomDlg>(&Doc());
    pDlg->m_options.m_items.Add("+birt|date;47;0;1;1;A:dd mmm yyyy");
    pDlg->m_options.m_strFileName = strPath.c_str();
    pDlg->Create(IDD_IMPORT_GEDCOM, nullptr);
    pDlg->UpdateData(FALSE);
    CBoxScript boxes;
    pDlg->SendMessage(WM_COMMAND, IDOK, 0);
    ASSERT_EQ(1, AnimalCount());
    EXPECT_FALSE(Animals().GetEnt(Animal("Rex"))->IsFieldMissing(a_date_birth));
    // The options are kept with the database.
    CImportGedcomDlg again(&Doc());
    ASSERT_EQ(1, again.m_options.m_items.GetSize());
    EXPECT_EQ("+birt|date;47;0;1;1;A:dd mmm yyyy", std::string(again.m_options.m_items[0].GetString()));
}

// A date that is no date leaves the individual's field empty, and the list names the
// individual, the text and why.
TEST_F(GedcomImport, ADateThatIsNoDateIsListedWithItsIndividual)
{
    std::vector<std::string> listed;
    static std::vector<std::string>* s_pListed = nullptr;
    s_pListed = &listed;
    CatchErrorsAndWarnings([](CRegDoc*, LPCTSTR, UINT, const CStringArray& lines) {
        for (INT_PTR i = 0; i < lines.GetSize(); ++i)
            s_pListed->emplace_back(lines[i].GetString());
    });
    const std::string strPath = Write("dates.ged", "0 @I1@ INDI\n1 NAME Rex\n1 BIRT\n2 DATE 12 MAR 2020\n"
                                                   "0 @I2@ INDI\n1 NAME Bella\n1 BIRT\n2 DATE 31 FEB 2020\n"
                                                   "0 @I3@ INDI\n1 NAME Pip\n1 BIRT\n2 DATE ABT 2019\n");
    auto pDlg = std::make_unique<CImportGedcomDlg>(&Doc());
    pDlg->m_options.m_items.Add("+birt|date;47;0;1;1;A:dd mmm yyyy");
    pDlg->m_options.m_strFileName = strPath.c_str();
    pDlg->Create(IDD_IMPORT_GEDCOM, nullptr);
    pDlg->UpdateData(FALSE);
    CBoxScript boxes;
    pDlg->SendMessage(WM_COMMAND, IDOK, 0);
    ASSERT_EQ(3, AnimalCount());
    const CFieldVal* pRexBorn = Animals().GetEnt(Animal("Rex"))->FindFieldVal(a_date_birth);
    ASSERT_NE(nullptr, pRexBorn);
    EXPECT_EQ("12-Mar-2020", std::string(pRexBorn->GetEditText().GetString()));
    EXPECT_TRUE(Animals().GetEnt(Animal("Bella"))->IsFieldMissing(a_date_birth));
    EXPECT_TRUE(Animals().GetEnt(Animal("Pip"))->IsFieldMissing(a_date_birth));
    const std::string strLabel = Animals().GetFieldShortLabel(a_date_birth).GetString();
    EXPECT_EQ((std::vector<std::string>{"EIndividual @I2@ (line 5): unable to decode " + strLabel +
                                            " field from '31 FEB 2020'. Invalid day of the month 31 for Feb 2020. "
                                            "The field was left empty.",
                                        "EIndividual @I3@ (line 9): unable to decode " + strLabel +
                                            " field from 'ABT 2019'. Date error, 'ABT' seen but a number was "
                                            "expected. Expected date format is dd mmm yyyy. The field was left "
                                            "empty."}),
              listed);
}

} // namespace

namespace {

// The progress of the first reading as the import reported it, passed on to the window.
class CNotedReading : public CProgressReport {
public:
    int GetPos() const override { return m_positions.empty() ? 0 : m_positions.back(); }
    int SetRange(int nPosition, int nMaximum) override
    {
        if (m_pWindow != nullptr)
            m_pWindow->SetRange(nPosition, nMaximum);
        return nPosition;
    }
    int SetPos(int nPosition) override
    {
        m_positions.push_back(nPosition);
        if (m_pWindow != nullptr) {
            m_pWindow->SetPos(nPosition);
            if (nPosition >= 40 && m_picture.isNull() && m_pWindow->m_progress.GetSafeHwnd() != nullptr) {
                m_picture = GrabPicture(*m_pWindow, "gedcom_reading_progress");
                m_pWindow->m_progress.GetWindowRect(&m_bar);
                m_pWindow->ScreenToClient(&m_bar);
                m_nPictured = nPosition;
            }
        }
        return nPosition;
    }
    void SetMessageText(const char*) override {}
    void PumpMessages() override {}
    BOOL IsCancelled() const override { return m_nCancelAt > 0 && int(m_positions.size()) >= m_nCancelAt; }

    CProgressWnd* m_pWindow = nullptr;
    std::vector<int> m_positions;
    int m_nCancelAt = 0;
    QImage m_picture;
    CRect m_bar;
    int m_nPictured = 0;
};

// A GEDCOM import that notes the long steps it showed and the first reading's progress.
class CWatchedGedcomImport : public CImportGedcomDlg {
public:
    using CImportGedcomDlg::CImportGedcomDlg;
    void ShowImportProgress(LPCTSTR pszText, LPCTSTR pszNote, BOOL bBar) override
    {
        CImportGedcomDlg::ShowImportProgress(pszText, pszNote, bBar);
        m_steps.emplace_back(pszText != nullptr ? pszText : "");
        m_bReading = m_steps.back() == "Reading the file";
        m_reading.m_pWindow = dynamic_cast<CProgressWnd*>(CImportGedcomDlg::GetImportProgressReport());
        if (m_bReading && m_reading.m_pWindow != nullptr)
            m_strMessage = m_reading.m_pWindow->m_strMessage.GetString();
    }
    void CloseImportProgress() override
    {
        m_bReading = FALSE;
        m_reading.m_pWindow = nullptr;
        CImportGedcomDlg::CloseImportProgress();
    }
    CProgressReport* GetImportProgressReport() override
    {
        return m_bReading ? &m_reading : CImportGedcomDlg::GetImportProgressReport();
    }
    BOOL m_bReading = FALSE;
    std::vector<std::string> m_steps;
    std::string m_strMessage;
    CNotedReading m_reading;
};

TEST_F(GedcomImport, ALargeFileSaysHowFarItsFirstReadingIs)
{
    // Read in pieces of 4 KB, willis.ged (690 KB) counts as a large file.
    CBoxScript boxes;
    CWatchedGedcomImport import(&Doc());
    import.m_source.m_nPieceBytes = 4096;
    import.m_options.m_strFileName = SharedGedcom("willis.ged").c_str();
    import.Create(IDD_IMPORT_GEDCOM, nullptr);
    import.UpdateData(FALSE);
    import.SendMessage(WM_COMMAND, IDOK, 0);
    EXPECT_EQ(CImportRun::RUN_COMPLETED, import.GetRun().GetRunOutcome());
    ASSERT_FALSE(import.m_steps.empty());
    EXPECT_EQ("Reading the file", import.m_steps.front());
    EXPECT_EQ("Reading the file...\n\nPlease wait", import.m_strMessage);
    const std::vector<int>& positions = import.m_reading.m_positions;
    ASSERT_GE(positions.size(), 5u);
    EXPECT_TRUE(std::is_sorted(positions.begin(), positions.end()));
    EXPECT_LT(positions.front(), 30);
    EXPECT_EQ(100, positions.back());
    // The window shows the bar filled as far as the reading was.
    const CNotedReading& reading = import.m_reading;
    ASSERT_FALSE(reading.m_picture.isNull());
    const int y = reading.m_bar.CenterPoint().y;
    auto at = [&](int nPercent) {
        return reading.m_picture.pixel(reading.m_bar.left + reading.m_bar.Width() * nPercent / 100, y);
    };
    EXPECT_LT(ColourDistance(at(5), at(reading.m_nPictured - 10)), 30);
    EXPECT_GT(ColourDistance(at(5), at(97)), 40);
    // The same animals as a file read in one piece.
    const auto pedigrees = Pedigrees();
    EXPECT_GT(pedigrees.size(), 500u);
    m_pDoc = NewDatabase();
    Import(SharedGedcom("willis.ged"));
    EXPECT_EQ(pedigrees, Pedigrees());
    import.DestroyWindow();
}

TEST_F(GedcomImport, ASmallFileIsReadWithoutAWord)
{
    CBoxScript boxes;
    CWatchedGedcomImport import(&Doc());
    import.m_options.m_strFileName = SharedGedcom("willis.ged").c_str();
    import.Create(IDD_IMPORT_GEDCOM, nullptr);
    import.UpdateData(FALSE);
    import.SendMessage(WM_COMMAND, IDOK, 0);
    EXPECT_EQ(CImportRun::RUN_COMPLETED, import.GetRun().GetRunOutcome());
    EXPECT_EQ(0, std::count(import.m_steps.begin(), import.m_steps.end(), "Reading the file"));
    import.DestroyWindow();
}

TEST_F(GedcomImport, CancellingTheFirstReadingImportsNothingAndSaysNothing)
{
    CBoxScript boxes;
    CWatchedGedcomImport import(&Doc());
    import.m_source.m_nPieceBytes = 4096;
    import.m_reading.m_nCancelAt = 3;
    import.m_options.m_strFileName = SharedGedcom("willis.ged").c_str();
    import.Create(IDD_IMPORT_GEDCOM, nullptr);
    import.UpdateData(FALSE);
    import.SendMessage(WM_COMMAND, IDOK, 0);
    EXPECT_EQ(CImportRun::RUN_STAYED_OPEN, import.GetRun().GetRunOutcome());
    EXPECT_EQ(3u, import.m_reading.m_positions.size());
    EXPECT_EQ(0, AnimalCount());
    EXPECT_TRUE(boxes.texts.empty()) << boxes.texts.front();
    EXPECT_TRUE(g_shownWarnings.empty());
    import.DestroyWindow();
}

} // namespace
