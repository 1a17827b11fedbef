// The main window's lower pane on the sample kennel: the animal selected in the record
// view is shown through the register's form, follows the selection, and the zoom chosen
// in the pane's bar is remembered for the register.
#include "app/app_command_ids.h"
#include "app/doc_form_view.h"
#include "app/doc_form_view_cmds.h"
#include "app/ent_view_manager.h"
#include "app/reg_view.h"
#include "app/view_manager.h"
#include "boxes/box_general_page.h"
#include "boxes/rect_anc_box.h"
#include "document/kn_doc.h"
#include "document/reg_doc_settings.h"
#include "fields/ent_config.h"
#include "fields/field_ids.h"
#include "forms/doc_form_map_mgr.h"
#include "forms/doc_form_properties_sheet.h"
#include "forms/form_hierarchy.h"
#include "forms/new_user_form_sheet.h"
#include "forms/rect_anc_doc_form_template_sheet.h"
#include "forms/user_forms_dlg.h"
#include "platform/gui/cmd_ui.h"
#include "platform/gui/modal_answers.h"
#include "storage/reg.h"
#include "tests/app/sample_kennel.h"
#include "tests/forms/form_test_support.h"
#include "tests/support/window_keys.h"
#include "tests/support/window_pictures.h"
#include "ui/disable_cmds_in_doc_form_design_mode_cmd.h"
#include "ui/get_text_dlg.h"
#include "ui/my_menu.h"

#include "platform/gui/file_dialog.h"
#include "ui/keyboard_letters.h"

#include <QMenu>
#include <QPainter>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

CRegView* ShownRecordView(CMainFrame& frame)
{
    auto* manager = dynamic_cast<CViewManager*>(frame.GetDocViewManager());
    return manager != nullptr ? dynamic_cast<CRegView*>(manager->GetView(0)) : nullptr;
}

CEntViewManager* RecordDisplay(CMainFrame& frame)
{
    auto* lower = dynamic_cast<CViewManager*>(frame.m_wndSplitter.GetPane(1, 0));
    return lower != nullptr ? dynamic_cast<CEntViewManager*>(lower->GetActiveView()) : nullptr;
}

// The zoom picked in the bar as the user picks it.
void PickZoom(CDocFormView& view, int setting)
{
    for (int i = 0; i < view.m_zoomCombo.GetCount(); ++i)
        if (int(view.m_zoomCombo.GetItemData(i)) == setting)
            view.m_zoomCombo.SetCurSel(i);
    view.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_DOC_FORM_ZOOM, CBN_SELCHANGE), LPARAM(view.m_zoomCombo.GetSafeHwnd()));
    AfxPumpUntilIdle();
}

TEST(RecordDisplay, TheLowerPaneShowsTheSelectedAnimalThroughItsForm)
{
    CMainFrame* frame = OpenSampleKennel();
    ASSERT_NE(frame, nullptr);
    frame->MoveWindow(0, 0, 1000, 760);
    AfxPumpUntilIdle();
    CRegView* records = ShownRecordView(*frame);
    ASSERT_NE(records, nullptr);
    CEntViewManager* display = RecordDisplay(*frame);
    ASSERT_NE(display, nullptr) << "the lower pane holds the record display";
    CDocFormView* formView = display->GetCurrentView();
    ASSERT_NE(formView, nullptr);
    CReg* animals = records->GetRegister();
    ASSERT_NE(animals, nullptr);
    ASSERT_GT(records->m_wndList.GetItemCount(), 2);

    // the first selection attaches the display to the register
    records->m_wndList.SetFocus();
    records->m_wndList.SendMessage(WM_KEYDOWN, VK_HOME, 0);
    AfxPumpUntilIdle();
    EXPECT_EQ(animals, formView->m_pStatusRegister);
    auto* database = dynamic_cast<CKnDoc*>(animals->GetDocument());
    ASSERT_NE(database, nullptr);

    // a form of the register's own: the animal's name in a box an inch in
    CDocForm card;
    card.AddBox(PlacedTextBox("Title", 1, 1, 5, 1, "<Name>"));
    CDocFormMapMgr* forms = GetDocFormCollection(animals, TRUE);
    ASSERT_NE(forms, nullptr);
    forms->SetObject("Name Card", card.SaveToString(), 43);
    database->GetDocSettings().SetFormName(animals->GetRegisterPosition(), 0, "Name Card");
    formView->OnUpdate(nullptr, 1, nullptr);
    AfxPumpUntilIdle();
    EXPECT_STREQ("Name Card", formView->GetCurrentFormName());
    EXPECT_STREQ("Name Card", display->GetCaptionText());

    // each animal selected in turn is the one the form shows
    CDocFormWnd& window = formView->GetFormWnd();
    for (int step = 0; step < 3; ++step) {
        const DWORD selected = records->GetCurrentRecordNo();
        ASSERT_NE(selected, CRegView::NO_RECORD);
        EXPECT_EQ(selected, window.GetRecordNo()) << step;
        window.UpdateWindow();
        AfxPumpUntilIdle();
        EXPECT_TRUE(window.IsLaidOut()) << step;
        EXPECT_TRUE(window.IsZoomValid()) << step;
        EXPECT_STREQ(animals->GetRecordShortName(selected), formView->m_statusBar.GetText(SB_SIMPLEID)) << step;
        records->m_wndList.SendMessage(WM_KEYDOWN, VK_DOWN, 0);
        AfxPumpUntilIdle();
    }

    // 100%: the name's ink lies in the box, an inch from the content's corner
    PickZoom(*formView, FORM_ZOOM_100);
    EXPECT_EQ(DWORD(FORM_ZOOM_100), database->GetDocSettings().GetZoom(animals->GetRegisterPosition()));
    EXPECT_EQ(FORM_ZOOM_100, window.GetZoom());
    window.UpdateWindow();
    AfxPumpUntilIdle();
    const QImage picture = GrabPicture(window, "record_display_form_100");
    const CRect content = window.GetContentRect(0);
    const int inch = int(window.GetScreenPixelsPerInchX() + 0.5);
    EXPECT_NEAR(96, inch, 1);
    EXPECT_GT(InkPixels(picture, QRect(content.left + inch, content.top + inch, 4 * inch, inch), qRgb(255, 255, 255)),
              40);
    GrabPicture(*frame, "record_display_main_100");
    // the bar names the form's printer and paper
    CString info;
    formView->m_infoText.GetWindowText(info);
    EXPECT_EQ(0, info.Find("Printer: ")) << LPCTSTR(info);
    EXPECT_GT(info.Find(", "), 9) << "the paper follows the printer: " << LPCTSTR(info);

    PickZoom(*formView, FORM_ZOOM_PAGE_WIDTH);
    EXPECT_EQ(DWORD(FORM_ZOOM_PAGE_WIDTH), database->GetDocSettings().GetZoom(animals->GetRegisterPosition()));
    CRect client;
    window.GetClientRect(&client);
    EXPECT_NEAR(client.Width(), window.m_sizeSlot.cx, 2) << "the page fills the width";
    window.UpdateWindow();
    AfxPumpUntilIdle();
    GrabPicture(*frame, "record_display_main_page_width");

    database->SetModifiedFlag(FALSE);
    AfxClearModalAnswers();
}

// A scratch file of this test process.
std::string DesignScratch(const char* pszName)
{
    const char* pszTemp = getenv("TMPDIR");
    const std::string folder =
        std::string(pszTemp != nullptr ? pszTemp : "/tmp") + "/stirpex-form-design-" + std::to_string(getpid());
    mkdir(folder.c_str(), 0700);
    return folder + "/" + pszName;
}

// Dark blue ruler pixels in an area of a picture.
int RulerPixels(const QImage& picture, const QRect& area)
{
    int count = 0;
    for (int y = std::max(0, area.top()); y <= std::min(picture.height() - 1, area.bottom()); ++y)
        for (int x = std::max(0, area.left()); x <= std::min(picture.width() - 1, area.right()); ++x)
            count += ColourDistance(picture.pixel(x, y), qRgb(0, 0, 0x8B)) < 40 ? 1 : 0;
    return count;
}

// Design mode never outlasts the test, whatever fails in it.
struct DesignStateCleared {
    ~DesignStateCleared() { g_bDocFormDesignMode = FALSE; }
};

TEST(RecordDisplay, AFormDesignedInPlaceKeepsItsMovedBoxThroughSaveAndReopen)
{
    DesignStateCleared cleared;
    CMainFrame* frame = OpenSampleKennel();
    ASSERT_NE(frame, nullptr);
    frame->MoveWindow(0, 0, 1000, 760);
    AfxPumpUntilIdle();
    CRegView* records = ShownRecordView(*frame);
    ASSERT_NE(records, nullptr);
    CEntViewManager* display = RecordDisplay(*frame);
    ASSERT_NE(display, nullptr);
    CDocFormView* formView = display->GetCurrentView();
    ASSERT_NE(formView, nullptr);
    records->m_wndList.SetFocus();
    records->m_wndList.SendMessage(WM_KEYDOWN, VK_HOME, 0);
    AfxPumpUntilIdle();
    CReg* animals = records->GetRegister();
    ASSERT_NE(animals, nullptr);
    auto* database = dynamic_cast<CKnDoc*>(animals->GetDocument());
    ASSERT_NE(database, nullptr);

    // the animal shows through a form of the register's own (the built-in pedigree
    // forms come with the pedigree charts)
    CDocForm card;
    card.AddBox(PlacedTextBox("Title", 1, 1, 5, 1, "<Name>"));
    card.AddBox(PlacedTextBox("Sire", 1, 2.5, 3, 0.5, "<Father>"));
    const CString formName = "Name Card";
    CDocFormMapMgr* forms = GetDocFormCollection(animals, TRUE);
    ASSERT_NE(forms, nullptr);
    forms->SetObject(formName, card.SaveToString(), 43);
    database->GetDocSettings().SetFormName(animals->GetRegisterPosition(), 0, formName);
    formView->OnUpdate(nullptr, 1, nullptr);
    AfxPumpUntilIdle();
    ASSERT_STREQ(formName, formView->GetCurrentFormName());
    CDocFormWnd& window = formView->GetFormWnd();
    PickZoom(*formView, FORM_ZOOM_100);
    window.UpdateWindow();
    AfxPumpUntilIdle();
    ASSERT_TRUE(window.IsLaidOut());
    ASSERT_GT(window.m_form.GetBoxCount(), 0);
    const CRect paper = window.GetPaperRect(0);
    const QRect leftGap(paper.left - window.m_sizeGap.cx, paper.top, window.m_sizeGap.cx - 2, 300);
    EXPECT_EQ(0, RulerPixels(GrabPicture(window, "design_before"), leftGap)) << "no rulers outside design mode";

    // Design Mode: the first box selected, rulers shown, the database commands locked
    const int unansweredBefore = AfxGetUnansweredModalCount();
    frame->SendMessage(WM_COMMAND, ID_FORM_DESIGN_MODE, 0);
    AfxPumpUntilIdle();
    ASSERT_TRUE(g_bDocFormDesignMode);
    EXPECT_EQ(FORM_MODE_DESIGN, window.GetMode());
    EXPECT_STREQ(formView->m_designCopy.GetBox(0)->m_data.m_strName, window.m_strSelectedBox);
    EXPECT_FALSE(GetDesignModeCmdUIManager().IsEnabled(ID_FILE_SAVE));
    window.UpdateWindow();
    AfxPumpUntilIdle();
    EXPECT_GT(RulerPixels(GrabPicture(window, "design_rulers"), leftGap), 20) << "the left ruler";
    GrabPicture(*frame, "design_main_window");

    // leaving without a change asks nothing
    frame->SendMessage(WM_COMMAND, ID_FORM_DESIGN_MODE, 0);
    AfxPumpUntilIdle();
    EXPECT_FALSE(g_bDocFormDesignMode);
    EXPECT_EQ(unansweredBefore, AfxGetUnansweredModalCount());
    EXPECT_TRUE(GetDesignModeCmdUIManager().IsEnabled(ID_FILE_SAVE));

    // a box moved (as its properties sheet moves it): an inch and a half from the left
    frame->SendMessage(WM_COMMAND, ID_FORM_DESIGN_MODE, 0);
    AfxPumpUntilIdle();
    ASSERT_TRUE(g_bDocFormDesignMode);
    // a box moved onto another (as its properties sheet moves it): the design check
    // asks, and No puts the form back as it was
    const CString before = formView->m_designCopy.SaveToString();
    formView->TakeSnapshot();
    formView->m_designCopy.GetBox(0)->m_data.m_vertPos.m_spacing.SetFixed(CDecimal::FromDouble(2.25, 8));
    AfxPushModalAnswer("- 2 boxes overlap with each other (Title, Sire)", IDNO);
    EXPECT_FALSE(formView->CheckDesignChange(TRUE));
    EXPECT_EQ(0, AfxGetModalAnswerCount()) << "the design check asked";
    EXPECT_STREQ(before, window.m_strFormText);
    EXPECT_STREQ(before, formView->m_designCopy.SaveToString());

    // moved half an inch to the right, clear of the other box: nothing to ask
    formView->TakeSnapshot();
    CBox* moved = formView->m_designCopy.GetBox(0);
    moved->m_data.m_horzPos.m_nRelation = BOXREL_FROM_NEAR_MARGIN;
    moved->m_data.m_horzPos.m_spacing.SetFixed(CDecimal::FromDouble(1.5, 8));
    CString designed = formView->m_designCopy.SaveToString();
    const int unansweredBeforeMove = AfxGetUnansweredModalCount();
    EXPECT_TRUE(formView->CheckDesignChange(TRUE));
    EXPECT_EQ(unansweredBeforeMove, AfxGetUnansweredModalCount());
    EXPECT_STREQ(designed, window.m_strFormText);
    window.UpdateWindow();
    AfxPumpUntilIdle();
    GrabPicture(*frame, "design_moved_box");

    // Box Properties on the selected box: its sheet widens it to three inches
    ASSERT_STREQ("Title", window.m_strSelectedBox);
    AfxPushModalAnswer("Title Box Properties", [](CWnd* sheetWnd) {
        auto* sheet = static_cast<CPropertySheet*>(sheetWnd);
        sheet->SetActivePage(0);
        sheet->GetActivePage()->SetDlgItemText(IDC_BOX_WIDTH_AMOUNT, "3");
        sheetWnd->SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                              LPARAM(::GetDlgItem(sheetWnd->GetSafeHwnd(), IDOK)));
        return AFX_MODAL_KEEP_OPEN;
    });
    frame->SendMessage(WM_COMMAND, ID_BOX_PROPERTIES, 0);
    AfxPumpUntilIdle();
    EXPECT_EQ(0, AfxGetModalAnswerCount()) << "the sheet opened";
    ASSERT_NE(formView->m_designCopy.GetBoxByName("Title"), nullptr);
    EXPECT_STREQ("3", formView->m_designCopy.GetBoxByName("Title")->m_data.m_width.m_amount.Format());
    designed = formView->m_designCopy.SaveToString();
    EXPECT_STREQ(designed, window.m_strFormText);
    EXPECT_STREQ("Title", window.m_strSelectedBox);

    // Cancel at the question keeps designing; Yes keeps the form
    AfxPushModalAnswer("Do you want to keep the changes", IDCANCEL);
    frame->SendMessage(WM_COMMAND, ID_FORM_DESIGN_MODE, 0);
    AfxPumpUntilIdle();
    EXPECT_TRUE(g_bDocFormDesignMode);
    database->SetModifiedFlag(FALSE);
    AfxPushModalAnswer("Do you want to keep the changes", IDYES);
    frame->SendMessage(WM_COMMAND, ID_FORM_DESIGN_MODE, 0);
    AfxPumpUntilIdle();
    EXPECT_FALSE(g_bDocFormDesignMode);
    EXPECT_EQ(FORM_MODE_RECORD, window.GetMode());
    EXPECT_TRUE(database->IsModified());
    EXPECT_STREQ(designed, GetRegisterFormText(animals, TRUE, formName));

    // saved and opened again, the form keeps the moved box
    const std::string path = DesignScratch("designed.gzk");
    AfxPushFileDialogAnswer(path.c_str());
    frame->SendMessage(WM_COMMAND, ID_FILE_SAVE, 0);
    AfxPumpUntilIdle();
    ASSERT_FALSE(database->IsModified());
    AfxPushModalAnswer("To save the database at any point", IDOK);
    ASSERT_NE(StartedProgram().OpenDocumentFile(path.c_str()), nullptr);
    AfxPumpUntilIdle();
    auto* reopened = dynamic_cast<CKnDoc*>(frame->GetActiveDocument());
    ASSERT_NE(reopened, nullptr);
    CDocForm stored;
    ASSERT_TRUE(stored.LoadFromString(GetRegisterFormText(&reopened->GetAnimals(), TRUE, formName)));
    ASSERT_GT(stored.GetBoxCount(), 0);
    EXPECT_EQ(BOXREL_FROM_NEAR_MARGIN, stored.GetBox(0)->m_data.m_horzPos.m_nRelation);
    EXPECT_EQ(BOXPOS_FIXED, stored.GetBox(0)->m_data.m_horzPos.m_spacing.m_nHow);
    EXPECT_NEAR(1.5, stored.GetBox(0)->m_data.m_horzPos.m_spacing.m_amount.ToDouble(), 1e-6);
    AfxClearModalAnswers();
}

// The Form menu's items as text, from its first separator on.
std::vector<std::string> FormMenuItems(CMainFrame& frame)
{
    std::vector<std::string> items;
    CMenu* bar = frame.GetMenu();
    for (int i = 0; bar != nullptr && i < bar->GetMenuItemCount(); ++i) {
        CString title;
        bar->GetMenuString(UINT(i), title, MF_BYPOSITION);
        CMenu* popup = bar->GetSubMenu(i);
        if (title != "F&orm" || popup == nullptr)
            continue;
        AfxUpdateMenuCmdUI(popup, &frame, TRUE);
        BOOL listing = FALSE;
        for (int k = 0; k < popup->GetMenuItemCount(); ++k) {
            const UINT id = popup->GetMenuItemID(k);
            listing = listing || id == 0;
            if (!listing)
                continue;
            // the items are drawn by the program: their texts are its own
            CMyMenu* own = CMyMenu::FromSubmenuHandle(popup->GetSafeHmenu());
            CMyMenuItem* entry = own != nullptr ? own->GetItem(k) : nullptr;
            std::string item = id == 0 ? "-" : entry != nullptr ? std::string(TextAsShown(entry->m_strText)) : "";
            if (popup->GetMenuState(UINT(k), MF_BYPOSITION) & MF_CHECKED)
                item += "*";
            items.push_back(item);
        }
    }
    return items;
}

// The command id the register's tree gave the form of that name; 0 when none.
UINT FormTreeId(CReg* reg, const char* name)
{
    CFormHierarchy* tree = GetRegisterFormHierarchy(reg);
    for (UINT id = ID_FORM_TREE_FIRST; tree != nullptr && id <= ID_FORM_TREE_LAST; ++id) {
        CString formName, caption, text;
        int kind = 0;
        if (!tree->GetCommandInfo(id, formName, kind, caption, text))
            return 0;
        if (formName == name || (*name == '\0' && formName.IsEmpty()))
            return id;
    }
    return 0;
}

TEST(RecordDisplay, TheFormIsChosenFromTheFormMenuAndTheDisplayButton)
{
    DesignStateCleared cleared;
    CMainFrame* frame = OpenSampleKennel();
    ASSERT_NE(frame, nullptr);
    frame->MoveWindow(0, 0, 1000, 760);
    AfxPumpUntilIdle();
    CRegView* records = ShownRecordView(*frame);
    ASSERT_NE(records, nullptr);
    CEntViewManager* display = RecordDisplay(*frame);
    ASSERT_NE(display, nullptr);
    CDocFormView* formView = display->GetCurrentView();
    ASSERT_NE(formView, nullptr);
    records->m_wndList.SetFocus();
    records->m_wndList.SendMessage(WM_KEYDOWN, VK_HOME, 0);
    AfxPumpUntilIdle();
    CReg* animals = records->GetRegister();
    ASSERT_NE(animals, nullptr);
    auto* database = dynamic_cast<CKnDoc*>(animals->GetDocument());
    ASSERT_NE(database, nullptr);
    CDocFormMapMgr* forms = GetDocFormCollection(animals, TRUE);
    ASSERT_NE(forms, nullptr);
    CDocForm card;
    card.AddBox(PlacedTextBox("Title", 1, 1, 5, 1, "<Name>"));
    forms->SetObject("Name Card", card.SaveToString(), 43);
    forms->SetObject("Pedigree - Short", card.SaveToString(), 43);
    database->GetDocSettings().SetFormName(animals->GetRegisterPosition(), 0, "Name Card");
    formView->OnUpdate(nullptr, 0, nullptr); // the forms changed: the tree is built again
    AfxPumpUntilIdle();
    ASSERT_STREQ("Name Card", formView->GetCurrentFormName());

    // the Form menu lists the forms, the shown one checked, before New Form
    const std::vector<std::string> items = FormMenuItems(*frame);
    auto has = [&items](const std::string& item) { return std::find(items.begin(), items.end(), item) != items.end(); };
    EXPECT_TRUE(has("Name Card*")) << ::testing::PrintToString(items);
    EXPECT_TRUE(has("Pedigree"));
    EXPECT_FALSE(has("How To Add New Document Forms...")) << "each group has its own reminder";
    ASSERT_GE(items.size(), 4u) << ::testing::PrintToString(items);
    EXPECT_EQ("New Form...", items[items.size() - 2]);
    EXPECT_EQ("-", items[items.size() - 3]);
    EXPECT_EQ(items, FormMenuItems(*frame)) << "rebuilt, not added twice";

    // a form chosen in the menu is shown and remembered
    const UINT shortId = FormTreeId(animals, "Pedigree - Short");
    ASSERT_NE(0u, shortId);
    frame->SendMessage(WM_COMMAND, shortId);
    AfxPumpUntilIdle();
    EXPECT_STREQ("Pedigree - Short", formView->GetCurrentFormName());
    EXPECT_STREQ("Pedigree - Short", display->GetCaptionText());
    EXPECT_STREQ("Pedigree - Short", database->GetDocSettings().GetFormName(animals->GetRegisterPosition(), 0));
    EXPECT_EQ(shortId, FormTreeId(animals, "Pedigree - Short")) << "showing a form keeps the tree";

    // the Display button's menu: the forms, then New Form and Organise Forms
    CMyMenu menu;
    menu.CreatePopupMenu();
    EXPECT_GE(display->FillFormsMenu(menu), 3);
    EXPECT_EQ(int(ID_FORM_ORGANISE), int(menu.GetMenuItemID(menu.GetMenuItemCount() - 1)));
    // New Form and Organise Forms answer the letters they have in the Form menu; the forms'
    // names take letters of their own from those left
    std::set<char> letters;
    for (int i = 0; i < menu.GetItemCount(); ++i) {
        const CMyMenuItem* item = menu.GetItem(i);
        if (item == nullptr || (item->m_nFlags & MF_SEPARATOR) != 0)
            continue;
        const char letter = MarkedLetter(item->m_strText);
        EXPECT_NE(letter, 0) << item->m_strText.GetString();
        EXPECT_TRUE(letters.insert(letter).second) << item->m_strText.GetString();
        if (item->m_nID == ID_FORM_NEW) {
            EXPECT_STREQ("&New Form...", item->m_strText);
        }
        if (item->m_nID == ID_FORM_ORGANISE) {
            EXPECT_STREQ("&Organise Forms...", item->m_strText);
        }
    }
    AfxPushMenuChoice(FormTreeId(animals, "Name Card"));
    display->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_ENT_VIEW_FORM_BUTTON, BN_CLICKED),
                         LPARAM(display->m_formButton.GetSafeHwnd()));
    AfxPumpUntilIdle();
    EXPECT_STREQ("Name Card", formView->GetCurrentFormName());

    // the reminder explains, under its own caption
    AfxClearModalAnswers();
    AfxPushModalAnswer("New Pedigree Layouts", IDOK);
    frame->SendMessage(WM_COMMAND, FormTreeId(animals, ""));
    AfxPumpUntilIdle();
    EXPECT_EQ(0, AfxGetModalAnswerCount());

    // while a form is designed the forms wait, and the button only says so
    g_bDocFormDesignMode = TRUE;
    CCmdUI state;
    state.m_nID = shortId;
    EXPECT_FALSE(display->OnCmdMsg(shortId, CN_UPDATE_COMMAND_UI, &state, nullptr));
    AfxPushModalAnswer("Forms button not available in Design Mode.", IDOK);
    display->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_ENT_VIEW_FORM_BUTTON, BN_CLICKED),
                         LPARAM(display->m_formButton.GetSafeHwnd()));
    AfxPumpUntilIdle();
    EXPECT_EQ(0, AfxGetModalAnswerCount());
    g_bDocFormDesignMode = FALSE;

    // the zoom's label goes with its box
    CRegIndex* const index = formView->m_pStatusIndex;
    for (const BOOL withRecord : {FALSE, TRUE}) {
        formView->SetStatus(animals, withRecord ? index : nullptr,
                            withRecord ? records->GetCurrentRecordNo() : CRegView::NO_RECORD);
        AfxPumpUntilIdle();
        EXPECT_EQ(withRecord, formView->m_zoomCombo.IsWindowVisible());
        EXPECT_EQ(formView->m_zoomCombo.IsWindowVisible(), formView->m_zoomLabel.IsWindowVisible());
    }
    database->SetModifiedFlag(FALSE);
    AfxClearModalAnswers();
}

// The forms' names in the organise dialog's list, in order.
std::vector<std::string> ListedForms(CUserFormsDlg& dialog)
{
    std::vector<std::string> names;
    for (int i = 0; i < dialog.m_list.GetCount(); ++i)
        names.push_back(std::string(reinterpret_cast<CUserFormsDlg::CElt*>(dialog.m_list.GetItemData(i))->m_strName));
    return names;
}

void ClickButton(CWnd& dialog, UINT id)
{
    dialog.SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), LPARAM(dialog.GetDlgItem(id)->GetSafeHwnd()));
}

// A name typed into the text dialog that asks for it.
void AnswerName(const char* question, const char* name)
{
    AfxPushModalAnswer(question, [name](CWnd* wnd) {
        wnd->SetDlgItemText(IDC_GET_TEXT_EDIT, name);
        wnd->SendMessage(WM_COMMAND, IDOK);
        return AFX_MODAL_KEEP_OPEN;
    });
}

TEST(RecordDisplay, OrganiseFormsDuplicatesRenamesAndDeletesOnlyOnOK)
{
    DesignStateCleared cleared;
    CMainFrame* frame = OpenSampleKennel();
    ASSERT_NE(frame, nullptr);
    frame->MoveWindow(0, 0, 1000, 760);
    AfxPumpUntilIdle();
    CRegView* records = ShownRecordView(*frame);
    ASSERT_NE(records, nullptr);
    CEntViewManager* display = RecordDisplay(*frame);
    ASSERT_NE(display, nullptr);
    CDocFormView* formView = display->GetCurrentView();
    ASSERT_NE(formView, nullptr);
    records->m_wndList.SetFocus();
    records->m_wndList.SendMessage(WM_KEYDOWN, VK_HOME, 0);
    AfxPumpUntilIdle();
    CReg* animals = records->GetRegister();
    ASSERT_NE(animals, nullptr);
    auto* database = dynamic_cast<CKnDoc*>(animals->GetDocument());
    CDocFormMapMgr* forms = GetDocFormCollection(animals, TRUE);
    ASSERT_NE(forms, nullptr);
    CDocForm card;
    card.AddBox(PlacedTextBox("Title", 1, 1, 5, 1, "<Name>"));
    forms->GetTexts().RemoveAll();
    forms->GetValues().RemoveAll();
    forms->SetObject("Name Card", card.SaveToString(), 43);
    forms->SetObject("Sales Card", card.SaveToString(), 44);
    database->GetDocSettings().SetFormName(animals->GetRegisterPosition(), 0, "Sales Card");
    formView->OnUpdate(nullptr, 0, nullptr);
    AfxPumpUntilIdle();
    database->SetModifiedFlag(FALSE);

    // Cancel keeps everything, whatever was done in the list
    AfxPushModalAnswer("Organise Forms", [](CWnd* wnd) {
        auto& dialog = *dynamic_cast<CUserFormsDlg*>(wnd);
        ClickButton(dialog, IDC_USER_FORMS_DELETE);
        return IDCANCEL;
    });
    frame->SendMessage(WM_COMMAND, ID_FORM_ORGANISE);
    AfxPumpUntilIdle();
    EXPECT_EQ(0, AfxGetModalAnswerCount());
    EXPECT_EQ(2, forms->GetTexts().GetCount());
    EXPECT_FALSE(database->IsModified());

    struct Step {
        const char* what;
        std::vector<std::string> listed;
        std::string selected;
        BOOL propertiesEnabled;
        BOOL deleteEnabled;
    };
    std::vector<Step> steps;
    QImage picture;
    AfxPushModalAnswer("Organise Forms", [&](CWnd* wnd) {
        auto& dialog = *dynamic_cast<CUserFormsDlg*>(wnd);
        auto note = [&](const char* what) {
            AfxPumpUntilIdle();
            const CUserFormsDlg::CElt* selected = dialog.GetSelectedElt();
            steps.push_back({what, ListedForms(dialog), selected != nullptr ? std::string(selected->m_strName) : "",
                             dialog.GetDlgItem(IDC_USER_FORMS_PROPERTIES)->IsWindowEnabled(),
                             dialog.GetDlgItem(IDC_USER_FORMS_DELETE)->IsWindowEnabled()});
        };
        note("opened");
        picture = GrabPicture(dialog, "user_forms_dlg");
        // a name in use is refused and asked again
        AnswerName("Enter a name for the new form:", "Name Card");
        AfxPushModalAnswer("There is already a form named 'Name Card'.", IDOK);
        AnswerName("Enter a name for the new form:", "Show Card");
        ClickButton(dialog, IDC_USER_FORMS_DUPLICATE);
        note("duplicated");
        AnswerName("Enter the new name for the form currently named 'Show Card':", "Best Card");
        ClickButton(dialog, IDC_USER_FORMS_RENAME);
        note("renamed");
        dialog.m_list.SetCurSel(dialog.m_list.GetCount() - 1);
        dialog.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_USER_FORMS_LIST, LBN_SELCHANGE),
                           LPARAM(dialog.m_list.GetSafeHwnd()));
        ClickButton(dialog, IDC_USER_FORMS_DELETE);
        note("last deleted");
        ClickButton(dialog, IDC_USER_FORMS_DELETE);
        note("deleted again");
        dialog.SendMessage(WM_COMMAND, IDOK);
        return AFX_MODAL_KEEP_OPEN;
    });
    frame->SendMessage(WM_COMMAND, ID_FORM_ORGANISE);
    AfxPumpUntilIdle();
    EXPECT_EQ(0, AfxGetModalAnswerCount());
    const Step expected[] = {
        {"opened", {"Name Card", "Sales Card"}, "Sales Card", TRUE, TRUE},
        {"duplicated", {"Name Card", "Sales Card", "Show Card"}, "Show Card", TRUE, TRUE},
        {"renamed", {"Best Card", "Name Card", "Sales Card"}, "Best Card", TRUE, TRUE},
        {"last deleted", {"Best Card", "Name Card"}, "Name Card", TRUE, TRUE},
        {"deleted again", {"Best Card"}, "Best Card", TRUE, FALSE},
    };
    ASSERT_EQ(std::size(expected), steps.size());
    for (size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE(steps[i].what);
        EXPECT_EQ(expected[i].listed, steps[i].listed);
        EXPECT_EQ(expected[i].selected, steps[i].selected);
        EXPECT_EQ(expected[i].propertiesEnabled, steps[i].propertiesEnabled);
        EXPECT_EQ(expected[i].deleteEnabled, steps[i].deleteEnabled);
    }
    EXPECT_FALSE(picture.isNull());
    // OK stores the list: the copy keeps the duplicated form's picture, and it is shown
    EXPECT_EQ(1, forms->GetTexts().GetCount());
    int image = -1;
    EXPECT_TRUE(forms->GetValues().Lookup("Best Card", image));
    EXPECT_EQ(44, image);
    EXPECT_TRUE(database->IsModified());
    EXPECT_STREQ("Best Card", formView->GetCurrentFormName());
    database->SetModifiedFlag(FALSE);
    AfxClearModalAnswers();
}


// The items of a context menu of the form view, as "id text", separators as "-".
std::vector<std::string> FormViewMenuItems(CDocFormView& view)
{
    CMyPopupMenu menu;
    view.AddContextMenuItems(&menu);
    std::vector<std::string> items;
    for (int i = 0; i < menu.GetItemCount(); ++i) {
        const CMyMenuItem* item = menu.GetItem(i);
        items.push_back(item->m_nFlags & MF_SEPARATOR
                            ? std::string("-")
                            : std::to_string(item->m_nID) + " " + std::string(LPCTSTR(item->m_strText)));
    }
    return items;
}

// The centre of a box of the shown form, in the form window's client coordinates.
CPoint BoxCentre(CDocFormWnd& window, const char* pszBox)
{
    const CBox* box = window.m_form.GetBoxByName(pszBox);
    if (box == nullptr)
        return CPoint(-1, -1);
    CRect rect = window.FormToScreen(box->m_rect);
    const CRect content = window.GetContentRect(0);
    rect.OffsetRect(content.left, content.top);
    return rect.CenterPoint();
}

TEST(RecordDisplay, InDesignModeADoubleClickEnterOrTheContextMenuOpenTheBoxProperties)
{
    DesignStateCleared cleared;
    CMainFrame* frame = OpenSampleKennel();
    ASSERT_NE(frame, nullptr);
    frame->MoveWindow(0, 0, 1000, 760);
    AfxPumpUntilIdle();
    CRegView* records = ShownRecordView(*frame);
    ASSERT_NE(records, nullptr);
    CEntViewManager* display = RecordDisplay(*frame);
    ASSERT_NE(display, nullptr);
    CDocFormView* formView = display->GetCurrentView();
    ASSERT_NE(formView, nullptr);
    records->m_wndList.SetFocus();
    records->m_wndList.SendMessage(WM_KEYDOWN, VK_HOME, 0);
    AfxPumpUntilIdle();
    CReg* animals = records->GetRegister();
    ASSERT_NE(animals, nullptr);
    auto* database = dynamic_cast<CKnDoc*>(animals->GetDocument());
    ASSERT_NE(database, nullptr);
    CDocForm card;
    card.AddBox(PlacedTextBox("Title", 1, 1, 5, 1, "<Name>"));
    card.AddBox(PlacedTextBox("Sire", 1, 2.5, 3, 0.5, "<Father>"));
    CDocFormMapMgr* forms = GetDocFormCollection(animals, TRUE);
    ASSERT_NE(forms, nullptr);
    forms->SetObject("Name Card", card.SaveToString(), 43);
    database->GetDocSettings().SetFormName(animals->GetRegisterPosition(), 0, "Name Card");
    formView->OnUpdate(nullptr, 1, nullptr);
    CDocFormWnd& window = formView->GetFormWnd();
    PickZoom(*formView, FORM_ZOOM_100);
    window.UpdateWindow();
    AfxPumpUntilIdle();
    ASSERT_TRUE(window.IsLaidOut());

    // outside design mode the menu has the view's commands, and no Box Properties
    const std::vector<std::string> viewItems = {
        "33163 Print...",       "33167 Save Form As...", "-", "34470 Printer/Paper...", "34471 Watermark...",
        "34472 Page Border...", "33154 Design Mode"};
    EXPECT_EQ(viewItems, FormViewMenuItems(*formView));
    EXPECT_FALSE(CPopupMenuCmdUI(ID_BOX_PROPERTIES, frame).m_bEnabled);
    // a double click outside design mode opens nothing
    const CPoint onSire = BoxCentre(window, "Sire");
    AfxPushModalAnswer("Box Properties", IDCANCEL);
    window.SendMessage(WM_LBUTTONDBLCLK, 0, MAKELPARAM(onSire.x, onSire.y));
    AfxPumpUntilIdle();
    EXPECT_EQ(1, AfxGetModalAnswerCount()) << "no sheet opened";
    AfxClearModalAnswers();

    frame->SendMessage(WM_COMMAND, ID_FORM_DESIGN_MODE, 0);
    AfxPumpUntilIdle();
    ASSERT_TRUE(g_bDocFormDesignMode);
    EXPECT_TRUE(CPopupMenuCmdUI(ID_BOX_PROPERTIES, frame).m_bEnabled);
    std::vector<std::string> designItems = viewItems;
    designItems.insert(designItems.begin(), "33152 Box Properties...");
    EXPECT_EQ(designItems, FormViewMenuItems(*formView));

    // each way of asking opens the sheet of the box it points at
    struct Way {
        const char* what;
        std::function<void()> ask;
        const char* sheet;
    };
    const Way ways[] = {
        {"double click on the Sire",
         [&] {
             window.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(onSire.x, onSire.y));
             window.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(onSire.x, onSire.y));
             window.SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(onSire.x, onSire.y));
             window.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(onSire.x, onSire.y));
         },
         "Sire Box Properties"},
        {"Enter with the Title selected",
         [&] {
             window.SelectBox("Title");
             MSG msg{window.GetSafeHwnd(), WM_KEYDOWN, VK_RETURN, 0, 0, {0, 0}};
             EXPECT_TRUE(window.PreTranslateMessage(&msg));
         },
         "Title Box Properties"},
        {"right click on the Sire, Box Properties chosen",
         [&] {
             AfxPushMenuChoice(ID_BOX_PROPERTIES);
             window.SendMessage(WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(onSire.x, onSire.y));
         },
         "Sire Box Properties"},
        {"context menu key with the Title selected",
         [&] {
             window.SelectBox("Title");
             AfxPushMenuChoice(ID_BOX_PROPERTIES);
             window.SendMessage(WM_CONTEXTMENU, WPARAM(window.GetSafeHwnd()), MAKELPARAM(-1, -1));
         },
         "Title Box Properties"},
    };
    for (const Way& way : ways) {
        BOOL bOpened = FALSE;
        AfxPushModalAnswer(way.sheet, [&](CWnd*) {
            bOpened = TRUE;
            return IDCANCEL;
        });
        way.ask();
        AfxPumpUntilIdle();
        EXPECT_TRUE(bOpened) << way.what;
        AfxClearModalAnswers();
    }
    EXPECT_STREQ(card.SaveToString(), formView->m_designCopy.SaveToString()) << "nothing was changed";

    frame->SendMessage(WM_COMMAND, ID_FORM_DESIGN_MODE, 0);
    AfxPumpUntilIdle();
    EXPECT_FALSE(g_bDocFormDesignMode);
}


// The lower pane on the sample kennel with one form of the register's own, shown.
CDocFormView* ShowNameCard(CMainFrame*& frame, CReg*& animals)
{
    frame = OpenSampleKennel();
    if (frame == nullptr)
        return nullptr;
    frame->MoveWindow(0, 0, 1000, 760);
    AfxPumpUntilIdle();
    CRegView* records = ShownRecordView(*frame);
    CEntViewManager* display = RecordDisplay(*frame);
    if (records == nullptr || display == nullptr)
        return nullptr;
    records->m_wndList.SetFocus();
    records->m_wndList.SendMessage(WM_KEYDOWN, VK_HOME, 0);
    AfxPumpUntilIdle();
    animals = records->GetRegister();
    CDocFormMapMgr* forms = GetDocFormCollection(animals, TRUE);
    CDocFormView* formView = display->GetCurrentView();
    if (forms == nullptr || formView == nullptr)
        return nullptr;
    CDocForm card;
    card.AddBox(PlacedTextBox("Title", 1, 1, 5, 1, "<Name>"));
    forms->GetTexts().RemoveAll();
    forms->GetValues().RemoveAll();
    forms->SetObject("Name Card", card.SaveToString(), 43);
    dynamic_cast<CKnDoc*>(animals->GetDocument())
        ->GetDocSettings()
        .SetFormName(animals->GetRegisterPosition(), 0, "Name Card");
    formView->OnUpdate(nullptr, 0, nullptr);
    AfxPumpUntilIdle();
    animals->GetDocument()->SetModifiedFlag(FALSE);
    return formView;
}

TEST(RecordDisplay, NewFormChecksTheNameThenBuildsTheFormFromTheChosenKind)
{
    DesignStateCleared cleared;
    CMainFrame* frame = nullptr;
    CReg* animals = nullptr;
    CDocFormView* formView = ShowNameCard(frame, animals);
    ASSERT_NE(formView, nullptr);
    CDocFormMapMgr* forms = GetDocFormCollection(animals, TRUE);

    struct NameCase {
        const char* typed;
        const char* warning;
    };
    const NameCase refused[] = {
        {"Show:Card", "You may not use the : character here"},
        {"Name Card", "There is already a form with this name. Please choose a different name."},
        {"", "Please enter between 1 and 255 characters."},
    };
    std::vector<int> pagesAfterRefusal;
    int warningsLeft = -1;
    BOOL createChecked = FALSE, pedigreeWizardShown = FALSE;
    CString finishForCreate, finishForCopy;
    AfxPushModalAnswer("Please enter a name for the new form", [&](CWnd* wnd) {
        auto* wizard = dynamic_cast<CNewUserFormSheet*>(wnd);
        if (wizard == nullptr)
            return IDCANCEL;
        GrabPicture(*wizard, "new_form_wizard_name");
        for (const NameCase& refusal : refused) {
            AfxPushModalAnswer(refusal.warning, IDOK);
            wizard->GetActivePage()->SetDlgItemText(IDC_NEW_USER_FORM_NAME, refusal.typed);
            wizard->SendMessage(WM_COMMAND, ID_WIZNEXT);
            AfxPumpUntilIdle();
            pagesAfterRefusal.push_back(wizard->GetActiveIndex());
        }
        warningsLeft = AfxGetModalAnswerCount();
        wizard->GetActivePage()->SetDlgItemText(IDC_NEW_USER_FORM_NAME, "Show Card");
        wizard->SendMessage(WM_COMMAND, ID_WIZNEXT);
        AfxPumpUntilIdle();
        CWnd* page = wizard->GetActivePage();
        createChecked = page->IsDlgButtonChecked(IDC_NEW_USER_FORM_CREATE);
        wizard->GetDlgItemText(ID_WIZFINISH, finishForCreate);
        GrabPicture(*wizard, "new_form_wizard_content");
        page->CheckRadioButton(IDC_NEW_USER_FORM_COPY, IDC_NEW_USER_FORM_CREATE, IDC_NEW_USER_FORM_COPY);
        page->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_NEW_USER_FORM_COPY, BN_CLICKED),
                          LPARAM(page->GetDlgItem(IDC_NEW_USER_FORM_COPY)->GetSafeHwnd()));
        wizard->GetDlgItemText(ID_WIZFINISH, finishForCopy);
        page->CheckRadioButton(IDC_NEW_USER_FORM_COPY, IDC_NEW_USER_FORM_CREATE, IDC_NEW_USER_FORM_CREATE);
        page->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_NEW_USER_FORM_CREATE, BN_CLICKED),
                          LPARAM(page->GetDlgItem(IDC_NEW_USER_FORM_CREATE)->GetSafeHwnd()));
        // the chosen kind's own wizard follows: the pedigree wizard's two pages
        AfxPushModalAnswer("Pedigree Wizard", [&](CWnd* pedigreeWnd) {
            auto* pedigree = dynamic_cast<CRectAncDocFormTemplateSheet*>(pedigreeWnd);
            if (pedigree == nullptr)
                return IDCANCEL;
            pedigreeWizardShown = TRUE;
            pedigree->SendMessage(WM_COMMAND, ID_WIZNEXT);
            AfxPumpUntilIdle();
            pedigree->m_pDetailsPage->SetDlgItemText(IDC_ANC_GENERATIONS, "5");
            pedigree->m_pDetailsPage->SendMessage(WM_COMMAND, IDC_RECT_ANC_TEMPLATE_RESET_WIDTHS);
            pedigree->SendMessage(WM_COMMAND, ID_WIZFINISH);
            return AFX_MODAL_KEEP_OPEN;
        });
        wizard->SendMessage(WM_COMMAND, ID_WIZFINISH);
        return AFX_MODAL_KEEP_OPEN;
    });
    AfxPushModalAnswer("To make further", IDOK);
    frame->SendMessage(WM_COMMAND, ID_FORM_NEW);
    AfxPumpUntilIdle();
    EXPECT_EQ(0, AfxGetModalAnswerCount());
    EXPECT_EQ(std::vector<int>({0, 0, 0}), pagesAfterRefusal) << "each refusal keeps the name page";
    EXPECT_EQ(2 + 2, warningsLeft + int(std::size(refused))) << "every refusal was warned";
    EXPECT_TRUE(createChecked);
    EXPECT_STREQ("Continue", finishForCreate);
    EXPECT_STREQ("Finish", finishForCopy);
    CString text;
    ASSERT_TRUE(forms->GetTexts().Lookup("Show Card", text)) << "the new form is stored at once";
    CDocForm made;
    EXPECT_TRUE(made.LoadFromString(text));
    EXPECT_TRUE(pedigreeWizardShown);
    auto* chart = dynamic_cast<CRectAncBox*>(made.GetBoxByName("Ancestors"));
    ASSERT_NE(chart, nullptr) << "a pedigree form";
    EXPECT_EQ(5, chart->m_settings.m_nGenerations) << "with the generations chosen in its wizard";
    EXPECT_STREQ("Show Card", formView->GetCurrentFormName()) << "and shown";
    EXPECT_TRUE(animals->GetDocument()->IsModified());

    // a cancelled wizard changes nothing
    animals->GetDocument()->SetModifiedFlag(FALSE);
    AfxPushModalAnswer("Please enter a name for the new form", IDCANCEL);
    frame->SendMessage(WM_COMMAND, ID_FORM_NEW);
    AfxPumpUntilIdle();
    EXPECT_EQ(2, forms->GetTexts().GetCount());
    EXPECT_FALSE(animals->GetDocument()->IsModified());
    AfxClearModalAnswers();
}

TEST(RecordDisplay, FormPropertiesEditACopyThatIsStoredOnlyOnOK)
{
    DesignStateCleared cleared;
    CMainFrame* frame = nullptr;
    CReg* animals = nullptr;
    CDocFormView* formView = ShowNameCard(frame, animals);
    ASSERT_NE(formView, nullptr);
    CDocFormMapMgr* forms = GetDocFormCollection(animals, TRUE);
    const CString before = forms->GetFormText("Name Card");

    struct PageCase {
        UINT command;
        const char* caption;
        int pages;
    };
    const PageCase cases[] = {
        {ID_FORM_PROPERTIES, "Form Properties", 3},
        {ID_FORM_PRINTER_PAPER, "Configure Printer/Paper", 1},
        {ID_FORM_WATERMARK, "Configure Watermark", 1},
        {ID_FORM_PAGE_BORDER, "Configure Page Border", 1},
    };
    for (const PageCase& entry : cases) {
        SCOPED_TRACE(entry.caption);
        int pages = 0;
        AfxPushModalAnswer(entry.caption, [&](CWnd* wnd) {
            auto* sheet = dynamic_cast<CDocFormPropertiesSheet*>(wnd);
            if (sheet == nullptr)
                return IDCANCEL;
            pages = sheet->GetPageCount();
            AfxPumpUntilIdle();
            for (int page = 0; page < pages; ++page) {
                sheet->SetActivePage(page);
                AfxPumpUntilIdle();
                // the watermark's two sources, as the page names them
                if (CWnd* byField = sheet->GetPage(page)->GetDlgItem(39232)) {
                    CString field, file;
                    byField->GetWindowText(field);
                    sheet->GetPage(page)->GetDlgItemText(39233, file);
                    EXPECT_STREQ(TextAsShown(field), "Field code:");
                    EXPECT_STREQ(TextAsShown(file), "Fixed file name:");
                }
                GrabPicture(*sheet, (std::string("form_properties_") + std::to_string(entry.command) + "_" +
                                     std::to_string(page))
                                        .c_str());
            }
            return IDCANCEL;
        });
        frame->SendMessage(WM_COMMAND, entry.command);
        AfxPumpUntilIdle();
        EXPECT_EQ(0, AfxGetModalAnswerCount());
        EXPECT_EQ(entry.pages, pages);
        EXPECT_STREQ(before, forms->GetFormText("Name Card")) << "Cancel keeps the form";
        EXPECT_FALSE(animals->GetDocument()->IsModified());
    }

    // OK stores the page border chosen on the copy
    AfxPushModalAnswer("Configure Page Border", [](CWnd* wnd) {
        auto* sheet = dynamic_cast<CDocFormPropertiesSheet*>(wnd);
        CWnd* page = sheet->GetActivePage();
        page->CheckRadioButton(IDC_FRAME_STANDARD, IDC_FRAME_CUSTOMISED, IDC_FRAME_CUSTOMISED);
        page->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_FRAME_CUSTOMISED, BN_CLICKED),
                          LPARAM(page->GetDlgItem(IDC_FRAME_CUSTOMISED)->GetSafeHwnd()));
        page->CheckDlgButton(IDC_FRAME_EDGE_TOP, BST_CHECKED);
        page->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_FRAME_EDGE_TOP, BN_CLICKED),
                          LPARAM(page->GetDlgItem(IDC_FRAME_EDGE_TOP)->GetSafeHwnd()));
        sheet->SendMessage(WM_COMMAND, IDOK);
        return AFX_MODAL_KEEP_OPEN;
    });
    frame->SendMessage(WM_COMMAND, ID_FORM_PAGE_BORDER);
    AfxPumpUntilIdle();
    EXPECT_EQ(0, AfxGetModalAnswerCount());
    EXPECT_STRNE(before, forms->GetFormText("Name Card"));
    EXPECT_TRUE(animals->GetDocument()->IsModified());
    CDocForm stored;
    EXPECT_TRUE(stored.LoadFromString(forms->GetFormText("Name Card")));
    EXPECT_EQ(1, stored.GetBoxCount()) << "the boxes stay";
    animals->GetDocument()->SetModifiedFlag(FALSE);
    AfxClearModalAnswers();
}

TEST(FormProperties, AWatermarkPageTakesTheMemoryOfItsPaperAndResolution)
{
    struct Case {
        int resolution;
        int bits;
        BOOL letter;
        LONGLONG bytes;
    };
    const Case cases[] = {
        {72, 24, FALSE, LONGLONG((595 * 3 + 3) / 4 * 4) * 842},
        {600, 24, FALSE, LONGLONG((4962 * 3 + 3) / 4 * 4) * 7014},
        {100, 1, TRUE, LONGLONG((850 + 7) / 8 + 3) / 4 * 4 * 1150},
    };
    for (const Case& entry : cases)
        EXPECT_EQ(entry.bytes, WatermarkPageBytes(entry.resolution, entry.bits, entry.letter)) << entry.resolution;
    // about 100 MB at 600 dpi in full colour: above the budget of a small machine
    EXPECT_NEAR(99.6, double(WatermarkPageBytes(600, 24, FALSE)) / 1048576.0, 0.1);
}

// The highlighting the shown form's chart draws with; -1 without a chart.
int DrawnHighlight(CDocFormWnd& window)
{
    for (int i = 0; i < window.m_form.GetBoxCount(); ++i)
        if (auto* chart = dynamic_cast<CRectAncBox*>(window.m_form.GetBox(i)))
            return chart->m_nHighlightMode;
    return -1;
}

std::vector<std::string> OptionTexts(CComboBox& combo)
{
    std::vector<std::string> texts;
    for (int i = 0; i < combo.GetCount(); ++i) {
        CString text;
        combo.GetLBText(i, text);
        texts.push_back(std::string(text));
    }
    return texts;
}

TEST(RecordDisplay, AFormWithAPedigreeChartOffersAncestorHighlightingRememberedForTheRegister)
{
    CMainFrame* frame = OpenSampleKennel();
    ASSERT_NE(frame, nullptr);
    frame->MoveWindow(0, 0, 1000, 760);
    AfxPumpUntilIdle();
    CRegView* records = ShownRecordView(*frame);
    ASSERT_NE(records, nullptr);
    CEntViewManager* display = RecordDisplay(*frame);
    ASSERT_NE(display, nullptr);
    CDocFormView* formView = display->GetCurrentView();
    ASSERT_NE(formView, nullptr);
    records->m_wndList.SetFocus();
    records->m_wndList.SendMessage(WM_KEYDOWN, VK_HOME, 0);
    AfxPumpUntilIdle();
    CReg* animals = records->GetRegister();
    ASSERT_NE(animals, nullptr);
    auto* database = dynamic_cast<CKnDoc*>(animals->GetDocument());
    ASSERT_NE(database, nullptr);
    const int position = animals->GetRegisterPosition();
    CDocFormMapMgr* forms = GetDocFormCollection(animals, TRUE);
    ASSERT_NE(forms, nullptr);
    CDocForm chartForm;
    chartForm.AddBox(PlacedChart("Chart"));
    forms->SetObject("Chart", chartForm.SaveToString(), 41);
    CDocForm card;
    card.AddBox(PlacedTextBox("Title", 1, 1, 5, 1, "<Name>"));
    forms->SetObject("Name Card", card.SaveToString(), 43);
    CDocFormWnd& window = formView->GetFormWnd();
    auto show = [&](const char* name) {
        database->GetDocSettings().SetFormName(position, 0, name);
        formView->OnUpdate(nullptr, 1, nullptr);
        AfxPumpUntilIdle();
        window.UpdateWindow();
        AfxPumpUntilIdle();
    };

    // the chart offers its choices; nothing remembered: None
    show("Chart");
    ASSERT_TRUE(window.IsLaidOut());
    EXPECT_TRUE(formView->m_optionCombo.IsWindowVisible());
    EXPECT_TRUE(formView->m_optionLabel.IsWindowVisible());
    EXPECT_EQ((std::vector<std::string>{"None", "Repeat", "Common"}), OptionTexts(formView->m_optionCombo));
    EXPECT_EQ(0u, formView->m_optionCombo.GetSelectedValue());
    EXPECT_EQ(0, DrawnHighlight(window));
    GrabPicture(*formView, "record_display_option");

    // the user's choice is remembered for the register and drawn
    formView->m_optionCombo.SetFocus();
    formView->m_optionCombo.SetCurSel(2);
    formView->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_DOC_FORM_OPTION, CBN_SELCHANGE),
                          LPARAM(formView->m_optionCombo.GetSafeHwnd()));
    AfxPumpUntilIdle();
    window.UpdateWindow();
    AfxPumpUntilIdle();
    EXPECT_EQ(2u, database->GetDocSettings().GetViewOption(position, "AncHighlight", 99));
    EXPECT_EQ(2, DrawnHighlight(window));

    // the next animal is drawn with the remembered choice
    records->m_wndList.SetFocus();
    records->m_wndList.SendMessage(WM_KEYDOWN, VK_DOWN, 0);
    AfxPumpUntilIdle();
    window.UpdateWindow();
    AfxPumpUntilIdle();
    EXPECT_EQ(records->GetCurrentRecordNo(), window.GetRecordNo());
    EXPECT_EQ(2u, formView->m_optionCombo.GetSelectedValue());
    EXPECT_EQ(2, DrawnHighlight(window));

    // a form without a chart offers nothing; the bar hides the option
    show("Name Card");
    EXPECT_FALSE(formView->m_optionCombo.IsWindowVisible());
    EXPECT_FALSE(formView->m_optionLabel.IsWindowVisible());
    EXPECT_EQ(2u, database->GetDocSettings().GetViewOption(position, "AncHighlight", 99)) << "kept for the next chart";
    show("Chart");
    EXPECT_EQ(2u, formView->m_optionCombo.GetSelectedValue());

    // the window filling the box is not a choice of the user's
    database->GetDocSettings().SetDocViewOption(position, "AncHighlight", 1);
    show("Chart");
    EXPECT_EQ(1u, formView->m_optionCombo.GetSelectedValue());
    EXPECT_EQ(1u, database->GetDocSettings().GetViewOption(position, "AncHighlight", 99));
    EXPECT_EQ(1, DrawnHighlight(window));
    database->SetModifiedFlag(FALSE);
    AfxClearModalAnswers();
}

// Each animal's own texts, drawn where the form puts them: the content of one page.
QImage PageContent(CDocFormWnd& window, const char* name)
{
    window.Invalidate(TRUE);
    window.UpdateWindow();
    AfxPumpUntilIdle();
    const QImage picture = GrabPicture(window, name);
    const CRect content = window.GetContentRect(0);
    const CPoint scroll = window.GetWindowScrollPos();
    return picture.copy(QRect(content.left - scroll.x, content.top - scroll.y, content.Width(), content.Height()) &
                        picture.rect());
}

TEST(RecordDisplay, AFormChosenInTheFormMenuShowsEachAnimalSelectedInTurn)
{
    DesignStateCleared cleared;
    CMainFrame* frame = OpenSampleKennel();
    ASSERT_NE(frame, nullptr);
    frame->MoveWindow(0, 0, 1000, 760);
    AfxPumpUntilIdle();
    CRegView* records = ShownRecordView(*frame);
    ASSERT_NE(records, nullptr);
    CEntViewManager* display = RecordDisplay(*frame);
    ASSERT_NE(display, nullptr);
    CDocFormView* formView = display->GetCurrentView();
    ASSERT_NE(formView, nullptr);
    records->m_wndList.SetFocus();
    records->m_wndList.SendMessage(WM_KEYDOWN, VK_HOME, 0);
    AfxPumpUntilIdle();
    CReg* animals = records->GetRegister();
    ASSERT_NE(animals, nullptr);
    ASSERT_GT(records->m_wndList.GetItemCount(), 2);

    // one of the program's own pedigree forms, chosen as the user chooses it
    const char* const formName = "Pedigree - 4 G Boxed, Logo, Picture";
    (void)FormMenuItems(*frame); // the menu is built as when it opens
    const UINT formId = FormTreeId(animals, formName);
    ASSERT_NE(0u, formId) << ::testing::PrintToString(FormMenuItems(*frame));
    frame->SendMessage(WM_COMMAND, formId);
    AfxPumpUntilIdle();
    ASSERT_STREQ(formName, formView->GetCurrentFormName());
    EXPECT_STREQ(formName, display->GetCaptionText());
    PickZoom(*formView, FORM_ZOOM_100);

    CDocFormWnd& window = formView->GetFormWnd();
    const DWORD first = records->GetCurrentRecordNo();
    const QImage firstPage = PageContent(window, "record_display_first_animal");
    ASSERT_TRUE(window.IsLaidOut());
    ASSERT_FALSE(firstPage.isNull());
    EXPECT_GT(InkPixels(firstPage, firstPage.rect(), qRgb(255, 255, 255)), 200) << "the animal's pedigree is drawn";
    EXPECT_TRUE(formView->m_optionCombo.IsWindowVisible()) << "its chart offers the ancestor highlighting";

    records->m_wndList.SetFocus();
    records->m_wndList.SendMessage(WM_KEYDOWN, VK_DOWN, 0);
    AfxPumpUntilIdle();
    const DWORD second = records->GetCurrentRecordNo();
    ASSERT_NE(first, second);
    EXPECT_EQ(second, window.GetRecordNo());
    EXPECT_STREQ(animals->GetRecordShortName(second), formView->m_statusBar.GetText(SB_SIMPLEID));
    const QImage secondPage = PageContent(window, "record_display_second_animal");
    EXPECT_NE(firstPage, secondPage) << "the pane shows the other animal";
    GrabPicture(*frame, "record_display_second_animal_main");

    // back to the first animal: the very same page again
    records->m_wndList.SendMessage(WM_KEYDOWN, VK_UP, 0);
    AfxPumpUntilIdle();
    EXPECT_EQ(first, window.GetRecordNo());
    EXPECT_EQ(firstPage, PageContent(window, "record_display_first_animal_again"));
    AfxClearModalAnswers();
}

// Each ancestor cell of the shown chart by its path ("Father", "FatherMother" ...): the
// middle of the cell in the form window's client coordinates, found by the window's own
// hit test.
std::map<std::string, CPoint> ChartCellCentres(CDocFormWnd& window)
{
    std::map<std::string, CRect> cells;
    CRect client;
    window.GetClientRect(&client);
    const CPoint scroll = window.GetWindowScrollPos();
    for (int y = client.top; y < client.bottom; y += 2)
        for (int x = client.left; x < client.right; x += 2) {
            CString link, second;
            int code = 0;
            window.HitTest(x + scroll.x, y + scroll.y, 0, link, second, code);
            if (code != BOX_HIT_LINK_CELL || link.IsEmpty())
                continue;
            auto [at, added] = cells.emplace(std::string(LPCTSTR(link)), CRect(x, y, x + 1, y + 1));
            if (!added)
                at->second.UnionRect(&at->second, CRect(x, y, x + 1, y + 1));
        }
    std::map<std::string, CPoint> centres;
    for (const auto& [path, rect] : cells)
        centres.emplace(path, rect.CenterPoint());
    return centres;
}

// The ancestor a path names, read field by field; NO_RECORD when one on the way is missing.
DWORD AncestorByPath(CReg& animals, DWORD record, const std::string& path)
{
    for (size_t at = 0; at < path.size(); at += 6) {
        if (record == NO_RECORD || !animals.IsAllocated(record))
            return NO_RECORD;
        const std::string step = path.substr(at, 6);
        if (step != "Father" && step != "Mother")
            return NO_RECORD;
        record = animals.ReadLinkField(record, step == "Father" ? a_refanimal_father : a_refanimal_mother);
    }
    return record != NO_RECORD && animals.IsAllocated(record) ? record : NO_RECORD;
}

TEST(RecordDisplay, AChartCellOfAKnownAncestorLeadsToItsRecordFromTheContextMenuAndADoubleClick)
{
    DesignStateCleared cleared;
    CMainFrame* frame = OpenSampleKennel();
    ASSERT_NE(frame, nullptr);
    frame->MoveWindow(0, 0, 1000, 760);
    AfxPumpUntilIdle();
    CRegView* records = ShownRecordView(*frame);
    ASSERT_NE(records, nullptr);
    CEntViewManager* display = RecordDisplay(*frame);
    ASSERT_NE(display, nullptr);
    CDocFormView* formView = display->GetCurrentView();
    ASSERT_NE(formView, nullptr);
    CReg* animals = records->GetRegister();
    ASSERT_NE(animals, nullptr);
    auto* database = dynamic_cast<CKnDoc*>(animals->GetDocument());
    ASSERT_NE(database, nullptr);
    // an animal whose sire and dam are both known, and some of whose ancestors are not
    DWORD shown = NO_RECORD;
    for (DWORD record = 0; record < 0x1000 && shown == NO_RECORD; ++record)
        if (animals->IsAllocated(record) && AncestorByPath(*animals, record, "Father") != NO_RECORD &&
            AncestorByPath(*animals, record, "Mother") != NO_RECORD &&
            AncestorByPath(*animals, record, "FatherFatherFather") == NO_RECORD)
            shown = record;
    ASSERT_NE(NO_RECORD, shown) << "the sample kennel has such an animal";
    CDocFormMapMgr* forms = GetDocFormCollection(animals, TRUE);
    ASSERT_NE(forms, nullptr);
    CDocForm chartForm;
    chartForm.AddBox(PlacedChart("Chart"));
    forms->SetObject("Chart", chartForm.SaveToString(), 41);
    database->GetDocSettings().SetFormName(animals->GetRegisterPosition(), 0, "Chart");
    formView->OnUpdate(nullptr, 1, nullptr);
    PickZoom(*formView, FORM_ZOOM_WHOLE_PAGE);
    CDocFormWnd& window = formView->GetFormWnd();
    auto showAnimal = [&](DWORD record) {
        ASSERT_TRUE(database->GotoEnt(animals->GetRegisterPosition(), record));
        AfxPumpUntilIdle();
        window.UpdateWindow();
        AfxPumpUntilIdle();
        ASSERT_EQ(record, window.GetRecordNo());
    };
    showAnimal(shown);
    ASSERT_TRUE(window.IsLaidOut());
    const std::map<std::string, CPoint> cells = ChartCellCentres(window);
    // The chart draws four generations; how many of the thin cells of the fourth a scan
    // finds depends on how tall the lower pane is, which earlier windows leave remembered.
    std::vector<std::string> nearestThree = {"Father", "Mother"};
    for (size_t n = 0; n < 6; ++n)
        for (const char* parent : {"Father", "Mother"})
            nearestThree.push_back(nearestThree[n] + parent);
    for (const std::string& path : nearestThree)
        EXPECT_EQ(1u, cells.count(path)) << path;
    ASSERT_LE(cells.size(), 30u) << "the chart's four generations of ancestors";

    // over a cell the pointer shows the link exactly when the ancestor is known, and the
    // menu offers that ancestor
    int known = 0, missing = 0;
    for (const auto& [path, centre] : cells) {
        const DWORD ancestor = AncestorByPath(*animals, shown, path);
        (ancestor != NO_RECORD ? known : missing) += 1;
        EXPECT_EQ(ancestor != NO_RECORD, window.HitTestToCode(centre.x, centre.y, 0) == IDC_FORM_LINK) << path;
        CMyPopupMenu menu;
        EXPECT_EQ(ancestor != NO_RECORD, formView->AddLinkedRecordMenu(&menu, path.c_str())) << path;
        if (ancestor != NO_RECORD) {
            ASSERT_EQ(1, menu.GetItemCount()) << path;
            EXPECT_STREQ(animals->GetRecordName(ancestor), menu.GetItem(0)->m_strText) << path;
            CMyMenu* submenu = menu.GetSubMenu(0);
            ASSERT_NE(submenu, nullptr) << path;
            std::vector<std::string> items;
            for (int i = 0; i < submenu->GetItemCount(); ++i)
                items.push_back(std::string(LPCTSTR(TextAsShown(submenu->GetItem(i)->m_strText))));
            EXPECT_EQ((std::vector<std::string>{"Go To Record", "Update Record..."}), items) << path;
        }
        formView->m_dynamicCmds.Reset();
    }
    EXPECT_GT(known, 1);
    EXPECT_GT(missing, 0);
    const struct {
        const char* link;
        BOOL leads;
    } texts[] = {{"Father", TRUE}, {"Mother", TRUE},   {"", FALSE},
                 {"Sire", FALSE},  {"FatherX", FALSE}, {"FatherFatherFather", FALSE}};
    for (const auto& text : texts) {
        CReg* reg = nullptr;
        DWORD record = NO_RECORD;
        EXPECT_EQ(text.leads, formView->FindLinkedRecord(text.link, reg, record)) << text.link;
    }

    // a right click on the sire's cell opens the menu with the sire's submenu first; its
    // Go To Record, chosen by the keys, shows the sire
    const DWORD sire = AncestorByPath(*animals, shown, "Father");
    std::vector<std::string> menuTexts, submenuTexts;
    int firstRowInk = 0;
    QTimer::singleShot(50, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (menu == nullptr)
            return;
        menu->grab().save(QString::fromStdString(PicturePath("form_link_menu.png")));
        // the items draw themselves: told apart by kind, the submenu's by its drawn name
        for (QAction* action : menu->actions())
            menuTexts.push_back(action->isSeparator() ? "-" : action->menu() != nullptr ? "submenu" : "item");
        const QImage shown = menu->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QRect first = menu->actionGeometry(menu->actions().value(0));
        firstRowInk = InkPixels(shown, QRect(first.left() + 25, first.top(), first.width() / 2, first.height()));
        menu->setActiveAction(menu->actions().value(0));
        PressKeyOn(menu, Qt::Key_Right);
        auto* submenu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (submenu == nullptr || submenu == menu)
            return;
        // both menus as the user sees them, the submenu beside its item
        QImage both(menu->width() + submenu->width(), std::max(menu->height(), submenu->height()),
                    QImage::Format_RGB32);
        both.fill(Qt::white);
        {
            QPainter painter(&both);
            painter.drawImage(0, 0, menu->grab().toImage());
            painter.drawImage(menu->width(), menu->actionGeometry(menu->actions().value(0)).top(),
                              submenu->grab().toImage());
        }
        both.save(QString::fromStdString(PicturePath("form_link_submenu.png")));
        for (QAction* action : submenu->actions())
            submenuTexts.push_back(action->isSeparator() ? "-" : action->isEnabled() ? "enabled" : "greyed");
        if (submenu->activeAction() == nullptr)
            submenu->setActiveAction(submenu->actions().value(0));
        PressKeyOn(submenu, Qt::Key_Return);
    });
    // a safety net: whatever went wrong above, the menus close
    QTimer::singleShot(5000, [] {
        while (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
    });
    const CPoint onSire = cells.at("Father");
    // headless runs dismiss a menu nobody scripted an answer for: this one opens for real
    AfxSetUnansweredModalResult(FALSE);
    window.SendMessage(WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(onSire.x, onSire.y));
    AfxSetUnansweredModalResult(TRUE, IDCANCEL);
    AfxPumpUntilIdle();
    ASSERT_FALSE(menuTexts.empty()) << "the menu opened";
    EXPECT_EQ((std::vector<std::string>{"submenu", "-", "item", "item", "-", "item", "item", "item", "item"}),
              menuTexts)
        << "the sire's submenu, a separator, then the view's items";
    EXPECT_GT(firstRowInk, 20) << "the sire's name is written on the submenu's item";
    EXPECT_EQ((std::vector<std::string>{"enabled", "enabled"}), submenuTexts);
    EXPECT_EQ(sire, records->GetCurrentRecordNo());
    EXPECT_EQ(sire, window.GetRecordNo());
    EXPECT_EQ(0, formView->m_dynamicCmds.GetCount()) << "emptied when the menu closed";

    // a double click on the dam's cell shows the dam; on a missing ancestor's, nothing
    showAnimal(shown);
    const DWORD dam = AncestorByPath(*animals, shown, "Mother");
    const CPoint onDam = cells.at("Mother");
    window.SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(onDam.x, onDam.y));
    AfxPumpUntilIdle();
    EXPECT_EQ(dam, records->GetCurrentRecordNo());
    showAnimal(shown);
    const CPoint onMissing = cells.at("FatherFatherFather");
    window.SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(onMissing.x, onMissing.y));
    AfxPumpUntilIdle();
    EXPECT_EQ(shown, records->GetCurrentRecordNo());

    // while the form is designed, the ancestor's submenu is there but greyed
    frame->SendMessage(WM_COMMAND, ID_FORM_DESIGN_MODE, 0);
    AfxPumpUntilIdle();
    ASSERT_TRUE(g_bDocFormDesignMode);
    {
        CMyPopupMenu menu;
        ASSERT_TRUE(formView->AddLinkedRecordMenu(&menu, "Father"));
        EXPECT_TRUE(menu.GetMenuState(0, MF_BYPOSITION) & MF_GRAYED);
        formView->m_dynamicCmds.Reset();
    }
    frame->SendMessage(WM_COMMAND, ID_FORM_DESIGN_MODE, 0);
    AfxPumpUntilIdle();
    EXPECT_FALSE(g_bDocFormDesignMode);
    database->SetModifiedFlag(FALSE);
    AfxClearModalAnswers();
}

} // namespace

namespace {

// Where a window stands on the screen.
CRect ScreenRectOf(CWnd& window)
{
    CRect rect;
    window.GetWindowRect(&rect);
    return rect;
}

TEST(RecordDisplay, ThePrinterLineStandsUnderTheCaption)
{
    // a record display not yet made has no caption, and no rectangle for it
    CEntViewManager unmade;
    CRect rect(1, 2, 3, 4);
    EXPECT_EQ(static_cast<LPRECT>(&rect), unmade.GetCaptionRect(&rect));
    EXPECT_EQ(CRect(0, 0, 0, 0), rect);

    CMainFrame* frame = OpenSampleKennel();
    ASSERT_NE(frame, nullptr);
    frame->MoveWindow(0, 0, 1000, 760);
    AfxPumpUntilIdle();
    CEntViewManager* display = RecordDisplay(*frame);
    ASSERT_NE(display, nullptr);
    CDocFormView* formView = display->GetCurrentView();
    ASSERT_NE(formView, nullptr);
    ASSERT_TRUE(formView->GetFormWnd().IsLaidOut());

    // the caption's rectangle in the display's client area
    display->GetCaptionRect(&rect);
    CRect expected = ScreenRectOf(display->m_caption);
    display->ScreenToClient(&expected);
    EXPECT_EQ(expected, rect);
    EXPECT_GT(rect.left, 0) << "the caption stands beside the Display button";

    // the printer line starts where the caption starts
    CString strInfo;
    formView->m_infoText.GetWindowText(strInfo);
    EXPECT_EQ(0, strInfo.Find("Printer: ")) << strInfo.GetString();
    EXPECT_EQ(ScreenRectOf(display->m_caption).left, ScreenRectOf(formView->m_infoText).left);
    GrabPicture(*frame, "printer_line_under_caption");
}

} // namespace
