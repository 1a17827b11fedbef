// The sample kennel of a new database, saved with the program's own Save command and
// opened again: every value of every record and every index reads back as it was, in
// memory after the save and in the reopened file, and unchanged data saves to the same
// bytes.
#include "document/kn_doc.h"
#include "fields/ent_config.h"
#include "fields/field_array.h"
#include "fields/field_val.h"
#include "platform/gui/file_dialog.h"
#include "storage/ent.h"
#include "storage/reg.h"
#include "storage/reg_errors.h"
#include "storage/reg_field_val_getter.h"
#include "storage/reg_index.h"
#include "tests/app/sample_kennel.h"
#include "tests/support/window_pictures.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// Every value and every index of a database, keyed by register, record and field, or by
// register and index name.
struct KennelContents {
    std::map<std::string, std::string> values;
    std::map<std::string, std::vector<DWORD>> indexes;
};

std::vector<std::string> s_corruptions;

void NoteCorruption(const char* pszText) { s_corruptions.emplace_back(pszText != nullptr ? pszText : ""); }

// Corruption reports are kept for the test to see instead of ending the program.
class CorruptionsNoted {
public:
    CorruptionsNoted() : m_pfnPrevious(g_pfnReportDataCorruption)
    {
        s_corruptions.clear();
        g_pfnReportDataCorruption = NoteCorruption;
    }
    ~CorruptionsNoted() { g_pfnReportDataCorruption = m_pfnPrevious; }
    CorruptionsNoted(const CorruptionsNoted&) = delete;
    CorruptionsNoted& operator=(const CorruptionsNoted&) = delete;

private:
    void (*m_pfnPrevious)(const char*);
};

std::string ValueText(const CFieldVal* pValue)
{
    if (pValue == nullptr || pValue->IsNotSet())
        return "(not set)";
    return std::string("=") + static_cast<LPCTSTR>(pValue->GetText());
}

// Each stored field is read twice: straight from the packed record, as the lists read
// it, and from the whole record.
KennelContents ContentsOf(CKnDoc& doc)
{
    KennelContents contents;
    for (int r = 0; r < doc.GetRegCount(); ++r) {
        CReg& reg = *doc.GetReg(r);
        const CEntConfig& config = *reg.GetConfig();
        const CRegMap& records = reg.GetAllocationMap();
        for (DWORD n = records.FindNextSet(0); n < NO_RECORD; n = records.FindNextSet(n + 1)) {
            for (const CFieldArray* pStored :
                 {&config.GetBoolFields(), &config.GetTextFields(), &config.GetDateFields(), &config.GetTimeFields(),
                  &config.GetCurrencyFields(), &config.GetRefFields(), &config.GetIntFields()}) {
                for (INT_PTR i = 0; i < pStored->GetSize(); ++i) {
                    const EField nField = pStored->GetAt(i);
                    CRegFieldValGetter single;
                    const std::string key = std::to_string(r) + "/" + std::to_string(n) + "/" + std::to_string(nField);
                    contents.values[key + " read alone"] = ValueText(single.Fetch(&reg, n, nField));
                }
            }
            CEnt* pEnt = reg.GetEnt(n);
            for (int nSlot = 0; pEnt != nullptr && nSlot < config.GetFieldCount(); ++nSlot) {
                const EField nField = config.GetFieldAtSlot(nSlot);
                const std::string key = std::to_string(r) + "/" + std::to_string(n) + "/" + std::to_string(nField);
                contents.values[key + " in its record"] = ValueText(pEnt->FindFieldVal(nField));
            }
        }
        for (int i = 0; i < reg.GetIndexCount(); ++i) {
            const CRegIndex& index = *reg.GetIndex(i);
            std::vector<DWORD>& numbers = contents.indexes[std::to_string(r) + "/" + index.GetName().GetString()];
            for (int k = 0; k < index.GetCount(); ++k)
                numbers.push_back(index.GetEntNo(k));
        }
    }
    return contents;
}

// The differences, one line each, for a readable failure.
std::string Differences(const KennelContents& expected, const KennelContents& actual)
{
    std::string lines;
    for (const auto& [key, text] : expected.values) {
        const auto found = actual.values.find(key);
        const std::string other = found == actual.values.end() ? "(missing)" : found->second;
        if (other != text)
            lines += key + ": " + text + " became " + other + "\n";
    }
    if (actual.values.size() != expected.values.size())
        lines += "values: " + std::to_string(expected.values.size()) + " became " +
                 std::to_string(actual.values.size()) + "\n";
    for (const auto& [name, numbers] : expected.indexes) {
        const auto found = actual.indexes.find(name);
        if (found == actual.indexes.end())
            lines += "index " + name + " is missing\n";
        else if (found->second != numbers)
            lines += "index " + name + " holds other records or another order\n";
    }
    if (actual.indexes.size() != expected.indexes.size())
        lines += "indexes: " + std::to_string(expected.indexes.size()) + " became " +
                 std::to_string(actual.indexes.size()) + "\n";
    return lines;
}

std::string FileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string SampleScratch(const char* pszName)
{
    const char* pszTemp = getenv("TMPDIR");
    const std::string folder =
        std::string(pszTemp != nullptr ? pszTemp : "/tmp") + "/stirpex-sample-save-" + std::to_string(getpid());
    mkdir(folder.c_str(), 0700);
    return folder + "/" + pszName;
}

TEST(SampleKennelSave, TheSavedSampleReopensWithEveryValueAndIndex)
{
    CorruptionsNoted corruptions;
    CMainFrame* frame = OpenSampleKennel();
    ASSERT_NE(frame, nullptr);
    auto* doc = dynamic_cast<CKnDoc*>(frame->GetActiveDocument());
    ASSERT_NE(doc, nullptr);
    ASSERT_EQ(doc->GetAnimals().GetAllocationMap().GetCount(), 30);
    ASSERT_EQ(doc->GetContacts().GetAllocationMap().GetCount(), 10);
    const KennelContents before = ContentsOf(*doc);

    // Save on an untitled database asks for its name.
    const std::string path = SampleScratch("sample.gzk");
    AfxPushFileDialogAnswer(path.c_str());
    frame->SendMessage(WM_COMMAND, ID_FILE_SAVE, 0);
    AfxPumpUntilIdle();
    EXPECT_EQ(s_corruptions, std::vector<std::string>());
    ASSERT_EQ(std::string(doc->GetPathName()), path);
    EXPECT_FALSE(doc->IsModified());
    const std::string saved = FileBytes(path);
    ASSERT_FALSE(saved.empty());
    // The records now live only in their packed form.
    EXPECT_EQ(Differences(before, ContentsOf(*doc)), "");

    // Unchanged data saves to the same bytes.
    doc->SetModifiedFlag(TRUE);
    frame->SendMessage(WM_COMMAND, ID_FILE_SAVE, 0);
    EXPECT_FALSE(doc->IsModified());
    EXPECT_TRUE(FileBytes(path) == saved) << "a second save of the same data wrote other bytes";

    // The advice that opening a database gives.
    AfxPushModalAnswer("To save the database at any point", IDOK);
    ASSERT_NE(StartedProgram().OpenDocumentFile(path.c_str()), nullptr);
    AfxPumpUntilIdle();
    auto* reopened = dynamic_cast<CKnDoc*>(frame->GetActiveDocument());
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(s_corruptions, std::vector<std::string>());
    EXPECT_FALSE(reopened->IsModified());
    // The main window shows the reopened kennel: its list is drawn, not left blank.
    frame->UpdateWindow();
    const QImage picture = GrabPicture(*frame, "sample_kennel_reopened");
    ASSERT_FALSE(picture.isNull());
    EXPECT_GT(InkPixels(picture, picture.rect()), picture.width() * 20);
    EXPECT_EQ(Differences(before, ContentsOf(*reopened)), "");
    EXPECT_EQ(s_corruptions, std::vector<std::string>());

    // Read back and saved again, the same data makes the same bytes.
    const std::string again = SampleScratch("again.gzk");
    ASSERT_TRUE(reopened->OnSaveDocument(again.c_str()));
    EXPECT_TRUE(FileBytes(again) == saved) << "the reopened database saved to other bytes";
}

} // namespace
