// The record view in the main window's upper pane as a breeder uses it: the index
// selector and the list of the animals with their counts, the find box that selects as
// the user types, switching indexes, the list worked with the keyboard, the context
// menu, the register commands' enabling rules, and the column dialogs.
#include "app/dummy_view.h"
#include "app/kn_app.h"
#include "app/main_frame.h"
#include "app/reg_doc_view_manager.h"
#include "app/reg_view.h"
#include "app/reg_view_cmds.h"
#include "app/settings_root.h"
#include "app/shell_globals.h"
#include "document/collection_kinds.h"
#include "document/kn_doc.h"
#include "document/kn_doc_cmds.h"
#include "document/reg_config_object_map_mgr.h"
#include "document/reg_doc_cmds.h"
#include "document/reg_doc_settings.h"
#include "foundation/term_expansion.h"
#include "interchange/export_text_file_layout_map_mgr.h"
#include "interchange/export_text_file_options.h"
#include "interchange/import_text_file_layout_map_mgr.h"
#include "interchange/import_text_file_options.h"
#include "platform/gui/cmd_ui.h"
#include "platform/gui/modal_answers.h"
#include "platform/gui/paint_dc.h"
#include "platform/gui/property_sheet.h"
#include "platform/gui/win_app.h"
#include "platform/gui/window_qt.h"
#include "record_ui/reg_index_cols_dlg.h"
#include "record_ui/reg_index_list_wnd.h"
#include "records/animal_ent_pages.h"
#include "records/animal_preferences.h"
#include "records/multiple_entry_op_dlg.h"
#include "render/error_and_warnings_dlg.h"
#include "render/text_print_dlg.h"
#include "render/title_highlight.h"
#include "storage/reg_index.h"
#include "tests/app/sheet_pages.h"
#include "tests/app/started_program.h"
#include "tests/app/type_into.h"
#include "tests/fields_ui/dialog_test_util.h"
#include "tests/records/records_test_util.h"
#include "tests/support/command_state.h"
#include "tests/support/modal_windows_guard.h"
#include "tests/support/window_keys.h"
#include "tests/support/window_pictures.h"
#include "ui/check_sel_dlg.h"
#include "ui/disable_cmds_in_doc_form_design_mode_cmd.h"

#include <QMouseEvent>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// These tests drive the record view of a real main frame by key presses, commands and scripted
// dialog answers, then check the selection, the current index, the rows and the database. The
// fixture makes an empty database before each test; most tests fill it, open the frame on it with
// one of the two opening helpers and act on the returned view. A modal dialog runs inside the call
// that brings it up, so its answer has to be queued before that call. An answer count of zero
// afterwards shows that the expected dialogs came. The form design flag, the main window pointer
// and the answer queue are program-wide, so the fixture puts them back after each test.
class RegView : public ::testing::Test, protected CModalWindowsGuard {
protected:
    void SetUp() override
    {
        // The program is started first because everything below relies on it: the settings root,
        // the frame's static flag and the record types that a document needs when it is
        // constructed.
        StartedProgram();
        // The settings root carries the running test's name, so settings written by one test are
        // not read by another.
        SetProgramSettingsRoot("Record View Test Ltd", ::testing::UnitTest::GetInstance()->current_test_info()->name());
        CMainFrame::s_bFirstActivation = TRUE;
        g_bDocFormDesignMode = FALSE;
        // The texts of answered boxes gather in one program-wide list. Emptying it here keeps the
        // description of a failure to the boxes of the current test.
        AfxGetAnsweredModalTexts().RemoveAll();
        DescribeFailureBy(&RegView::Shown);
        // Made once the program has defined its record types.
        m_pDatabase = std::make_unique<CKnDoc>();
        // A document of this framework deletes itself when its last view closes if this flag is
        // set. The unique_ptr owns the document here, so the flag must be off or the document
        // would be deleted twice.
        m_pDatabase->m_bAutoDelete = FALSE;
        ASSERT_TRUE(StartEmptyDatabase(*m_pDatabase));
    }

    // The order matters: the design flag goes off first, then the application gets its former main
    // window back, and only then is the frame destroyed, so the application does not keep pointing
    // at a dead window. The pump handles what the destruction has posted while the database still
    // exists. Answers left over by a failed test are dropped last, or they could answer a dialog
    // of the next one.
    void TearDown() override
    {
        g_bDocFormDesignMode = FALSE;
        AfxGetApp()->m_pMainWnd = m_pProgramWindow;
        // The frame is null in a test that opened no view, so the pointer is checked before its
        // window handle.
        if (m_pFrame != nullptr && ::IsWindow(m_pFrame->GetSafeHwnd()))
            m_pFrame->DestroyWindow();
        AfxPumpUntilIdle();
        AfxClearModalAnswers();
    }

    // Stores each name as an animal of sex 1, which the index of males lists. The modified flag is
    // cleared afterwards, so a later check of it sees the changes the test makes and not this
    // preparation.
    void AddAnimals(std::initializer_list<const char*> names)
    {
        for (const char* name : names)
            AddAnimal(*m_pDatabase, name, 1);
        m_pDatabase->SetModifiedFlag(FALSE);
    }

    // Builds the frame around the fixture's database and returns the record view found through the
    // frame's view manager. Animals added before the call are in the list at once; after animals
    // are added later the views have to be told by an update. The checks are EXPECT and not ASSERT
    // because an ASSERT can stand only in a function that returns void.
    CRegView& OpenView()
    {
        CCreateContext context;
        // The context hands the existing document to the frame while its windows are being
        // created, so the views attach to the fixture's database and no new document is opened.
        context.m_pCurrentDoc = m_pDatabase.get();
        context.m_pNewViewClass = RUNTIME_CLASS(CDummyView1);
        m_pFrame = new CMainFrame;
        EXPECT_TRUE(m_pFrame->LoadFrame(IDR_MAINFRAME, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE, nullptr, &context));
        // The former main window is noted before it is replaced, because TearDown has to put it
        // back. The frame then takes its place, so code that asks the application for its main
        // window gets the frame under test.
        m_pProgramWindow = AfxGetApp()->m_pMainWnd;
        AfxGetApp()->m_pMainWnd = m_pFrame;
        m_pFrame->RebuildMainMenu();
        // The initial update gives the views their first content, and the pump lets posted work
        // finish before the view is looked up and used.
        m_pFrame->InitialUpdateFrame(m_pDatabase.get(), TRUE);
        AfxPumpUntilIdle();
        auto* manager = dynamic_cast<CViewManager*>(m_pFrame->GetDocViewManager());
        EXPECT_NE(manager, nullptr);
        auto* view = manager != nullptr ? dynamic_cast<CRegView*>(manager->GetView(0)) : nullptr;
        EXPECT_NE(view, nullptr);
        return *view;
    }

    // The view on the index of every animal by name, the keyboard in its list on the first row.
    CRegView& OpenListByName()
    {
        CRegView& view = OpenView();
        m_pDatabase->GetAnimals().SetCurrentIndexName("");
        // Naming the current index is a call on the register alone, so the view is told separately
        // to take the index up. Without this call the list could still show the former index.
        view.OnUpdate(nullptr, 4, nullptr);
        view.m_wndList.SetFocus();
        // Home puts the selection on the first row whatever record was selected before, so tests
        // can count their key presses from a known row.
        view.m_wndList.SendMessage(WM_KEYDOWN, VK_HOME, 0);
        return view;
    }

    // Joins the texts of the answered boxes, one to a line in the order in which they were
    // answered. It is static because DescribeFailureBy is given it as a plain function, with no
    // fixture object to call it on.
    static std::string Shown()
    {
        std::string all;
        for (int i = 0; i < AfxGetAnsweredModalTexts().GetSize(); i++)
            all += std::string(static_cast<LPCTSTR>(AfxGetAnsweredModalTexts()[i])) + "\n";
        return all;
    }

    // Gives an empty name when no record is selected. The record number is tested first, since
    // NO_RECORD is a marker and not a number whose fields could be read.
    CString SelectedName(CRegView& view)
    {
        const DWORD nRecord = view.GetCurrentRecordNo();
        return nRecord == CRegView::NO_RECORD ? CString() : m_pDatabase->GetAnimals().GetFieldText(nRecord, a_str_name);
    }

    // The text typed into the emptied find box, key by key, where the keyboard focus is.
    void TypeInFindBox(CRegView& view, const char* text) { TypeInto(*m_pFrame, view.m_findBox, text); }

    std::unique_ptr<CKnDoc> m_pDatabase;
    // A raw pointer, since a frame window of this framework deletes itself once its window is
    // destroyed. TearDown therefore destroys the window and does not delete the object.
    CMainFrame* m_pFrame = nullptr;
    CWnd* m_pProgramWindow = nullptr;
};

// No index is chosen here, so the test compares the selector with whichever index the view opened
// on and does not name one.
TEST_F(RegView, TheUpperPaneListsTheAnimalsUnderTheIndexSelectorAndFindBoxWithTheirCount)
{
    AddAnimals({"Zephyr", "Amber", "Mistral", "Bramble", "Comet"});
    CRegView& view = OpenView();
    ASSERT_NE(view.m_wndList.GetSafeHwnd(), nullptr);
    CRegIndex* pIndex = view.GetCurrentIndex();
    ASSERT_NE(pIndex, nullptr);
    EXPECT_EQ(view.m_wndList.GetItemCount(), 5);
    EXPECT_GE(view.m_wndList.m_aColumns.GetSize(), 1);
    // The selector lists the register's titled indexes and shows the current one.
    EXPECT_GT(view.m_combo.GetCount(), 3);
    EXPECT_STREQ(view.m_combo.GetSelectedText(), pIndex->GetTitle());
    // A status bar divided into panes keeps its text per pane, while a simple one has a single
    // text under SB_SIMPLEID. The count of panes decides which of the two is read.
    const CString status = view.m_statusBar.GetText(view.m_nPaneCount > 0 ? view.m_nPaneCount : SB_SIMPLEID);
    EXPECT_NE(status.Find("5 animals"), -1) << status.GetString();
    // The find box stretches to the right edge; the list fills what is below the row.
    CRect client, find, list;
    // GetWindowRect answers in screen coordinates, so both rectangles are converted to the view's
    // client area. Only then can their edges be compared with the client rectangle.
    view.GetClientRect(&client);
    view.m_findBox.GetWindowRect(&find);
    view.ScreenToClient(&find);
    view.m_wndList.GetWindowRect(&list);
    view.ScreenToClient(&list);
    EXPECT_EQ(find.right, client.right);
    EXPECT_GE(list.top, find.bottom);
    EXPECT_EQ(list.Width(), client.Width());
    EXPECT_GT(list.Height(), 100);

    const QImage picture = GrabPicture(*m_pFrame, "record_view");
    ASSERT_FALSE(picture.isNull());
    // The picture is of the whole frame, so the list's rectangle goes from the view's coordinates
    // to the screen's and from there to the frame's. Dark pixels are then counted in the left half
    // of the list over a height of 120 pixels, starting 2 pixels inside the border so that the
    // edge itself does not count.
    CRect listOnFrame = list;
    view.ClientToScreen(&listOnFrame);
    m_pFrame->ScreenToClient(&listOnFrame);
    // Text in the rows: five rows of names under the headings.
    EXPECT_GT(InkPixels(picture, QRect(listOnFrame.left + 2, listOnFrame.top + 2, listOnFrame.Width() / 2, 120)), 200);
}

TEST_F(RegView, TypingInTheFindBoxSelectsTheFirstRecordThatBeginsWithTheText)
{
    AddAnimals({"Zephyr", "Amber", "Mistral", "Bramble", "Comet", "Misty Dawn", "Mischief"});
    CRegView& view = OpenView();
    CReg& animals = m_pDatabase->GetAnimals();
    animals.SetCurrentIndexName("");
    view.OnUpdate(nullptr, 4, nullptr);
    ASSERT_EQ(view.GetCurrentIndex(), animals.GetIndexByName(""));

    // Three names begin with this text: Mischief, Mistral and Misty Dawn. The index sorts by name,
    // and c comes before t, so Mischief is the first of them.
    TypeInFindBox(view, "mis");
    EXPECT_STREQ(SelectedName(view), "Mischief") << "the first of three that begin with it";
    // One more letter drops Mischief. Mistral and Misty Dawn remain, and r comes before y, so
    // Mistral is chosen.
    TypeInFindBox(view, "mist");
    EXPECT_STREQ(SelectedName(view), "Mistral");
    TypeInFindBox(view, "   mist");
    EXPECT_STREQ(view.m_strFindText, "mist") << "leading blanks are not part of the text";
    // The text arrives key by key: after "Mist" the selection is on Mistral, and the x then
    // matches no name. The selection must stay at the last hit and not become empty.
    TypeInFindBox(view, "Mistx");
    EXPECT_STREQ(SelectedName(view), "Mistral") << "a text nothing begins with leaves the selection";
    // Capitals typed in the box still find Zephyr, as small letters found names with a capital
    // before: the comparison ignores case.
    TypeInFindBox(view, "ZE");
    EXPECT_STREQ(SelectedName(view), "Zephyr");
    // The selection is the index's remembered record.
    EXPECT_EQ(view.GetCurrentIndex()->GetRememberedRecord(), view.GetCurrentRecordNo());

    // Switching the index clears the find box.
    int other = -1;
    // Each entry of the selector carries its index as item data. The loop stops at the first entry
    // that differs from the current index; if there were none, the -1 would remain and the
    // assertion below would end the test.
    for (int i = 0; i < view.m_combo.GetCount() && other < 0; ++i)
        if (reinterpret_cast<CRegIndex*>(view.m_combo.GetItemData(i)) != view.GetCurrentIndex())
            other = i;
    ASSERT_GE(other, 0);
    auto* pOther = reinterpret_cast<CRegIndex*>(view.m_combo.GetItemData(other));
    view.m_combo.SetCurSel(other);
    // Setting the selection of a combo box from code sends no notification. The message that a
    // user's choice would cause is therefore sent by hand, with the control's id and the
    // notification code packed into one parameter.
    view.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_COMBO_SEL, CBN_SELCHANGE), LPARAM(view.m_combo.GetSafeHwnd()));
    AfxPumpUntilIdle();
    EXPECT_EQ(view.GetCurrentIndex(), pOther);
    EXPECT_STREQ(animals.GetCurrentIndexName(), pOther->GetName());
    CString findText;
    view.m_findBox.GetWindowText(findText);
    EXPECT_TRUE(findText.IsEmpty());
}

// No name begins with x, and the only record must still be the selected one after the key.
TEST_F(RegView, AnIndexWithOneRecordIsNotSearched)
{
    AddAnimals({"Solo"});
    CRegView& view = OpenView();
    TypeInFindBox(view, "x");
    EXPECT_STREQ(SelectedName(view), "Solo");
}

TEST_F(RegView, TheIndexCannotBeChangedWhileAFormIsDesigned)
{
    AddAnimals({"Amber", "Bramble"});
    CRegView& view = OpenView();
    CRegIndex* pBefore = view.GetCurrentIndex();
    const int nBefore = view.m_combo.GetCurSel();
    g_bDocFormDesignMode = TRUE;
    AfxPushModalAnswer("You need to finish designing the form before you can do this", IDOK);
    // Picks an entry that differs from the current one: entry 1 when the current one is 0,
    // otherwise entry 0. Choosing the same entry again would prove nothing, as there would be no
    // change to refuse.
    view.m_combo.SetCurSel(nBefore == 0 ? 1 : 0);
    view.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_COMBO_SEL, CBN_SELCHANGE), LPARAM(view.m_combo.GetSafeHwnd()));
    EXPECT_EQ(view.GetCurrentIndex(), pBefore);
    // The selector had already moved to the other entry when the view refused the change, so the
    // view has to set it back. Otherwise it would show an index that the list does not use.
    EXPECT_EQ(view.m_combo.GetCurSel(), nBefore);
    EXPECT_EQ(AfxGetModalAnswerCount(), 0);
    // Nor the selected record.
    AfxPushModalAnswer("You need to finish designing the form before you can change the selected record", IDOK);
    // The row is noted before the key is sent, because a refused move has to leave the list on it.
    // The message box that explains the refusal uses up the answer queued above.
    const int nRow = view.m_wndList.GetCurSel();
    view.m_wndList.SetFocus();
    view.m_wndList.SendMessage(WM_KEYDOWN, VK_DOWN, 0);
    EXPECT_EQ(view.m_wndList.GetCurSel(), nRow);
    EXPECT_EQ(AfxGetModalAnswerCount(), 0);
}

TEST_F(RegView, WithoutARecordOnlyTheCommandsThatNeedNoneAreEnabled)
{
    CRegView& view = OpenView();
    EXPECT_EQ(view.GetCurrentRecordNo(), CRegView::NO_RECORD);
    EXPECT_TRUE(IsCommandEnabled(view, ID_RECORD_ADD));
    EXPECT_TRUE(IsCommandEnabled(view, ID_REGVIEW_INDEX_COLUMNS));
    for (UINT id : std::vector<UINT>{ID_RECORD_DUPLICATE, ID_RECORD_UPDATE, ID_RECORD_DELETE, ID_RECORD_DELETE_MULTIPLE,
                                     ID_REGVIEW_QUICK_FIND, ID_REGVIEW_FIND_NEXT, ID_REGVIEW_SIMILARITY_SEARCH,
                                     ID_REGVIEW_SEARCH})
        EXPECT_FALSE(IsCommandEnabled(view, id)) << id;

    // These animals go straight into the database while the view is already open. The view learns
    // of them by the update that follows; only then can it select a record and enable the commands
    // that need one.
    AddAnimals({"Amber", "Bramble"});
    view.GetDocument()->UpdateAllViews(nullptr);
    AfxPumpUntilIdle();
    ASSERT_NE(view.GetCurrentRecordNo(), CRegView::NO_RECORD);
    for (UINT id : std::vector<UINT>{ID_RECORD_DUPLICATE, ID_RECORD_UPDATE, ID_RECORD_DELETE, ID_RECORD_DELETE_MULTIPLE,
                                     ID_REGVIEW_QUICK_FIND, ID_REGVIEW_SIMILARITY_SEARCH, ID_REGVIEW_SEARCH})
        EXPECT_TRUE(IsCommandEnabled(view, id)) << id;
    EXPECT_FALSE(IsCommandEnabled(view, ID_REGVIEW_FIND_NEXT)) << "no find has hit yet";
    // The main window routes the commands to the view.
    EXPECT_TRUE(IsCommandEnabled(*m_pFrame, ID_RECORD_UPDATE));
}

TEST_F(RegView, TheListIsWorkedWithTheKeyboardAndEnterOpensTheSelectedAnimal)
{
    AddAnimals({"Amber", "Bramble", "Comet"});
    CRegView& view = OpenListByName();
    EXPECT_STREQ(SelectedName(view), "Amber");
    view.m_wndList.SendMessage(WM_KEYDOWN, VK_DOWN, 0);
    EXPECT_STREQ(SelectedName(view), "Bramble");
    view.m_wndList.SendMessage(WM_KEYDOWN, VK_END, 0);
    EXPECT_STREQ(SelectedName(view), "Comet");
    EXPECT_EQ(view.GetCurrentIndex()->GetRememberedRecord(), view.GetCurrentRecordNo());

    CString name;
    // The name is read inside the callback because the sheet and its controls exist only while the
    // dialog runs. The first page is activated before the reading, so the result does not depend
    // on the page the sheet opens on. Cancel closes the sheet without storing anything.
    AfxPushModalAnswer("Animal Details", [&](CWnd* pSheet) {
        auto* sheet = static_cast<CPropertySheet*>(pSheet);
        sheet->SetActivePage(0);
        name = ItemText(sheet->GetActivePage(), IDC_ANIMAL_NAME);
        return IDCANCEL;
    });
    view.m_wndList.SendMessage(WM_KEYDOWN, VK_RETURN, 0);
    AfxPumpUntilIdle();
    EXPECT_EQ(AfxGetModalAnswerCount(), 0) << "Enter opens the animal's sheet";
    EXPECT_STREQ(name, "Comet");
}

// A click on a row, as the mouse gives it, leaves the keyboard in the list: the keys the
// window system delivers then move the selection, and Keypad + adds an animal.
TEST_F(RegView, AClickInTheListLeavesTheKeyboardThere)
{
    AddAnimals({"Amber", "Bramble", "Comet", "Dusk", "Ember"});
    CRegView& view = OpenView();
    m_pDatabase->GetAnimals().SetCurrentIndexName("");
    view.OnUpdate(nullptr, 4, nullptr);
    // The later keys go through the window system and not by messages to the list, so the window
    // must be shown and active to receive them. Its title is what both the widget lookup and the
    // key helper use to find it.
    m_pFrame->ShowWindow(SW_SHOW);
    AfxPumpUntilIdle();
    CString title;
    m_pFrame->GetWindowText(title);
    QWidget* top = VisibleWindowTitled(title);
    ASSERT_NE(top, nullptr);
    top->activateWindow();
    // The keyboard starts in the find box, as the program leaves it after typing there.
    view.m_findBox.SetFocus();
    AfxPumpUntilIdle();
    CRect row;
    // Row 1 is Bramble, since the index by name starts with Amber at row 0. The rectangle is in
    // the list's own coordinates, which is what the mouse events expect for their local position.
    ASSERT_TRUE(view.m_wndList.GetRowRect(&row, 1, FALSE));
    QWidget* list = QtWidgetFromHwnd(view.m_wndList.GetSafeHwnd());
    ASSERT_NE(list, nullptr);
    const QPointF at(row.CenterPoint().x, row.CenterPoint().y);
    // An event names the button that caused it and the buttons held down after it. The press
    // therefore gives the left button twice, while the release gives it once with no button left
    // down.
    QMouseEvent press(QEvent::MouseButtonPress, at, list->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(list, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, list->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QCoreApplication::sendEvent(list, &release);
    AfxPumpUntilIdle();
    EXPECT_STREQ(SelectedName(view), "Bramble");
    EXPECT_EQ(CWnd::GetFocus(), &view.m_wndList);
    GrabPicture(*m_pFrame, "list_after_click");
    // The steps build on each other from Bramble, the clicked row: Down goes to Comet, End to
    // Ember and Home to Amber. Page Down reaches Ember again because all five rows fit on one
    // page, and Up then goes to Dusk. Changing the order or the number of animals changes the
    // expected names.
    const struct {
        int key;
        const char* selected;
    } keys[] = {{Qt::Key_Down, "Comet"},
                {Qt::Key_End, "Ember"},
                {Qt::Key_Home, "Amber"},
                {Qt::Key_PageDown, "Ember"},
                {Qt::Key_Up, "Dusk"}};
    for (const auto& key : keys) {
        SCOPED_TRACE(key.selected);
        ASSERT_TRUE(PressKeyIn(title, key.key));
        AfxPumpUntilIdle();
        EXPECT_STREQ(SelectedName(view), key.selected);
        EXPECT_EQ(CWnd::GetFocus(), &view.m_wndList);
    }
    bool added = false;
    AfxPushModalAnswer("New Animal", [&](CWnd*) {
        added = true;
        return IDCANCEL;
    });
    // The keypad modifier is what tells this key from the plus of the main keyboard, which has the
    // same key code.
    ASSERT_TRUE(PressKeyIn(title, Qt::Key_Plus, Qt::KeypadModifier));
    AfxPumpUntilIdle();
    EXPECT_TRUE(added) << "Keypad + adds an animal";
}

TEST_F(RegView, AnAnimalRenamedLikeAnotherIsNamedInAQuestionWhenTheUserAskedForTheCheck)
{
    AddAnimals({"Amber", "Bramble Rose"});
    CRegView& view = OpenListByName();
    ASSERT_STREQ(SelectedName(view), "Amber");
    // Queues an answer that types a new name into the first page of the sheet and presses OK. The
    // inner lambda captures the name by value, because it runs only later, when UpdateRecord opens
    // the sheet and this function has already returned.
    auto renameTo = [](const char* name) {
        AfxPushModalAnswer("Animal Details", [name](CWnd* sheet) {
            static_cast<CPropertySheet*>(sheet)->SetActivePage(0);
            static_cast<CPropertySheet*>(sheet)->GetActivePage()->SetDlgItemText(IDC_ANIMAL_NAME, name);
            return PressOk(sheet);
        });
    };

    // Off (the default): the update asks nothing more.
    renameTo("Bramble Rosy");
    view.UpdateRecord(0);
    AfxPumpUntilIdle();
    ASSERT_EQ(AfxGetModalAnswerCount(), 0) << Shown();

    // The preference belongs to the program and not to the test's database. It is switched off
    // again right after the update and before the checks, so tests that follow find the default.
    GetAnimalPreferences().bAutoSimilarityCheck = TRUE;
    renameTo("Bramble Roses");
    // The new name differs from the other animal's only by its last letter. Answering No to the
    // question does not undo the rename: the animal is still selected under its new name at the
    // end.
    AfxPushModalAnswer("'Bramble Roses' is similar to 'Bramble Rose'", IDNO);
    view.UpdateRecord(0);
    AfxPumpUntilIdle();
    GetAnimalPreferences().bAutoSimilarityCheck = FALSE;
    EXPECT_EQ(AfxGetModalAnswerCount(), 0) << Shown();
    EXPECT_STREQ(SelectedName(view), "Bramble Roses");
}

// An animal added or changed so that the current index no longer lists it is told so, the
// index named by its title in brackets after a space: "the current index ('Sires')".
TEST_F(RegView, AnAnimalTheCurrentIndexNoLongerListsIsToldWithTheIndexsTitle)
{
    AddAnimals({"Amber"});
    CRegView& view = OpenListByName();
    CReg& animals = m_pDatabase->GetAnimals();
    // Makes the named index current, has the view take it up and returns the title as the user
    // reads it, or an empty text when the view has no index. The messages checked below quote this
    // title.
    auto shownIndex = [&](const char* pszName) {
        animals.SetCurrentIndexName(pszName);
        view.OnUpdate(nullptr, 4, nullptr);
        AfxPumpUntilIdle();
        return view.GetCurrentIndex() != nullptr ? view.GetCurrentIndex()->GetShownTitle() : CString();
    };
    // The text of the box the change brings, with its caption.
    auto notListed = [&](const std::function<void()>& change) {
        // This phrase stands in both messages, the one after adding and the one after changing an
        // animal, so one helper serves both. The caller has queued the answer for the sheet
        // beforehand, since the sheet comes first and the box only after its OK.
        AfxPushModalAnswer("match conditions for the current index", IDOK);
        change();
        AfxPumpUntilIdle();
        EXPECT_EQ(AfxGetModalAnswerCount(), 0) << Shown();
        const CStringArray& shown = AfxGetAnsweredModalTexts();
        // The list of answered texts also holds earlier boxes, so the last entry is taken: it is
        // the box that the change has just brought.
        return shown.GetSize() > 0 ? std::string(shown[shown.GetSize() - 1].GetString()) : std::string();
    };

    // A new female where the search results of 'Star*' are listed.
    animals.FindIndexByName("subset")->SetTitle("Search Results - 'Star*'");
    ASSERT_EQ(shownIndex("subset"), "Search Results - 'Star*'");
    AfxPushModalAnswer("New Animal", [](CWnd* sheet) {
        CWnd* general = SheetPage(sheet, "&General");
        general->SetDlgItemText(IDC_ANIMAL_NAME, "Bramble");
        Press(general, IDC_ANIMAL_SEX);
        return PressOk(sheet);
    });
    const std::string strAdded = notListed([&] { view.AddRecord(nullptr, 0); });
    EXPECT_NE(std::string::npos,
              strAdded.find(
                  "This animal does not meet the match conditions for the current index ('Search Results - "
                  "'Star*'').\n\nTo see this animal listed in the main window you will need to switch to a different "
                  "index (use the View box)."))
        << strAdded;

    // A sire made a dam where the sires are listed.
    const CString strSires = shownIndex("d-a-male-byname");
    // With an empty title the expected message would quote nothing between its brackets, so the
    // title is checked before it is built into the text.
    ASSERT_FALSE(strSires.IsEmpty());
    ASSERT_STREQ(SelectedName(view), "Amber");
    AfxPushModalAnswer("Animal Details", [](CWnd* sheet) {
        Press(SheetPage(sheet, "&General"), IDC_ANIMAL_SEX);
        return PressOk(sheet);
    });
    const std::string strUpdated = notListed([&] { view.UpdateRecord(0); });
    EXPECT_NE(
        std::string::npos,
        strUpdated.find("Following the changes you have made, this animal no longer meets the match conditions for the "
                        "current index ('" +
                        std::string(strSires.GetString()) +
                        "').\n\nTo see this animal listed in the main window you will need to switch to a different "
                        "index (use the View box)."))
        << strUpdated;
}

TEST_F(RegView, TheContextMenuOffersTheRecordsCommandsAndRunsTheChosenOne)
{
    AddAnimals({"Amber", "Bramble"});
    CRegView& view = OpenView();
    const DWORD nRecord = view.GetCurrentRecordNo();
    ASSERT_NE(nRecord, CRegView::NO_RECORD);
    AfxPushMenuChoice(ID_RECORD_ADD);
    BOOL bNewSheet = FALSE;
    // The flag proves that the command chosen from the menu opened the sheet for a new animal.
    // Cancel keeps the database as it was.
    AfxPushModalAnswer("New Animal", [&](CWnd*) {
        bNewSheet = TRUE;
        return IDCANCEL;
    });
    // Asked from the keyboard: the point is negative.
    view.m_wndList.SendMessage(WM_CONTEXTMENU, WPARAM(view.m_wndList.GetSafeHwnd()), MAKELPARAM(-1, -1));
    AfxPumpUntilIdle();
    EXPECT_TRUE(bNewSheet);
    EXPECT_EQ(view.m_dynamicCmds.GetCount(), 0) << "the menu's own ids live only while it is open";
}

// The menu opens over the row it is for, wherever the main window stands.
TEST_F(RegView, TheContextMenuOpensOverItsRowInAMovedWindow)
{
    AddAnimals({"Amber", "Bramble"});
    CRegView& view = OpenView();
    m_pFrame->ShowWindow(SW_RESTORE);
    // The window is moved away from the screen's corner on purpose. At 0, 0 a point left in window
    // coordinates could nearly agree with the screen point, and a missing conversion would go
    // unnoticed.
    m_pFrame->MoveWindow(120, 90, 900, 650);
    AfxPumpUntilIdle();
    CRect row;
    ASSERT_TRUE(view.m_wndList.GetRowRect(&row, view.m_wndList.GetCurSel(), FALSE));
    CPoint expected = row.CenterPoint();
    view.m_wndList.ClientToScreen(&expected);
    // A choice of 0 runs no command, so the menu closes at once and only the point where it opened
    // is left to check.
    AfxPushMenuChoice(0);
    view.m_wndList.SendMessage(WM_CONTEXTMENU, WPARAM(view.m_wndList.GetSafeHwnd()), MAKELPARAM(-1, -1));
    AfxPumpUntilIdle();
    const POINT where = AfxGetLastScriptedMenuPoint();
    EXPECT_EQ(where.x, expected.x);
    EXPECT_EQ(where.y, expected.y);
}

TEST_F(RegView, TheColumnsOfTheCurrentIndexAreChosenInTheColumnDialog)
{
    AddAnimals({"Amber", "Bramble"});
    CRegView& view = OpenView();
    CRegIndex* pIndex = view.GetCurrentIndex();
    ASSERT_NE(pIndex, nullptr);
    const INT_PTR nBefore = pIndex->m_columns.GetSize();
    // One column is removed below, so there must be at least two for the list to keep one.
    ASSERT_GT(nBefore, 1);
    CString explanation;
    AfxPushModalAnswer("Configure Columns", [&](CWnd* pDlg) {
        explanation = ItemText(pDlg, IDC_REG_INDEX_COLS_EXPLANATION);
        KeepPicture(pDlg, "record_view_columns");
        auto* pChosen = static_cast<CListBox*>(pDlg->GetDlgItem(IDC_COLS_CHOSEN));
        pChosen->SetCurSel(pChosen->GetCount() - 1);
        // As with the selector, choosing a list box entry from code sends no notification. The
        // dialog is told by hand, so that its state fits the selection before Remove is pressed.
        pDlg->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_COLS_CHOSEN, LBN_SELCHANGE), LPARAM(pChosen->GetSafeHwnd()));
        Press(pDlg, IDC_COLS_REMOVE);
        return PressOk(pDlg);
    });
    m_pFrame->SendMessage(WM_COMMAND, ID_REGVIEW_INDEX_COLUMNS);
    AfxPumpUntilIdle();
    EXPECT_NE(explanation.Find("for the current index"), -1);
    EXPECT_EQ(pIndex->m_columns.GetSize(), nBefore - 1);
    EXPECT_TRUE(m_pDatabase->IsModified());
    EXPECT_EQ(view.m_wndList.m_aColumns.GetSize(), nBefore - 1) << "the list shows the new columns";

    // Popup columns chosen as they were leave the database unmodified.
    m_pDatabase->SetModifiedFlag(FALSE);
    AfxPushModalAnswer("Popup List Columns", [&](CWnd* pDlg) { return PressOk(pDlg); });
    m_pFrame->SendMessage(WM_COMMAND, ID_REGVIEW_ANIMAL_POPUP_COLUMNS);
    EXPECT_EQ(AfxGetModalAnswerCount(), 0);
    EXPECT_FALSE(m_pDatabase->IsModified());
}

TEST_F(RegView, GoBackAndGoForwardReturnToTheAnimalsVisited)
{
    AddAnimals({"Amber", "Bramble", "Comet"});
    CRegView& view = OpenView();
    view.m_wndList.SetFocus();
    // Home and two Downs visit Amber, Bramble and Comet in turn. Each selected record becomes a
    // place in the history, which gives the Back command two earlier places to return to.
    view.m_wndList.SendMessage(WM_KEYDOWN, VK_HOME, 0);
    view.m_wndList.SendMessage(WM_KEYDOWN, VK_DOWN, 0);
    view.m_wndList.SendMessage(WM_KEYDOWN, VK_DOWN, 0);
    AfxPumpUntilIdle();
    ASSERT_STREQ(SelectedName(view), "Comet");
    CRegDocHistory& history = m_pDatabase->GetHistory();
    // Comet is the newest place, so there is nothing to go forward to. Forward becomes available
    // after a step back and is disabled again once it has returned to Comet.
    EXPECT_FALSE(IsCommandEnabled(*m_pFrame, ID_REGDOC_RECORD_FORWARD));
    ASSERT_TRUE(IsCommandEnabled(*m_pFrame, ID_REGDOC_RECORD_BACK));

    m_pFrame->SendMessage(WM_COMMAND, ID_REGDOC_RECORD_BACK);
    AfxPumpUntilIdle();
    EXPECT_STREQ(SelectedName(view), "Bramble");
    ASSERT_TRUE(IsCommandEnabled(*m_pFrame, ID_REGDOC_RECORD_FORWARD));
    m_pFrame->SendMessage(WM_COMMAND, ID_REGDOC_RECORD_FORWARD);
    AfxPumpUntilIdle();
    EXPECT_STREQ(SelectedName(view), "Comet");
    EXPECT_FALSE(IsCommandEnabled(*m_pFrame, ID_REGDOC_RECORD_FORWARD));

    // The Back button's drop-down lists the earlier places, nearest first.
    const int before = history.GetPosition();
    ASSERT_GE(before, 2);
    // The drop-down's ids count from the nearest place: the first id goes back one place to
    // Bramble, and the id after it goes back two to Amber. That is why the position is expected to
    // fall by 2.
    AfxPushMenuChoice(ID_DROP_DOWN_ITEM_FIRST + 1);
    m_pFrame->SendMessage(WM_COMMAND, ID_REGDOC_RECORD_BACK_DROPDOWN);
    AfxPumpUntilIdle();
    EXPECT_EQ(history.GetPosition(), before - 2);
    EXPECT_STREQ(SelectedName(view), "Amber");
    // The animals' view is the one shown.
    struct Probe : CCmdUI {
        // The starting value -1 tells a command whose handler never set a check mark from one that
        // set it to 0.
        int checked = -1;
        void SetCheck(int on) override { checked = on; }
    } probe;
    probe.m_nID = ID_REGDOC_GOTO_ANIMALS;
    // With this code the frame asks the command's update handler for its state and does not run
    // the command. The probe stands in for the menu item and notes the check mark it is given.
    m_pFrame->OnCmdMsg(ID_REGDOC_GOTO_ANIMALS, CN_UPDATE_COMMAND_UI, &probe, nullptr);
    EXPECT_EQ(probe.checked, 1);
}

TEST_F(RegView, F10EmptiesTheFindBoxAndPutsTheKeyboardThere)
{
    AddAnimals({"Amber", "Bramble", "Comet"});
    CRegView& view = OpenView();
    TypeInFindBox(view, "br");
    EXPECT_STREQ(SelectedName(view), "Bramble");
    // The typing has left the keyboard in the find box. Moving it to the list first makes the
    // later focus check prove that the command brought it back.
    view.m_wndList.SetFocus();
    m_pFrame->SendMessage(WM_COMMAND, ID_REGVIEW_JUMP_TO_FIND_BOX);
    AfxPumpUntilIdle();
    CString text;
    view.m_findBox.GetWindowText(text);
    EXPECT_TRUE(text.IsEmpty());
    EXPECT_EQ(CWnd::GetFocus(), &view.m_findBox);
    EXPECT_STREQ(SelectedName(view), "Bramble") << "the selection stays";
}

TEST_F(RegView, ClearingTheHistoryFieldsAsksFirst)
{
    AddAnimals({"Amber"});
    CReg& animals = m_pDatabase->GetAnimals();
    const DWORD nAmber = animals.GetIndexByName("")->GetEntNo(0);
    // The history text is stored before the view opens. The command is then answered once with No,
    // which must keep the text, and once with Yes, which must empty it.
    Update(*m_pDatabase, animals, nAmber, [](CEnt& ent) { ent.SetTextField(g_strmulti_history, "Sold"); });
    CRegView& view = OpenView();
    (void)view;
    AfxPushModalAnswer("This will clear the history field for every record", IDNO);
    m_pFrame->SendMessage(WM_COMMAND, ID_DATABASE_CLEAR_HISTORY_FIELDS);
    EXPECT_STREQ(animals.GetFieldText(nAmber, g_strmulti_history), "Sold");
    AfxPushModalAnswer("This will clear the history field for every record", IDYES);
    m_pFrame->SendMessage(WM_COMMAND, ID_DATABASE_CLEAR_HISTORY_FIELDS);
    AfxPumpUntilIdle();
    EXPECT_STREQ(animals.GetFieldText(nAmber, g_strmulti_history), "");
    EXPECT_TRUE(m_pDatabase->IsModified());
}

TEST_F(RegView, TheInconsistencyCheckRunsTheChosenChecksAndReportsWhatItFinds)
{
    AddAnimals({"Amber"});
    // Stored without a sex, unlike the animals of the fixture's helper, so this is the one record
    // that the check for an unknown sex should report.
    AddAnimal(*m_pDatabase, "Nobody");
    CRegView& view = OpenView();
    (void)view;
    std::vector<std::string> options;
    AfxPushModalAnswer("Which checks do you want to carry out?", [&](CWnd* pDlg) {
        // The check boxes have consecutive ids, so the loop ends at the first id without a control
        // and needs no fixed number of checks. Only the box whose caption mentions the unknown sex
        // is ticked and the others are cleared, which keeps findings of other checks out of the
        // report.
        for (int i = 0; pDlg->GetDlgItem(IDC_CHECKSEL_FIRST + i) != nullptr; ++i) {
            options.emplace_back(LPCTSTR(ItemText(pDlg, IDC_CHECKSEL_FIRST + i)));
            pDlg->CheckDlgButton(IDC_CHECKSEL_FIRST + i, options.back().find("unknown sex") != std::string::npos);
        }
        KeepPicture(pDlg, "inconsistency_checks");
        return PressOk(pDlg);
    });
    // The findings are listed in words, each line whole in the list.
    CString reported;
    int widest = 0, boxWidth = 0;
    AfxPushModalAnswer("Database Inconsistencies", [&](CWnd* pReport) {
        auto* pList = static_cast<CListBox*>(pReport->GetDlgItem(IDC_ERRORS_LIST));
        if (pList == nullptr)
            return IDOK;
        // A device context starts with a default font, so the list's own font is selected before
        // measuring; otherwise the widths would not be those on the screen. The former font goes
        // back in before the context is released.
        CClientDC dc(pList);
        CFont* pOld = dc.SelectObject(pList->GetFont());
        for (int i = 0; i < pList->GetCount(); ++i) {
            CString line;
            pList->GetText(i, line);
            reported += line + "\r\n";
            // Tabs are replaced by four blanks for measuring, because GetTextExtent does not
            // expand them. The line was added to the report text before this, so the check for the
            // tab after "Error:" still sees the original.
            line.Replace("\t", "    ");
            widest = std::max(widest, static_cast<int>(dc.GetTextExtent(line).cx));
        }
        dc.SelectObject(pOld);
        CRect box;
        pList->GetClientRect(&box);
        boxWidth = box.Width();
        KeepPicture(pReport, "inconsistency_report");
        return IDOK;
    });
    AfxGetAnsweredModalTexts().RemoveAll();
    m_pFrame->SendMessage(WM_COMMAND, ID_REGVIEW_DETECT_INCONSISTENCIES);
    AfxPumpUntilIdle();
    EXPECT_EQ(AfxGetModalAnswerCount(), 0) << Shown();
    EXPECT_GE(options.size(), 3u);
    EXPECT_GE(reported.Find("Nobody"), 0) << LPCTSTR(reported);
    EXPECT_EQ(reported.Find("Amber"), -1) << "Amber's sex is known";
    EXPECT_EQ(reported.Find("Error:\t"), 0) << LPCTSTR(reported);
    EXPECT_EQ(reported.Find("\nE"), -1) << "no line starts with the bare kind letter: " << LPCTSTR(reported);
    EXPECT_GT(widest, 0);
    EXPECT_LT(widest, boxWidth) << "the longest line shows whole";
    // The choice is kept for the next run.
    EXPECT_NE(m_pDatabase->GetDocSettings().m_nInconsistencyChecks, 0u);
}

// The record lists of the pick dialogs and popups draw a titled animal in the database's
// title highlight colour; without a colour, or without the title among the columns, the
// row keeps the list's own colour.
TEST_F(RegView, TitledAnimalsInPickListsShowInTheTitleHighlightColour)
{
    AddAnimals({"Ash"});
    // StoreNew is used here because the fixture's helper sets no title. Its record number lets the
    // index tell the row: Ash sorts before Bramble, so the titled animal is expected at row 1.
    const DWORD nBramble = StoreNew(*m_pDatabase, m_pDatabase->GetAnimals(), [](CEnt& ent) {
        ent.SetTextField(a_str_name, "Bramble");
        ent.SetTextField(a_str_title, "Ch");
    });
    auto* pHighlight = dynamic_cast<CTitleHighLight*>(m_pDatabase->GetTitleHighLight());
    ASSERT_NE(pHighlight, nullptr);
    CRegIndex* pIndex = m_pDatabase->GetAnimals().GetIndexByName("");
    ASSERT_NE(pIndex, nullptr);
    const int nAsh = 0, nTitled = pIndex->FindPosition(nBramble);
    ASSERT_EQ(nTitled, 1);

    // The list is tested as a child of a bare popup window, without the main frame, because the
    // pick dialogs use the same list class on their own.
    CWnd host;
    ASSERT_TRUE(host.CreateEx(0, nullptr, "Pick", WS_POPUP | WS_VISIBLE, 0, 0, 320, 160, nullptr, nullptr));
    CRegIndexListWnd list;
    ASSERT_TRUE(list.Create(nullptr, "list", WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 120), &host, 100));
    // Repaints the list, takes its picture and counts the red pixels within one row. The forced
    // update makes sure the picture shows the colour and columns just set and not those of the
    // previous case.
    auto redPixels = [&](const char* pszPicture, int nRow) {
        list.Invalidate();
        list.UpdateWindow();
        const QImage picture = GrabPicture(list, pszPicture);
        CRect rc;
        list.GetRowRect(&rc, nRow, FALSE);
        int nRed = 0;
        for (int y = rc.top; y < rc.bottom; ++y)
            for (int x = rc.left; x < rc.right; ++x) {
                const QRgb pixel = picture.pixel(x, y);
                // The comparison counts as 1 or 0. White fails it because its green and blue are
                // 255, and black because its red is 0, so only reddish text is counted, including
                // edges that smoothing has made a little paler.
                nRed += qRed(pixel) > 160 && qGreen(pixel) < 110 && qBlue(pixel) < 110;
            }
        return nRed;
    };
    struct Case {
        const char* pszPicture;
        std::vector<EField> columns;
        COLORREF crHighlight;
        bool bRed;
    };
    const Case cases[] = {
        {"pick_list_titled", {a_str_title, a_str_name}, RGB(255, 0, 0), true},
        {"pick_list_no_colour", {a_str_title, a_str_name}, DEFAULT_COLOUR, false},
        {"pick_list_no_title_column", {a_str_name}, RGB(255, 0, 0), false},
    };
    for (const Case& test : cases) {
        pHighlight->m_attrs.m_crColour = test.crHighlight;
        // The index is set before the columns are replaced, so the columns of the case are the
        // ones that stand, whatever the list takes over from the index.
        ASSERT_TRUE(list.SetIndex(pIndex, NO_RECORD));
        list.m_columns.RemoveAll();
        for (EField nField : test.columns)
            list.m_columns.Add(CRegIndexColItem(nField));
        list.FitPageToWindow();
        // More than 20 red pixels are asked for a highlighted row, so that a few stray ones do not
        // pass as coloured text. The row of Ash must have none in each case, since Ash has no
        // title.
        EXPECT_EQ(redPixels(test.pszPicture, nTitled) > 20, test.bRed) << test.pszPicture;
        EXPECT_EQ(redPixels(test.pszPicture, nAsh), 0) << test.pszPicture;
        EXPECT_EQ(list.GetRowText(nTitled), test.columns.size() == 2 ? "Ch Bramble" : "Bramble");
    }
    // Both windows belong to local objects, so they are destroyed before those objects go out of
    // scope, the child before its parent.
    list.DestroyWindow();
    host.DestroyWindow();
}

// A layout collection that notes the layout its organising dialog is asked to start on.
class CNotedLayouts : public CRegConfigObjectMapMgr {
public:
    // Notes the initial name and returns FALSE without opening a window, so the layout commands
    // can be sent with no dialog answer queued.
    BOOL RunObjectsDlg(CObject*, CString*, const char* pszInitialName) override
    {
        s_startedOn.emplace_back(pszInitialName);
        return FALSE;
    }
    // A new empty collection has the same noting class, so one made from this object is noted as
    // well.
    CRegCollection* CreateEmpty() const override { return new CNotedLayouts; }
    static CRegConfigObjectMapMgr* Create(int) { return new CNotedLayouts; }
    // Static because the collections are made by the registered creator, inside the database, and
    // the test holds no pointer to them. It keeps its entries between tests, so a test that reads
    // it clears it first.
    static std::vector<std::string> s_startedOn;
};
std::vector<std::string> CNotedLayouts::s_startedOn;

// The export and import layout dialogs start on the layout last used with the animals, as
// the database's settings keep it per register.
TEST_F(RegView, TheLayoutDialogsStartOnTheLayoutLastUsedWithTheRegister)
{
    // The creators are replaced before a new database is made below. The one from SetUp was made
    // while the program's own kinds were installed, so it could not be relied on to hold the
    // noting collections.
    CCollectionKinds::SetRegCreator(REG_COLLECTION_EXPORT_LAYOUTS, &CNotedLayouts::Create);
    CCollectionKinds::SetRegCreator(REG_COLLECTION_IMPORT_LAYOUTS, &CNotedLayouts::Create);
    // The kinds the program installs at start-up, back for the tests after this one.
    const std::unique_ptr<void, void (*)(void*)> installedAgain(this, [](void*) {
        // This runs as the deleter of a unique_ptr when the test ends, even if an assertion
        // returns early. The pointer to the fixture only serves as a value that is not null,
        // because a null pointer would skip the deleter; nothing is deleted through it.
        InstallExportLayoutCollectionKind();
        InstallImportLayoutCollectionKind();
    });
    m_pDatabase = std::make_unique<CKnDoc>();
    m_pDatabase->m_bAutoDelete = FALSE;
    ASSERT_TRUE(StartEmptyDatabase(*m_pDatabase));
    CRegView& view = OpenView();
    const int nAnimals = view.GetRegister()->GetRegisterPosition();
    CRegDocSettings& settings = m_pDatabase->GetDocSettings();
    CExportTextFileOptions exportOptions;
    exportOptions.m_strLayoutName = "Kennel Club";
    settings.SetExportData(nAnimals, exportOptions.SaveToString());
    // The text import keeps its options there, the layout's name among them.
    CImportTextFileOptions importOptions;
    importOptions.m_strLayoutName = "Show entries";
    settings.SetImportTextData(nAnimals, importOptions.SaveToString());
    exportOptions.m_strLayoutName = "Contacts' own";
    // The registers are numbered 0 and 1 here, so 1 - nAnimals is the other one. Its layout name
    // must not turn up in the result, which shows that the settings are kept apart per register.
    settings.SetExportData(1 - nAnimals, exportOptions.SaveToString());
    CNotedLayouts::s_startedOn.clear();
    m_pFrame->SendMessage(WM_COMMAND, ID_REGVIEW_EXPORT_LAYOUTS);
    m_pFrame->SendMessage(WM_COMMAND, ID_REGVIEW_IMPORT_LAYOUTS);
    // None kept: the dialog starts without a choice.
    settings.SetExportData(nAnimals, "");
    m_pFrame->SendMessage(WM_COMMAND, ID_REGVIEW_EXPORT_LAYOUTS);
    // One entry for each command in the order sent: the export layout, the import layout, and the
    // export layout again after its settings were emptied.
    const std::vector<std::string> expected = {"Kennel Club", "Show entries", ""};
    EXPECT_EQ(CNotedLayouts::s_startedOn, expected);
}

// File > Export > Text File opens the text export of the view's register.
TEST_F(RegView, TheExportCommandOpensTheTextExportOfTheRegister)
{
    CRegView& view = OpenView();
    EXPECT_TRUE(IsCommandEnabled(*m_pFrame, ID_REGVIEW_EXPORT));
    CString strCaption;
    int nScopes = 0;
    AfxPushModalAnswer("", [&](CWnd* pDlg) {
        pDlg->GetWindowText(strCaption);
        // The caption and the number of scopes are read while the dialog is open, because its
        // controls are gone once the callback has returned.
        nScopes = int(pDlg->SendDlgItemMessage(IDC_RECORD_SCOPE, CB_GETCOUNT));
        return IDCANCEL;
    });
    m_pFrame->SendMessage(WM_COMMAND, ID_REGVIEW_EXPORT);
    CString strRecords = view.GetRegister()->GetConfig()->m_strPlural;
    // The caption starts the plural with a capital, so "animals" has to be turned into "Animals"
    // before comparing. The cast is needed because toupper is undefined for negative values, which
    // a plain char can hold.
    strRecords.SetAt(0, char(toupper(static_cast<unsigned char>(strRecords[0]))));
    EXPECT_STREQ("Export " + strRecords, strCaption);
    EXPECT_GT(nScopes, 0);
}

// Without a layer that keeps text file layouts, Configure > Advanced offers the layouts'
// lists greyed: a plain collection has nothing to show.
TEST_F(RegView, TheLayoutListsAreGreyedUntilLayoutsCanBeKept)
{
    CRegView& view = OpenView();
    // With no creator set for a kind, its collection is a plain one without a layout dialog. The
    // commands are expected to follow this although the view is already open.
    CCollectionKinds::SetRegCreator(REG_COLLECTION_EXPORT_LAYOUTS, nullptr);
    CCollectionKinds::SetRegCreator(REG_COLLECTION_IMPORT_LAYOUTS, nullptr);
    for (UINT id : {ID_REGVIEW_EXPORT_LAYOUTS, ID_REGVIEW_IMPORT_LAYOUTS})
        EXPECT_FALSE(IsCommandEnabled(*m_pFrame, id)) << id;
    // Sent anyway, they open nothing and ask nothing.
    m_pFrame->SendMessage(WM_COMMAND, ID_REGVIEW_EXPORT_LAYOUTS);
    EXPECT_TRUE(::IsWindow(view.GetSafeHwnd()));

    CCollectionKinds::SetRegCreator(REG_COLLECTION_EXPORT_LAYOUTS, &CNotedLayouts::Create);
    CCollectionKinds::SetRegCreator(REG_COLLECTION_IMPORT_LAYOUTS, &CNotedLayouts::Create);
    // Both answers are kept in variables so that the program's own kinds are installed again
    // before anything is checked.
    const BOOL exportOffered = IsCommandEnabled(*m_pFrame, ID_REGVIEW_EXPORT_LAYOUTS);
    const BOOL importOffered = IsCommandEnabled(*m_pFrame, ID_REGVIEW_IMPORT_LAYOUTS);
    // The kinds the program installs at start-up, back for the tests after this one.
    InstallExportLayoutCollectionKind();
    InstallImportLayoutCollectionKind();
    EXPECT_TRUE(exportOffered);
    EXPECT_TRUE(importOffered);
}

// Titles kept with their terms ("By ~breed~") read in the user's wording in the selector.
TEST_F(RegView, TheViewSelectorShowsTheTitlesInTheUsersWording)
{
    CRegView& view = OpenView();
    std::vector<std::string> shown;
    for (int i = 0; i < view.m_combo.GetCount(); ++i) {
        CString text;
        view.m_combo.GetLBText(i, text);
        shown.emplace_back(LPCTSTR(text));
    }
    ASSERT_FALSE(shown.empty());
    // A tilde left in a title would be the mark around a term that was not replaced, so no entry
    // may contain one.
    for (const std::string& title : shown)
        EXPECT_EQ(title.find('~'), std::string::npos) << title;
    // Each title is expanded in the same way as the selector should do it and then looked up among
    // the entries, so the test follows the user's wording and does not fix the words itself.
    for (const char* written : {"By ~breed~", "By ~father~", "By ~mother~", "By ~dateofbirth~", "By ~animaltitle~"})
        EXPECT_NE(std::find(shown.begin(), shown.end(), std::string(LPCTSTR(ExpandTermsText(written)))), shown.end())
            << written;
    EXPECT_NE(std::find(shown.begin(), shown.end(), "By sire"), shown.end()) << "the breeders' word for the father";
}

TEST_F(RegView, RenamingASireOrABreederMovesTheAnimalsListedByThem)
{
    CKnDoc& doc = *m_pDatabase;
    CReg& animals = doc.GetAnimals();
    const DWORD nBert = AddAnimal(doc, "Bert", 1);
    const DWORD nCarl = AddAnimal(doc, "Carl", 1);
    const DWORD nSmith = AddContact(doc, "Mr", "Al", "Smith");
    const DWORD nJones = AddContact(doc, "Mr", "Bo", "Jones");
    // Odd pups get Bert as sire and Smith as breeder, even ones Carl and Jones, so each sire and
    // each breeder has three. The interleaved order of storing means that a list grouped by sire
    // or breeder must come from sorting and not from the record numbers.
    for (int i = 0; i < 6; ++i) {
        CString strName;
        strName.Format("Pup %d", i);
        const DWORD nPup = AddAnimal(doc, strName, i % 2, i % 2 != 0 ? nBert : nCarl);
        Update(doc, animals, nPup,
               [&](CEnt& ent) { ent.SetRefField(a_refcontact_breeder, i % 2 != 0 ? nSmith : nJones); });
    }
    doc.SetModifiedFlag(FALSE);
    CRegView& view = OpenView();
    // The records in the list's rows, and in the order a fresh index lists them.
    auto rows = [&view] {
        std::vector<DWORD> records;
        for (int i = 0; i < view.m_wndList.GetRowCount(); ++i)
            records.push_back(view.m_wndList.GetRecordNoAt(i));
        return records;
    };
    // Follows a link of an animal: the number in its reference field names a record of the given
    // register, and the name is read from there. The register must be the one the link points
    // into, animals for a sire and contacts for a breeder.
    auto linkedName = [&animals](CReg& reg, DWORD nRecord, EField nLink, EField nName) {
        return std::string(LPCTSTR(reg.GetFieldText(animals.GetEnt(nRecord)->GetRefField(nLink), nName)));
    };
    // Builds a second index with the same sort order and subset from nothing and returns its
    // records. The shown index was adjusted when a record changed, so comparing the two reveals an
    // animal left in its old place.
    auto rebuilt = [&animals](const CRegIndex& index) {
        CRegIndex fresh("rebuilt", nullptr, &animals, index.GetSortOrder(), index.GetSubset(), index.m_nInternal);
        fresh.BuildFrom(nullptr);
        return IndexRecords(fresh);
    };

    // Bert's pups come first by sire; renamed Zed, they follow Carl's.
    animals.SetCurrentIndexName("father");
    view.OnUpdate(nullptr, 4, nullptr);
    // UpdateRecord works on the selected record, so Bert is selected first. The assertion that
    // follows guards against renaming another animal by mistake.
    view.SelectRecordInIndex(nBert, nullptr);
    AfxPumpUntilIdle();
    ASSERT_EQ(view.GetCurrentRecordNo(), nBert);
    AfxPushModalAnswer("Animal Details", [](CWnd* sheet) {
        static_cast<CPropertySheet*>(sheet)->SetActivePage(0);
        static_cast<CPropertySheet*>(sheet)->GetActivePage()->SetDlgItemText(IDC_ANIMAL_NAME, "Zed");
        return PressOk(sheet);
    });
    view.UpdateRecord(0);
    AfxPumpUntilIdle();
    ASSERT_EQ(AfxGetModalAnswerCount(), 0) << Shown();
    const CRegIndex* pBySire = view.GetCurrentIndex();
    ASSERT_NE(pBySire, nullptr);
    const std::vector<DWORD> sireRows = rows();
    EXPECT_EQ(sireRows, rebuilt(*pBySire));
    // Eight rows are the six pups and the two sires. Bert and Carl have no sire of their own and
    // are expected after the pups, so the first six rows can be checked as two groups of three:
    // Carl's, then Zed's.
    ASSERT_EQ(sireRows.size(), 8u);
    for (size_t i = 0; i < 6; ++i)
        EXPECT_EQ(linkedName(animals, sireRows[i], a_refanimal_father, a_str_name), i < 3 ? "Carl" : "Zed") << i;
    EXPECT_FALSE(GrabPicture(*m_pFrame, "by_sire_after_rename").isNull());

    // Jones bred the pups listed first; Smith renamed Adams goes before him.
    Update(doc, doc.GetContacts(), nSmith, [](CEnt& ent) { ent.SetTextField(c_str_surname, "Adams"); });
    animals.SetCurrentIndexName("breeder");
    // The breeder was renamed directly in the contacts while the view still listed by sire. The
    // index by breeder is shown only now, so it must have followed the change without being on the
    // screen.
    view.OnUpdate(nullptr, 4, nullptr);
    AfxPumpUntilIdle();
    const CRegIndex* pByBreeder = view.GetCurrentIndex();
    ASSERT_NE(pByBreeder, nullptr);
    const std::vector<DWORD> breederRows = rows();
    EXPECT_EQ(breederRows, rebuilt(*pByBreeder));
    // The two sires have no breeder and again come last. Before the rename the order was Jones,
    // Smith; now Adams sorts before Jones, so the three odd pups lead the list.
    ASSERT_EQ(breederRows.size(), 8u);
    for (size_t i = 0; i < 6; ++i)
        EXPECT_EQ(linkedName(doc.GetContacts(), breederRows[i], a_refcontact_breeder, c_str_surname),
                  i < 3 ? "Adams" : "Jones")
            << i;
    EXPECT_FALSE(GrabPicture(*m_pFrame, "by_breeder_after_rename").isNull());
}

} // namespace
