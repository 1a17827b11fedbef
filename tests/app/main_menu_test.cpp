// The main window's menus as a breeder works them from the keyboard, on the sample
// kennel: Alt and a menu's letter open it, the arrow keys move a highlighted current
// item through every item of every menu and submenu, each item shows its text, the
// imports are offered while a database is open, and an item's letter chooses it, however
// many recent databases the Database menu lists.
#include "platform/gui/recent_file_list.h"
#include "platform/gui/sys_colors.h"
#include "platform/gui/window_api.h"
#include "platform/gui/window_table_qt.h"
#include "tests/app/sample_kennel.h"
#include "tests/support/window_keys.h"
#include "tests/support/window_letters.h"
#include "tests/support/window_pictures.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>

#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <regex>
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
            PumpEventsUntil([&] { return OpenMenu() != nullptr && OpenMenu() != menu; });
            QMenu* sub = OpenMenu();
            if (sub == nullptr || sub == menu) {
                faults.push_back(here + ": Right did not open the submenu");
                continue;
            }
            WalkMenu(sub, here, faults, items);
            PressKeyOn(sub, Qt::Key_Escape);
            if (!PumpEventsUntil([&] { return OpenMenu() == menu; })) {
                const QMenu* open = OpenMenu();
                faults.push_back(here + ": Esc did not go back to the menu above; open instead: " +
                                 (open == nullptr ? std::string("no menu")
                                  : open == sub   ? std::string("the submenu")
                                                  : "\"" + open->title().toStdString() + "\""));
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

// The letter a menu text marks with "&" ("&&" shows an ampersand), lower case; 0 when none.
char MarkedLetter(const CString& text)
{
    static const std::regex marked("^(?:[^&]|&&)*&([^&])");
    std::cmatch found;
    if (!std::regex_search(static_cast<LPCTSTR>(text), found, marked))
        return 0;
    return static_cast<char>(std::tolower(static_cast<unsigned char>(found[1].str()[0])));
}

// An item of an open menu as its handle holds it, in the menu's order.
struct MenuEntry {
    int position = 0;
    UINT id = 0;
    bool submenu = false;
    bool enabled = false;
    std::string text;
};

// The text of a menu's item, "&" marks and all: the program's own item's where it draws it.
CString ItemText(CMenu* menu, UINT position)
{
    const CMyMenuItem* mine = (menu->GetMenuState(position, MF_BYPOSITION) & MF_OWNERDRAW)
                                  ? CMyMenu::ItemFromData(::AfxGetMenuItemData(menu->m_hMenu, position, TRUE))
                                  : nullptr;
    CString text;
    if (mine != nullptr)
        text = mine->m_strText;
    else
        menu->GetMenuString(position, text, MF_BYPOSITION);
    return text;
}

// The items of a bar's menu that a letter chooses: the first item marked with each letter.
std::map<char, MenuEntry> LetteredItems(CMenu* menu)
{
    std::map<char, MenuEntry> items;
    for (int pos = 0; pos < menu->GetMenuItemCount(); ++pos) {
        const UINT position = static_cast<UINT>(pos);
        const UINT state = menu->GetMenuState(position, MF_BYPOSITION);
        const CString text = ItemText(menu, position);
        const char letter = MarkedLetter(text);
        if (letter == 0 || items.count(letter) != 0)
            continue;
        MenuEntry entry;
        entry.position = pos;
        entry.submenu = (state & MF_POPUP) != 0;
        entry.id = entry.submenu ? 0 : menu->GetMenuItemID(pos);
        entry.enabled = (state & (MF_GRAYED | MF_DISABLED)) == 0;
        entry.text = static_cast<LPCTSTR>(text);
        items[letter] = entry;
    }
    return items;
}

// The commands the open menus sent the window, taken from the queue before they run.
std::vector<UINT> TakeCommands(HWND window)
{
    std::vector<UINT> commands;
    MSG message{};
    while (::PeekMessage(&message, window, WM_COMMAND, WM_COMMAND, PM_REMOVE | PM_NOYIELD))
        commands.push_back(LOWORD(message.wParam));
    return commands;
}

// Every letter of every menu chooses the item it marks, whatever the recent databases
// listed in the Database menu put before the items that follow them (Exit).
TEST_F(MainMenu, EveryLetterOfEveryMenuChoosesItsItemWhateverTheRecentDatabases)
{
    CRecentFileList* recent = GetKnApp()->m_pRecentFileList;
    ASSERT_NE(recent, nullptr);
    const std::vector<CString> kept = recent->m_arrNames;
    const struct {
        const char* menu;
        int letter;
    } menus[] = {
        {"&Database", Qt::Key_D},  {"&Animal", Qt::Key_A}, {"F&orm", Qt::Key_O},
        {"Co&nfigure", Qt::Key_N}, {"&Help", Qt::Key_H},
    };
    const HWND window = m_frame->GetSafeHwnd();
    for (const int recentCount : {0, 1, 4}) {
        for (CString& name : recent->m_arrNames)
            name.Empty();
        for (int i = recentCount; i >= 1; --i) {
            CString path;
            path.Format("/tmp/Kennels/Kennel %d.gzk", i);
            recent->Add(path);
        }
        int tried = 0;
        for (const auto& m : menus) {
            const std::string where = std::string(m.menu) + ", " + std::to_string(recentCount) + " recent";
            SCOPED_TRACE(where);
            // The menus closed by the test, not by a key, leave the keyboard nowhere.
            m_frame->SetFocus();
            PumpEventsFor(10);
            QMenu* menu = OpenByAltAnd(m.letter);
            ASSERT_NE(menu, nullptr);
            CMenu* bar = m_frame->GetMenu();
            CMenu* shown = nullptr;
            for (int pos = 0; pos < bar->GetMenuItemCount(); ++pos) {
                CString title;
                bar->GetMenuString(static_cast<UINT>(pos), title, MF_BYPOSITION);
                if (title == m.menu)
                    shown = bar->GetSubMenu(pos);
            }
            ASSERT_NE(shown, nullptr);
            // Read once the menu is up: opening it brings its recent items in.
            const std::map<char, MenuEntry> items = LetteredItems(shown);
            CloseMenus();
            m_bar->setActiveAction(nullptr);
            TakeCommands(window);
            EXPECT_FALSE(items.empty());
            for (const auto& [letter, item] : items) {
                if (!item.enabled)
                    continue;
                SCOPED_TRACE("'" + std::string(1, letter) + "' for " + item.text);
                ++tried;
                m_frame->SetFocus();
                PumpEventsFor(10);
                menu = OpenByAltAnd(m.letter);
                ASSERT_NE(menu, nullptr);
                // The key alone, taken by the menu: the command it sends is read before it runs.
                const QString typed(QChar::fromLatin1(letter));
                QKeyEvent press(QEvent::KeyPress, Qt::Key_A + (std::toupper(letter) - 'A'), Qt::NoModifier, typed);
                QCoreApplication::sendEvent(menu, &press);
                const std::vector<UINT> commands = TakeCommands(window);
                if (item.submenu) {
                    QMenu* opened = OpenMenu();
                    EXPECT_NE(opened, menu) << "the letter opens the submenu";
                    EXPECT_NE(opened, nullptr);
                    EXPECT_TRUE(commands.empty());
                } else {
                    EXPECT_EQ(commands, std::vector<UINT>{item.id}) << "the letter chooses the item";
                    EXPECT_EQ(OpenMenu(), nullptr) << "and the menu closes";
                }
                CloseMenus();
                m_bar->setActiveAction(nullptr);
                TakeCommands(window);
            }
        }
        EXPECT_GT(tried, 15 + recentCount);
    }
    recent->m_arrNames = kept;
    m_frame->SetFocus();
    PumpEventsFor(20);
}

// A recent database whose name holds an "&" is listed as it is named ("Smith & Jones"):
// the "&" is shown, and the item's letter stays its number.
TEST_F(MainMenu, ARecentDatabaseShowsAnAmpersandInItsNameAsTyped)
{
    CRecentFileList* recent = GetKnApp()->m_pRecentFileList;
    ASSERT_NE(recent, nullptr);
    const std::vector<CString> kept = recent->m_arrNames;
    for (CString& name : recent->m_arrNames)
        name.Empty();
    recent->Add("/tmp/Kennels/Rock & Roll/Smith & Jones.gzk");
    m_frame->SetFocus();
    PumpEventsFor(10);
    ASSERT_NE(OpenByAltAnd(Qt::Key_D), nullptr);
    CMenu* database = m_frame->GetMenu()->GetSubMenu(0);
    ASSERT_NE(database, nullptr);
    // Read once the menu is up: opening it brings its recent items in.
    CString text;
    for (int pos = 0; pos < database->GetMenuItemCount(); ++pos)
        if (database->GetMenuItemID(pos) == ID_FILE_MRU_FIRST)
            text = ItemText(database, static_cast<UINT>(pos));
    CloseMenus();
    m_bar->setActiveAction(nullptr);
    recent->m_arrNames = kept;
    EXPECT_EQ(MarkedLetter(text), '1') << text.GetString();
    const std::string shown = window_letters::ShownText(text.GetString());
    ASSERT_GE(shown.size(), 17u) << shown;
    EXPECT_EQ(shown.substr(shown.size() - 17), "Smith & Jones.gzk") << shown;
    EXPECT_EQ(shown.substr(0, 2), "1 ") << shown;
}

} // namespace
