// The program's owner-drawn menus worked as a Windows user works them: a submenu's item
// shows its text and arrow, the current item is drawn highlighted whether the mouse or
// the arrow keys made it current, a letter chooses the item it marks, F10 and Alt alone take
// the keyboard into the menu bar, and Alt with the letter of a control of the window does not.
#include "ui/my_menu.h"

#include "platform/gui/dialog.h"
#include "platform/gui/frame_wnd.h"
#include "platform/gui/message_map.h"
#include "platform/gui/resource_loader.h"
#include "platform/gui/sys_colors.h"
#include "tests/support/source_folders.h"
#include "tests/support/window_keys.h"
#include "tests/support/window_pictures.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const UINT kNewId = 64701;
const UINT kTextFileId = 64703;
const UINT kGedcomId = 64704;
const UINT kExitId = 64705;
const UINT kAboutId = 64706;

// The main window's way with its menus: it draws their items and answers their letters.
class CMenuKeysFrame : public CFrameWnd {
public:
    std::vector<UINT> m_commands;

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        if (lParam == 0)
            m_commands.push_back(LOWORD(wParam));
        return CFrameWnd::OnCommand(wParam, lParam);
    }
    afx_msg LRESULT OnMenuChar(UINT nChar, UINT nFlags, CMenu* pMenu)
    {
        return IsMyMenu(pMenu) ? HandleMenuChar(nChar, nFlags, pMenu) : CFrameWnd::OnMenuChar(nChar, nFlags, pMenu);
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CMenuKeysFrame, CFrameWnd)
    ON_WM_MENUCHAR()
END_MESSAGE_MAP()

class MenuKeysTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_frame = new CMenuKeysFrame;
        ASSERT_TRUE(m_frame->Create(nullptr, "Menu Keys"));
        m_bar.CreateMenu();
        m_bar.m_bMenuBar = TRUE;
        auto* database = new CMyMenu;
        database->CreatePopupMenu();
        database->AppendItem(MF_STRING, kNewId, "&New");
        auto* import = new CMyMenu;
        import->CreatePopupMenu();
        import->AppendItem(MF_STRING, kTextFileId, "&Text File...");
        import->AppendItem(MF_STRING, kGedcomId, "&GEDCOM...");
        database->AppendPopup(MF_STRING, import, "&Import");
        database->AppendSeparator();
        database->AppendItem(MF_STRING, kExitId, "E&xit");
        m_bar.AppendPopup(MF_STRING, database, "&Database");
        auto* help = new CMyMenu;
        help->CreatePopupMenu();
        help->AppendItem(MF_STRING, kAboutId, "&About");
        m_bar.AppendPopup(MF_STRING, help, "&Help");
        // As the main window does: the bar's own entries carry their texts.
        for (int i = 0; i < m_bar.GetItemCount(); ++i)
            ::ModifyMenu(m_bar.m_hMenu, static_cast<UINT>(i), MF_BYPOSITION | MF_STRING | MF_POPUP,
                         reinterpret_cast<UINT_PTR>(::GetSubMenu(m_bar.m_hMenu, i)), m_bar.GetItem(i)->m_strText);
        m_frame->SetMenu(&m_bar);
        m_frame->ShowWindow(SW_SHOW);
        m_frame->SetFocus();
        QApplication::processEvents();
        for (QWidget* widget : QApplication::allWidgets())
            if (auto* bar = qobject_cast<QMenuBar*>(widget); bar != nullptr && bar->isVisible())
                if (bar->window()->windowTitle() == QStringLiteral("Menu Keys"))
                    m_menuBar = bar;
        ASSERT_NE(m_menuBar, nullptr);
    }
    void TearDown() override
    {
        for (QWidget* popup = QApplication::activePopupWidget(); popup != nullptr;
             popup = QApplication::activePopupWidget())
            popup->close();
        m_frame->SetMenu(nullptr);
        m_frame->DestroyWindow();
        // What the closed menus and the window left to do is done before the next test.
        PumpEventsFor(50);
    }

    // The menu open at the top, null when none is.
    static QMenu* OpenMenu() { return qobject_cast<QMenu*>(QApplication::activePopupWidget()); }

    static void Press(QWidget* target, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
                      const QString& text = QString())
    {
        QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
        QCoreApplication::sendEvent(target, &press);
        QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
        QCoreApplication::sendEvent(target, &release);
        PumpEventsFor(20);
    }

    // Opens the Database menu as a click on the bar does.
    QMenu* OpenDatabaseMenu()
    {
        QMenu* menu = m_menuBar->actions().value(0)->menu();
        m_menuBar->setActiveAction(m_menuBar->actions().value(0));
        PumpEventsFor(20);
        return menu;
    }

    CMenuKeysFrame* m_frame = nullptr;
    CMyMenu m_bar;
    QMenuBar* m_menuBar = nullptr;
};

TEST_F(MenuKeysTest, ASubmenuItemShowsItsTextAndArrow)
{
    QMenu* menu = OpenDatabaseMenu();
    ASSERT_EQ(OpenMenu(), menu);
    const QImage shown = menu->grab().toImage().convertToFormat(QImage::Format_RGB32);
    shown.save(QString::fromStdString(PicturePath("owner_drawn_submenu_item.png")));
    const QRect import = menu->actionGeometry(menu->actions().value(1));
    ASSERT_FALSE(import.isEmpty());
    const QRgb background = CommonColour(shown, import);
    // "Import" after the image column, and the arrow at the right end.
    const QRect label(import.left() + 25, import.top(), import.width() / 2 - 25, import.height());
    const QRect arrow(import.right() - 16, import.top(), 16, import.height());
    EXPECT_GT(InkPixels(shown, label, background), 20) << "the submenu's item has its text";
    EXPECT_GT(InkPixels(shown, arrow, background), 4) << "and its arrow";
    // The menu has a frame: its edges stand out from the items' background.
    const int frameInk = InkPixels(shown, QRect(0, 0, shown.width(), 1), background, 32) +
                         InkPixels(shown, QRect(0, 0, 1, shown.height()), background, 32);
    EXPECT_GT(frameInk, (shown.width() + shown.height()) * 3 / 4) << "the menu's frame shows";
    // Its submenu opens from it.
    menu->setActiveAction(menu->actions().value(1));
    Press(menu, Qt::Key_Right);
    ASSERT_NE(OpenMenu(), nullptr);
    EXPECT_NE(OpenMenu(), menu);
    EXPECT_EQ(OpenMenu()->actions().size(), 2);
}

TEST_F(MenuKeysTest, TheCurrentItemIsDrawnHighlightedWhenTheKeysMoveIt)
{
    QMenu* menu = OpenDatabaseMenu();
    ASSERT_EQ(OpenMenu(), menu);
    const COLORREF system = ::GetSysColor(COLOR_HIGHLIGHT);
    const QRgb highlight = qRgb(GetRValue(system), GetGValue(system), GetBValue(system));
    for (int presses = 1; presses <= 2; ++presses) {
        Press(menu, Qt::Key_Down);
        QAction* current = menu->activeAction();
        ASSERT_NE(current, nullptr);
        const QImage shown = menu->grab().toImage().convertToFormat(QImage::Format_RGB32);
        shown.save(QString::fromStdString(PicturePath("menu_item_by_keys_" + std::to_string(presses) + ".png")));
        for (QAction* action : menu->actions()) {
            if (action->isSeparator())
                continue;
            const QRect row = menu->actionGeometry(action);
            const int lit = InkPixels(shown, row, highlight, 8);
            const int area = row.width() * row.height();
            if (action == current)
                EXPECT_LT(lit, area / 2) << "press " << presses << ": the current item is highlighted";
            else
                EXPECT_GT(lit, area * 9 / 10) << "press " << presses << ": another item is not";
        }
    }
}

TEST_F(MenuKeysTest, ALetterChoosesTheItemItMarks)
{
    QMenu* menu = OpenDatabaseMenu();
    ASSERT_EQ(OpenMenu(), menu);
    // A submenu's letter opens it; a command's letter chooses it and closes the menus.
    Press(menu, Qt::Key_I, Qt::NoModifier, QStringLiteral("i"));
    QMenu* import = OpenMenu();
    ASSERT_NE(import, nullptr);
    ASSERT_NE(import, menu);
    Press(import, Qt::Key_G, Qt::NoModifier, QStringLiteral("g"));
    EXPECT_EQ(OpenMenu(), nullptr);
    EXPECT_EQ(m_frame->m_commands, std::vector<UINT>{kGedcomId});
    // Upper or lower case alike.
    menu = OpenDatabaseMenu();
    Press(menu, Qt::Key_X, Qt::NoModifier, QStringLiteral("X"));
    EXPECT_EQ(OpenMenu(), nullptr);
    EXPECT_EQ(m_frame->m_commands, (std::vector<UINT>{kGedcomId, kExitId}));
}

TEST_F(MenuKeysTest, F10EntersTheMenuBar)
{
    struct KeyCase {
        const char* name;
        int key;
    } const cases[] = {{"F10", Qt::Key_F10}};
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        ASSERT_EQ(focus->window(), m_menuBar->window());
        QKeyEvent press(QEvent::KeyPress, c.key, Qt::NoModifier);
        QCoreApplication::sendEvent(focus, &press);
        QKeyEvent release(QEvent::KeyRelease, c.key, Qt::NoModifier);
        QCoreApplication::sendEvent(focus, &release);
        PumpEventsFor(20);
        EXPECT_EQ(m_menuBar->activeAction(), m_menuBar->actions().value(0)) << "the first menu is current";
        // Esc leaves the menus; the keys go back to the window.
        for (QWidget* popup = QApplication::activePopupWidget(); popup != nullptr;
             popup = QApplication::activePopupWidget())
            popup->close();
        m_menuBar->setActiveAction(nullptr);
        m_frame->SetFocus();
        PumpEventsFor(20);
    }
}

// A pane of the window, as the main window's form pane: a label and the choice it leads to.
const UINT kZoomPane = 64720;
const UINT kZoomChoice = 64721;
const char kZoomPaneScript[] = R"(
64720 DIALOG 0, 0, 120, 20
STYLE DS_CONTROL | WS_CHILD | WS_VISIBLE
FONT 8, "MS Shell Dlg"
BEGIN
    LTEXT "&Zoom:", -1, 2, 4, 30, 8
    EDITTEXT 64721, 34, 2, 80, 12, ES_AUTOHSCROLL
END
)";

// Alt pressed and let go alone takes the keyboard into the menu bar; Alt with the letter
// of a label in a pane of the window takes the keyboard to the label's control, and letting
// go of Alt after it leaves the menu bar as it was: no menu opens. The keys come as the
// window system gives them, to the window's shortcuts first.
TEST_F(MenuKeysTest, AltAloneEntersTheMenuBarAndAltWithALabelsLetterDoesNot)
{
    static bool registered = false;
    if (!registered) {
        CString error;
        ASSERT_TRUE(AfxRegisterResourceScript(kZoomPaneScript, TestSourceDir(), &error)) << static_cast<LPCTSTR>(error);
        registered = true;
    }
    CDialog pane;
    ASSERT_TRUE(pane.Create(kZoomPane, m_frame));
    const struct {
        const char* name;
        int letter; // 0: Alt alone
        bool bEntersBar;
    } cases[] = {{"Alt alone", 0, true}, {"Alt+Z, a label's letter", Qt::Key_Z, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_frame->SetFocus();
        PumpEventsFor(20);
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        QWindow* window = focus->window()->windowHandle();
        ASSERT_NE(window, nullptr);
        qt_handleKeyEvent(window, QEvent::KeyPress, Qt::Key_Alt, Qt::AltModifier);
        if (c.letter != 0) {
            qt_handleKeyEvent(window, QEvent::KeyPress, c.letter, Qt::AltModifier, QStringLiteral("z"));
            qt_handleKeyEvent(window, QEvent::KeyRelease, c.letter, Qt::AltModifier, QStringLiteral("z"));
        }
        qt_handleKeyEvent(window, QEvent::KeyRelease, Qt::Key_Alt, Qt::NoModifier);
        PumpEventsFor(50);
        EXPECT_EQ(m_menuBar->activeAction() != nullptr, c.bEntersBar);
        if (!c.bEntersBar) {
            EXPECT_EQ(OpenMenu(), nullptr) << "no menu opens";
            EXPECT_EQ(::GetFocus(), ::GetDlgItem(pane.m_hWnd, kZoomChoice)) << "the label leads to its control";
        }
        for (QWidget* popup = QApplication::activePopupWidget(); popup != nullptr;
             popup = QApplication::activePopupWidget())
            popup->close();
        m_menuBar->setActiveAction(nullptr);
    }
    pane.DestroyWindow();
}

// The entry of the menu bar the keys or the mouse are on is lit though its menu is not open
// (some styles light it only while it is open): here the mouse over the bar's second entry.
TEST_F(MenuKeysTest, TheEntryTheMouseIsOnIsLitWithItsMenuClosed)
{
    QAction* help = m_menuBar->actions().value(1);
    ASSERT_NE(help, nullptr);
    const QRect entry = m_menuBar->actionGeometry(help);
    QMouseEvent move(QEvent::MouseMove, QPointF(entry.center()), m_menuBar->mapToGlobal(QPointF(entry.center())),
                     Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(m_menuBar, &move);
    PumpEventsFor(20);
    ASSERT_EQ(m_menuBar->activeAction(), help);
    ASSERT_EQ(OpenMenu(), nullptr);
    const QImage shown = m_menuBar->grab().toImage().convertToFormat(QImage::Format_RGB32);
    shown.save(QString::fromStdString(PicturePath("menu_bar_entry_lit.png")));
    const COLORREF system = ::GetSysColor(COLOR_HIGHLIGHT);
    const QRgb highlight = qRgb(GetRValue(system), GetGValue(system), GetBValue(system));
    const int area = entry.width() * entry.height();
    EXPECT_GT(area - InkPixels(shown, entry, highlight, 48), area / 3) << "the entry is lit";
}

} // namespace
