// The program used from start to finish as a breeder would: a new database, three
// animals (a sire, a dam and their offspring) added through their sheets, an index
// chosen, the offspring found by typing its name, changed in its sheet, champion titles
// set to bold from the menu, the database saved, closed and opened again with every
// value as entered; then a search, saved and run again from the menu.
#include "app/kn_app.h"
#include "app/kn_command_line_info.h"
#include "app/main_frame.h"
#include "app/preferences.h"
#include "app/reg_view.h"
#include "app/reg_view_cmds.h"
#include "app/shell_globals.h"
#include "app/view_manager.h"
#include "document/kn_doc.h"
#include "document/kn_doc_cmds.h"
#include "fields/field_ids.h"
#include "fields_ui/reg_simple_search_dlg.h"
#include "platform/gui/doc_template.h"
#include "platform/gui/modal_answers.h"
#include "platform/gui/property_sheet.h"
#include "platform/gui/win_app.h"
#include "record_ui/reg_index_list_wnd.h"
#include "records/animal_ancestors_page.h"
#include "records/animal_ent_pages.h"
#include "render/title_highlight_dlg.h"
#include "storage/ent.h"
#include "storage/reg.h"
#include "storage/reg_index.h"
#include "tests/app/sheet_pages.h"
#include "tests/app/type_into.h"
#include "tests/document/doc_test_util.h"
#include "tests/fields_ui/dialog_test_util.h"
#include "tests/support/modal_windows_guard.h"
#include "tests/support/window_pictures.h"
#include "ui/get_text_dlg.h"

#include <gtest/gtest.h>

#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string Scratch(const char* name)
{
    const char* tmp = getenv("TMPDIR");
    const std::string folder =
        std::string(tmp != nullptr ? tmp : "/tmp") + "/stirpex-end-to-end-" + std::to_string(getpid());
    mkdir(folder.c_str(), 0700);
    return folder + "/" + name;
}

// Looks only at the first document of the first template, so the template must have been added
// before. Gives null when no document is open. The test calls it again after each opening instead
// of keeping the old pointer.
CKnDoc* CurrentDatabase(CKnApp& program)
{
    POSITION pos = program.GetFirstDocTemplatePosition();
    CDocTemplate* docTemplate = program.GetNextDocTemplate(pos);
    POSITION docPos = docTemplate->GetFirstDocPosition();
    return docPos != nullptr ? dynamic_cast<CKnDoc*>(docTemplate->GetNextDoc(docPos)) : nullptr;
}

CRegView* RecordView(CKnApp& program)
{
    auto* frame = dynamic_cast<CMainFrame*>(program.m_pMainWnd);
    CViewManager* manager = frame != nullptr ? frame->GetDocViewManager() : nullptr;
    return manager != nullptr ? dynamic_cast<CRegView*>(manager->GetView(0)) : nullptr;
}

// The General page's name and sex, as typed by the user.
void FillGeneral(CWnd* pSheet, const char* name, BOOL male)
{
    CWnd* general = SheetPage(pSheet, "&General");
    ASSERT_NE(general, nullptr);
    general->SetDlgItemText(IDC_ANIMAL_NAME, name);
    // The two sex buttons have consecutive ids: the first is female and the next one male.
    Press(general, IDC_ANIMAL_SEX + (male ? 1 : 0));
}

// A parent picked on the Ancestors page: its letter typed on the entry's button opens the
// list at the first animal with that letter, Enter takes it.
void PickAncestor(CWnd* page, int entry, char letter)
{
    // Each ancestor entry takes up four control ids, so entry 1 has its button at
    // IDC_ANCESTOR_FIRST + 4.
    CWnd* button = page->GetDlgItem(IDC_ANCESTOR_FIRST + 4 * entry);
    ASSERT_NE(button, nullptr);
    button->SetFocus();
    button->SendMessage(WM_CHAR, WPARAM(letter), 0);
    AfxPumpUntilIdle();
    // The opened list takes the keyboard focus, so it is found through the focus and not through
    // the page.
    auto* list = dynamic_cast<CRegIndexListWnd*>(CWnd::FromHandle(::GetFocus()));
    ASSERT_NE(list, nullptr) << "the list opened";
    list->SendMessage(WM_KEYDOWN, VK_RETURN, 0);
    // Lets the list close and the choice reach the page before the next ancestor is picked.
    AfxPumpUntilIdle();
}

void Command(CKnApp& program, UINT id)
{
    program.m_pMainWnd->SendMessage(WM_COMMAND, id);
    AfxPumpUntilIdle();
}

// The texts of the boxes answered so far, one to a line, added to failure messages to show how far
// the program got.
std::string Shown()
{
    std::string all;
    for (int i = 0; i < AfxGetAnsweredModalTexts().GetSize(); i++)
        all += std::string(static_cast<LPCTSTR>(AfxGetAnsweredModalTexts()[i])) + "\n";
    return all;
}

TEST(EndToEnd, ABreederAddsFindsChangesSavesReopensAndSearches)
{
    CKnApp& program = *GetKnApp();
    // These start-up steps must come before a database is opened: settings and wording, then the
    // program's files, the tables, and the template that CurrentDatabase looks in.
    program.SetUpSettingsAndWording();
    program.FindProgramFiles();
    program.LoadSettingsAndTables();
    program.AddDatabaseTemplate();
    CModalWindowsGuard windows;
    windows.DescribeFailureBy(&Shown);
    GetCommandLineInfo().Reset();
    // Without this the program could open the last used file, and the test needs to begin with an
    // empty database.
    g_bLoadLastFile = FALSE;
    // A new database asks how to start: empty.
    AfxPushModalAnswer(kNewDatabaseQuestion, IDCANCEL);
    // The box is modal and comes up inside this call, so its answer had to be queued beforehand;
    // the same holds for each command below.
    ASSERT_TRUE(program.OpenFirstDatabase());
    program.m_pMainWnd->ShowWindow(SW_SHOW);
    AfxPumpUntilIdle();
    CKnDoc* database = CurrentDatabase(program);
    ASSERT_NE(database, nullptr);
    CRegView* view = RecordView(program);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(database->GetAnimals().GetAllocationMap().GetCount(), 0);

    // Three animals through their sheets: the parents first, then the offspring with its
    // sire and dam picked from the lists.
    AfxPushModalAnswer("New Animal", [](CWnd* sheet) {
        FillGeneral(sheet, "Thunder", TRUE);
        return PressOk(sheet);
    });
    Command(program, ID_RECORD_ADD);
    AfxPushModalAnswer("New Animal", [](CWnd* sheet) {
        FillGeneral(sheet, "Breeze", FALSE);
        return PressOk(sheet);
    });
    Command(program, ID_RECORD_ADD);
    AfxPushModalAnswer("New Animal", [](CWnd* sheet) {
        FillGeneral(sheet, "Storm", TRUE);
        CWnd* ancestors = SheetPage(sheet, "An&cestors");
        // EXPECT and a null check are used here because ASSERT returns without a value, which a
        // handler that must return a result does not allow.
        EXPECT_NE(ancestors, nullptr);
        if (ancestors != nullptr) {
            // One letter is enough, since Thunder is the only animal under 't' and Breeze the only
            // one under 'b'.
            PickAncestor(ancestors, ANCESTOR_SIRE, 't');
            PickAncestor(ancestors, ANCESTOR_DAM, 'b');
        }
        KeepPicture(sheet, "end_to_end_offspring");
        return PressOk(sheet);
    });
    Command(program, ID_RECORD_ADD);
    // No answer left over means that all three sheets really came up.
    ASSERT_EQ(AfxGetModalAnswerCount(), 0) << Shown();
    CReg& animals = database->GetAnimals();
    ASSERT_EQ(animals.GetAllocationMap().GetCount(), 3) << Shown();

    // The index by name, chosen in the selector.
    CRegIndex* byName = animals.GetIndexByName("allfields");
    ASSERT_NE(byName, nullptr);
    // The entry is found by the index pointer kept as its item data, so the test does not depend
    // on the wording shown; -1 remains if the index is not offered.
    int item = -1;
    for (int i = 0; i < view->m_combo.GetCount(); ++i)
        if (reinterpret_cast<CRegIndex*>(view->m_combo.GetItemData(i)) == byName)
            item = i;
    ASSERT_GE(item, 0);
    view->m_combo.SetCurSel(item);
    // SetCurSel does not notify the parent window, so the message that a user's choice would cause
    // is sent by hand.
    view->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_COMBO_SEL, CBN_SELCHANGE), LPARAM(view->m_combo.GetSafeHwnd()));
    AfxPumpUntilIdle();
    ASSERT_EQ(view->GetCurrentIndex(), byName);
    EXPECT_EQ(view->m_wndList.GetItemCount(), 3);

    // The offspring found by typing, then changed in its sheet.
    TypeInto(*program.m_pMainWnd, view->m_findBox, "st");
    // Of the three names only Storm begins with "st". The record number is kept because it still
    // identifies the animal after its name is changed.
    const DWORD storm = view->GetCurrentRecordNo();
    ASSERT_NE(storm, CRegView::NO_RECORD);
    EXPECT_STREQ(animals.GetFieldText(storm, a_str_name), "Storm");
    GrabPicture(*program.m_pMainWnd, "end_to_end_main_window");
    AfxPushModalAnswer("Animal Details", [](CWnd* sheet) {
        CWnd* general = SheetPage(sheet, "&General");
        EXPECT_NE(general, nullptr);
        if (general != nullptr)
            general->SetDlgItemText(IDC_ANIMAL_NAME, "Stormy Night");
        return PressOk(sheet);
    });
    Command(program, ID_RECORD_UPDATE);
    ASSERT_EQ(AfxGetModalAnswerCount(), 0) << Shown();
    EXPECT_STREQ(animals.GetFieldText(storm, a_str_name), "Stormy Night");
    EXPECT_EQ(view->GetCurrentRecordNo(), storm) << "the changed animal stays selected";

    // Champion titles in bold, from the Configure menu.
    AfxPushModalAnswer("Configure Champion Highlighting", [](CWnd* dlg) {
        Press(dlg, IDC_TITLE_HIGHLIGHT_BOLD);
        return PressOk(dlg);
    });
    Command(program, ID_CONFIGURE_TITLE_HIGHLIGHT);
    ASSERT_EQ(AfxGetModalAnswerCount(), 0) << Shown();
    EXPECT_TRUE(database->IsModified());

    // Saved, closed, opened again.
    const std::string path = Scratch("kennel.gzk");
    ASSERT_TRUE(database->DoSave(path.c_str()));
    EXPECT_FALSE(database->IsModified());
    AfxPushModalAnswer(kNewDatabaseQuestion, IDCANCEL);
    AfxPushModalAnswer("A new database has no filename until you save it", IDOK);
    // A new database takes the place of the saved one, so the values checked after the reopening
    // must come from the file and not from memory.
    program.OnFileNew();
    AfxPumpUntilIdle();
    ASSERT_NE(CurrentDatabase(program), nullptr);
    EXPECT_EQ(CurrentDatabase(program)->GetAnimals().GetAllocationMap().GetCount(), 0) << "closed";
    // The advice on saving that opening a database gives.
    AfxPushModalAnswer("To save the database at any point", IDOK);
    ASSERT_NE(program.OpenDocumentFile(path.c_str()), nullptr) << Shown();
    AfxPumpUntilIdle();
    // The earlier database, view and register belonged to the closed document, so they are looked
    // up again and the old ones are not used from here on.
    database = CurrentDatabase(program);
    view = RecordView(program);
    ASSERT_NE(database, nullptr);
    ASSERT_NE(view, nullptr);
    CReg& reopened = database->GetAnimals();
    ASSERT_EQ(reopened.GetAllocationMap().GetCount(), 3);
    DWORD thunder = CRegView::NO_RECORD, breeze = CRegView::NO_RECORD, offspring = CRegView::NO_RECORD;
    // Record numbers are found by name and not assumed to be as before. Free numbers are skipped,
    // and 16 leaves ample room for three animals.
    for (DWORD n = 0; n < 16; ++n) {
        if (!reopened.IsAllocated(n))
            continue;
        const CString name = reopened.GetFieldText(n, a_str_name);
        (name == "Thunder" ? thunder : name == "Breeze" ? breeze : offspring) = n;
    }
    // Any name other than the two parents' counts as the offspring in the loop, so its actual name
    // is checked just below.
    ASSERT_NE(offspring, CRegView::NO_RECORD);
    CEnt* stormy = reopened.GetEnt(offspring);
    EXPECT_STREQ(stormy->GetTextField(a_str_name), "Stormy Night");
    EXPECT_TRUE(stormy->GetBOOLField(a_flag_male));
    // A parent is stored as its record number, so the sire and dam must match the numbers found in
    // the loop.
    EXPECT_EQ(stormy->GetRefField(a_refanimal_father), thunder);
    EXPECT_EQ(stormy->GetRefField(a_refanimal_mother), breeze);
    EXPECT_TRUE(reopened.GetEnt(thunder)->GetBOOLField(a_flag_male));
    EXPECT_FALSE(reopened.GetEnt(breeze)->GetBOOLField(a_flag_male));
    EXPECT_EQ(view->GetCurrentIndex(), reopened.GetIndexByName("allfields")) << "the index chosen";
    EXPECT_EQ(view->GetCurrentRecordNo(), offspring) << "and the animal selected";
    // The highlighting chosen from the menu is stored in the database as text and must come back
    // with it.
    EXPECT_STREQ(database->GetSpecialFieldText("TitleHighlightStyle", nullptr), "{b+}{r#ff0000}");

    // A search, saved, and run again from the menu.
    AfxPushModalAnswer("Search", [](CWnd* dlg) {
        // Typed in small letters, it must still find Thunder. One match is expected, so the
        // offspring is not found through its sire's name.
        dlg->SetDlgItemText(IDC_SIMPLE_SEARCH_QUERY, "thunder");
        return PressOk(dlg);
    });
    AfxPushModalAnswer("1 matching record found", IDOK);
    Command(program, ID_REGVIEW_SEARCH);
    // The search leaves its matches in an index of this name, and the view switches to it.
    CRegIndex* results = reopened.GetIndexByName("subset");
    ASSERT_NE(results, nullptr);
    EXPECT_EQ(view->GetCurrentIndex(), results);
    EXPECT_EQ(view->m_wndList.GetItemCount(), 1);
    EXPECT_EQ(view->GetCurrentRecordNo(), thunder);
    AfxPushModalAnswer("New Saved Search", [](CWnd* dlg) {
        dlg->SetDlgItemText(IDC_GET_TEXT_EDIT, "The sire");
        return PressOk(dlg);
    });
    Command(program, ID_REGVIEW_SEARCH_SAVED_ADD_LAST);
    ASSERT_EQ(reopened.GetSavedSearches().GetSize(), 1) << Shown();

    // Goes back to all three animals first, so that the saved search has to change the view again
    // to pass.
    view->ShowIndex(reopened.GetIndexByName("allfields"));
    EXPECT_EQ(view->m_wndList.GetItemCount(), 3);
    AfxPushModalAnswer("1 matching record found", IDOK);
    Command(program, ID_REGVIEW_SEARCH_SAVED_FIRST);
    // The second run fills the same index object as the first, now titled with the saved search's
    // name.
    EXPECT_EQ(view->GetCurrentIndex(), results);
    EXPECT_NE(results->GetTitle().Find("Saved Search 'The sire'"), -1) << results->GetTitle().GetString();
    EXPECT_EQ(view->GetCurrentRecordNo(), thunder);
    EXPECT_EQ(AfxGetModalAnswerCount(), 0) << Shown();
    EXPECT_EQ(windows.UnansweredWindows(), 0) << Shown();

    // With the flag cleared there are no changes left to ask about when the database is closed
    // later.
    database->SetModifiedFlag(FALSE);
    // An answer left waiting could be taken by a box in a later test.
    AfxClearModalAnswers();
    std::remove(path.c_str());
}

} // namespace
