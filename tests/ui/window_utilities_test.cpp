// Window placements of every kind, message hooks chained on one window,
// the system colour table, the toolbar's arrangement, and popup menus
// updated through the command handlers.
#include "foundation/windows_version.h"
#include "ui/msg_hook.h"
#include "ui/my_menu.h"
#include "ui/my_tool_bar.h"
#include "ui/my_wnd.h"
#include "ui/system_colours.h"
#include "ui/window_placement.h"

#include "foundation/registry_key.h"
#include "platform/core/registry.h"
#include "platform/gui/cmd_ui.h"
#include "platform/gui/frame_wnd.h"
#include "platform/gui/modal_answers.h"
#include "platform/gui/sys_colors.h"
#include "platform/gui/work_area.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class FrameTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        frame = new CFrameWnd;
        ASSERT_TRUE(frame->Create(nullptr, "Utilities"));
        frame->ShowWindow(SW_SHOW);
    }
    // The frame is ended through DestroyWindow and not with delete, because a CFrameWnd deletes
    // itself once its window is gone.
    void TearDown() override { frame->DestroyWindow(); }
    CFrameWnd* frame = nullptr;
};

// Counts the messages it sees and passes them on.
class CCountingHook : public CMsgHook {
public:
    // Shared by the hooks of one test and not owned. It must point to a list before WM_USER + 77
    // reaches the hook.
    std::vector<int>* order = nullptr;
    int tag = 0;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_USER + 77)
            order->push_back(tag);
        // The base class hands the message on to the older hooks and the window. Without this call
        // the chain test would record only the newest hook.
        return CMsgHook::WindowProc(message, wParam, lParam);
    }
};

TEST_F(FrameTest, PlacementKinds)
{
    CRegistryKey key;
    ASSERT_TRUE(key.Open("TestWindowPlacement"));
    key.WriteString("Rect", "20 30 420 330");
    key.WriteDWord("Maximized", 0);
    key.WriteDWord("Iconized", 0);
    CWindowPlacement placement;
    // FALSE reads from the key into the placement and TRUE writes the other way. The text holds
    // left, top, right and bottom, so 20 30 420 330 gives a left of 20 and a bottom of 330.
    placement.Exchange(FALSE, &key, PLACEMENT_FULL);
    EXPECT_EQ(20, placement.m_rect.left);
    EXPECT_EQ(330, placement.m_rect.bottom);
    EXPECT_EQ(SW_SHOWNORMAL, placement.ApplyToWindow(frame, PLACEMENT_FULL));
    key.WriteString("Rect", "1 2 3");
    // Three numbers do not make a rectangle. The default 10,10,500,400 replaces the whole of it;
    // neither the 1 2 3 nor the rectangle read before may remain.
    placement.Exchange(FALSE, &key, PLACEMENT_FULL);
    EXPECT_EQ(CRect(10, 10, 500, 400), CRect(placement.m_rect));
    key.WriteDWord("Maximized", 1);
    placement.Exchange(FALSE, &key, PLACEMENT_FULL);
    EXPECT_TRUE(placement.m_bMaximised);
    EXPECT_EQ(SW_SHOWMAXIMIZED, placement.ApplyToWindow(frame, PLACEMENT_FULL));
    // Position only: unreadable means centred.
    key.WriteString("TopLeft", "not numbers");
    placement.Exchange(FALSE, &key, PLACEMENT_POSITION);
    EXPECT_EQ(-1, placement.m_rect.left);
    // With a position alone the answer here is -1 and not one of the SW_ show commands.
    EXPECT_EQ(-1, placement.ApplyToWindow(frame, PLACEMENT_POSITION));
    // Saving writes the values of the kind.
    placement.m_rect = RECT{5, 6, 7, 8};
    placement.Exchange(TRUE, &key, PLACEMENT_POSITION);
    CString text;
    key.ReadString("TopLeft", text);
    // Only left and top are written for this kind; the 7 and 8 are dropped.
    EXPECT_STREQ("5 6", (const char*)text);
    int value = 0;
    BOOL ok = TRUE;
    key.WriteDWord("Digit", 12);
    ExchangeRegIntInRange(&ok, FALSE, &key, "Digit", &value, 1, 9, 9);
    EXPECT_EQ(9, value);
    // The limits are 1 and 9. A stored 0 gives 9 and not the nearer limit 1, so a value out of
    // range is replaced and not clamped.
    key.WriteDWord("Digit", 0);
    ExchangeRegIntInRange(&ok, FALSE, &key, "Digit", &value, 1, 9, 9);
    EXPECT_EQ(9, value);
    key.WriteDWord("Digit", 4);
    ExchangeRegIntInRange(&ok, FALSE, &key, "Digit", &value, 1, 9, 9);
    EXPECT_EQ(4, value);
    EXPECT_TRUE(ok);
    key.Close();
}

// Gives the form "100,80 900,680", so that a failed comparison shows all four edges at once.
std::string RectText(const RECT& rect)
{
    return std::to_string(rect.left) + "," + std::to_string(rect.top) + " " + std::to_string(rect.right) + "," +
           std::to_string(rect.bottom);
}

// A remembered place is given back inside the desktop's work area together with the frame
// the window system draws around the window: the size restored is no larger than the work
// area less the frame, and a place off it (from a larger screen) is brought back; what is
// saved fits it too.
TEST_F(FrameTest, ARememberedPlaceIsBroughtBackInsideTheWorkArea)
{
    // A fixed work area makes the expected places independent of the desktop the test runs on.
    RECT work{0, 0, 1280, 800};
    ASSERT_TRUE(::SystemParametersInfo(SPI_SETWORKAREA, 0, &work, 0));
    // The frame of the window shown (the off-screen desktop draws one too).
    const RECT frameSides = AfxGetWindowFrameThickness(frame->GetSafeHwnd());
    // The outermost edges a restored window may take: the work area moved inwards by the frame on
    // each side.
    const LONG left = frameSides.left, top = frameSides.top;
    const LONG right = work.right - frameSides.right, bottom = work.bottom - frameSides.bottom;
    CRegistryKey key;
    ASSERT_TRUE(key.Open("TestWindowPlacementFits"));
    key.WriteDWord("Maximized", 0);
    key.WriteDWord("Iconized", 0);
    // The first rectangle is too large both ways and shrinks to the allowed area. The second is
    // 800 by 600 and fits, so it keeps its size and moves to the top left. The third, 400 by 300,
    // lies beyond the far corner and is pushed back to the bottom right. The last already fits and
    // stays as it is.
    const struct {
        const char* stored;
        CRect restored;
    } cases[] = {
        {"0 0 1600 1000", CRect(left, top, right, bottom)},
        {"-500 -400 300 200", CRect(left, top, left + 800, top + 600)},
        {"2000 1500 2400 1800", CRect(right - 400, bottom - 300, right, bottom)},
        {"100 80 900 680", CRect(100, 80, 900, 680)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        key.WriteString("Rect", c.stored);
        // A new object for each case, so that nothing read for the previous one can carry over.
        CWindowPlacement placement;
        placement.Exchange(FALSE, &key, PLACEMENT_FULL);
        EXPECT_EQ(SW_SHOWNORMAL, placement.ApplyToWindow(frame, PLACEMENT_FULL));
        WINDOWPLACEMENT shown = {};
        // GetWindowPlacement requires the length to be filled in before the call.
        shown.length = sizeof(shown);
        ASSERT_TRUE(frame->GetWindowPlacement(&shown));
        EXPECT_EQ(RectText(c.restored), RectText(shown.rcNormalPosition));
    }
    // Saved as it fits.
    frame->MoveWindow(1000, 700, 400, 300);
    CWindowPlacement captured;
    ASSERT_TRUE(captured.CaptureFromWindow(frame, PLACEMENT_FULL));
    EXPECT_EQ(RectText(CRect(right - 400, bottom - 300, right, bottom)), RectText(captured.m_rect));
    // A position alone is brought back with the window's size.
    key.WriteString("TopLeft", "3000 2000");
    // The stored text holds no size; the 400 by 300 expected below is what the window got from
    // MoveWindow above.
    CWindowPlacement position;
    position.Exchange(FALSE, &key, PLACEMENT_POSITION);
    position.ApplyToWindow(frame, PLACEMENT_POSITION);
    CRect placed;
    frame->GetWindowRect(&placed);
    EXPECT_EQ(RectText(CRect(right - 400, bottom - 300, right, bottom)), RectText(placed));
    key.Close();
    ::SystemParametersInfo(SPI_SETWORKAREA, 0, nullptr, 0);
}

TEST_F(FrameTest, HooksChainNewestFirst)
{
    std::vector<int> order;
    CCountingHook first, second;
    first.order = second.order = &order;
    first.tag = 1;
    second.tag = 2;
    first.HookWnd(frame);
    // Hooked later, so it stands in front of the first hook and sees each message before it.
    second.HookWnd(frame);
    frame->SendMessage(WM_USER + 77);
    EXPECT_EQ((std::vector<int>{2, 1}), order);
    // A null window takes a hook off. The older hook goes first here, which must leave the newer
    // one working.
    first.HookWnd(nullptr);
    order.clear();
    frame->SendMessage(WM_USER + 77);
    EXPECT_EQ((std::vector<int>{2}), order);
    // Both hooks are locals that end before TearDown destroys the frame, so they are taken off
    // while it still exists.
    second.HookWnd(nullptr);
    order.clear();
    frame->SendMessage(WM_USER + 77);
    EXPECT_TRUE(order.empty());
    EXPECT_EQ(3, GetMouseWheelScrollLines());
}

TEST(SystemColours, TableFollowsTheWindowsVersion)
{
    // The version code is a global shared with other tests, so it is put back below. The colour
    // table follows it only after RefreshSystemColours, hence a refresh after each change.
    int saved = g_nWindowsVersionCode;
    g_nWindowsVersionCode = 5;
    RefreshSystemColours();
    EXPECT_EQ(24, GetLastSystemColourIndex());
    // COLOR_MENUBAR is index 30, past the last index 24 of this table, so there is no brush for
    // it.
    EXPECT_EQ(nullptr, GetColourBrush(COLOR_MENUBAR));
    g_nWindowsVersionCode = saved;
    RefreshSystemColours();
    EXPECT_EQ(30, GetLastSystemColourIndex());
    HBRUSH brush = GetColourBrush(COLOR_BTNFACE);
    EXPECT_NE(nullptr, brush);
    // The same handle comes back for the same colour, so it is shared and a caller must not delete
    // it.
    EXPECT_EQ(brush, GetColourBrush(COLOR_BTNFACE));
    EXPECT_EQ(::GetSysColor(COLOR_BTNFACE), GetSystemColour(COLOR_BTNFACE));
    EXPECT_NE(nullptr, GetColourPen(COLOR_WINDOWTEXT));
}

TEST_F(FrameTest, ToolbarArrangementSavedRestoredAndReset)
{
    CMyToolBar bar;
    ASSERT_TRUE(bar.CreateEx(frame));
    // Each row holds a command id, a style and a data value; an id of 0 makes a separator.
    const MYTBBUTTON table[] = {
        {0, 0, 0}, {61201, 0, 0}, {61202, 0, 0}, {0, 0, 0}, {0, 0, 0}, {61203, TBSTYLE_DROPDOWN, 7}, {61204, 0, 0}};
    bar.SetButtons(table, 7);
    EXPECT_EQ(7u, bar.m_buttonTable.size());
    // Separators stay in the table but take no image number. Button 61201 in row 1 gets 0, and
    // 61203 in row 5 gets 2, as only 61202 comes between them.
    EXPECT_EQ(0, bar.m_buttonTable[1].iBitmap);
    EXPECT_EQ(2, bar.m_buttonTable[5].iBitmap);
    EXPECT_EQ(7u, bar.m_buttonTable[5].dwData);
    // Reset: the whole table, without the doubled or leading separators.
    bar.SetButtonsFromIds({61204});
    NMHDR header = {};
    header.hwndFrom = bar.GetSafeHwnd();
    header.idFrom = (UINT_PTR)bar.GetDlgCtrlID();
    header.code = TBN_RESET;
    // Goes to the frame, the bar's parent, which is where a toolbar control sends its
    // notifications.
    frame->SendMessage(WM_NOTIFY, header.idFrom, (LPARAM)&header);
    CToolBarCtrl& ctrl = bar.GetToolBarCtrl();
    std::vector<int> ids;
    for (int i = 0; i < ctrl.GetButtonCount(); ++i) {
        TBBUTTON button = {};
        ctrl.GetButton(i, &button);
        // Separators are noted as 0 whatever command id they carry. Of the seven rows five remain:
        // the leading separator goes and the double one becomes single.
        ids.push_back((button.fsStyle & TBSTYLE_SEP) ? 0 : button.idCommand);
    }
    EXPECT_EQ((std::vector<int>{61201, 61202, 0, 61203, 61204}), ids);

    CString keyPath = GetAppRegistryPath() + "TestToolbar";
    bar.SetStateKey(HKEY_CURRENT_USER, keyPath, "Toolbar");
    ASSERT_TRUE(bar.SaveButtonState());
    // Changes the bar after saving, so that the five buttons found below can only come from the
    // stored state.
    bar.SetButtonsFromIds({61204});
    ASSERT_TRUE(bar.RestoreButtonState());
    EXPECT_EQ(5, ctrl.GetButtonCount());
    TBBUTTON last = {};
    // Position 3 counts the separator at 2, so it is 61203.
    ctrl.GetButton(3, &last);
    EXPECT_EQ(61203, last.idCommand);
}

// Handles the updates of 61301 and 61302 only; 61303 is left out so that the test can see what
// happens to an item without a handler.
class CPopupTarget : public CCmdTarget {
public:
    void OnUpdateOff(CCmdUI* ui) { ui->Enable(FALSE); }
    void OnUpdateNamed(CCmdUI* ui)
    {
        ui->Enable(TRUE);
        ui->SetText("Renamed item");
    }

protected:
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CPopupTarget, CCmdTarget)
    ON_UPDATE_COMMAND_UI(61301, &CPopupTarget::OnUpdateOff)
    ON_UPDATE_COMMAND_UI(61302, &CPopupTarget::OnUpdateNamed)
END_MESSAGE_MAP()

TEST_F(FrameTest, PopupMenuUpdatedAndTracked)
{
    CMyPopupMenu menu;
    menu.SetOwnerAndPos(frame, 10, 10);
    menu.AddItem(MF_STRING, 61301, 0, "Off");
    menu.AddItem(MF_STRING, 61302, 0, "Named");
    menu.AddItem(MF_STRING, 61303, 0, "No handler");
    CPopupTarget target;
    // Runs the target's update handlers over the items. 61301 is greyed by its handler, 61302 is
    // enabled and renamed, and 61303 ends up greyed because nothing handles it.
    UpdatePopupMenuCommands(&menu, &target);
    EXPECT_TRUE(::GetMenuState(menu.m_hMenu, 0, MF_BYPOSITION) & MF_GRAYED);
    EXPECT_FALSE(::GetMenuState(menu.m_hMenu, 1, MF_BYPOSITION) & MF_GRAYED);
    EXPECT_STREQ("Renamed item", (const char*)menu.GetItem(1)->m_strText);
    EXPECT_TRUE(::GetMenuState(menu.m_hMenu, 2, MF_BYPOSITION) & MF_GRAYED);
    // The owner handles no command: items keep the states set above.
    frame->m_bAutoMenuEnable = FALSE;
    // Queued before tracking starts, as no user is there to choose. TrackReturnCmd gives the
    // chosen id, or 0 when nothing was chosen.
    AfxPushMenuChoice(61302);
    EXPECT_EQ(61302u, menu.TrackReturnCmd(0));
    AfxPushMenuChoice(61301); // greyed: cannot be chosen
    EXPECT_EQ(0u, menu.TrackReturnCmd(0));
    CMyPopupMenu empty;
    EXPECT_EQ(0u, empty.Track(0));
}

TEST(ToolWindows, RegisteredOnceAndClosedByTheNextPlainWindow)
{
    CMyWnd* first = new CMyWnd;
    // The window is allocated with new and set to delete itself, because it is closed from
    // elsewhere and not by this test.
    first->m_bAutoDelete = TRUE;
    ASSERT_TRUE(first->CreateEx(0, nullptr, "First", WS_POPUP | WS_VISIBLE, CRect(0, 0, 40, 20), nullptr, 0));
    first->Register();
    // Registering again must not add a second entry.
    first->Register();
    EXPECT_EQ(1u, GetToolWindowRegistry(TOOLWND_PLAIN).size());
    EXPECT_EQ(nullptr, ParentIfNotToolWindow(first));
    // Taken now, because building the next window closes this one and the pointer must not be used
    // after that.
    HWND hFirst = first->GetSafeHwnd();
    CMyWnd second; // a new plain window closes the registered one
    EXPECT_FALSE(::IsWindow(hFirst));
    EXPECT_TRUE(GetToolWindowRegistry(TOOLWND_PLAIN).empty());
    second.Unregister(); // not registered: nothing happens
}

} // namespace
