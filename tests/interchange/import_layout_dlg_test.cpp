// The text import layout editor and the register's list of layouts, as the user drives
// them: columns added, removed, edited and reordered, the format switched, and a layout
// that cannot be read back (the same field twice, overlapping or impossible fixed-width
// columns, an "Other:" delimiter or quote that is not one character) refused with its
// message.
#include "tests/interchange/import_test_support.h"

#include "document/collection_kinds.h"
#include "fields_ui/import_text_item_dlg.h"
#include "interchange/export_text_file_layout_map_mgr.h"
#include "interchange/import_text_file_layout_dlg.h"
#include "interchange/import_text_file_layout_map_mgr.h"
#include "tests/fields_ui/dialog_test_util.h"
#include "tests/support/window_keys.h"
#include "tests/support/window_pictures.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

// Where the text stands in a list of the dialog; -1 when it is not there.
int LayoutListIndex(CWnd& dialog, int nId, const std::string& strText)
{
    // The texts are read afresh on every call, so an index holds only until the list next changes.
    // The match is exact, and with duplicates the first one wins: with two "Ignore Field" entries
    // the upper one is found.
    const std::vector<std::string> texts = DialogListTexts(dialog, nId);
    for (size_t i = 0; i < texts.size(); ++i)
        if (texts[i] == strText)
            return int(i);
    return -1;
}

// Answers the next column editor with OK, setting column and width in fixed-width mode.
void AnswerColumnEditor(int nColumn = 0, int nWidth = 0)
{
    // The answer has to be queued before the click that opens the editor, because that click does
    // not return until the modal editor ends. The numbers are captured by value since the lambda
    // runs after this function has returned.
    AfxPushModalAnswer("Import", [=](CWnd* pDlg) {
        // Zero for the column means the editor's own values stay as they are, which suits
        // delimited layouts, where positions play no part. A width alone is ignored.
        if (nColumn > 0) {
            pDlg->SetDlgItemInt(IDC_IMPORT_COLUMN, UINT(nColumn));
            pDlg->SetDlgItemInt(IDC_IMPORT_WIDTH, UINT(nWidth));
        }
        // The editor is ended through its own OK button, so its own checks and data exchange run.
        // The return value then leaves the closing to that click instead of forcing a result.
        pDlg->SendDlgItemMessage(IDOK, BM_CLICK, 0, 0);
        return AFX_MODAL_KEEP_OPEN;
    });
}

// Runs the layout editor as a modeless window, so a test can click its controls and read its lists
// between steps. Open() puts the one dialog into m_pDialog, and the other helpers work on that
// dialog, so Open() has to come first. Click() drives the add, remove and move buttons, while
// Current() and Available() read back what the user would see. TearDown() destroys the window and
// deletes the scratch files even when an assertion has ended the test early.
class LayoutEditor : public ImportTest {
protected:
    void SetUp() override
    {
        // The layout kind is registered before the base fixture sets itself up, and TearDown()
        // undoes the two in the reverse order.
        InstallImportLayoutCollectionKind();
        ImportTest::SetUp();
    }
    void TearDown() override
    {
        // Many tests destroy the window themselves; the object then remains without a handle, and
        // a second destroy is skipped. A window still open has to go before the object that owns
        // it is released.
        if (m_pDialog != nullptr && m_pDialog->GetSafeHwnd() != nullptr)
            m_pDialog->DestroyWindow();
        m_pDialog.reset();
        for (const std::string& path : m_files)
            std::remove(path.c_str());
        ImportTest::TearDown();
        UninstallImportHooks();
    }
    // Opening again replaces the object in m_pDialog, so a reference returned by an earlier call
    // dangles from then on. Loops therefore destroy the window at the end of a round and take a
    // new reference in the next.
    CImportTextFileLayoutDlg& Open(const CImportTextFileLayout& layout, const char* pszCaption = nullptr,
                                   BOOL bNew = FALSE)
    {
        m_pDialog = std::make_unique<CImportTextFileLayoutDlg>(&Animals(), layout, pszCaption, nullptr, bNew);
        EXPECT_TRUE(m_pDialog->Create(IDD_IMPORT_TEXT_FILE_LAYOUT, nullptr));
        m_pDialog->ShowWindow(SW_SHOW);
        // Pending messages are worked off before the test looks at the controls, so lists and
        // enabled states have settled.
        AfxPumpUntilIdle();
        return *m_pDialog;
    }
    // Selects the entry of a list and clicks the button.
    void Click(int nList, const std::string& strEntry, int nButton)
    {
        // A failed assertion in here returns from this helper, not from the test that called it.
        // The test carries on and shows the failure again in its own checks of the lists.
        auto* pList = static_cast<CListBox*>(m_pDialog->GetDlgItem(nList));
        const int nIndex = LayoutListIndex(*m_pDialog, nList, strEntry);
        ASSERT_GE(nIndex, 0) << strEntry;
        pList->SetCurSel(nIndex);
        // SetCurSel() sends no notification, unlike a user's click, so LBN_SELCHANGE is sent by
        // hand. Without it the dialog would not learn of the new selection before the button is
        // clicked.
        m_pDialog->SendMessage(WM_COMMAND, MAKEWPARAM(nList, LBN_SELCHANGE), LPARAM(pList->GetSafeHwnd()));
        m_pDialog->SendDlgItemMessage(nButton, BM_CLICK, 0, 0);
        AfxPumpUntilIdle();
    }
    // Both lists are read from the controls at the moment of the call and returned as copies. A
    // copy kept from before a click can thus serve as the "before" state in a comparison.
    std::vector<std::string> Current() { return DialogListTexts(*m_pDialog, IDC_IMPORT_ITEMS_CURRENT); }
    std::vector<std::string> Available() { return DialogListTexts(*m_pDialog, IDC_IMPORT_ITEMS_AVAILABLE); }
    BOOL Enabled(int nId) { return m_pDialog->GetDlgItem(nId)->IsWindowEnabled(); }
    BOOL Checked(int nId) { return m_pDialog->IsDlgButtonChecked(nId) == BST_CHECKED; }
    std::string Text(int nId)
    {
        CString strText;
        m_pDialog->GetDlgItemText(nId, strText);
        return strText.GetString();
    }
    // A file of the scratch folder with the bytes; removed when the test ends.
    std::string ScratchFile(const char* pszName, const std::string& bytes)
    {
        const char* pszScratch = std::getenv("STIRPEX_TEST_SCRATCH");
        // The process id in the name keeps test processes running at the same time from
        // overwriting each other's files, for example "4711-kennel.csv".
        const std::string path =
            std::string(pszScratch != nullptr ? pszScratch : std::filesystem::temp_directory_path().c_str()) + "/" +
            std::to_string(::getpid()) + "-" + pszName;
        // Binary mode keeps "\r\n" and "\n" as the test wrote them. The stream is a temporary, so
        // it is flushed and closed at the end of this statement, before the path is handed to a
        // dialog.
        std::ofstream(path, std::ios::binary) << bytes;
        m_files.push_back(path);
        return path;
    }
    // Paths written by ScratchFile(); TearDown() removes them after the dialog is gone.
    std::vector<std::string> m_files;

    // The usual starting layout, delimited by default. In an item the second number is the field,
    // the fourth value the width and the fifth the first column: "+;34;0;6;1;" is Name in columns
    // 1 to 6, and "+;36;0;10;7;" is Breed in columns 7 to 16. The two do not overlap, so the
    // layout stays valid when a test switches it to fixed width.
    static CImportTextFileLayout NameAndBreed()
    {
        CImportTextFileLayout layout;
        layout.m_items.Add("+;34;0;6;1;");
        layout.m_items.Add("+;36;0;10;7;");
        return layout;
    }

    // The dialog under test, null until Open(). The object outlives its window, so m_layout can
    // still be read after a destroy.
    std::unique_ptr<CImportTextFileLayoutDlg> m_pDialog;
};

TEST_F(LayoutEditor, OpensOnTheLayoutsColumnsAndTheFieldsLeft)
{
    CImportTextFileLayoutDlg& dialog = Open(NameAndBreed(), "Import Columns");
    CString strCaption;
    dialog.GetWindowText(strCaption);
    EXPECT_EQ("Import Columns", std::string(strCaption.GetString()));
    const std::vector<std::string> current = Current();
    ASSERT_EQ(2u, current.size());
    // Entries are compared by their beginning, because a current column may carry more text after
    // the field's name.
    EXPECT_EQ(0, current[0].find("Name"));
    EXPECT_EQ(0, current[1].find("Breed"));
    // Delimited: no positions shown.
    EXPECT_EQ(std::string::npos, current[0].find("Column"));
    const std::vector<std::string> available = Available();
    ASSERT_FALSE(available.empty());
    EXPECT_EQ("Ignore Field", available.back());
    // A field in use leaves the available list, but just that exact field: the record's own name
    // is gone while the sire's name is still on offer.
    EXPECT_EQ(-1, LayoutListIndex(dialog, IDC_IMPORT_ITEMS_AVAILABLE, "Name"));
    EXPECT_GE(LayoutListIndex(dialog, IDC_IMPORT_ITEMS_AVAILABLE, "Sire: Name"), 0);
    EXPECT_TRUE(Enabled(IDC_LAYOUT_DELIMITER_COMMA));
    // The edit box for another delimiter is grey as long as comma, and not "Other:", is the chosen
    // delimiter.
    EXPECT_FALSE(Enabled(IDC_LAYOUT_OTHER_DELIMITER));
    EXPECT_FALSE(GrabPicture(dialog, "import-layout-editor").isNull());

    // Fixed width: the positions appear, the delimiter's controls go grey.
    dialog.SendDlgItemMessage(IDC_LAYOUT_FIXED_WIDTH, BM_CLICK, 0, 0);
    AfxPumpUntilIdle();
    // The 23 characters are the length of "Name, Column 1, Width 6"; whatever follows in the entry
    // is left out of the comparison. The position comes from the item's last two numbers, which a
    // delimited layout keeps but does not show.
    EXPECT_EQ("Name, Column 1, Width 6", Current()[0].substr(0, 23));
    EXPECT_FALSE(Enabled(IDC_LAYOUT_DELIMITER_COMMA));
    EXPECT_FALSE(Enabled(IDC_LAYOUT_QUOTE_NONE));
    EXPECT_FALSE(GrabPicture(dialog, "import-layout-editor-fixed").isNull());
    // Only the descriptions changed until OK.
    EXPECT_TRUE(dialog.m_layout.m_bDelimited);
}

TEST_F(LayoutEditor, ColumnsMoveBetweenTheListsAndTheLayoutTakesThemOnOk)
{
    CImportTextFileLayoutDlg& dialog = Open(NameAndBreed());
    CBoxScript boxes;
    // "Ignore Field" can be added twice; the available one stays.
    Click(IDC_IMPORT_ITEMS_AVAILABLE, "Ignore Field", IDC_IMPORT_ITEMS_ADD);
    Click(IDC_IMPORT_ITEMS_AVAILABLE, "Ignore Field", IDC_IMPORT_ITEMS_ADD);
    // Two columns to begin with and two ignored ones make four. No editor answer was queued, as
    // "Ignore Field" is added without one.
    EXPECT_EQ(4u, Current().size());
    EXPECT_EQ("Ignore Field", Available().back());
    // A sire by name comes over through its editor and leaves the available list.
    AnswerColumnEditor();
    Click(IDC_IMPORT_ITEMS_AVAILABLE, "Sire: Name", IDC_IMPORT_ITEMS_ADD);
    // A count of zero proves that the editor really opened and used the queued answer. A leftover
    // answer would otherwise be taken by a later dialog.
    EXPECT_EQ(0, AfxGetModalAnswerCount());
    EXPECT_EQ(-1, LayoutListIndex(dialog, IDC_IMPORT_ITEMS_AVAILABLE, "Sire: Name"));
    ASSERT_EQ(5u, Current().size());
    EXPECT_EQ(0, Current()[4].find("Sire: Name"));
    // An editor that is cancelled moves nothing.
    AfxPushModalAnswer("Import", IDCANCEL);
    Click(IDC_IMPORT_ITEMS_AVAILABLE, "Dam: Name", IDC_IMPORT_ITEMS_ADD);
    EXPECT_GE(LayoutListIndex(dialog, IDC_IMPORT_ITEMS_AVAILABLE, "Dam: Name"), 0);
    EXPECT_EQ(5u, Current().size());
    // Removing "Ignore Field" destroys it; Breed goes back to the available fields.
    Click(IDC_IMPORT_ITEMS_CURRENT, "Ignore Field", IDC_IMPORT_ITEMS_REMOVE);
    const std::vector<std::string> available = Available();
    EXPECT_EQ(1, std::count(available.begin(), available.end(), "Ignore Field"));
    // The entry's full text is fetched from the list because Click() needs an exact match, and
    // "Breed" alone may be just the start of it. At this point the list is Name, Breed, Ignore
    // Field, Sire: Name.
    const std::string strBreed = Current()[1];
    Click(IDC_IMPORT_ITEMS_CURRENT, strBreed, IDC_IMPORT_ITEMS_REMOVE);
    EXPECT_GE(LayoutListIndex(dialog, IDC_IMPORT_ITEMS_AVAILABLE, "Breed"), 0);
    // Up moves the sire before the name.
    Click(IDC_IMPORT_ITEMS_CURRENT, Current()[2], IDC_IMPORT_ITEMS_UP);
    Click(IDC_IMPORT_ITEMS_CURRENT, Current()[1], IDC_IMPORT_ITEMS_UP);
    EXPECT_EQ(0, Current()[0].find("Sire: Name"));
    dialog.CheckDlgButton(IDC_LAYOUT_IGNORE_HEADER, BST_UNCHECKED);
    dialog.SendDlgItemMessage(IDC_LAYOUT_QUOTE_DOUBLE, BM_CLICK, 0, 0);
    // UpdateData(TRUE) carries the controls into m_layout and runs the checks, as confirming
    // would, but leaves the window open so that the result can be examined.
    ASSERT_TRUE(dialog.UpdateData(TRUE));
    EXPECT_TRUE(boxes.texts.empty());
    ASSERT_EQ(3, dialog.m_layout.m_items.GetSize());
    // A parent's field is stored as a pair: 45 for the sire, then 34 for the name within it. The
    // record's own name has 34 in the first place and 0 in the second.
    EXPECT_EQ(0, CString(dialog.m_layout.m_items[0]).Find("+;45;34;"));
    // The eleven characters are the whole item as it went in, so moving a column leaves its stored
    // width and position alone.
    EXPECT_EQ(std::string("+;34;0;6;1;"), std::string(dialog.m_layout.m_items[1].Left(11).GetString()));
    EXPECT_TRUE(dialog.m_layout.m_items[2].Find(";1;0;") > 0);
    EXPECT_FALSE(dialog.m_layout.m_bIgnoreHeaderLine);
    EXPECT_EQ(2, dialog.m_layout.m_nQuoteKind);
    // The stored text reads back to the same layout.
    CImportTextFileLayout copy;
    // Saving and loading are checked together here: text that lost the order, the quotation or the
    // header flag would give a layout that is not equal.
    ASSERT_TRUE(copy.LoadFromString(dialog.m_layout.SaveToString()));
    EXPECT_TRUE(copy.IsEqual(&dialog.m_layout));
}

TEST_F(LayoutEditor, ShowCommonFieldsOnlyHidesFieldsButNeverCurrentColumns)
{
    CImportTextFileLayoutDlg& dialog = Open(NameAndBreed());
    // This count is taken while the list is still restricted to the common fields, which is how
    // the editor opens.
    const size_t nCommon = Available().size();
    dialog.CheckDlgButton(IDC_IMPORT_ITEMS_COMMON_ONLY, BST_UNCHECKED);
    // CheckDlgButton() changes the mark without telling the dialog, so the click's notification is
    // sent separately; it is what makes the list fill again.
    dialog.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_IMPORT_ITEMS_COMMON_ONLY, BN_CLICKED),
                       LPARAM(dialog.GetDlgItem(IDC_IMPORT_ITEMS_COMMON_ONLY)->GetSafeHwnd()));
    EXPECT_GT(Available().size(), nCommon);
    EXPECT_EQ(2u, Current().size());
    // Showing more fields must not bring back one that is already a column, or the user could add
    // Name twice.
    EXPECT_EQ(-1, LayoutListIndex(dialog, IDC_IMPORT_ITEMS_AVAILABLE, "Name"));
}

TEST_F(LayoutEditor, ALayoutThatCannotBeReadIsRefused)
{
    // One layout and the outcome expected of it. A delimiter kind of 2 and a quote kind of 3 stand
    // for "Other:", and the text beside them counts in those cases.
    struct Case {
        const char* pszWhat;
        bool bDelimited;
        std::vector<const char*> items;
        int nDelimiterKind;
        const char* pszOtherDelimiter;
        int nQuoteKind;
        const char* pszOtherQuote;
        const char* pszMessage; // nullptr: accepted
    };
    // Fixed-width columns include both ends. Width 9 from column 1 ends at 9, so Breed may start
    // at 10; with width 10 both claim column 10. From column 2000 a width of 48 ends at 2047 and
    // is accepted, while 49 would reach 2048 and is refused. The sire at 5 to 7 lies inside the
    // name's 1 to 10. Blanks around a delimiter are trimmed: "  " becomes empty and is refused, "
    // | " becomes "|" and passes.
    const Case cases[] = {
        {"sound", true, {"+;34;0;1;1;"}, 1, "", 0, "", nullptr},
        {"no columns", true, {}, 1, "", 0, "", "No import fields were specified."},
        {"name twice", true, {"+;34;0;1;1;", "+;34;0;1;1;"}, 1, "", 0, "", "Duplicate field detected - Name."},
        {"other delimiter empty", true, {"+;34;0;1;1;"}, 2, "  ", 0, "", "Please enter between 1 and 1 characters."},
        {"other delimiter of two", true, {"+;34;0;1;1;"}, 2, "||", 0, "", "Please enter between 1 and 1 characters."},
        {"other delimiter", true, {"+;34;0;1;1;"}, 2, " | ", 0, "", nullptr},
        {"other quote of two", true, {"+;34;0;1;1;"}, 1, "", 3, "ab", "Please enter between 1 and 1 characters."},
        {"fixed, apart", false, {"+;34;0;9;1;", "+;36;0;3;10;"}, 1, "", 0, "", nullptr},
        {"fixed, overlapping",
         false,
         {"+;34;0;10;1;", "+;36;0;3;10;"},
         1,
         "",
         0,
         "",
         "The 'Breed' field overlaps with another field"},
        {"fixed, to column 2047", false, {"+;34;0;48;2000;"}, 1, "", 0, "", nullptr},
        {"fixed, past the line", false, {"+;34;0;49;2000;"}, 1, "", 0, "", "The 'Name' field position is not valid"},
        {"fixed, sire overlapping",
         false,
         {"+;34;0;10;1;", "+;45;34;3;5;"},
         1,
         "",
         0,
         "",
         "The 'Sire:Name' field overlaps with another field"},
    };
    for (const Case& c : cases) {
        CImportTextFileLayout layout;
        layout.m_bDelimited = c.bDelimited;
        for (const char* pszItem : c.items)
            layout.m_items.Add(pszItem);
        layout.m_nDelimiterKind = c.nDelimiterKind;
        layout.m_strOtherDelimiter = c.pszOtherDelimiter;
        layout.m_nQuoteKind = c.nQuoteKind;
        layout.m_strOtherQuote = c.pszOtherQuote;
        CImportTextFileLayoutDlg& dialog = Open(layout);
        // Created anew for each case, so the number of texts below counts the boxes of this case
        // alone.
        CBoxScript boxes;
        const BOOL bAccepted = dialog.UpdateData(TRUE);
        if (c.pszMessage == nullptr) {
            EXPECT_TRUE(bAccepted) << c.pszWhat;
            EXPECT_TRUE(boxes.texts.empty()) << c.pszWhat;
        } else {
            EXPECT_FALSE(bAccepted) << c.pszWhat;
            // This has to stop the test when it fails, since the next check reads the first text.
            ASSERT_EQ(1u, boxes.texts.size()) << c.pszWhat;
            // The message box ends a sentence that has no stop of its own.
            EXPECT_EQ(0u, boxes.texts[0].find(c.pszMessage)) << c.pszWhat << ": " << boxes.texts[0];
        }
        // Accepting the layout is not enough for this case: the stored delimiter must be the
        // trimmed character, without the blanks.
        if (std::string(c.pszWhat) == "other delimiter") {
            EXPECT_EQ("|", std::string(dialog.m_layout.m_strOtherDelimiter.GetString()));
        }
        dialog.DestroyWindow();
    }
}

// A layout that cannot identify a record (no Name column) is kept only when the user
// says so.
TEST_F(LayoutEditor, ALayoutWithoutTheNameFieldIsSavedOnlyWhenTheUserSaysSo)
{
    struct Case {
        const char* pszWhat;
        std::vector<const char*> items;
        int nAnswer;
    };
    // In the last case 34 appears just as the second number of a sire's field. That names the
    // parent, not the record, so the question is asked all the same.
    const Case cases[] = {
        {"every column ignored", {"+;1;0;1;1;", "+;1;0;1;1;", "+;1;0;1;1;"}, IDNO},
        {"every column ignored, kept", {"+;1;0;1;1;", "+;1;0;1;1;", "+;1;0;1;1;"}, IDYES},
        {"a sire's name only", {"+;84;0;1;1;", "+;45;34;1;1;"}, IDNO},
    };
    for (const Case& c : cases) {
        CImportTextFileLayout layout;
        for (const char* pszItem : c.items)
            layout.m_items.Add(pszItem);
        CImportTextFileLayoutDlg& dialog = Open(layout);
        // The script answers the question with the case's button, and the result of UpdateData()
        // must follow it: Yes keeps the layout, No refuses it.
        CBoxScript boxes({c.nAnswer});
        EXPECT_EQ(c.nAnswer == IDYES, bool(dialog.UpdateData(TRUE))) << c.pszWhat;
        ASSERT_EQ(1u, boxes.texts.size()) << c.pszWhat;
        EXPECT_EQ(0u,
                  boxes.texts[0].find("No column of this layout gives the Name field, which identifies each record"))
            << c.pszWhat << ": " << boxes.texts[0];
        dialog.DestroyWindow();
    }
    // The question as the user sees it.
    CImportTextFileLayout unnamed;
    unnamed.m_items.Add("+;1;0;1;1;");
    CImportTextFileLayoutDlg& dialog = Open(unnamed);
    bool bAsked = false;
    // Here the box is answered through the modal queue instead of a script, because the handler
    // needs the real window to take its picture. The flag is captured by reference, which works
    // because the box is over before UpdateData() returns.
    AfxPushModalAnswer("No column of this layout", [&](CWnd* pBox) {
        bAsked = true;
        GrabPicture(*pBox, "import_layout_without_name");
        return IDNO;
    });
    EXPECT_FALSE(dialog.UpdateData(TRUE));
    EXPECT_TRUE(bAsked);
    // If the box never came up, its answer would still be queued and hold a reference to a local
    // variable, so the queue is emptied before the test ends.
    AfxClearModalAnswers();
}

TEST_F(LayoutEditor, TheRegistersLayoutsAreKeptByTheirOwnKind)
{
    CImportTextFileLayoutMapMgr* pLayouts = GetImportLayouts(&Animals());
    ASSERT_NE(nullptr, pLayouts);
    EXPECT_NE(nullptr, GetImportLayouts(&Contacts()));
    EXPECT_EQ(0, pLayouts->GetCount());
    EXPECT_EQ("Import Layout", std::string(pLayouts->m_strKindName.GetString()));
    pLayouts->SetObject("Litters", NameAndBreed().SaveToString(), 121);

    // The list dialog, with its layout, and Update running the editor.
    std::unique_ptr<CConfigObjectsDlg> pList(pLayouts->CreateObjectsDlg(nullptr, &Animals()));
    // The list dialog shows what stands in its own two maps, so they are filled before Create()
    // builds the window.
    pList->m_texts.SetAt("Litters", NameAndBreed().SaveToString());
    pList->m_values.SetAt("Litters", 121);
    ASSERT_TRUE(pList->Create(IDD_IMPORT_TEXT_FILE_LAYOUTS, nullptr));
    pList->ShowWindow(SW_SHOW);
    AfxPumpUntilIdle();
    CString strCaption;
    pList->GetWindowText(strCaption);
    EXPECT_EQ("Configure Import Layouts for " + std::string(CaptionRecords(&Animals()).GetString()),
              std::string(strCaption.GetString()))
        << "the layouts say whose they are";
    // A second list for the other register is open at the same time as the first, which shows that
    // the caption depends on the register passed in.
    std::unique_ptr<CConfigObjectsDlg> pContactsList(
        GetImportLayouts(&Contacts())->CreateObjectsDlg(nullptr, &Contacts()));
    ASSERT_TRUE(pContactsList->Create(IDD_IMPORT_TEXT_FILE_LAYOUTS, nullptr));
    CString strContactsCaption;
    pContactsList->GetWindowText(strContactsCaption);
    EXPECT_EQ("Configure Import Layouts for " + std::string(CaptionRecords(&Contacts()).GetString()),
              std::string(strContactsCaption.GetString()));
    pContactsList->DestroyWindow();
    ASSERT_EQ(1, pList->m_list.GetCount());
    EXPECT_EQ("Litters", std::string(pList->GetItemName(0).GetString()));
    EXPECT_FALSE(GrabPicture(*pList, "import-layouts-list").isNull());
    bool bEditorSeen = false;
    CString strEditorCaption;
    // The editor is recognised by a text inside it. The handler notes the caption and the two
    // columns while the window still exists, then changes one setting and confirms, so that the
    // update leaves a trace to check.
    AfxPushModalAnswer("Current import fields", [&](CWnd* pEditor) {
        pEditor->GetWindowText(strEditorCaption);
        bEditorSeen = DialogListTexts(*pEditor, IDC_IMPORT_ITEMS_CURRENT).size() == 2;
        pEditor->CheckDlgButton(IDC_LAYOUT_IGNORE_HEADER, BST_UNCHECKED);
        pEditor->SendDlgItemMessage(IDOK, BM_CLICK, 0, 0);
        return AFX_MODAL_KEEP_OPEN;
    });
    // UpdateObject() works on the selected entry, so the selection comes first. It returns after
    // the editor has closed, and the values noted by the handler are ready.
    pList->m_list.SetCurSel(0);
    pList->UpdateObject();
    EXPECT_TRUE(bEditorSeen);
    EXPECT_NE(-1, strEditorCaption.Find("Litters")) << strEditorCaption.GetString();
    CImportTextFileLayout updated;
    // The edited layout is looked for in the dialog's map under its old name: an update replaces
    // the text and does not rename the entry.
    ASSERT_TRUE(updated.LoadFromMap(pList->m_texts, "Litters"));
    EXPECT_FALSE(updated.m_bIgnoreHeaderLine);
    pList->DestroyWindow();
}

TEST_F(LayoutEditor, TheKeyboardReachesTheFormatAndEndsTheEditor)
{
    // The same steps run twice, ended once by Return, which must keep the change, and once by
    // Escape, which must drop it.
    for (int nKey : {Qt::Key_Return, Qt::Key_Escape}) {
        CImportTextFileLayout layout = NameAndBreed();
        bool bFixedByKey = false;
        AfxPushModalAnswer("Current import fields", [&](CWnd* pEditor) {
            // The focus is put on a list first, so Alt+X has to work as a shortcut from another
            // control and not because the format button already has the focus.
            pEditor->GetDlgItem(IDC_IMPORT_ITEMS_CURRENT)->SetFocus();
            PressKeyIn("Import Columns", Qt::Key_X, Qt::AltModifier);
            PumpEventsFor(300);
            // The state is read before the closing key is sent, as the window may be gone
            // afterwards.
            bFixedByKey = pEditor->IsDlgButtonChecked(IDC_LAYOUT_FIXED_WIDTH) == BST_CHECKED;
            PressKeyIn("Import Columns", nKey);
            // If the modal loop is still running, the key did not end the editor. Returning
            // IDABORT then closes it, so the test fails on the checks below instead of hanging.
            return (pEditor->m_nFlags & WF_CONTINUEMODAL) ? IDABORT : AFX_MODAL_KEEP_OPEN;
        });
        CBoxScript boxes;
        const BOOL bConfirmed = layout.Edit(nullptr, "Import Columns", FALSE, &Animals(), 0);
        EXPECT_TRUE(bFixedByKey);
        EXPECT_EQ(nKey == Qt::Key_Return, bConfirmed != FALSE);
        // After Return the layout is fixed width, so the delimited flag is off; after Escape it is
        // still on, although the editor had already shown the other format. No box appears on
        // Return because columns 1 to 6 and 7 to 16 do not overlap.
        EXPECT_EQ(nKey != Qt::Key_Return, layout.m_bDelimited != FALSE);
        EXPECT_TRUE(boxes.texts.empty());
    }
}

// A new layout made while an import dialog has its file chosen starts from the file's
// header row: a column for each name, the one no field takes skipped, the file's
// delimiter and quotation, the header line skipped; a layout being changed does not.
TEST_F(LayoutEditor, ANewLayoutForTheChosenFileStartsFromItsHeaderRow)
{
    const std::string path =
        ScratchFile("kennel.csv", "\"Name\";\"Sire\";\"Coat\";\"Date of birth\"\r\n\"Rex\";\"Bo\";\"red\";\"\"\r\n");
    // The source has to exist before Open(), since the dialog asks for the chosen file while it is
    // being set up. It stays in force until the test ends, and the path it refers to was declared
    // earlier and so outlives it.
    CImportLayoutSourceFile source([&] { return CString(path.c_str()); });
    CImportTextFileLayoutDlg& dialog = Open(CImportTextFileLayout(), "New Import Layout", TRUE);
    const std::vector<std::string> current = Current();
    // The header has four names and gives four columns. "Sire" is matched to the sire's name, and
    // "Coat", which no field takes, becomes an ignored column, so the later columns keep their
    // places.
    ASSERT_EQ(4u, current.size());
    EXPECT_EQ(0u, current[0].find("Name"));
    EXPECT_EQ(0u, current[1].find("Sire: Name"));
    EXPECT_EQ("Ignore Field", current[2]);
    EXPECT_EQ(0u, current[3].find("Date Of Birth")) << current[3];
    EXPECT_TRUE(Checked(IDC_LAYOUT_DELIMITED));
    // A semicolon has no button of its own here, so it arrives as "Other:" with the character in
    // the edit box.
    EXPECT_TRUE(Checked(IDC_LAYOUT_DELIMITER_OTHER));
    EXPECT_EQ(";", Text(IDC_LAYOUT_OTHER_DELIMITER));
    EXPECT_TRUE(Checked(IDC_LAYOUT_QUOTE_DOUBLE));
    EXPECT_TRUE(Checked(IDC_LAYOUT_IGNORE_HEADER));
    // Name, Sire and Date of birth found a field and Coat did not, hence three of four.
    EXPECT_NE(std::string::npos, Text(IDC_LAYOUT_FROM_FILE_NOTE).find("3 of the 4 columns"))
        << Text(IDC_LAYOUT_FROM_FILE_NOTE);
    EXPECT_EQ(-1, LayoutListIndex(dialog, IDC_IMPORT_ITEMS_AVAILABLE, "Sire: Name"))
        << "taken from the available fields";
    KeepPicture(&dialog, "import-layout-from-header-row");
    ASSERT_TRUE(dialog.UpdateData(TRUE));
    EXPECT_EQ(4, dialog.m_layout.m_items.GetSize());
    EXPECT_EQ(2, dialog.m_layout.m_nDelimiterKind);
    EXPECT_EQ(2, dialog.m_layout.m_nQuoteKind);
    dialog.DestroyWindow();

    // A layout with columns of its own keeps them until the user asks.
    Open(NameAndBreed(), "Import Columns", FALSE);
    EXPECT_EQ(2u, Current().size());
}

// "Get Columns From File..." replaces the columns only when the user says so.
TEST_F(LayoutEditor, GetColumnsFromFileAsksBeforeReplacingTheColumns)
{
    // Tabs and three names, so both the delimiter and the number of columns differ from the
    // starting layout, and a replacement can be told from a refusal.
    const std::string path = ScratchFile("kennel.txt", "Name\tDam\tSire\nRex\tFly\tBo\n");
    CImportLayoutSourceFile source([&] { return CString(path.c_str()); });
    struct Case {
        int nAnswer;
        size_t nColumns;
    };
    for (const Case& c : {Case{IDNO, 2}, Case{IDYES, 3}}) {
        SCOPED_TRACE(c.nAnswer);
        CImportTextFileLayoutDlg& dialog = Open(NameAndBreed());
        CBoxScript boxes({c.nAnswer});
        dialog.SendDlgItemMessage(IDC_LAYOUT_FROM_FILE, BM_CLICK, 0, 0);
        AfxPumpUntilIdle();
        ASSERT_EQ(1u, boxes.texts.size());
        EXPECT_NE(std::string::npos, boxes.texts[0].find("with the 3 columns named in the first line"))
            << boxes.texts[0];
        EXPECT_EQ(c.nColumns, Current().size());
        // The delimiter follows the same answer as the columns: after No the layout must not be
        // left half changed, with its old columns and the file's tab.
        EXPECT_EQ(c.nAnswer == IDYES, bool(Checked(IDC_LAYOUT_DELIMITER_TAB)));
        if (c.nAnswer == IDYES)
            KeepPicture(&dialog, "import-layout-columns-from-file");
        dialog.DestroyWindow();
    }
}

// Adding fields one after another: the current list grows in the order they were added
// and the available list keeps its order, each added field gone from it.
TEST_F(LayoutEditor, AddingFieldsKeepsBothListsInTheirOrder)
{
    Open(CImportTextFileLayout());
    // The expected list is kept by hand: taking each added field out of this first copy leaves the
    // others in their original order, which is then compared with the control as a whole.
    std::vector<std::string> available = Available();
    std::vector<std::string> added;
    for (const char* pszField : {"Name", "Sire: Name", "Breed", "Dam: Name"}) {
        SCOPED_TRACE(pszField);
        // One answer is queued for each field, because every one of these four opens the column
        // editor when it is added.
        AnswerColumnEditor();
        Click(IDC_IMPORT_ITEMS_AVAILABLE, pszField, IDC_IMPORT_ITEMS_ADD);
        available.erase(std::find(available.begin(), available.end(), pszField));
        added.push_back(pszField);
        EXPECT_EQ(available, Available());
        std::vector<std::string> current = Current();
        ASSERT_EQ(added.size(), current.size());
        for (size_t i = 0; i < added.size(); ++i)
            EXPECT_EQ(0u, current[i].find(added[i])) << current[i];
    }
}

// Every text of the editor and of the list of layouts shows whole: the quotation's
// "Double \"" among them.
TEST_F(LayoutEditor, NoTextOfTheLayoutDialogsIsClipped)
{
    CImportTextFileLayoutDlg& dialog = Open(NameAndBreed());
    CString strDouble;
    dialog.GetDlgItemText(IDC_LAYOUT_QUOTE_DOUBLE, strDouble);
    // The ampersand marks the letter used with Alt and is part of the text as read from the
    // control, though it is not drawn as such.
    EXPECT_STREQ("Doub&le \"", strDouble);
    // Comparing with an empty list, rather than testing for emptiness, makes a failure print the
    // texts that were cut off.
    EXPECT_EQ(std::vector<std::string>(), ClippedTexts(&dialog));
    GrabPicture(dialog, "import-layout-editor-texts");
    CImportTextFileLayoutMapMgr* pLayouts = GetImportLayouts(&Animals());
    ASSERT_NE(nullptr, pLayouts);
    std::unique_ptr<CConfigObjectsDlg> pList(pLayouts->CreateObjectsDlg(nullptr, &Animals()));
    pList->m_texts.SetAt("Litters", NameAndBreed().SaveToString());
    ASSERT_TRUE(pList->Create(IDD_IMPORT_TEXT_FILE_LAYOUTS, nullptr));
    pList->ShowWindow(SW_SHOW);
    AfxPumpUntilIdle();
    CString strDescription;
    pList->GetDlgItemText(IDC_CONFIG_OBJECTS_DESCRIPTION, strDescription);
    // The description is made from the stored text alone: delimiter, header line, then the fields
    // in column order. Positions are left out, as the layout is delimited.
    EXPECT_STREQ("Comma-separated, first line skipped: Name, Breed", strDescription);
    EXPECT_EQ(std::vector<std::string>(), ClippedTexts(pList.get()));
    GrabPicture(*pList, "import-layouts-with-description");
    pList->DestroyWindow();
}

} // namespace
