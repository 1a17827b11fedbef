// An interchange (OPSX) file damaged after some good records, brought in with the
// database's "From Kennora" command as a user runs it: the records read before the damage
// are kept and the message says how many; a file that holds nothing readable keeps
// nothing. What was kept is saved, reopened and compared value by value.
#include "tests/interchange/import_test_support.h"

#include "document/document_hooks.h"
#include "document/kn_doc_kennora_cmds.h"
#include "interchange/import_opsx_dlg.h"
#include "interchange/interchange_layer.h"
#include "interchange/opsx_export.h"
#include "interchange/opsx_ids.h"
#include "interchange/opsx_reader.h"
#include "storage/ent_scope.h"
#include "tests/support/window_keys.h"
#include "tests/support/window_pictures.h"

#include <algorithm>
#include <cstring>
#include <fstream>

namespace {

const char kNothingImportedStart[] = "No data was imported.\n\nPossible reasons for this include:";

// Where the nth record of the file starts (from 1), or npos.
size_t RecordStart(const std::string& bytes, int nRecord)
{
    size_t at = std::string::npos;
    for (int i = 0; i < nRecord; ++i) {
        at = bytes.find("<record>", at == std::string::npos ? 0 : at + 1);
        if (at == std::string::npos)
            break;
    }
    return at;
}

// The line of the file a byte is on, as the reader counts them.
int LineAt(const std::string& bytes, size_t at)
{
    return 1 + int(std::count(bytes.begin(), bytes.begin() + std::ptrdiff_t(at), '\n'));
}

// The names of the file's animals, in the order of the file.
std::vector<std::string> NamesInFile(const std::string& bytes)
{
    std::vector<std::string> names;
    const std::string open = "<f fid='500'>";
    for (size_t at = bytes.find(open); at != std::string::npos; at = bytes.find(open, at + 1)) {
        const size_t from = at + open.size();
        names.push_back(bytes.substr(from, bytes.find('<', from) - from));
    }
    return names;
}

bool StillOpenDialog(CWnd* pDlg) { return (pDlg->m_nFlags & WF_CONTINUEMODAL) != 0; }

class OpsxDamagedFile : public ImportTest {
protected:
    void SetUp() override
    {
        ImportTest::SetUp();
        InstallInterchangeLayer();
    }
    void TearDown() override
    {
        UninstallImportHooks();
        ImportTest::TearDown();
    }

    // Eight animals, each parent before its young, with the fields the file carries, and
    // their export.
    std::string GoodExport()
    {
        const DWORD nBreeder = StoreNew(Doc(), Contacts(), [](CEnt& ent) {
            ent.SetTextField(c_str_title, "Mrs");
            ent.SetTextField(c_str_forename, "Ann");
            ent.SetTextField(c_str_surname, "Hollow");
        });
        std::vector<DWORD> animals;
        for (int i = 0; i < 8; ++i) {
            animals.push_back(StoreNew(Doc(), Animals(), [&](CEnt& ent) {
                ent.SetTextField(a_str_name, ("Hollow " + std::string(1, char('A' + i))).c_str());
                ent.SetBOOLField(a_flag_male, i % 2 == 0);
                ent.SetTextField(a_str_breed, i < 4 ? "Collie" : "Whippet");
                ent.SetTextField(a_str_regno, ("KC-" + std::to_string(100 + i)).c_str());
                ent.SetDateField(a_date_birth, CDate(2015 + i, 1 + i, 3 + 2 * i));
                ent.SetTextField(g_strmulti_notes,
                                 ("Line one of " + std::to_string(i) + "\r\nline <two> & more").c_str());
                if (i >= 2) {
                    ent.SetRefField(a_refanimal_father, animals[0]);
                    ent.SetRefField(a_refanimal_mother, animals[1]);
                    ent.SetRefField(a_refcontact_breeder, nBreeder);
                }
            }));
        }
        const std::string path = ScratchPath("opsx-good.xml");
        CExportOPSXOptions choices;
        choices.m_strFileName = path.c_str();
        choices.m_nIncludeContacts = 1;
        COpsxExport exporter(Doc(), choices);
        CEntScope scope;
        scope.SetAllRecords(&Animals());
        EXPECT_TRUE(exporter.Run(scope, nullptr));
        return FileBytes(path);
    }

    // The bytes brought into the database by its "From Kennora" command, in automatic
    // mode, the messages answered as they come.
    void ImportByCommand(CKnDoc& target, const std::string& bytes)
    {
        const std::string path = ScratchPath("opsx-damaged.xml");
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
        AfxPushModalAnswer("Import From Kennora", [&](CWnd* pDlg) {
            pDlg->SetDlgItemText(IDC_IMPORT_FILE_NAME, path.c_str());
            pDlg->SendDlgItemMessage(IDC_IMPORT_AUTOMATIC, BM_CLICK, 0, 0);
            pDlg->SendDlgItemMessage(IDOK, BM_CLICK, 0, 0);
            return StillOpenDialog(pDlg) ? IDABORT : AFX_MODAL_KEEP_OPEN;
        });
        EXPECT_TRUE(target.OnCmdMsg(ID_DATABASE_IMPORT_FROM_KENNORA, CN_COMMAND, nullptr, nullptr));
    }
};

TEST_F(OpsxDamagedFile, TheRecordsBeforeTheDamageAreKeptAndCounted)
{
    const std::string good = GoodExport();
    const std::vector<std::string> names = NamesInFile(good);
    ASSERT_EQ(8u, names.size());
    const size_t nSixth = RecordStart(good, 6);
    const size_t nFirst = RecordStart(good, 1);
    ASSERT_NE(std::string::npos, nSixth);
    ASSERT_NE(std::string::npos, nFirst);

    // The first value of a record closed by a tag of another name.
    auto mismatched = [&](size_t nRecordAt, size_t& nErrorAt) {
        std::string bytes = good;
        nErrorAt = bytes.find("</f>", nRecordAt);
        bytes.replace(nErrorAt, 4, "</g>");
        return bytes;
    };
    size_t nMismatchAt = 0;
    const std::string mismatchedSixth = mismatched(nSixth, nMismatchAt);
    size_t nSecondMismatchAt = 0;
    const std::string mismatchedSecond = mismatched(RecordStart(good, 2), nSecondMismatchAt);
    size_t nFirstMismatchAt = 0;
    const std::string mismatchedFirst = mismatched(nFirst, nFirstMismatchAt);
    // A NUL byte inside the first value of the sixth record, about the middle of the file.
    std::string withNul = good;
    const size_t nNulAt = withNul.find("'>", withNul.find("<f ", nSixth)) + 3;
    withNul.insert(nNulAt, 1, '\0');
    std::string tooDeep = good;
    std::string levels;
    for (int i = 0; i < COpsxReader::MAX_DEPTH; ++i)
        levels += "<x>";
    tooDeep.insert(nSixth + std::strlen("<record>"), levels);
    std::string badVersion = good;
    badVersion.replace(badVersion.find("version='2'"), 11, "version='1'");

    struct Case {
        const char* pszName;
        std::string bytes;
        int nKept;
        std::string message; // as shown, "" for none
    };
    const Case cases[] = {
        {"mismatched tag after five records", mismatchedSixth, 5,
         "XML parse error near line " + std::to_string(LineAt(mismatchedSixth, nMismatchAt)) +
             ": mismatched tag\n\n5 records read before the error are kept."},
        {"NUL in the middle", withNul, 5,
         "XML parse error near line " + std::to_string(LineAt(withNul, nNulAt)) +
             ": not well-formed (invalid token)\n\n5 records read before the error are kept."},
        {"nesting too deep", tooDeep, 5,
         "XML format error: stack overflow\n\n5 records read before the error are kept."},
        {"cut short in the sixth record", good.substr(0, nSixth + 40), 5, ""},
        {"mismatched tag after one record", mismatchedSecond, 1,
         "XML parse error near line " + std::to_string(LineAt(mismatchedSecond, nSecondMismatchAt)) +
             ": mismatched tag\n\n1 record read before the error is kept."},
        {"mismatched tag in the first record", mismatchedFirst, 0,
         "XML parse error near line " + std::to_string(LineAt(mismatchedFirst, nFirstMismatchAt)) +
             ": mismatched tag. "},
        {"unsupported version", badVersion, 0, "XML format error: invalid/unsupported version seen. "},
        {"not an interchange file at all", "0 HEAD\r\n1 SOUR OTHER\r\n0 TRLR\r\n", 0,
         "XML parse error near line 1: syntax error. "},
    };
    const std::vector<EField> fields = {a_str_name,         a_flag_male,        a_str_breed,
                                        a_str_regno,        a_date_birth,       g_strmulti_notes,
                                        a_refanimal_father, a_refanimal_mother, a_refcontact_breeder};
    const auto source = RecordTexts(Animals(), a_str_name, fields);
    const std::string savedPath = ScratchPath("opsx-kept.gzk");
    for (const Case& test : cases) {
        SCOPED_TRACE(test.pszName);
        std::unique_ptr<CKnDoc> pTarget = NewDatabase();
        CBoxScript boxes;
        ImportByCommand(*pTarget, test.bytes);
        const std::vector<std::string> errors = [&] {
            std::vector<std::string> found;
            for (const std::string& text : boxes.texts)
                if (text.rfind("XML ", 0) == 0)
                    found.push_back(text);
            return found;
        }();
        if (test.message.empty()) {
            EXPECT_TRUE(errors.empty()) << errors.front();
        } else {
            ASSERT_EQ(1u, errors.size()) << ::testing::PrintToString(boxes.texts);
            EXPECT_EQ(test.message, errors[0]);
        }
        const bool bNothingImported = std::any_of(boxes.texts.begin(), boxes.texts.end(), [](const std::string& text) {
            return text.rfind(kNothingImportedStart, 0) == 0;
        });
        EXPECT_EQ(test.nKept == 0, bNothingImported);
        EXPECT_EQ(test.nKept, pTarget->GetAnimals().GetAllocationMap().GetCount());
        EXPECT_EQ(test.nKept > 0, bool(pTarget->IsModified()));
        if (test.nKept == 0)
            continue;

        // What was kept is stored: saved, reopened, and the same value by value.
        std::remove(savedPath.c_str());
        ASSERT_TRUE(pTarget->OnSaveDocument(savedPath.c_str()));
        CKnDoc reopened;
        ASSERT_TRUE(reopened.OnOpenDocument(savedPath.c_str()));
        const auto kept = RecordTexts(reopened.GetAnimals(), a_str_name, fields);
        ASSERT_EQ(size_t(test.nKept), kept.size());
        for (int i = 0; i < test.nKept; ++i) {
            SCOPED_TRACE(names[size_t(i)]);
            ASSERT_EQ(1u, kept.count(names[size_t(i)]));
            EXPECT_EQ(source.at(names[size_t(i)]), kept.at(names[size_t(i)]));
        }
        EXPECT_EQ(test.nKept > 2 ? 1 : 0, reopened.GetContacts().GetAllocationMap().GetCount());
    }
}

// The message as the user sees it: its window, read and seen, and ended with Enter.
TEST_F(OpsxDamagedFile, TheMessageWindowSaysHowManyRecordsWereKept)
{
    std::string bytes = GoodExport();
    const size_t nSixth = RecordStart(bytes, 6);
    bytes.replace(bytes.find("</f>", nSixth), 4, "</g>");
    std::unique_ptr<CKnDoc> pTarget = NewDatabase();
    QImage picture;
    std::string shownText;
    AfxPushModalAnswer("records read before the error", [&](CWnd* pBox) {
        picture = GrabPicture(*pBox, "opsx_damaged_file_message");
        for (CWnd* pChild = pBox->GetWindow(GW_CHILD); pChild != nullptr; pChild = pChild->GetWindow(GW_HWNDNEXT)) {
            CString strText;
            pChild->GetWindowText(strText);
            shownText += std::string(strText.GetString()) + "|";
        }
        CString strCaption;
        pBox->GetWindowText(strCaption);
        EXPECT_TRUE(PressKeyIn(strCaption.GetString(), Qt::Key_Return));
        // the button takes the key a moment later, longer on a busy machine
        for (int nWaited = 0; (pBox->m_nFlags & WF_CONTINUEMODAL) != 0 && nWaited < 5000; nWaited += 20)
            PumpEventsFor(20);
        return (pBox->m_nFlags & WF_CONTINUEMODAL) != 0 ? IDABORT : AFX_MODAL_KEEP_OPEN;
    });
    AfxPushModalAnswer("5 import records processed", IDOK);
    AfxPushModalAnswer("Display Imported Columns", IDNO);
    ImportByCommand(*pTarget, bytes);
    EXPECT_FALSE(picture.isNull());
    EXPECT_NE(std::string::npos, shownText.find("mismatched tag")) << shownText;
    EXPECT_NE(std::string::npos, shownText.find("5 records read before the error are kept.")) << shownText;
    EXPECT_EQ(5, pTarget->GetAnimals().GetAllocationMap().GetCount());
    EXPECT_EQ(0, m_modalWindows.UnansweredWindows());
}

} // namespace
