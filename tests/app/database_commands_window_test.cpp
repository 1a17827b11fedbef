// The database's own commands as a breeder reaches them in the main window over the
// sample kennel: the Email and Web buttons of the large toolbar with the lists of the
// addresses used recently under their arrows (stored with the database's settings),
// the toolbar's context menu, the record display's view remembered across a close and
// a reopen, Terminology offered only with terms to configure, and Preferences and
// Text Styles bringing every view up to date before the record shown is recorded in
// the Go Back list.
#include "app/empty_view.h"
#include "app/ent_view_manager.h"
#include "app/help_files.h"
#include "app/reg_view.h"
#include "app/tutorial_dlg.h"
#include "document/config_objects_dlg.h"
#include "document/contact_address_dlg.h"
#include "document/first_use.h"
#include "document/kn_doc_cmds.h"
#include "document/kn_doc_settings.h"
#include "forms/form_hierarchy.h"
#include "foundation/program_globals.h"
#include "foundation/term_definitions.h"
#include "foundation/window_utils.h"
#include "platform/gui/file_dialog.h"
#include "platform/gui/menu_chooser.h"
#include "platform/gui/property_sheet.h"
#include "platform/gui/shell.h"
#include "platform/gui/window_qt.h"
#include "record_ui/reg_index_dlg.h"
#include "render/text_style_dlg.h"
#include "tests/app/found_help_files.h"
#include "tests/app/kennel_contents.h"
#include "tests/app/sample_kennel.h"
#include "tests/support/box_text.h"
#include "tests/support/window_keys.h"
#include "tests/support/window_pictures.h"
#include "ui/drop_down_menu_host.h"
#include "ui/keyboard_letters.h"
#include "ui/my_menu.h"
#include "ui/radio_question_dlg.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace {

std::vector<std::string> g_launched;

BOOL NoteLaunch(const CString&, const CString& argument)
{
    g_launched.emplace_back(argument.GetString());
    return TRUE;
}

// What a menu offers, as the user reads it: each item's text ("-" for a separator)
// and whether it can be chosen.
struct ShownItem {
    std::string text;
    bool enabled = true;
    UINT id = 0;
};

std::vector<ShownItem> ReadMenu(HMENU handle)
{
    std::vector<ShownItem> items;
    CMyMenu* menu = CMyMenu::FromSubmenuHandle(handle);
    for (int i = 0; menu != nullptr && i < menu->GetItemCount(); ++i) {
        const CMyMenuItem* item = menu->GetItem(i);
        const UINT state = ::GetMenuState(handle, static_cast<UINT>(i), MF_BYPOSITION);
        items.push_back({item->m_nID == 0 ? "-" : TextAsShown(item->m_strText).GetString(), (state & MF_GRAYED) == 0,
                         static_cast<UINT>(item->m_nID)});
    }
    return items;
}

// The first form a menu of forms offers, looked for in its submenus too (a form's own
// item, not the advice on adding forms, which has no submenu of its own either).
UINT FirstFormIn(HMENU handle)
{
    CMyMenu* menu = CMyMenu::FromSubmenuHandle(handle);
    for (int i = 0; menu != nullptr && i < menu->GetItemCount(); ++i) {
        const CMyMenuItem* item = menu->GetItem(i);
        if (HMENU sub = ::GetSubMenu(handle, i)) {
            if (const UINT id = FirstFormIn(sub))
                return id;
        } else if (item->m_nID >= ID_FORM_TREE_FIRST && item->m_nID <= ID_FORM_TREE_LAST &&
                   TextAsShown(item->m_strText).Find("How To") != 0) {
            return static_cast<UINT>(item->m_nID);
        }
    }
    return 0;
}

std::vector<std::string> Texts(const std::vector<ShownItem>& items)
{
    std::vector<std::string> texts;
    for (const ShownItem& item : items)
        texts.push_back(item.text);
    return texts;
}

class DatabaseCommandsWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_launched.clear();
        AfxSetShellLauncher(&NoteLaunch);
        m_pFrame = OpenSampleKennel();
        ASSERT_NE(m_pFrame, nullptr);
        m_pDoc = dynamic_cast<CKnDoc*>(m_pFrame->GetActiveDocument());
        ASSERT_NE(m_pDoc, nullptr);
    }
    void TearDown() override
    {
        AfxSetShellLauncher(nullptr);
        AfxSetUnansweredModalResult(TRUE, IDCANCEL);
        AfxClearModalAnswers();
    }

    // The database saved under a name: its settings are kept from then on.
    std::string SaveAs(const char* name)
    {
        const std::string path = SampleScratch(name);
        AfxPushFileDialogAnswer(path.c_str());
        m_pFrame->SendMessage(WM_COMMAND, ID_FILE_SAVE, 0);
        AfxPumpUntilIdle();
        EXPECT_EQ(std::string(m_pDoc->GetPathName()), path);
        return path;
    }
    // Closed and opened again from its file, as Database > Open does it.
    void Reopen(const std::string& path)
    {
        AfxPushModalAnswer("To save the database at any point", IDOK);
        ASSERT_NE(StartedProgram().OpenDocumentFile(path.c_str()), nullptr);
        AfxPumpUntilIdle();
        m_pDoc = dynamic_cast<CKnDoc*>(m_pFrame->GetActiveDocument());
        ASSERT_NE(m_pDoc, nullptr);
    }
    // The database's settings as the registry keeps them for its file.
    static std::unique_ptr<CKnDocSettings> StoredSettings(const std::string& path)
    {
        auto stored = std::make_unique<CKnDocSettings>();
        stored->TransferWithRegistry(path.c_str(), TRUE);
        return stored;
    }

    CToolBarCtrl& Buttons() { return m_pFrame->m_wndToolBar.GetToolBarCtrl(); }
    QWidget* ToolbarWidget() { return QtWidgetFromHwnd(m_pFrame->m_wndToolBar.GetSafeHwnd()); }
    CRect ButtonRect(UINT id)
    {
        CRect rect;
        Buttons().GetItemRect(static_cast<int>(Buttons().CommandToIndex(id)), &rect);
        return rect;
    }
    // A click of the left button on the toolbar, as Qt delivers it: on the button's
    // picture, or on its drop-down arrow at the right edge.
    void ClickButton(UINT id, bool arrow)
    {
        const CRect rect = ButtonRect(id);
        const QPointF local(arrow ? rect.right - 4 : rect.left + 10, rect.top + rect.Height() / 2);
        QWidget* widget = ToolbarWidget();
        const QPointF global = widget->mapToGlobal(local);
        QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(widget, &press);
        QApplication::sendEvent(widget, &release);
        AfxPumpUntilIdle();
    }
    CRecentlyUsedItems& EmailList() { return m_pDoc->GetKnDocSettings().m_emailAddresses; }
    CRecentlyUsedItems& WebList() { return m_pDoc->GetKnDocSettings().m_webSites; }
    // The address of the list's entry.
    static std::string AddressOf(const CRecentlyUsedItems& list, int i)
    {
        CString title, forenames, surname, address;
        SplitRecentContactItem(list.GetAt(i), title, forenames, surname, address);
        return address.GetString();
    }
    // The list dialog of the contacts with an address: the row chosen by the keys, the
    // dialog kept as a picture.
    void AnswerContactList(const char* caption, int downs, const char* picture)
    {
        AfxPushModalAnswer(caption, [=](CWnd* dialog) {
            auto* list = &static_cast<CRegIndexDlg*>(dialog)->m_wndList;
            list->SendMessage(WM_KEYDOWN, VK_HOME, 0);
            for (int i = 0; i < downs; ++i)
                list->SendMessage(WM_KEYDOWN, VK_DOWN, 0);
            if (picture != nullptr)
                GrabPicture(*dialog, picture);
            list->SendMessage(WM_KEYDOWN, VK_RETURN, 0);
            return AFX_MODAL_KEEP_OPEN;
        });
    }
    CEntViewManager* RecordDisplay()
    {
        auto* upper = dynamic_cast<CViewManager*>(m_pFrame->GetDocViewManager());
        auto* records = upper != nullptr ? dynamic_cast<CRegView*>(upper->GetView(0)) : nullptr;
        return records != nullptr ? records->GetShownRecordDisplay() : nullptr;
    }

    CMainFrame* m_pFrame = nullptr;
    CKnDoc* m_pDoc = nullptr;
};

TEST_F(DatabaseCommandsWindow, TheEmailAndWebButtonsOpenTheContactsAddressesAndTheirArrowsTheRecentOnes)
{
    const std::string path = SaveAs("addresses.gzk");
    // Both buttons are on the toolbar, each with the arrow of its list, and enabled: the
    // sample's contacts have addresses.
    for (const auto& [button, arrow] :
         {std::pair<UINT, UINT>{ID_RECENT_EMAIL_ADDRESSES, ID_RECENT_EMAIL_ADDRESSES_MENU},
          {ID_RECENT_WEB_SITES, ID_RECENT_WEB_SITES_MENU}}) {
        const int index = static_cast<int>(Buttons().CommandToIndex(button));
        ASSERT_GE(index, 0) << button;
        TBBUTTON shown = {};
        Buttons().GetButton(index, &shown);
        EXPECT_TRUE(shown.fsStyle & TBSTYLE_DROPDOWN);
        EXPECT_EQ(shown.dwData, arrow);
        EXPECT_TRUE(Buttons().IsButtonEnabled(static_cast<int>(button)));
    }
    const QImage bar = GrabPicture(m_pFrame->m_wndToolBar, "toolbar_email_and_web");
    ASSERT_FALSE(bar.isNull());
    const CRect email = ButtonRect(ID_RECENT_EMAIL_ADDRESSES);
    EXPECT_GT(InkPixels(bar, QRect(email.left + 4, email.top + 4, email.Width() - 14, email.Height() - 8)), 100)
        << "the button's picture and name";

    // The Email button: the list of contacts with an address; the second one chosen by
    // the keys is written to, and goes first in the list of recent addresses.
    ASSERT_EQ(EmailList().GetCount(), 0);
    AnswerContactList("Send Email", 1, "send_email_from_toolbar");
    ClickButton(ID_RECENT_EMAIL_ADDRESSES, false);
    ASSERT_EQ(AfxGetModalAnswerCount(), 0);
    ASSERT_EQ(g_launched.size(), 1u);
    ASSERT_EQ(EmailList().GetCount(), 1);
    const std::string second = AddressOf(EmailList(), 0);
    EXPECT_EQ(g_launched[0], "mailto:" + second);
    AnswerContactList("Send Email", 0, nullptr);
    ClickButton(ID_RECENT_EMAIL_ADDRESSES, false);
    ASSERT_EQ(EmailList().GetCount(), 2);
    const std::string first = AddressOf(EmailList(), 0);
    EXPECT_NE(first, second);
    EXPECT_EQ(g_launched.back(), "mailto:" + first);

    // Its arrow lists them, newest first; choosing the older one writes to it and
    // puts it first.
    std::vector<ShownItem> items;
    AfxPushMenuChooser([&](HMENU menu) {
        items = ReadMenu(menu);
        return items.size() > 1 ? items[1].id : 0u;
    });
    ClickButton(ID_RECENT_EMAIL_ADDRESSES, true);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_NE(items[0].text.find("(" + first + ")"), std::string::npos) << items[0].text;
    EXPECT_NE(items[1].text.find("(" + second + ")"), std::string::npos) << items[1].text;
    EXPECT_TRUE(items[0].enabled && items[1].enabled);
    EXPECT_EQ(g_launched.back(), "mailto:" + second);
    EXPECT_EQ(AddressOf(EmailList(), 0), second);
    EXPECT_EQ(AddressOf(EmailList(), 1), first);

    // The Web button and its arrow, the same over the websites.
    AnswerContactList("Visit Website", 2, "visit_website_from_toolbar");
    ClickButton(ID_RECENT_WEB_SITES, false);
    ASSERT_EQ(WebList().GetCount(), 1);
    const std::string site = AddressOf(WebList(), 0);
    EXPECT_NE(g_launched.back().find(site.substr(site.find('.') + 1)), std::string::npos) << g_launched.back();
    EXPECT_EQ(g_launched.back().rfind("http", 0), 0u) << "a web address: " << g_launched.back();
    const size_t launchedBefore = g_launched.size();
    AfxPushMenuChooser([&](HMENU menu) {
        items = ReadMenu(menu);
        return 0u; // dismissed
    });
    ClickButton(ID_RECENT_WEB_SITES, true);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_NE(items[0].text.find(site), std::string::npos);
    EXPECT_EQ(g_launched.size(), launchedBefore) << "a dismissed menu opens nothing";

    // The real menu under the arrow, as the user sees it, chosen by the keyboard: the
    // newest entry is opened and the order stays.
    AfxSetUnansweredModalResult(FALSE);
    bool shown = false;
    QTimer::singleShot(50, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (menu == nullptr)
            return;
        shown = true;
        menu->grab().save(QString::fromStdString(PicturePath("toolbar_email_drop_down.png")));
        PressKeyOn(menu, Qt::Key_Down);
        PressKeyOn(menu, Qt::Key_Return);
    });
    QTimer::singleShot(3000, [] {
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget()))
            menu->close();
    });
    ClickButton(ID_RECENT_EMAIL_ADDRESSES, true);
    AfxSetUnansweredModalResult(TRUE, IDCANCEL);
    EXPECT_TRUE(shown);
    EXPECT_EQ(g_launched.back(), "mailto:" + second);
    EXPECT_EQ(AddressOf(EmailList(), 0), second);

    // Closed and opened again, the database's settings keep both lists in their order.
    Reopen(path);
    const auto stored = StoredSettings(path);
    ASSERT_EQ(stored->m_emailAddresses.GetCount(), 2);
    EXPECT_EQ(AddressOf(stored->m_emailAddresses, 0), second);
    EXPECT_EQ(AddressOf(stored->m_emailAddresses, 1), first);
    ASSERT_EQ(stored->m_webSites.GetCount(), 1);
    EXPECT_EQ(AddressOf(stored->m_webSites, 0), site);
    AfxPushMenuChooser([&](HMENU menu) {
        items = ReadMenu(menu);
        return 0u;
    });
    ClickButton(ID_RECENT_EMAIL_ADDRESSES, true);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_NE(items[0].text.find(second), std::string::npos) << "the reopened database lists them as they were";
}

// A right click on the large toolbar offers the lists of contacts to write to or visit,
// and the toolbar's own layout.
TEST_F(DatabaseCommandsWindow, TheToolbarsContextMenuOffersTheContactListsAndItsLayout)
{
    std::vector<ShownItem> items;
    AfxPushMenuChooser([&](HMENU menu) {
        items = ReadMenu(menu);
        return static_cast<UINT>(ID_RECENT_WEB_SITES);
    });
    BOOL visited = FALSE;
    AfxPushModalAnswer("Visit Website", [&](CWnd*) {
        visited = TRUE;
        return IDCANCEL;
    });
    QWidget* widget = ToolbarWidget();
    const CRect save = ButtonRect(ID_FILE_SAVE);
    const QPoint local(save.left + 8, save.top + 8);
    QContextMenuEvent click(QContextMenuEvent::Mouse, local, widget->mapToGlobal(local));
    QApplication::sendEvent(widget, &click);
    AfxPumpUntilIdle();
    const std::vector<std::string> expected = {"Recently Used Email Addresses...", "Recently Visited Websites...", "-",
                                               "Configure Large Toolbar..."};
    EXPECT_EQ(Texts(items), expected);
    for (const ShownItem& item : items)
        EXPECT_TRUE(item.enabled) << item.text;
    EXPECT_TRUE(visited) << "the chosen command ran";
    EXPECT_EQ(AfxGetLastScriptedMenuPoint().x, widget->mapToGlobal(local).x()) << "the menu opens where clicked";

    // As the user sees it, left with Escape.
    AfxSetUnansweredModalResult(FALSE);
    bool shown = false;
    QTimer::singleShot(50, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (menu == nullptr)
            return;
        shown = true;
        const QImage picture = menu->grab().toImage().convertToFormat(QImage::Format_RGB32);
        picture.save(QString::fromStdString(PicturePath("toolbar_context_menu.png")));
        EXPECT_GT(InkPixels(picture, picture.rect()), 200) << "the items are drawn";
        PressKeyOn(menu, Qt::Key_Escape);
    });
    QTimer::singleShot(3000, [] {
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget()))
            menu->close();
    });
    m_pFrame->ShowToolBarMenu(CPoint(-1, -1));
    AfxSetUnansweredModalResult(TRUE, IDCANCEL);
    EXPECT_TRUE(shown);
}

// The view the record display showed the animals in is read back when the database is
// opened again; choosing a form shows the form view and remembers it.
TEST_F(DatabaseCommandsWindow, TheRecordDisplaysViewIsRememberedAcrossACloseAndAReopen)
{
    const std::string path = SaveAs("views.gzk");
    CEntViewManager* display = RecordDisplay();
    ASSERT_NE(display, nullptr);
    ASSERT_EQ(display->GetItemCount(), 1);
    EXPECT_EQ(display->GetActiveIndex(), 0);
    // A record display of two views, the second remembered for the animals.
    CCreateContext context;
    context.m_pCurrentDoc = m_pDoc;
    CViewManagerItem* added = display->AddView(-1, "Second", RUNTIME_CLASS(CEmptyView), &context);
    ASSERT_NE(added, nullptr);
    added->m_pView->ShowWindow(SW_HIDE);
    m_pDoc->GetDocSettings().SetDataView(1, 1);
    Reopen(path);
    EXPECT_EQ(StoredSettings(path)->GetDataView(1), 1u);
    EXPECT_EQ(display->GetActiveIndex(), 1) << "the remembered view is shown again";
    auto* upper = dynamic_cast<CViewManager*>(m_pFrame->GetDocViewManager());
    ASSERT_NE(upper, nullptr);
    EXPECT_EQ(CWnd::GetFocus(), &dynamic_cast<CRegView*>(upper->GetView(0))->m_wndList)
        << "the keyboard stays with the list";

    // A view the display does not have (a settings file from elsewhere): the form view.
    m_pDoc->GetDocSettings().SetDataView(1, 7);
    Reopen(path);
    EXPECT_EQ(display->GetActiveIndex(), 0);

    // A form chosen from the Display button: the form view, remembered in the settings.
    ASSERT_EQ(m_pDoc->GetDocSettings().GetDataView(1), 7u);
    std::vector<ShownItem> forms;
    AfxPushMenuChooser([&](HMENU menu) {
        forms = ReadMenu(menu);
        return FirstFormIn(menu);
    });
    display->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_ENT_VIEW_FORM_BUTTON, BN_CLICKED),
                         reinterpret_cast<LPARAM>(display->m_formButton.GetSafeHwnd()));
    AfxPumpUntilIdle();
    ASSERT_FALSE(forms.empty());
    EXPECT_EQ(m_pDoc->GetDocSettings().GetDataView(1), 0u) << ::testing::PrintToString(Texts(forms));
    Reopen(path);
    EXPECT_EQ(StoredSettings(path)->GetDataView(1), 0u);
    EXPECT_EQ(display->GetActiveIndex(), 0);

    // The display as the other tests of this program meet it.
    display->ActivateView(0);
    added = display->m_items.back();
    display->m_items.pop_back();
    added->m_pView->DestroyWindow(); // the view deletes itself with its window
    added->m_pView = nullptr;
    delete added;
}

// Whether a command is enabled in the main window, as its menu asks.
BOOL IsEnabledInWindow(CMainFrame& frame, UINT id)
{
    struct Probe : CCmdUI {
        int enabled = -1;
        void Enable(BOOL on) override { enabled = on ? 1 : 0; }
    } probe;
    probe.m_nID = id;
    if (!frame.OnCmdMsg(id, CN_UPDATE_COMMAND_UI, &probe, nullptr))
        return FALSE;
    return probe.enabled != 0;
}

TEST_F(DatabaseCommandsWindow, TerminologyIsOfferedOnlyWithTermsToConfigure)
{
    ASSERT_GT(g_aTermTokens.GetSize(), 0);
    EXPECT_TRUE(IsEnabledInWindow(*m_pFrame, ID_CONFIGURE_TERMINOLOGY));
    CStringArray kept;
    kept.Copy(g_aTermTokens);
    g_aTermTokens.RemoveAll();
    EXPECT_FALSE(IsEnabledInWindow(*m_pFrame, ID_CONFIGURE_TERMINOLOGY));
    // Chosen all the same (a key, a stale menu), it opens nothing.
    const int windowsBefore = AfxGetUnansweredModalCount();
    m_pFrame->SendMessage(WM_COMMAND, ID_CONFIGURE_TERMINOLOGY, 0);
    AfxPumpUntilIdle();
    EXPECT_EQ(AfxGetUnansweredModalCount(), windowsBefore);
    g_aTermTokens.Copy(kept);
    EXPECT_TRUE(IsEnabledInWindow(*m_pFrame, ID_CONFIGURE_TERMINOLOGY));
    // With them it opens the list of terms; Esc leaves it as it was.
    const BOOL modified = m_pDoc->IsModified();
    bool opened = false;
    AfxPushModalAnswer("Terminology", [&](CWnd* dialog) {
        opened = true;
        GrabPicture(*dialog, "terminology_offered");
        PressKeyOn(QtWidgetFromHwnd(dialog->GetSafeHwnd()), Qt::Key_Escape);
        return AFX_MODAL_KEEP_OPEN;
    });
    m_pFrame->SendMessage(WM_COMMAND, ID_CONFIGURE_TERMINOLOGY, 0);
    AfxPumpUntilIdle();
    EXPECT_TRUE(opened);
    EXPECT_EQ(AfxGetModalAnswerCount(), 0);
    EXPECT_EQ(m_pDoc->IsModified(), modified) << "nothing changed";
}

// A view that notes each update: its hint, and whether the Go Back list was recording
// while it ran.
class CUpdateProbeView : public CView {
public:
    void OnDraw(CDC*) override {}
    void OnUpdate(CView*, LPARAM hint, CObject*) override
    {
        auto* database = dynamic_cast<CRegDoc*>(GetDocument());
        m_updates.push_back({hint, database != nullptr && database->GetHistory().IsSuppressed()});
    }
    struct Update {
        LPARAM hint;
        bool recordingSuppressed;
    };
    std::vector<Update> m_updates;
};

TEST_F(DatabaseCommandsWindow, PreferencesAndTextStylesUpdateEveryViewBeforeTheRecordIsRecorded)
{
    CRegDocHistory& history = m_pDoc->GetHistory();
    CUpdateProbeView probe;
    m_pDoc->AddView(&probe);
    auto* upper = dynamic_cast<CViewManager*>(m_pFrame->GetDocViewManager());
    auto* records = dynamic_cast<CRegView*>(upper->GetView(0));
    ASSERT_NE(records, nullptr);
    records->m_wndList.SetFocus();
    records->m_wndList.SendMessage(WM_KEYDOWN, VK_HOME, 0);
    records->m_wndList.SendMessage(WM_KEYDOWN, VK_DOWN, 0);
    AfxPumpUntilIdle();
    const DWORD shown = records->GetCurrentRecordNo();
    const int places = history.GetCount();

    // Preferences: OK updates every view keeping the forms (hint 1), with the Go Back
    // list quiet, and the record shown is what it records.
    AfxPushModalAnswer("Preferences", [](CWnd* sheet) {
        static_cast<CPropertySheet*>(sheet)->PressButton(PSBTN_OK);
        return AFX_MODAL_KEEP_OPEN;
    });
    m_pFrame->SendMessage(WM_COMMAND, ID_CONFIGURE_PREFERENCES, 0);
    AfxPumpUntilIdle();
    ASSERT_EQ(AfxGetModalAnswerCount(), 0);
    ASSERT_EQ(probe.m_updates.size(), 1u);
    EXPECT_EQ(probe.m_updates[0].hint, 1);
    EXPECT_TRUE(probe.m_updates[0].recordingSuppressed);
    EXPECT_FALSE(history.IsSuppressed());
    EXPECT_EQ(history.GetCount(), places) << "no place added for the same record";
    EXPECT_EQ(records->GetCurrentRecordNo(), shown);

    // Text Styles: a changed style updates every view, the forms read again (hint 0).
    probe.m_updates.clear();
    AfxPushModalAnswer("Configure Text Styles", [](CWnd* dialog) {
        auto& list = *static_cast<CConfigObjectsDlg*>(dialog);
        for (int i = 0; i < list.m_list.GetCount(); ++i) {
            CString text;
            list.m_list.GetText(i, text);
            if (text.Find("Logo") == 0)
                list.m_list.SetCurSel(i);
        }
        AfxPushModalAnswer("", [](CWnd* style) {
            style->SetDlgItemText(IDC_TEXT_STYLE_SIZE, "21");
            style->SendMessage(WM_COMMAND, IDOK);
            return AFX_MODAL_KEEP_OPEN;
        });
        dialog->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_CONFIG_OBJECTS_UPDATE, BN_CLICKED),
                            reinterpret_cast<LPARAM>(dialog->GetDlgItem(IDC_CONFIG_OBJECTS_UPDATE)->GetSafeHwnd()));
        dialog->SendMessage(WM_COMMAND, IDOK);
        return AFX_MODAL_KEEP_OPEN;
    });
    m_pFrame->SendMessage(WM_COMMAND, ID_REGDOC_TEXT_STYLES, 0);
    AfxPumpUntilIdle();
    ASSERT_EQ(AfxGetModalAnswerCount(), 0);
    ASSERT_EQ(probe.m_updates.size(), 1u);
    EXPECT_EQ(probe.m_updates[0].hint, 0);
    EXPECT_TRUE(probe.m_updates[0].recordingSuppressed);
    EXPECT_EQ(history.GetCount(), places);

    // Breeders/Owners: the contacts may have changed, the forms not (hint 1).
    probe.m_updates.clear();
    AfxPushModalAnswer("Breeders/Owners", [](CWnd* dialog) {
        GrabPicture(*dialog, "breeders_owners_from_toolbar");
        PressKeyOn(QtWidgetFromHwnd(dialog->GetSafeHwnd()), Qt::Key_Escape);
        return AFX_MODAL_KEEP_OPEN;
    });
    ClickButton(ID_ANIMAL_BREEDERS_OWNERS, false);
    ASSERT_EQ(AfxGetModalAnswerCount(), 0);
    ASSERT_EQ(probe.m_updates.size(), 1u);
    EXPECT_EQ(probe.m_updates[0].hint, 1);
    EXPECT_TRUE(probe.m_updates[0].recordingSuppressed);
    EXPECT_EQ(history.GetCount(), places);

    // Both record the place shown once the views are up to date: a record chosen
    // before is the place Go Back returns to.
    records->m_wndList.SendMessage(WM_KEYDOWN, VK_DOWN, 0);
    AfxPumpUntilIdle();
    AfxPushModalAnswer("Preferences", [](CWnd* sheet) {
        static_cast<CPropertySheet*>(sheet)->PressButton(PSBTN_OK);
        return AFX_MODAL_KEEP_OPEN;
    });
    m_pFrame->SendMessage(WM_COMMAND, ID_CONFIGURE_PREFERENCES, 0);
    AfxPumpUntilIdle();
    ASSERT_GT(history.GetCount(), 0);
    EXPECT_EQ(history.GetAt(history.GetCount() - 1).m_nRecord, shown);
    m_pDoc->RemoveView(&probe);
    m_pDoc->SetModifiedFlag(FALSE);
}

// The Tutorial button, the Help menu's User Guide and the Help button of the first
// question of a new database open the guides written beside the program, with the
// desktop's viewer; without them the program names the folders it looked in.
TEST_F(DatabaseCommandsWindow, TheTutorialButtonAndTheHelpOfTheFirstQuestionOpenTheGuides)
{
    const CString savedFolder = g_strProgramFolder;
    const std::string language = g_bAmericanEnglish ? "AmericanEnglish" : "BritishEnglish";
    const std::string program = TestProgramFolder();
    g_strProgramFolder = program.c_str();
    FindHelpFiles();
    ASSERT_EQ(g_aTutorials.GetSize(), 2);
    const std::string tutorial = program + "/Tutorial/" + language + "/1-First-Steps.pdf";
    const std::string importing = program + "/Tutorial/" + language + "/2-Importing-Data.pdf";
    const std::string guide = program + "/User-Guide-" + language + ".pdf";
    EXPECT_STREQ(g_aTutorials[0], tutorial.c_str());
    EXPECT_STREQ(g_aTutorials[1], importing.c_str());
    EXPECT_STREQ(g_strUserGuidePdf, guide.c_str());
    m_pFrame->RebuildMainMenu();
    CMenu* helpMenu = FindSubMenuByPath(m_pFrame->GetMenu(), "Help", MENUFIND_EXACT, nullptr);
    ASSERT_NE(helpMenu, nullptr);
    const std::vector<std::string> help = Texts(ReadMenu(helpMenu->GetSafeHmenu()));
    ASSERT_GE(help.size(), 2u);
    EXPECT_EQ(help[0], "Tutorials...");
    EXPECT_EQ(help[1], "User Guide...");

    // The Tutorial button lists the tutorials; the one chosen opens with the desktop's
    // viewer.
    std::vector<std::string> titles;
    AfxPushModalAnswer("Available tutorials:", [&](CWnd* dialog) {
        auto* list = static_cast<CListBox*>(dialog->GetDlgItem(IDC_TUTORIAL_LIST));
        for (int i = 0; list != nullptr && i < list->GetCount(); ++i) {
            CString title;
            list->GetText(i, title);
            titles.emplace_back(title.GetString());
        }
        GrabPicture(*dialog, "tutorials_beside_the_program");
        if (list != nullptr)
            list->SetCurSel(1);
        dialog->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_TUTORIAL_LIST, LBN_SELCHANGE),
                            reinterpret_cast<LPARAM>(list != nullptr ? list->GetSafeHwnd() : nullptr));
        Press(dialog, IDC_TUTORIAL_FIRST_KIND);
        return AFX_MODAL_KEEP_OPEN;
    });
    ClickButton(ID_APP_TUTORIAL_FIRST, false);
    AfxPumpUntilIdle();
    EXPECT_EQ(titles, (std::vector<std::string>{"First Steps", "Importing Data"}));
    ASSERT_FALSE(g_launched.empty());
    EXPECT_EQ(g_launched.back(), importing);

    // Help > User Guide..., chosen from the keyboard: Alt+H, then the item and Enter.
    g_launched.clear();
    QMenu* shownHelp = nullptr;
    for (int attempt = 0; attempt < 5 && shownHelp == nullptr; ++attempt) {
        m_pFrame->SetActiveWindow();
        m_pFrame->SetFocus();
        PumpEventsFor(50);
        PressKeyAtTheFocus(Qt::Key_H, Qt::AltModifier);
        PumpEventsFor(50);
        shownHelp = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    }
    ASSERT_NE(shownHelp, nullptr) << "Alt+H opens the Help menu";
    // The items are drawn by the menu's owner: the second one is "User Guide...".
    ASSERT_GE(shownHelp->actions().size(), 2);
    QAction* guideItem = shownHelp->actions().at(1);
    shownHelp->grab().save(QString::fromStdString(PicturePath("help_menu_with_guides.png")));
    shownHelp->setActiveAction(guideItem);
    PressKeyOn(shownHelp, Qt::Key_Return);
    PumpEventsFor(30);
    for (QMenu* open = qobject_cast<QMenu*>(QApplication::activePopupWidget()); open != nullptr;
         open = qobject_cast<QMenu*>(QApplication::activePopupWidget()))
        open->close();
    AfxPumpUntilIdle();
    ASSERT_EQ(g_launched.size(), 1u);
    EXPECT_EQ(g_launched[0], guide);

    // The first question of a new database points to the "First Steps" tutorial; its
    // Help opens the user guide, which starts with it.
    g_launched.clear();
    bool asked = false;
    AfxPushModalAnswer(kNewDatabaseQuestion, [&](CWnd* dialog) {
        asked = true;
        CWnd* button = dialog->GetDlgItem(ID_HELP);
        EXPECT_TRUE(button != nullptr && button->IsWindowVisible());
        GrabPicture(*dialog, "new_database_question");
        Press(dialog, ID_HELP);
        return IDCANCEL;
    });
    BOOL importContacts = FALSE;
    BOOL tutorialOffered = FALSE;
    EXPECT_EQ(m_pDoc->AskHowToStart(importContacts, tutorialOffered), FIRST_USE_EMPTY);
    EXPECT_TRUE(asked);
    ASSERT_EQ(g_launched.size(), 1u);
    EXPECT_EQ(g_launched[0], guide);

    // Without the guides, the Tutorial button says where it looked.
    const std::string nowhere = SampleScratch("no-guides");
    mkdir(nowhere.c_str(), 0700);
    const char* dataHome = getenv("XDG_DATA_HOME");
    const std::string savedDataHome = dataHome != nullptr ? dataHome : "";
    setenv("XDG_DATA_HOME", nowhere.c_str(), 1);
    g_strProgramFolder = nowhere.c_str();
    FindHelpFiles();
    EXPECT_EQ(g_aTutorials.GetSize(), 0);
    g_launched.clear();
    AfxGetAnsweredModalTexts().RemoveAll();
    std::string message;
    AfxPushModalAnswer("Cannot locate tutorial help files", [&](CWnd* box) {
        GrabPicture(*box, "no_tutorials_message");
        return IDOK;
    });
    ClickButton(ID_APP_TUTORIAL_FIRST, false);
    EXPECT_EQ(AfxGetModalAnswerCount(), 0);
    for (int i = 0; i < AfxGetAnsweredModalTexts().GetSize(); ++i)
        message += AfxGetAnsweredModalTexts()[i].GetString();
    message = WithPathsJoined(message);
    EXPECT_NE(message.find(nowhere + "/Tutorial/" + language), std::string::npos) << message;
    EXPECT_NE(message.find(nowhere + "/stirpex/Tutorial/" + language), std::string::npos)
        << "the data folder of the desktop install: " << message;
    EXPECT_TRUE(g_launched.empty());

    if (dataHome != nullptr)
        setenv("XDG_DATA_HOME", savedDataHome.c_str(), 1);
    else
        unsetenv("XDG_DATA_HOME");
    g_strProgramFolder = savedFolder;
    ForgetFoundHelpFiles();
    m_pFrame->RebuildMainMenu();
}

} // namespace
