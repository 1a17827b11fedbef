// The text import run: a layout of the register cuts a file (or the clipboard) into
// animals with their sire and dam; a layout that is missing or does not fit the register,
// a file that cannot be read and an empty clipboard are refused with their messages.
#include "tests/interchange/import_test_support.h"

#include "document/collection_kinds.h"
#include "document/config_object_map_mgr.h"
#include "document/reg_doc.h"
#include "foundation/date_format.h"
#include "interchange/import_text_file_dlg.h"
#include "tests/support/window_pictures.h"
#include "ui/clipboard_text.h"
#include "ui/progress_wnd.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

namespace {

// What the errors and warnings list was given, and under which caption.
std::vector<std::string> g_shownProblems;
std::string g_strProblemsCaption;
void NoteProblems(CRegDoc*, LPCTSTR pszCaption, UINT, const CStringArray& lines)
{
    g_strProblemsCaption = pszCaption;
    for (INT_PTR i = 0; i < lines.GetSize(); ++i)
        g_shownProblems.emplace_back(lines[i].GetString());
}

class TextImport : public ImportTest {
protected:
    void StoreLayout(const char* pszName, const CImportTextFileLayout& layout, int nRegister = 1)
    {
        auto* pLayouts =
            dynamic_cast<CConfigObjectMapMgr*>(Doc().GetReg(nRegister)->GetCollection(REG_COLLECTION_IMPORT_LAYOUTS));
        ASSERT_NE(nullptr, pLayouts);
        pLayouts->SetObject(pszName, layout.SaveToString(), layout.m_nObjectValue);
    }
    static CImportTextFileLayout AnimalLayout()
    {
        CImportTextFileLayout layout;
        layout.m_nQuoteKind = 2;
        for (const char* pszItem : {"+;34;0;1;1;", "+;84;0;1;1;", "+;45;34;1;1;", "+;46;34;1;1;"})
            layout.m_items.Add(pszItem);
        return layout;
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
    // Runs the import as the dialog's Import button does (reading the file in pieces of
    // that many bytes).
    std::unique_ptr<CNewImportTextFileDlg> Run(const char* pszLayout, const std::string& strPath,
                                               size_t nPieceBytes = CImportTextFile::PIECE_BYTES)
    {
        auto pDlg = std::make_unique<CNewImportTextFileDlg>(&Doc(), 1);
        pDlg->m_source.m_nPieceBytes = nPieceBytes;
        pDlg->m_options.m_strLayoutName = pszLayout;
        pDlg->m_options.m_strFileName = strPath.c_str();
        pDlg->m_options.m_bFromClipboard = strPath.empty();
        pDlg->Create(IDD_IMPORT_TEXT_FILE, nullptr);
        pDlg->UpdateData(FALSE);
        pDlg->SendMessage(WM_COMMAND, IDOK, 0);
        return pDlg;
    }
};

TEST_F(TextImport, AFileBecomesAnimalsWithTheirParents)
{
    StoreLayout("Pedigree CSV", AnimalLayout());
    const std::string strPath = Write("pups.csv", "\xEF\xBB\xBFName,Sex,Sire,Dam\r\n"
                                                  "\"Pip \"\"Junior\"\"\",F,Rex,Bella\r\n"
                                                  "Rex,M,,\r\n\r\n"
                                                  "Bella,F,\"Old Max\",\r\n"
                                                  "Zo\xC3\xAB,M,Rex,Bella\r\n");
    CBoxScript boxes;
    auto pDlg = Run("Pedigree CSV", strPath);
    EXPECT_EQ(CImportRun::RUN_COMPLETED, pDlg->GetRun().GetRunOutcome());
    ASSERT_EQ(5, AnimalCount());
    EXPECT_EQ("Rex", LinkedName(Animal("Pip \"Junior\""), a_refanimal_father));
    EXPECT_EQ("Bella", LinkedName(Animal("Pip \"Junior\""), a_refanimal_mother));
    EXPECT_EQ("Old Max", LinkedName(Animal("Bella"), a_refanimal_father));
    EXPECT_EQ("Rex", LinkedName(Animal("Zo\xEB"), a_refanimal_father));
    EXPECT_TRUE(Animals().GetEnt(Animal("Rex"))->GetBOOLField(a_flag_male));
    // The layout used is remembered for the register.
    CNewImportTextFileDlg again(&Doc(), 1);
    EXPECT_EQ("Pedigree CSV", std::string(again.m_options.m_strLayoutName.GetString()));
    EXPECT_EQ(strPath, std::string(again.m_options.m_strFileName.GetString()));
}

TEST_F(TextImport, ARowWithAnUnclosedQuoteIsReportedAndTheRowsAfterItAreImported)
{
    g_shownProblems.clear();
    CatchErrorsAndWarnings(&NoteProblems);
    StoreLayout("Pedigree CSV", AnimalLayout());
    const std::string strPath = Write("unclosed.csv", "Name,Sex,Sire,Dam\r\n"
                                                      "Rex,M,,\r\n"
                                                      "\"Bella,F,Rex,\r\n"
                                                      "Pip,F,Rex,\r\n"
                                                      "\"Kit\",M,\"Rex\",\"Bella\r\n"
                                                      "Zoe,F,Rex,\r\n");
    CBoxScript boxes;
    auto pDlg = Run("Pedigree CSV", strPath);
    CatchErrorsAndWarnings(nullptr);
    EXPECT_EQ(CImportRun::RUN_COMPLETED, pDlg->GetRun().GetRunOutcome());
    // Neither Bella's row nor Kit's is imported, nor any part of them: no Bella as a dam.
    EXPECT_EQ(3, AnimalCount());
    EXPECT_EQ("Rex", LinkedName(Animal("Pip"), a_refanimal_father));
    EXPECT_EQ("Rex", LinkedName(Animal("Zoe"), a_refanimal_father));
    EXPECT_EQ(NO_RECORD, Animal("Bella"));
    EXPECT_EQ("Text Import", g_strProblemsCaption);
    ASSERT_EQ(2u, g_shownProblems.size());
    EXPECT_EQ("ELine 3: a quoted value starts here but is never closed. This row was skipped; reading went on at the "
              "next line.",
              g_shownProblems[0]);
    EXPECT_EQ('E', g_shownProblems[1][0]);
    EXPECT_NE(std::string::npos, g_shownProblems[1].find("Line 5:"));

    // Without the program's list the rows go into a message box.
    g_shownProblems.clear();
    CBoxScript message;
    Run("Pedigree CSV", strPath);
    EXPECT_TRUE(g_shownProblems.empty());
    ASSERT_FALSE(message.texts.empty());
    EXPECT_NE(std::string::npos, message.texts.back().find("Line 3: a quoted value")) << message.texts.back();
    EXPECT_NE(std::string::npos, message.texts.back().find("Line 5: a quoted value")) << message.texts.back();
}

TEST_F(TextImport, AFileOfUnclosedQuotesStopsWithTheLineWhereReadingStopped)
{
    g_shownProblems.clear();
    CatchErrorsAndWarnings(&NoteProblems);
    CImportTextFileLayout layout = AnimalLayout();
    layout.m_nQuoteKind = 1; // apostrophes: the names below begin with them
    StoreLayout("Apostrophes", layout);
    std::string strText = "Name,Sex,Sire,Dam\n";
    for (int n = 0; n < CTextRecordReader::MAX_UNCLOSED_QUOTES + 5; ++n)
        strText += "'Tis" + std::to_string(n) + ",M,,\n";
    CBoxScript boxes;
    auto pDlg = Run("Apostrophes", Write("apostrophes.csv", strText));
    CatchErrorsAndWarnings(nullptr);
    // Nothing was imported, and the last entry says where reading stopped.
    EXPECT_EQ(0, AnimalCount());
    ASSERT_EQ(size_t(CTextRecordReader::MAX_UNCLOSED_QUOTES + 1), g_shownProblems.size());
    EXPECT_NE(std::string::npos, g_shownProblems.back().find("Line 22: another quoted value that is never closed. "
                                                             "After 20 such rows"))
        << g_shownProblems.back();
}

// A text import that notes how far its source said it had read, and where the Add All
// window's bar stood each time it was asked (as the bar was last moved): the run reads
// the dialog's own text source through a source that watches it.
class CWatchedTextImport : public CNewImportTextFileDlg, public CImportSource {
public:
    using CNewImportTextFileDlg::GetRun;

    CWatchedTextImport(CRegDoc* pDoc, int nRegister) : CNewImportTextFileDlg(pDoc, nRegister)
    {
        GetRun().SetSource(this);
    }
    CString OpenSource(LPCTSTR pszFileName) override { return m_source.OpenSource(pszFileName); }
    void CloseSource(LPCTSTR pszFileName) override { m_source.CloseSource(pszFileName); }
    BOOL ReadNextRecord(BOOL& bError) override { return m_source.ReadNextRecord(bError); }
    BOOL SourceHasField(EField nLink, EField nField) override { return m_source.SourceHasField(nLink, nField); }
    CString GetMessagesCaption() const override { return m_source.GetMessagesCaption(); }
    int GetPercentRead() override
    {
        const int nPercent = m_source.GetPercentRead();
        m_percents.push_back(nPercent);
        CProgressWnd* pProgress = GetAddAllProgress();
        if (pProgress != nullptr && pProgress->m_progress.GetSafeHwnd() != nullptr) {
            const int nBar = int(pProgress->m_progress.SendMessage(PBM_GETPOS, 0, 0));
            m_bars.push_back(nBar);
            if (nBar > 30 && nBar < 90 && m_picture.isNull()) {
                m_picture = GrabPicture(*pProgress, "import_add_all_progress");
                pProgress->m_progress.GetWindowRect(&m_bar);
                pProgress->ScreenToClient(&m_bar);
                m_strStatus = pProgress->m_strStatus.GetString();
            }
        }
        return nPercent;
    }
    std::vector<int> m_percents;
    std::vector<int> m_bars;
    QImage m_picture;
    CRect m_bar;
    std::string m_strStatus;
};

TEST_F(TextImport, ALargeFileShowsHowFarItHasBeenRead)
{
    StoreLayout("Pedigree CSV", AnimalLayout());
    constexpr int kRows = 9000;
    std::string strText = "Name,Sex,Sire,Dam\n";
    for (int n = 0; n < kRows; ++n)
        strText += "Animal " + std::to_string(n) + "," + (n % 2 == 0 ? "M" : "F") + ",,\n";
    const std::string strPath = Write("large.csv", strText);
    CBoxScript boxes;
    CWatchedTextImport import(&Doc(), 1);
    import.m_options.m_strLayoutName = "Pedigree CSV";
    import.m_options.m_strFileName = strPath.c_str();
    import.m_options.m_bFromClipboard = FALSE;
    import.Create(IDD_IMPORT_TEXT_FILE, nullptr);
    import.UpdateData(FALSE);
    ASSERT_TRUE(import.GetRun().m_bAutomatic);
    import.SendMessage(WM_COMMAND, IDOK, 0);
    EXPECT_EQ(CImportRun::RUN_COMPLETED, import.GetRun().GetRunOutcome());
    EXPECT_EQ(kRows, AnimalCount());
    // The bar went up with the reading, over most of its length.
    ASSERT_GE(import.m_bars.size(), 3u);
    EXPECT_TRUE(std::is_sorted(import.m_bars.begin(), import.m_bars.end()));
    EXPECT_GT(import.m_bars.back(), 60);
    EXPECT_LE(import.m_bars.back(), 100);
    EXPECT_TRUE(std::is_sorted(import.m_percents.begin(), import.m_percents.end()));
    // The window shows the bar partly filled under the records processed.
    ASSERT_FALSE(import.m_picture.isNull());
    EXPECT_NE(std::string::npos, import.m_strStatus.find("import records processed")) << import.m_strStatus;
    const QImage& picture = import.m_picture;
    const int y = import.m_bar.CenterPoint().y;
    auto at = [&](int nPercent) { return picture.pixel(import.m_bar.left + import.m_bar.Width() * nPercent / 100, y); };
    EXPECT_LT(ColourDistance(at(5), at(25)), 30);
    EXPECT_GT(ColourDistance(at(5), at(97)), 40);
}

TEST_F(TextImport, AFileReadInSmallPiecesImportsAsWhole)
{
    // Each piece cuts a UTF-8 letter, a CR LF or a quoted value somewhere: the records and
    // the list are those of the file read in one piece, what was replaced listed first.
    StoreLayout("Pedigree CSV", AnimalLayout());
    const std::string strPath = Write("pieces.csv", "Name,Sex,Sire,Dam\r\n"
                                                    "Zo\xC3\xAB,F,\"Old\r\nMax\",J\xC3\xA9r\xC3\xB4me\r\n"
                                                    "\"Bella,F,,\r\n"
                                                    "Rex\xFF,M,,\r\n"
                                                    "\xC3\x85sa,F,Rex\xFF,Zo\xC3\xAB\r\n");
    const std::vector<std::string> expectedList = {
        "W2 bytes that are not valid UTF-8 were replaced by \"?\".",
        "ELine 4: a quoted value starts here but is never closed. This row was skipped; reading went on at the next "
        "line."};
    std::string strSireInOnePiece;
    for (const size_t nPieceBytes : {CImportTextFile::PIECE_BYTES, size_t(1), size_t(2), size_t(3), size_t(5)}) {
        SCOPED_TRACE(nPieceBytes);
        m_pDoc = NewDatabase();
        g_shownProblems.clear();
        CatchErrorsAndWarnings(&NoteProblems);
        StoreLayout("Pedigree CSV", AnimalLayout());
        CBoxScript boxes;
        auto pImport = Run("Pedigree CSV", strPath, nPieceBytes);
        CatchErrorsAndWarnings(nullptr);
        EXPECT_EQ(CImportRun::RUN_COMPLETED, pImport->GetRun().GetRunOutcome());
        EXPECT_EQ(expectedList, g_shownProblems);
        // The sire's name holds the line end of its quoted value, as the register keeps it.
        const std::string strSire = LinkedName(Animal("Zo\xEB"), a_refanimal_father);
        if (strSireInOnePiece.empty())
            strSireInOnePiece = strSire;
        EXPECT_EQ(strSireInOnePiece, strSire);
        EXPECT_EQ(0u, strSire.find("Old"));
        EXPECT_EQ("J\xE9r\xF4me", LinkedName(Animal("Zo\xEB"), a_refanimal_mother));
        EXPECT_EQ("Rex?", LinkedName(Animal("\xC5sa"), a_refanimal_father));
        EXPECT_EQ(NO_RECORD, Animal("Bella"));
        EXPECT_EQ(5, AnimalCount());
    }
}

TEST_F(TextImport, FixedWidthLinesAndTheClipboard)
{
    CImportTextFileLayout fixed;
    fixed.m_bDelimited = FALSE;
    fixed.m_items.Add("+;34;0;6;1;");
    fixed.m_items.Add("+;36;0;10;7;");
    StoreLayout("Columns", fixed);
    CBoxScript boxes;
    Run("Columns", Write("fixed.txt", "NAME  BREED\nAsta  Collie    \nBo    Beagle"));
    ASSERT_EQ(2, AnimalCount());
    EXPECT_EQ("Collie", std::string(Animals().GetEnt(Animal("Asta"))->GetFieldText(a_str_breed).GetString()));

    StoreLayout("Pedigree CSV", AnimalLayout());
    CopyTextToClipboard(nullptr, "Name,Sex,Sire,Dam\nKit,F,Bo,Asta\n");
    Run("Pedigree CSV", "");
    ASSERT_EQ(3, AnimalCount());
    EXPECT_EQ("Bo", LinkedName(Animal("Kit"), a_refanimal_father));
}

// Dates that no calendar has, read day first, month first and by the preferences'
// pattern, and years longer than the pattern's: none is stored as another date. The
// record is imported without it, and the run's list names the line, the field, the text
// and why it is no date.
TEST_F(TextImport, AnImpossibleDateIsListedAndNeverStoredAsAnotherDate)
{
    const CString strSavedPattern = g_strImportTextDateFormat;
    struct Case {
        const char* pszOptions;    // the column's date pattern ("": the preferences')
        const char* pszPreference; // the preferences' pattern
        const char* pszText;
        const char* pszStored; // "": not set
        const char* pszWhy;    // "": no message
    };
    const Case cases[] = {
        {"A:dd/mm/yyyy", "mm/dd/yyyy", "31/02/2022", "", "Invalid day of the month 31 for Feb 2022."},
        {"A:dd/mm/yyyy", "mm/dd/yyyy", "30/02/2020", "", "Invalid day of the month 30 for Feb 2020."},
        {"A:dd/mm/yyyy", "mm/dd/yyyy", "31/04/2021", "", "Invalid day of the month 31 for Apr 2021."},
        {"A:dd/mm/yyyy", "mm/dd/yyyy", "29/02/2023", "", "Invalid day of the month 29 for Feb 2023."},
        {"A:dd/mm/yyyy", "mm/dd/yyyy", "29/02/1900", "", "Invalid day of the month 29 for Feb 1900."},
        {"A:dd/mm/yyyy", "mm/dd/yyyy", "00/05/2020", "", "The day in the month must be given."},
        {"A:dd/mm/yyyy", "mm/dd/yyyy", "32/01/2020", "", "Invalid day of the month 32 for Jan 2020."},
        {"A:dd/mm/yyyy", "mm/dd/yyyy", "15/13/2020", "", "Invalid month."},
        {"A:dd/mm/yyyy", "mm/dd/yyyy", "29/02/2024", "29-Feb-2024", ""},
        {"A:dd/mm/yyyy", "mm/dd/yyyy", "28/02/2022", "28-Feb-2022", ""},
        {"A:mm/dd/yyyy", "dd/mm/yyyy", "02/31/2022", "", "Invalid day of the month 31 for Feb 2022."},
        {"A:mm/dd/yyyy", "dd/mm/yyyy", "02/30/2020", "", "Invalid day of the month 30 for Feb 2020."},
        {"A:mm/dd/yyyy", "dd/mm/yyyy", "04/31/2021", "", "Invalid day of the month 31 for Apr 2021."},
        {"A:mm/dd/yyyy", "dd/mm/yyyy", "02/29/2023", "", "Invalid day of the month 29 for Feb 2023."},
        {"A:mm/dd/yyyy", "dd/mm/yyyy", "05/00/2020", "", "The day in the month must be given."},
        {"A:mm/dd/yyyy", "dd/mm/yyyy", "01/32/2020", "", "Invalid day of the month 32 for Jan 2020."},
        {"A:mm/dd/yyyy", "dd/mm/yyyy", "13/15/2020", "", "Invalid month."},
        {"A:mm/dd/yyyy", "dd/mm/yyyy", "12/25/2021", "25-Dec-2021", ""},
        {"", "dd/mm/yyyy", "31/02/2022", "", "Invalid day of the month 31 for Feb 2022."},
        {"", "dd/mm/yyyy", "25/12/2021", "25-Dec-2021", ""},
        {"", "mm/dd/yyyy", "02/31/2022", "", "Invalid day of the month 31 for Feb 2022."},
        {"", "mm/dd/yyyy", "25/12/2021", "", "Invalid month."},
        {"", "yyyy/mm/dd", "2022/02/31", "", "Invalid day of the month 31 for Feb 2022."},
        // Partial dates are the date of birth's, typed; an import takes whole dates only.
        {"A:dd/mm/yyyy", "dd/mm/yyyy", "?/05/2020", "", "The day in the month must be given."},
        {"A:dd/mm/yyyy", "dd/mm/yyyy", "31-02-2022", "", "Invalid day of the month 31 for Feb 2022."},
        {"A:dd/mm/yyyy", "dd/mm/yyyy", "31/x/2022", "",
         "Date error, 'x' seen but a number was expected. Expected date format is dd/mm/yyyy."},
        // A year longer than the pattern's loses no digits unseen (2021 is not 2020).
        {"A:dd/mm/yy", "dd/mm/yyyy", "25/12/2021", "",
         "Date error, '2021' has more digits than 'yy' in the date format. Expected date format is dd/mm/yy."},
        {"A:dd/mm/yy", "dd/mm/yyyy", "25/12/21", "25-Dec-2021", ""},
        {"A:ddmmyyyy", "dd/mm/yyyy", "25122021", "25-Dec-2021", ""},
        // A spreadsheet's date and time: the time is not part of the date.
        {"A:dd/mm/yyyy", "dd/mm/yyyy", "12/03/2020 00:00", "12-Mar-2020", ""},
    };
    g_shownProblems.clear();
    CatchErrorsAndWarnings(&NoteProblems);
    const std::string strLabel = Animals().GetFieldShortLabel(a_date_birth).GetString();
    int nCase = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.pszOptions) + " " + c.pszPreference + " " + c.pszText);
        g_strImportTextDateFormat = c.pszPreference;
        CImportTextFileLayout layout;
        layout.m_nQuoteKind = 2;
        layout.m_items.Add("+;34;0;1;1;");
        layout.m_items.Add(CString("+;47;0;1;1;") + c.pszOptions);
        StoreLayout("Births", layout);
        const std::string strName = "Pup " + std::to_string(++nCase);
        CBoxScript boxes;
        g_shownProblems.clear();
        auto pDlg = Run("Births", Write("births.csv", "Name,Born\r\n" + strName + "," + c.pszText + "\r\n"));
        EXPECT_EQ(CImportRun::RUN_COMPLETED, pDlg->GetRun().GetRunOutcome());
        const DWORD nPup = Animal(strName.c_str());
        ASSERT_NE(NO_RECORD, nPup) << "the record is imported without the date";
        const CFieldVal* pBorn = Animals().GetEnt(nPup)->FindFieldVal(a_date_birth);
        EXPECT_EQ(std::string(c.pszStored),
                  pBorn != nullptr && pBorn->IsSet() ? std::string(pBorn->GetEditText().GetString()) : "");
        if (*c.pszWhy == '\0') {
            EXPECT_TRUE(g_shownProblems.empty()) << g_shownProblems[0];
        } else {
            EXPECT_EQ((std::vector<std::string>{"ELine 2: unable to decode " + strLabel + " field from '" + c.pszText +
                                                "'. " + c.pszWhy + " The field was left empty."}),
                      g_shownProblems);
        }
    }
    CatchErrorsAndWarnings(nullptr);
    g_strImportTextDateFormat = strSavedPattern;
}

// Every record of a layout without the Name column would stop at it: the run ends at
// once with one message and opens no "Importing" window.
TEST_F(TextImport, ALayoutWithoutTheNameFieldEndsTheRunWithOneMessage)
{
    CImportTextFileLayout unnamed;
    for (const char* pszItem : {"+;1;0;1;1;", "+;84;0;1;1;", "+;45;34;1;1;"})
        unnamed.m_items.Add(pszItem);
    StoreLayout("Unnamed", unnamed);
    const std::string strPath = Write("unnamed.csv", "Nom,Sexe,Pere\nRex,M,Bo\nFly,F,Bo\n");
    CBoxScript boxes;
    auto pDlg = Run("Unnamed", strPath);
    EXPECT_EQ(CImportRun::RUN_STAYED_OPEN, pDlg->GetRun().GetRunOutcome());
    ASSERT_EQ(1u, boxes.texts.size());
    EXPECT_EQ("No column of the import layout 'Unnamed' gives the Name field, which identifies each record: nothing "
              "can be imported through it.\n\nAdd a column for the Name field to the layout, then import again.",
              boxes.texts[0]);
    EXPECT_EQ(nullptr, pDlg->m_pImportingDlg);
    EXPECT_EQ(0, AnimalCount());
}

TEST_F(TextImport, SourcesThatCannotBeReadAreRefused)
{
    StoreLayout("Pedigree CSV", AnimalLayout());
    CImportTextFileLayout wrong;
    wrong.m_items.Add("+;65;0;1;1;"); // a contact's field in an animal layout
    StoreLayout("Wrong", wrong);
    CImportTextFileLayout broken;
    StoreLayout("Broken", broken);
    CImportTextFileLayout unnamed;
    unnamed.m_items.Add("+;84;0;1;1;"); // no column gives the name
    StoreLayout("Unnamed", unnamed);
    auto* pLayouts = dynamic_cast<CConfigObjectMapMgr*>(Doc().GetReg(1)->GetCollection(REG_COLLECTION_IMPORT_LAYOUTS));
    pLayouts->SetObject("Broken", "not a layout", 121);
    struct Case {
        const char* pszLayout;
        std::string path;
        const char* pszClipboard;
        const char* pszMessage;
    };
    const Case cases[] = {
        {"Nowhere", "x.csv", nullptr, "Invalid import format 'Nowhere'"},
        {"Wrong", "x.csv", nullptr, "Invalid import format 'Wrong'"},
        {"Broken", "x.csv", nullptr, "Invalid import format 'Broken'"},
        {"Unnamed", "x.csv", nullptr,
         "No column of the import layout 'Unnamed' gives the Name field, which identifies each record: nothing can be "
         "imported through it.\n\nAdd a column for the Name field to the layout, then import again."},
        {"Pedigree CSV", "", "", "Could not find any text on the clipboard to import"},
    };
    for (const Case& c : cases) {
        if (c.pszClipboard != nullptr)
            CopyTextToClipboard(nullptr, c.pszClipboard);
        auto pDlg = std::make_unique<CNewImportTextFileDlg>(&Doc(), 1);
        pDlg->Create(IDD_IMPORT_TEXT_FILE, nullptr);
        pDlg->m_options.m_strLayoutName = c.pszLayout;
        CBoxScript boxes;
        EXPECT_EQ(std::string(c.pszMessage),
                  std::string(pDlg->m_source.OpenSource(c.path.empty() ? nullptr : c.path.c_str()).GetString()))
            << c.pszLayout;
    }
    auto pDlg = std::make_unique<CNewImportTextFileDlg>(&Doc(), 1);
    pDlg->m_options.m_strLayoutName = "Pedigree CSV";
    EXPECT_EQ("Failed to open file /nowhere/pups.csv for read access.",
              std::string(pDlg->m_source.OpenSource("/nowhere/pups.csv").GetString()));
    EXPECT_EQ(0, AnimalCount());
}

} // namespace
