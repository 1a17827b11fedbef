// Choosing the form the lower pane shows, as a breeder chooses it on the sample kennel:
// the Form menu lists the forms in groups whose submenus open by the arrow key, a click
// and the resting pointer, also after the program has gone idle with the menu open; the
// Display button lists the same forms; a form picked in either is shown and checked.
#include "app/app_command_ids.h"
#include "app/doc_form_view.h"
#include "app/ent_view_manager.h"
#include "app/reg_view.h"
#include "app/view_manager.h"
#include "document/kn_doc.h"
#include "document/reg_doc_settings.h"
#include "forms/doc_form_map_mgr.h"
#include "forms/form_hierarchy.h"
#include "platform/gui/cmd_ui.h"
#include "platform/gui/window_qt.h"
#include "storage/reg.h"
#include "tests/app/sample_kennel.h"
#include "tests/support/window_keys.h"
#include "tests/support/window_pictures.h"
#include "ui/keyboard_letters.h"
#include "ui/my_menu.h"

#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

QMenu* MenuOnTop() { return qobject_cast<QMenu*>(QApplication::activePopupWidget()); }

void CloseEveryMenu()
{
    for (QMenu* menu = MenuOnTop(); menu != nullptr; menu = MenuOnTop())
        menu->close();
    PumpEventsFor(20);
}

QMenuBar* BarOf(CWnd& window)
{
    for (QWidget* widget : QApplication::allWidgets())
        if (auto* bar = qobject_cast<QMenuBar*>(widget); bar != nullptr && bar->isVisible())
            if (QtHwndFromWidget(bar) == window.GetSafeHwnd())
                return bar;
    return nullptr;
}

CEntViewManager* LowerPane(CMainFrame& frame)
{
    auto* lower = dynamic_cast<CViewManager*>(frame.m_wndSplitter.GetPane(1, 0));
    return lower != nullptr ? dynamic_cast<CEntViewManager*>(lower->GetActiveView()) : nullptr;
}

// The Form menu as the program holds it.
CMyMenu* FormMenuOf(CMainFrame& frame)
{
    CMenu* bar = frame.GetMenu();
    for (int i = 0; bar != nullptr && i < bar->GetMenuItemCount(); ++i) {
        CString title;
        bar->GetMenuString(UINT(i), title, MF_BYPOSITION);
        if (title == "F&orm")
            return CMyMenu::FromSubmenuHandle(::GetSubMenu(bar->GetSafeHmenu(), i));
    }
    return nullptr;
}

// The checked items of a menu and its submenus, each as its path of item texts.
void CheckedPaths(CMyMenu& menu, const std::string& path, std::vector<std::string>& found)
{
    for (int i = 0; i < menu.GetItemCount(); ++i) {
        CMyMenuItem* item = menu.GetItem(i);
        const std::string text(LPCTSTR(TextAsShown(item->m_strText)));
        if (CMyMenu* sub = menu.GetSubMenu(i)) {
            CheckedPaths(*sub, path + text + "/", found);
            continue;
        }
        if (menu.GetMenuState(UINT(i), MF_BYPOSITION) & MF_CHECKED)
            found.push_back(path + text);
    }
}

// A form's name as its place in the menus: each " - " opens a submenu.
std::string MenuPathOf(CString name)
{
    name.Replace(" - ", "/");
    return std::string(LPCTSTR(name));
}

// Where the breeder's mouse does something to an item of an open menu.
void MouseOnItem(QMenu* menu, QAction* action, QEvent::Type type)
{
    const QPointF local = menu->actionGeometry(action).center();
    QWidget* target = menu->childAt(local.toPoint());
    if (target == nullptr)
        target = menu;
    const QPointF inTarget = target->mapFrom(menu, local.toPoint());
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    const Qt::MouseButtons held = type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
    QMouseEvent event(type, inTarget, target->mapToGlobal(inTarget), button, held, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

// The item of an open menu that opens the submenu of that title; the program draws its
// items, so their texts are read from the program's own menu, item by item (`own`).
QAction* SubmenuItem(QMenu* menu, CMyMenu& own, const char* title)
{
    const QList<QAction*> actions = menu->actions();
    for (int i = 0; i < own.GetItemCount() && i < actions.size(); ++i)
        if (own.GetSubMenu(i) != nullptr && TextAsShown(own.GetItem(i)->m_strText) == title &&
            actions[i]->menu() != nullptr)
            return actions[i];
    return nullptr;
}

// Both menus as the user sees them, the submenu beside its item.
void KeepPicture(QMenu* menu, QAction* item, QMenu* submenu, const std::string& name)
{
    const int top = menu->actionGeometry(item).top();
    QImage both(menu->width() + submenu->width(), std::max(menu->height(), top + submenu->height()),
                QImage::Format_RGB32);
    both.fill(Qt::white);
    {
        QPainter painter(&both);
        painter.drawImage(0, 0, menu->grab().toImage());
        painter.drawImage(menu->width(), top, submenu->grab().toImage());
    }
    both.save(QString::fromStdString(PicturePath(name + ".png")));
}

class FormChoice : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_frame = OpenSampleKennel();
        ASSERT_NE(m_frame, nullptr);
        m_frame->MoveWindow(0, 0, 1000, 760);
        AfxPumpUntilIdle();
        m_records = RecordListOf(*m_frame);
        ASSERT_NE(m_records, nullptr);
        m_records->m_wndList.SetFocus();
        m_records->m_wndList.SendMessage(WM_KEYDOWN, VK_HOME, 0);
        AfxPumpUntilIdle();
        m_display = LowerPane(*m_frame);
        ASSERT_NE(m_display, nullptr);
        ASSERT_NE(m_display->GetCurrentView(), nullptr);
        m_bar = BarOf(*m_frame);
        ASSERT_NE(m_bar, nullptr);
    }
    void TearDown() override
    {
        CloseEveryMenu();
        if (m_bar != nullptr)
            m_bar->setActiveAction(nullptr);
        AfxClearModalAnswers();
        AfxSetUnansweredModalResult(TRUE, IDCANCEL);
        if (m_frame != nullptr && m_frame->GetActiveDocument() != nullptr)
            m_frame->GetActiveDocument()->SetModifiedFlag(FALSE);
    }

    CString ShownForm() const { return m_display->GetCurrentView()->GetCurrentFormName(); }

    // Opens the Form menu with Alt and its letter; the program then goes idle with the
    // menu open, as it does while the breeder reads it.
    QMenu* OpenFormMenu()
    {
        m_frame->SetFocus();
        PumpEventsFor(20);
        PressKeyAtTheFocus(Qt::Key_O, Qt::AltModifier);
        PumpEventsFor(30);
        AfxPumpUntilIdle();
        PumpEventsFor(20);
        return MenuOnTop();
    }

    CMainFrame* m_frame = nullptr;
    CRegView* m_records = nullptr;
    CEntViewManager* m_display = nullptr;
    QMenuBar* m_bar = nullptr;
};

TEST_F(FormChoice, TheFormMenusGroupsOpenByArrowKeyClickAndPointer)
{
    QMenu* menu = OpenFormMenu();
    ASSERT_NE(menu, nullptr) << "Alt+O opens the Form menu";
    CMyMenu* own = FormMenuOf(*m_frame);
    ASSERT_NE(own, nullptr);
    QAction* pedigree = SubmenuItem(menu, *own, "Pedigree");
    ASSERT_NE(pedigree, nullptr) << "the forms are listed in groups";
    ASSERT_NE(SubmenuItem(menu, *own, "Pedigree Cover Sheet"), nullptr);
    ASSERT_NE(SubmenuItem(menu, *own, "Record Details"), nullptr);

    // the arrow keys: Down to the group, Right opens it
    for (int step = 0; step < 20 && menu->activeAction() != pedigree; ++step)
        PressKeyOn(menu, Qt::Key_Down);
    ASSERT_EQ(pedigree, menu->activeAction());
    PressKeyOn(menu, Qt::Key_Right);
    PumpEventsFor(30);
    QMenu* submenu = MenuOnTop();
    ASSERT_NE(submenu, nullptr);
    ASSERT_NE(submenu, menu) << "Right opens the Pedigree submenu";
    EXPECT_EQ(pedigree->menu(), submenu);
    EXPECT_GT(submenu->actions().size(), 10) << "the certificates are listed";
    KeepPicture(menu, pedigree, submenu, "form_menu_pedigree_by_key");
    const QImage shown = submenu->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRect first = submenu->actionGeometry(submenu->actions().value(0));
    EXPECT_GT(first.height(), 10) << "its items are drawn at their height";
    EXPECT_GT(InkPixels(shown, QRect(first.left() + 25, first.top(), first.width() / 2, first.height())), 20)
        << "the first item's text is drawn";
    PressKeyOn(submenu, Qt::Key_Escape);
    PumpEventsFor(30);
    ASSERT_EQ(MenuOnTop(), menu) << "Esc goes back to the Form menu";

    // a click on a group opens it at once
    QAction* cover = SubmenuItem(menu, *own, "Pedigree Cover Sheet");
    MouseOnItem(menu, cover, QEvent::MouseMove);
    MouseOnItem(menu, cover, QEvent::MouseButtonPress);
    MouseOnItem(menu, cover, QEvent::MouseButtonRelease);
    PumpEventsFor(50);
    EXPECT_EQ(MenuOnTop(), cover->menu()) << "a click opens the Pedigree Cover Sheet submenu";
    if (MenuOnTop() == cover->menu())
        KeepPicture(menu, cover, cover->menu(), "form_menu_cover_sheet_by_click");

    // the pointer resting on a group opens it after a moment
    QAction* details = SubmenuItem(menu, *own, "Record Details");
    MouseOnItem(menu, details, QEvent::MouseMove);
    PumpEventsFor(600);
    AfxPumpUntilIdle();
    PumpEventsFor(50);
    EXPECT_EQ(MenuOnTop(), details->menu()) << "resting on Record Details opens its submenu";
}

TEST_F(FormChoice, AFormPickedInTheFormMenuIsShownAndChecked)
{
    CMyMenu* formMenu = FormMenuOf(*m_frame);
    ASSERT_NE(formMenu, nullptr);
    const CString before = ShownForm();
    ASSERT_FALSE(before.IsEmpty());

    QMenu* menu = OpenFormMenu();
    ASSERT_NE(menu, nullptr);
    std::vector<std::string> checked;
    CheckedPaths(*formMenu, "", checked);
    EXPECT_EQ(std::vector<std::string>{MenuPathOf(before)}, checked) << "the shown form is checked, and only it";

    // into Record Details by the keys, its first form chosen with Enter
    QAction* details = SubmenuItem(menu, *formMenu, "Record Details");
    ASSERT_NE(details, nullptr);
    menu->setActiveAction(details);
    PressKeyOn(menu, Qt::Key_Right);
    PumpEventsFor(30);
    QMenu* submenu = MenuOnTop();
    ASSERT_EQ(submenu, details->menu());
    PressKeyOn(submenu, Qt::Key_Down);
    QAction* chosen = submenu->activeAction();
    ASSERT_NE(chosen, nullptr);
    ASSERT_EQ(chosen->menu(), nullptr) << "a form, not a further group";
    KeepPicture(menu, details, submenu, "form_menu_record_details_choice");
    PressKeyOn(submenu, Qt::Key_Return);
    PumpEventsFor(30);
    AfxPumpUntilIdle();
    EXPECT_EQ(MenuOnTop(), nullptr) << "the menus closed";

    const CString shown = ShownForm();
    EXPECT_EQ(0, shown.Find("Record Details - ")) << LPCTSTR(shown);
    CString caption;
    m_display->m_caption.GetWindowText(caption);
    EXPECT_STREQ(shown, caption) << "the pane's bar names it";
    auto* database = dynamic_cast<CKnDoc*>(m_frame->GetActiveDocument());
    ASSERT_NE(database, nullptr);
    EXPECT_STREQ(shown, database->GetDocSettings().GetFormName(m_records->GetRegister()->GetRegisterPosition(), 0))
        << "and remembers it";

    // opened again, the menu checks the form now shown
    menu = OpenFormMenu();
    ASSERT_NE(menu, nullptr);
    checked.clear();
    CheckedPaths(*formMenu, "", checked);
    EXPECT_EQ(std::vector<std::string>{MenuPathOf(shown)}, checked);
    details = SubmenuItem(menu, *formMenu, "Record Details");
    ASSERT_NE(details, nullptr);
    menu->setActiveAction(details);
    PressKeyOn(menu, Qt::Key_Right);
    PumpEventsFor(30);
    ASSERT_EQ(MenuOnTop(), details->menu());
    KeepPicture(menu, details, details->menu(), "form_menu_after_choice_checked");
}

TEST_F(FormChoice, TheDisplayButtonListsTheFormsAndShowsThePickedOne)
{
    const CString before = ShownForm();
    // the menu the button shows, as the program builds it
    CMyMenu twin;
    twin.CreatePopupMenu();
    ASSERT_GT(m_display->FillFormsMenu(twin), 0);
    std::vector<std::string> items;
    bool submenuShown = false;
    QTimer::singleShot(50, [&] {
        QMenu* menu = MenuOnTop();
        if (menu == nullptr)
            return;
        menu->grab().save(QString::fromStdString(PicturePath("display_button_menu.png")));
        const QList<QAction*> actions = menu->actions();
        for (int i = 0; i < actions.size(); ++i) {
            const QRect row = menu->actionGeometry(actions[i]);
            items.push_back(actions[i]->isSeparator() ? "-"
                            : row.height() < 5        ? "hidden"
                            : actions[i]->menu() != nullptr && i < twin.GetItemCount()
                                ? std::string(LPCTSTR(TextAsShown(twin.GetItem(i)->m_strText)))
                                : "item");
        }
        // the cover sheets' group by the keys, and its first form
        QAction* cover = SubmenuItem(menu, twin, "Pedigree Cover Sheet");
        if (cover == nullptr)
            return;
        menu->setActiveAction(cover);
        PressKeyOn(menu, Qt::Key_Right);
        PumpEventsFor(30);
        QMenu* submenu = MenuOnTop();
        if (submenu == nullptr || submenu == menu)
            return;
        submenuShown = true;
        KeepPicture(menu, cover, submenu, "display_button_cover_sheets");
        PressKeyOn(submenu, Qt::Key_Down);
        while (submenu->activeAction() != nullptr && submenu->activeAction()->menu() != nullptr) {
            PressKeyOn(submenu, Qt::Key_Right);
            PumpEventsFor(30);
            QMenu* deeper = MenuOnTop();
            if (deeper == nullptr || deeper == submenu)
                return;
            submenu = deeper;
            if (submenu->activeAction() == nullptr)
                PressKeyOn(submenu, Qt::Key_Down);
        }
        PressKeyOn(submenu, Qt::Key_Return);
    });
    // a safety net: whatever went wrong above, the menus close
    QTimer::singleShot(5000, [] { CloseEveryMenu(); });
    // headless runs dismiss a menu nobody scripted an answer for: this one opens for real
    AfxSetUnansweredModalResult(FALSE);
    m_display->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_ENT_VIEW_FORM_BUTTON, BN_CLICKED),
                           LPARAM(m_display->m_formButton.GetSafeHwnd()));
    AfxSetUnansweredModalResult(TRUE, IDCANCEL);
    AfxPumpUntilIdle();
    ASSERT_FALSE(items.empty()) << "the menu opened";
    EXPECT_EQ((std::vector<std::string>{"Pedigree", "Pedigree Cover Sheet", "Record Details", "-", "item", "item"}),
              items)
        << "the groups of forms, then New Form and Organise Forms";
    EXPECT_TRUE(submenuShown) << "Right opens the cover sheets";
    const CString shown = ShownForm();
    EXPECT_NE(before, shown);
    EXPECT_EQ(0, shown.Find("Pedigree Cover Sheet - ")) << LPCTSTR(shown);
}

// The reminder at the end of each group explains how forms of its kind are added.
TEST_F(FormChoice, EachGroupEndsInItsReminder)
{
    CMyMenu* formMenu = FormMenuOf(*m_frame);
    ASSERT_NE(formMenu, nullptr);
    AfxUpdateMenuCmdUI(formMenu, m_frame, TRUE);
    std::vector<std::string> lasts;
    for (int i = 0; i < formMenu->GetItemCount(); ++i)
        if (CMyMenu* sub = formMenu->GetSubMenu(i)) {
            const int count = sub->GetItemCount();
            ASSERT_GE(count, 3);
            EXPECT_TRUE(sub->GetItem(count - 2)->m_nFlags & MF_SEPARATOR);
            lasts.push_back(std::string(LPCTSTR(TextAsShown(formMenu->GetItem(i)->m_strText))) + ": " +
                            std::string(LPCTSTR(TextAsShown(sub->GetItem(count - 1)->m_strText))));
        }
    EXPECT_EQ((std::vector<std::string>{"Pedigree: How To Add New Pedigree Layouts...",
                                        "Pedigree Cover Sheet: How To Add New Pedigree Cover Sheets...",
                                        "Record Details: How To Add New Forms..."}),
              lasts);
    // chosen, the cover sheets' reminder explains under its own caption
    CFormHierarchy* tree = GetRegisterFormHierarchy(m_records->GetRegister());
    ASSERT_NE(tree, nullptr);
    UINT reminder = 0;
    for (UINT id = ID_FORM_TREE_FIRST; id <= ID_FORM_TREE_LAST && reminder == 0; ++id) {
        CString name, caption, text;
        int kind = 0;
        if (!tree->GetCommandInfo(id, name, kind, caption, text))
            break;
        if (caption == "New Pedigree Cover Sheets")
            reminder = id;
    }
    ASSERT_NE(0u, reminder);
    std::string caption;
    AfxPushModalAnswer("New Pedigree Cover Sheets", [&caption](CWnd* window) {
        CString text;
        window->GetWindowText(text);
        caption = std::string(LPCTSTR(text));
        GrabPicture(*window, "form_menu_reminder_cover_sheets");
        return IDOK;
    });
    m_frame->SendMessage(WM_COMMAND, reminder);
    AfxPumpUntilIdle();
    EXPECT_EQ(0, AfxGetModalAnswerCount()) << "the reminder's text was shown";
    EXPECT_EQ("New Pedigree Cover Sheets", caption);
}

} // namespace
