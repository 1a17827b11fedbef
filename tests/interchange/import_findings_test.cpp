// What an import run lists when it ends: the characters a text file's import replaced.
#include "tests/interchange/import_test_support.h"

#include "document/config_object_map_mgr.h"
#include "document/reg_doc.h"
#include "interchange/import_text_file_dlg.h"

#include <filesystem>
#include <fstream>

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
        pszName;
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
        CRegDoc::s_pfnShowErrorsAndWarnings = &NoteFindings;
    }
    void TearDown() override
    {
        CRegDoc::s_pfnShowErrorsAndWarnings = nullptr;
        ImportTest::TearDown();
    }
    // A fresh database and an empty list for the next case.
    void Restart()
    {
        m_pDoc = NewDatabase();
        g_listedFindings.clear();
        g_listCaptions.clear();
    }
    // A file of name, sex, sire and dam through a layout of those columns.
    CImportDlg::ERunOutcome ImportCsv(const std::string& strBytes)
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
        return pDlg->GetRunOutcome();
    }
};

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
         {"W1 characters that the database cannot hold were replaced by \"?\"."}},
        {"nothing replaced", "Name,Sex\nZo\xC3\xAB,F\n", "Zo\xEB", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        Restart();
        CBoxScript boxes;
        ASSERT_EQ(CImportDlg::RUN_COMPLETED, ImportCsv(c.bytes));
        EXPECT_NE(NO_RECORD, Animal(c.pszAnimal));
        EXPECT_EQ(c.expected, g_listedFindings);
    }
}

} // namespace
