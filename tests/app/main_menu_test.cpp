// The main window's menus as a breeder works them from the keyboard, on the sample
// kennel: Alt and a menu's letter open it, the arrow keys move a highlighted current
// item through every item of every menu and submenu, each item shows its text, the
// imports are offered while a database is open, and an item's letter chooses it.
#include "platform/gui/sys_colors.h"
#include "platform/gui/window_table_qt.h"
#include "tests/app/sample_kennel.h"
#include "tests/support/window_keys.h"
#include "tests/support/window_pictures.h"

#include <QApplication>
#include <QMenu>
#include <QMenuBar>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

QMenu* OpenMenu() { return qobject_cast<QMenu*>(QApplication::activePopupWidget()); }

void CloseMenus()
{
    for (QMenu* menu = OpenMenu(); menu != nullptr; menu = OpenMenu())
        menu->close();
    PumpEventsFor(20);
}

QMenuBar* MenuBarOf(CWnd& window)
{
    for (QWidget* widget : QApplication::allWidgets())
        if (auto* bar = qobject_cast<QMenuBar*>(widget); bar != nullptr && bar->isVisible())
            if (QtHwndFromWidget(bar) == window.GetSafeHwnd())
                return bar;
    return nullptr;
}

QRgb SystemColour(int index)
{
    const COLORREF colour = ::GetSysColor(index);
    return qRgb(GetRValue(colour), GetGValue(colour), GetBValue(colour));
}

// Walks a menu open at the top with the Down key, item by item: the current item is the
// one drawn highlighted, every item shows its text, and each submenu is opened with the
// Right key and walked in turn, then left with Esc.
void WalkMenu(QMenu* menu, const std::string& path, std::vector<std::string>& faults, int& items)
{
    const QRgb highlight = SystemColour(COLOR_HIGHLIGHT);
    QList<QAction*> actions = menu->actions();
    int usable = 0;
    for (QAction* action : actions)
        usable += !action->isSeparator() && action->isVisible() ? 1 : 0;
    for (int step = 0; step < usable; ++step) {
        PressKeyOn(menu, Qt::Key_Down);
        PumpEventsFor(10);
        QAction* current = menu->activeAction();
        if (current == nullptr) {
            faults.push_back(path + ": Down gave no current item");
            return;
        }
        ++items;
        // Items are named by their place: the items the program draws carry no text of Qt's.
        const std::string here = path + "/item " + std::to_string(actions.indexOf(current) + 1);
        const QImage shown = menu->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QRect row = menu->actionGeometry(current);
        const int area = row.width() * row.height();
        if (InkPixels(shown, row, highlight, 8) > area / 2)
            faults.push_back(here + ": the current item is not drawn highlighted");
        // Past the picture column, the text stands out from the item's background.
        const QRect label(row.left() + 30, row.top(), row.width() / 2 - 30, row.height());
        if (InkPixels(shown, label, CommonColour(shown, row), 64) < 15)
            faults.push_back(here + ": no text");
        if (current->menu() != nullptr && current->isEnabled()) {
            PressKeyOn(menu, Qt::Key_Right);
            PumpEventsFor(20);
            QMenu* sub = OpenMenu();
            if (sub == nullptr || sub == menu) {
                faults.push_back(here + ": Right did not open the submenu");
                continue;
            }
            WalkMenu(sub, here, faults, items);
            PressKeyOn(sub, Qt::Key_Escape);
            PumpEventsFor(20);
            if (OpenMenu() != menu) {
                faults.push_back(here + ": Esc did not go back to the menu above");
                return;
            }
        }
    }
}

class MainMenu : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_frame = OpenSampleKennel();
        ASSERT_NE(m_frame, nullptr);
        m_bar = MenuBarOf(*m_frame);
        ASSERT_NE(m_bar, nullptr);
        m_frame->SetFocus();
        PumpEventsFor(20);
    }
    void TearDown() override
    {
        CloseMenus();
        if (m_bar != nullptr)
            m_bar->setActiveAction(nullptr);
        AfxClearModalAnswers();
    }

    // Alt and the letter of the bar's menu, pressed where the keyboard is.
    QMenu* OpenByAltAnd(int qtKey)
    {
        PressKeyAtTheFocus(qtKey, Qt::AltModifier);
        PumpEventsFor(30);
        return OpenMenu();
    }

    CMainFrame* m_frame = nullptr;
    QMenuBar* m_bar = nullptr;
};

TEST_F(MainMenu, EveryItemOfEveryMenuShowsItsTextAndIsHighlightedWhenCurrent)
{
    const struct {
        const char* menu;
        int letter;
    } menus[] = {
        {"&Database", Qt::Key_D},  {"&Animal", Qt::Key_A}, {"F&orm", Qt::Key_O},
        {"Co&nfigure", Qt::Key_N}, {"&Help", Qt::Key_H},
    };
    std::vector<std::string> faults;
    int items = 0;
    for (const auto& m : menus) {
        SCOPED_TRACE(m.menu);
        QMenu* menu = OpenByAltAnd(m.letter);
        ASSERT_NE(menu, nullptr) << "Alt and the letter open the menu";
        EXPECT_EQ(menu->title().toStdString(), m.menu);
        if (std::string(m.menu) == "&Database")
            menu->grab().save(QString::fromStdString(PicturePath("main_menu_database.png")));
        WalkMenu(menu, m.menu, faults, items);
        CloseMenus();
        m_bar->setActiveAction(nullptr);
        m_frame->SetFocus();
        PumpEventsFor(20);
    }
    EXPECT_GT(items, 80) << "the menus and their submenus were walked";
    for (const std::string& fault : faults)
        ADD_FAILURE() << fault;
}

TEST_F(MainMenu, TheImportsAreOfferedWhileADatabaseIsOpen)
{
    QMenu* database = OpenByAltAnd(Qt::Key_D);
    ASSERT_NE(database, nullptr);
    // The first submenu of the Database menu.
    QMenu* import = nullptr;
    for (QAction* action : database->actions())
        if (import == nullptr && action->menu() != nullptr)
            import = action->menu();
    ASSERT_NE(import, nullptr);
    database->setActiveAction(import->menuAction());
    PressKeyOn(database, Qt::Key_Right);
    PumpEventsFor(20);
    ASSERT_EQ(OpenMenu(), import);
    import->grab().save(QString::fromStdString(PicturePath("main_menu_import.png")));
    int offered = 0;
    for (QAction* action : import->actions()) {
        if (action->isSeparator())
            continue;
        ++offered;
        EXPECT_TRUE(action->isEnabled()) << "item " << offered;
    }
    EXPECT_EQ(offered, 5) << "Text File (CSV), the program's own databases, GEDCOM, Kennora, Configuration Data";
}

// A letter marked in an item's text chooses it: its window opens.
TEST_F(MainMenu, AnItemsLetterChoosesIt)
{
    const struct {
        int menuLetter;
        int itemLetter;
        const char* itemText;
        const char* window;
    } cases[] = {
        {Qt::Key_N, Qt::Key_F, "f", "Preferences"},
        {Qt::Key_A, Qt::Key_F, "f", "Find"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.window);
        QMenu* menu = OpenByAltAnd(c.menuLetter);
        ASSERT_NE(menu, nullptr);
        std::string opened;
        AfxPushModalAnswer("", [&opened](CWnd* window) {
            CString caption;
            window->GetWindowText(caption);
            opened = static_cast<LPCTSTR>(caption);
            return IDCANCEL;
        });
        QKeyEvent press(QEvent::KeyPress, c.itemLetter, Qt::NoModifier, QString::fromLatin1(c.itemText));
        QCoreApplication::sendEvent(menu, &press);
        PumpEventsFor(20);
        AfxPumpUntilIdle();
        EXPECT_EQ(OpenMenu(), nullptr) << "the menus closed";
        EXPECT_NE(opened.find(c.window), std::string::npos) << "opened: '" << opened << "'";
        AfxClearModalAnswers();
        CloseMenus();
        m_bar->setActiveAction(nullptr);
    }
}

} // namespace
