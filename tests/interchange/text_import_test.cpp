// The text import run: a layout of the register cuts a file (or the clipboard) into
// animals with their sire and dam; a layout that is missing or does not fit the register,
// a file that cannot be read and an empty clipboard are refused with their messages.
#include "tests/interchange/import_test_support.h"

#include "document/collection_kinds.h"
#include "document/config_object_map_mgr.h"
#include "document/reg_doc.h"
#include "interchange/import_text_file_dlg.h"
#include "ui/clipboard_text.h"

#include <filesystem>
#include <fstream>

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
            "/" + pszName;
        std::ofstream(strPath, std::ios::binary) << strText;
        return strPath;
    }
    // Runs the import as the dialog's Import button does.
    std::unique_ptr<CNewImportTextFileDlg> Run(const char* pszLayout, const std::string& strPath)
    {
        auto pDlg = std::make_unique<CNewImportTextFileDlg>(&Doc(), 1);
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
    EXPECT_EQ(CImportDlg::RUN_COMPLETED, pDlg->GetRunOutcome());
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
    CRegDoc::s_pfnShowErrorsAndWarnings = &NoteProblems;
    StoreLayout("Pedigree CSV", AnimalLayout());
    const std::string strPath = Write("unclosed.csv", "Name,Sex,Sire,Dam\r\n"
                                                      "Rex,M,,\r\n"
                                                      "\"Bella,F,Rex,\r\n"
                                                      "Pip,F,Rex,\r\n"
                                                      "\"Kit\",M,\"Rex\",\"Bella\r\n"
                                                      "Zoe,F,Rex,\r\n");
    CBoxScript boxes;
    auto pDlg = Run("Pedigree CSV", strPath);
    CRegDoc::s_pfnShowErrorsAndWarnings = nullptr;
    EXPECT_EQ(CImportDlg::RUN_COMPLETED, pDlg->GetRunOutcome());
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
    CRegDoc::s_pfnShowErrorsAndWarnings = &NoteProblems;
    CImportTextFileLayout layout = AnimalLayout();
    layout.m_nQuoteKind = 1; // apostrophes: the names below begin with them
    StoreLayout("Apostrophes", layout);
    std::string strText = "Name,Sex,Sire,Dam\n";
    for (int n = 0; n < CTextRecordReader::MAX_UNCLOSED_QUOTES + 5; ++n)
        strText += "'Tis" + std::to_string(n) + ",M,,\n";
    CBoxScript boxes;
    auto pDlg = Run("Apostrophes", Write("apostrophes.csv", strText));
    CRegDoc::s_pfnShowErrorsAndWarnings = nullptr;
    // Nothing was imported, and the last entry says where reading stopped.
    EXPECT_EQ(0, AnimalCount());
    ASSERT_EQ(size_t(CTextRecordReader::MAX_UNCLOSED_QUOTES + 1), g_shownProblems.size());
    EXPECT_NE(std::string::npos, g_shownProblems.back().find("Line 22: another quoted value that is never closed. "
                                                             "After 20 such rows"))
        << g_shownProblems.back();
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

TEST_F(TextImport, SourcesThatCannotBeReadAreRefused)
{
    StoreLayout("Pedigree CSV", AnimalLayout());
    CImportTextFileLayout wrong;
    wrong.m_items.Add("+;65;0;1;1;"); // a contact's field in an animal layout
    StoreLayout("Wrong", wrong);
    CImportTextFileLayout broken;
    StoreLayout("Broken", broken);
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
                  std::string(pDlg->OpenSource(c.path.empty() ? nullptr : c.path.c_str()).GetString()))
            << c.pszLayout;
    }
    auto pDlg = std::make_unique<CNewImportTextFileDlg>(&Doc(), 1);
    pDlg->m_options.m_strLayoutName = "Pedigree CSV";
    EXPECT_EQ("Failed to open file /nowhere/pups.csv for read access.",
              std::string(pDlg->OpenSource("/nowhere/pups.csv").GetString()));
    EXPECT_EQ(0, AnimalCount());
}

} // namespace
