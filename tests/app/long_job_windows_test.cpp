// The program's long jobs run as a user starts them, on a generated database of 1,200
// animals, with a message box coming up while each runs (the error a failing save or a
// damaged file meets, or a report posted to the main window that comes up at the job's
// next pump): the job's progress windows are registered to close before the box, and those
// the program's picture belongs to show it, and each is laid out with nothing over another
// and all inside it; none of them is there while the box shows; the
// job goes on to its end with its work whole (or, failing, keeps what was there); and
// nothing is left pointing at a window gone, the main window taking the user's input again.
#include "document/collection_kinds.h"
#include "document/config_object_map_mgr.h"
#include "document/document_command_ids.h"
#include "document/kn_doc.h"
#include "document/reg_doc_settings.h"
#include "fields/field_ids.h"
#include "interchange/adorned_output_field.h"
#include "interchange/export_ids.h"
#include "interchange/export_text_file_layout.h"
#include "interchange/export_text_file_layout_map_mgr.h"
#include "interchange/export_text_file_options.h"
#include "interchange/import_dlg.h"
#include "interchange/import_text_file_layout.h"
#include "interchange/import_text_file_options.h"
#include "interchange/opsx_ids.h"
#include "platform/core/file_faults.h"
#include "platform/gui/combo_box.h"
#include "records/multiple_entry_op_dlg.h"
#include "storage/reg.h"
#include "tests/app/sample_kennel.h"
#include "tests/records/records_test_util.h"
#include "tests/support/box_during_long_job.h"
// The generated database of the benchmarks, made small.
#include "tests/records/breeding_database_file.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <unistd.h>

namespace {

constexpr int kAnimals = 1200;

std::string LongJobScratch(const std::string& name)
{
    const char* pszScratch = std::getenv("STIRPEX_TEST_SCRATCH");
    const std::string folder =
        std::string(pszScratch != nullptr ? pszScratch : std::filesystem::temp_directory_path().c_str()) +
        "/long-jobs-" + std::to_string(::getpid());
    std::filesystem::create_directories(folder);
    return folder + "/" + name;
}

int CountLines(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    int nLines = 0;
    for (std::string line; std::getline(file, line);)
        ++nLines;
    return nLines;
}

// The animals of a database file, read aside (the program keeps the file it has open).
int AnimalsInFile(const std::string& path)
{
    const std::string text = ReadFileText(path);
    auto pDoc = std::make_unique<CKnDoc>();
    if (LoadDocument(*pDoc, Bytes(text.begin(), text.end())).id != 0)
        return -1;
    FinishOpening(*pDoc);
    return pDoc->GetAnimals().GetAllocationMap().GetCount();
}

class LongJobWindows;

struct LongJob {
    const char* name;
    // The box the job shows itself while it runs; null: a box is posted to come meanwhile.
    const char* jobBox;
    // The text of the window that shows the program's picture; null when none does.
    const char* pictureWindow;
    // The job, started as the user starts it, with what it asks answered.
    std::function<void(LongJobWindows&)> run;
    // Its work, whole.
    std::function<void(LongJobWindows&)> check;
};

class LongJobWindows : public ::testing::TestWithParam<LongJob> {
protected:
    void SetUp() override
    {
        frame = OpenSampleKennel();
        ASSERT_NE(frame, nullptr);
        const std::string& generated = BreedingDatabaseFile(kAnimals, 60);
        ASSERT_FALSE(generated.empty());
        strPath = LongJobScratch("Generated.kdb");
        std::filesystem::copy_file(generated, strPath, std::filesystem::copy_options::overwrite_existing);
        CImportDlg::s_bLegalWarningShown = TRUE;
    }
    void TearDown() override
    {
        AfxClearModalAnswers();
        if (CKnDoc* pDoc = Doc())
            pDoc->SetModifiedFlag(FALSE);
        std::filesystem::remove_all(std::filesystem::path(strPath).parent_path());
    }

public:
    CKnDoc* Doc() const { return frame != nullptr ? dynamic_cast<CKnDoc*>(frame->GetActiveDocument()) : nullptr; }
    CReg& Animals() const { return Doc()->GetAnimals(); }
    void OpenGenerated()
    {
        Doc()->SetModifiedFlag(FALSE);
        ASSERT_NE(nullptr, GetKnApp()->OpenDocumentFile(strPath.c_str()));
        AfxPumpUntilIdle();
        ASSERT_EQ(kAnimals, Animals().GetAllocationMap().GetCount());
    }
    void Command(UINT nId)
    {
        frame->SendMessage(WM_COMMAND, nId, 0);
        AfxPumpUntilIdle();
    }
    // The windows and boxes answered since the job began.
    static std::string AnsweredTexts()
    {
        std::string texts;
        for (INT_PTR i = 0; i < AfxGetAnsweredModalTexts().GetSize(); ++i)
            texts += "{" + std::string(AfxGetAnsweredModalTexts()[i].GetString()) + "}";
        return texts;
    }
    // Whether a window or box with the text was answered since the job began.
    static bool Answered(const char* pszText)
    {
        const CStringArray& texts = AfxGetAnsweredModalTexts();
        for (INT_PTR i = 0; i < texts.GetSize(); ++i)
            if (texts[i].Find(pszText) >= 0)
                return true;
        return false;
    }

    CMainFrame* frame = nullptr;
    std::string strPath;
};

std::string DamagedPath() { return LongJobScratch("Damaged.kdb"); }

// A copy of the generated file cut off half way.
void RunOpen(LongJobWindows& test)
{
    std::filesystem::copy_file(test.strPath, DamagedPath(), std::filesystem::copy_options::overwrite_existing);
    std::filesystem::resize_file(DamagedPath(), std::filesystem::file_size(test.strPath) / 2);
    test.Doc()->SetModifiedFlag(FALSE);
    GetKnApp()->OpenDocumentFile(DamagedPath().c_str());
    AfxPumpUntilIdle();
}

void CheckOpen(LongJobWindows& test)
{
    EXPECT_STRNE(DamagedPath().c_str(), test.Doc()->GetPathName()) << "nothing is saved over the damaged file";
    EXPECT_EQ(std::filesystem::file_size(test.strPath) / 2, std::filesystem::file_size(DamagedPath()));
}

// An animal added since the file was opened; the save's first write fails as on a full disk.
void RunSave(LongJobWindows& test)
{
    ASSERT_NE(NO_RECORD, StoreNew(*test.Doc(), test.Animals(),
                                  [](CEnt& ent) { ent.SetTextField(a_str_name, "Saved Through A Box"); }));
    AfxFailNthFileCall(2, FileFault::DiskFull);
    test.Command(ID_FILE_SAVE);
    AfxFailNthFileCall(0);
}

// The file is as it was and the new animal is still there to save, which the next save does.
void CheckSave(LongJobWindows& test)
{
    EXPECT_TRUE(test.Doc()->IsModified());
    EXPECT_EQ(kAnimals, AnimalsInFile(test.strPath));
    test.Command(ID_FILE_SAVE);
    EXPECT_FALSE(test.Doc()->IsModified());
    EXPECT_EQ(kAnimals + 1, AnimalsInFile(test.strPath));
}

void RunRepair(LongJobWindows& test)
{
    AfxPushModalAnswer("attempt to detect and fix data errors", IDYES);
    AfxPushModalAnswer("This operation could take a long time", IDYES);
    AfxPushModalAnswer("No errors found", IDOK);
    test.Command(ID_REGVIEW_REPAIR_DATABASE);
}

void CheckRepair(LongJobWindows& test)
{
    EXPECT_TRUE(LongJobWindows::Answered("No errors found. Indexes rebuilt."));
    EXPECT_EQ(kAnimals, test.Animals().GetAllocationMap().GetCount());
}

void RunInconsistencies(LongJobWindows& test)
{
    test.Doc()->GetDocSettings().m_nInconsistencyChecks = 0xFFFF;
    AfxPushModalAnswer("Which checks do you want to carry out?", IDOK);
    AfxPushModalAnswer("may take a long time", IDYES);
    AfxPushModalAnswer("Database Inconsistencies", IDOK);
    AfxPushModalAnswer("No database inconsistencies were found", IDOK);
    test.Command(ID_REGVIEW_DETECT_INCONSISTENCIES);
}

void CheckInconsistencies(LongJobWindows&)
{
    EXPECT_TRUE(LongJobWindows::Answered("Database Inconsistencies") ||
                LongJobWindows::Answered("No database inconsistencies were found"));
}

void RunSimilaritySearch(LongJobWindows& test)
{
    AfxPushModalAnswer("Similarity Search Results", IDOK);
    AfxPushModalAnswer("No similarity matches were found", IDOK);
    AfxPushModalAnswer("Similarity Search", IDOK);
    test.Command(ID_REGVIEW_SIMILARITY_SEARCH);
}

void CheckSimilaritySearch(LongJobWindows&)
{
    EXPECT_TRUE(LongJobWindows::Answered("Similarity Search Results") ||
                LongJobWindows::Answered("No similarity matches were found"));
}

// The layout writes comma-separated values: the file takes their extension.
std::string ExportPath() { return LongJobScratch("names.csv"); }

void RunExport(LongJobWindows& test)
{
    CReg& animals = test.Animals();
    CExportTextFileLayout layout;
    CAdornedOutputField column;
    column.SetCode("Name");
    layout.m_columns.Add(column.SaveToString());
    GetExportLayoutCollection(&animals)->SetObject("Names", layout.SaveToString(), 51);
    CExportTextFileOptions options;
    options.LoadFromString(test.Doc()->GetDocSettings().GetExportData(animals.GetRegisterPosition()));
    options.m_strLayoutName = "Names";
    test.Doc()->GetDocSettings().SetExportData(animals.GetRegisterPosition(), options.SaveToString());
    AfxPushModalAnswer("", [](CWnd* pDlg) {
        pDlg->SendDlgItemMessage(IDC_EXPORT_TEXT_TO_FILE, BM_CLICK, 0, 0);
        pDlg->SetDlgItemText(IDC_EXPORT_TEXT_FILE_NAME, ExportPath().c_str());
        auto* pScope = static_cast<CComboBox*>(pDlg->GetDlgItem(IDC_RECORD_SCOPE));
        pScope->SetCurSel(pScope->GetCount() - 1);
        pDlg->SendDlgItemMessage(IDOK, BM_CLICK, 0, 0);
        return AFX_MODAL_KEEP_OPEN;
    });
    test.Command(ID_REGVIEW_EXPORT);
}

void CheckExport(LongJobWindows&)
{
    // A line per animal, after the heading.
    EXPECT_GE(CountLines(ExportPath()), kAnimals);
}

std::string OpsxPath() { return LongJobScratch("animals.xml"); }

void RunOpsxExport(LongJobWindows& test)
{
    AfxPushModalAnswer("Export To Kennora", [](CWnd* pDlg) {
        pDlg->SetDlgItemText(IDC_EXPORT_OPSX_FILE_NAME, OpsxPath().c_str());
        pDlg->SendDlgItemMessage(IDOK, BM_CLICK, 0, 0);
        return AFX_MODAL_KEEP_OPEN;
    });
    test.Command(ID_DATABASE_EXPORT_TO_KENNORA);
}

void CheckOpsxExport(LongJobWindows&)
{
    // A record per animal.
    const std::string text = ReadFileText(OpsxPath());
    int nRecords = 0;
    for (size_t at = text.find("<record>"); at != std::string::npos; at = text.find("<record>", at + 1))
        ++nRecords;
    EXPECT_GE(nRecords, kAnimals);
}

// The animal added last holds the one history text: the job reaches it only at its end.
DWORD g_nLastWithHistory = NO_RECORD;

void RunClearHistory(LongJobWindows& test)
{
    g_nLastWithHistory = StoreNew(*test.Doc(), test.Animals(), [](CEnt& ent) {
        ent.SetTextField(a_str_name, "Sold On Through A Box");
        ent.SetTextField(g_strmulti_history, "Sold to a kennel abroad");
    });
    ASSERT_NE(NO_RECORD, g_nLastWithHistory);
    AfxPushModalAnswer("This will clear the history field", IDYES);
    test.Command(ID_DATABASE_CLEAR_HISTORY_FIELDS);
}

void CheckClearHistory(LongJobWindows& test)
{
    EXPECT_STREQ("", test.Animals().GetFieldText(g_nLastWithHistory, g_strmulti_history));
}

constexpr int kImported = 400;

void RunImport(LongJobWindows& test)
{
    CReg& animals = test.Animals();
    CImportTextFileLayout layout;
    layout.m_nQuoteKind = 2;
    for (const char* pszItem : {"+;34;0;1;1;", "+;84;0;1;1;"})
        layout.m_items.Add(pszItem);
    auto* pLayouts = dynamic_cast<CConfigObjectMapMgr*>(animals.GetCollection(REG_COLLECTION_IMPORT_LAYOUTS));
    ASSERT_NE(pLayouts, nullptr);
    pLayouts->SetObject("Names CSV", layout.SaveToString(), layout.m_nObjectValue);
    const std::string strFile = LongJobScratch("pups.csv");
    {
        std::ofstream file(strFile, std::ios::binary);
        file << "Name,Sex\r\n";
        for (int i = 1; i <= kImported; ++i)
            file << "Imported Through A Box " << i << "," << (i % 2 == 0 ? "F" : "M") << "\r\n";
    }
    CImportTextFileOptions options;
    options.m_strLayoutName = "Names CSV";
    options.m_strFileName = strFile.c_str();
    options.m_bFromClipboard = FALSE;
    test.Doc()->GetDocSettings().SetImportTextData(1, options.SaveToString());
    AfxPushModalAnswer("Import Records From Text File", [](CWnd* pDlg) {
        pDlg->SendDlgItemMessage(IDOK, BM_CLICK, 0, 0);
        return AFX_MODAL_KEEP_OPEN;
    });
    AfxPushModalAnswer("include columns for the imported fields", IDNO);
    AfxPushModalAnswer("import records processed", IDOK);
    test.Command(ID_IMPORT_TEXT_ANIMALS);
}

void CheckImport(LongJobWindows& test)
{
    EXPECT_EQ(kAnimals + kImported, test.Animals().GetAllocationMap().GetCount());
}

TEST_P(LongJobWindows, AMessageBoxClosesTheJobsWindowsAndTheJobGoesOnToItsEnd)
{
    const LongJob& job = GetParam();
    ASSERT_NO_FATAL_FAILURE(OpenGenerated());
    AfxGetAnsweredModalTexts().RemoveAll();
    {
        CBoxDuringLongJob box(job.jobBox, std::string("long_job_") + job.name);
        ASSERT_NO_FATAL_FAILURE(job.run(*this));
        std::string shown;
        for (const CBoxDuringLongJob::CJobWindow& window : box.m_shown)
            shown += "[" + window.strText + "]";
        ASSERT_TRUE(box.m_bBoxShown) << "the box came while the job's window was up: " << shown << AnsweredTexts();
        ASSERT_FALSE(box.m_shown.empty());
        for (const CBoxDuringLongJob::CJobWindow& window : box.m_shown) {
            EXPECT_TRUE(window.bRegistered) << window.strText;
            EXPECT_EQ("", window.strLayoutFaults) << window.strText;
        }
        if (job.pictureWindow != nullptr) {
            const CBoxDuringLongJob::CJobWindow* pWindow = box.Shown(job.pictureWindow);
            ASSERT_NE(nullptr, pWindow) << job.pictureWindow;
            EXPECT_TRUE(pWindow->bBuiltInPicture) << pWindow->strText;
        }
        EXPECT_FALSE(box.m_bJobWindowDuringBox) << "a progress window stayed up under the box";
        if (job.jobBox == nullptr) {
            EXPECT_TRUE(box.m_bJobWindowBackAfterBox) << "the job went on with its window back";
        }
    }
    {
        SCOPED_TRACE(AnsweredTexts());
        job.check(*this);
    }
    EXPECT_TRUE(CBoxDuringLongJob::RegistriesEmpty()) << "a window gone is still listed";
    EXPECT_TRUE(frame->IsWindowEnabled()) << "the main window takes the user's input again";
}

void PrintTo(const LongJob& job, std::ostream* os) { *os << job.name; }

// gtest names the cases after the jobs.
std::string JobName(const ::testing::TestParamInfo<LongJob>& info) { return info.param.name; }

INSTANTIATE_TEST_SUITE_P(
    Jobs, LongJobWindows,
    ::testing::Values(LongJob{"Open", "Corrupt file", "Opening Damaged.kdb", RunOpen, CheckOpen},
                      LongJob{"Save", "Error saving", "Saving Database", RunSave, CheckSave},
                      LongJob{"Repair", nullptr, "Repairing Database", RunRepair, CheckRepair},
                      LongJob{"Inconsistencies", nullptr, "Detecting inconsistencies", RunInconsistencies,
                              CheckInconsistencies},
                      LongJob{"SimilaritySearch", nullptr, "Searching", RunSimilaritySearch, CheckSimilaritySearch},
                      LongJob{"Export", nullptr, "Exporting", RunExport, CheckExport},
                      LongJob{"OpsxExport", nullptr, "Exporting", RunOpsxExport, CheckOpsxExport},
                      LongJob{"ClearHistory", nullptr, "Clearing History Fields", RunClearHistory, CheckClearHistory},
                      LongJob{"Import", nullptr, "Importing records", RunImport, CheckImport}),
    JobName);

} // namespace
