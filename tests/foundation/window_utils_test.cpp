/*
 * Checks menu search, machine power levels, window measurements, drawing helpers and modifier keys
 * against menus, windows and a bitmap that each test builds for itself. The menu tests fill
 * submenus first, hand their handles to a parent and then search from the bar downwards.
 * Owner-drawn text passes through the global g_pfnOwnerDrawnMenuText, the one piece of state a
 * test changes, so its earlier value is kept and put back.
 */
#include "foundation/machine_power.h"
#include "foundation/window_utils.h"

#include "platform/gui/menu.h"

#include <gtest/gtest.h>

namespace {

TEST(MenuSearch, ItemsByTextAndSubmenusByPath)
{
    CMenu bar, file, recent, edit, plain;
    ASSERT_TRUE(bar.CreateMenu());
    ASSERT_TRUE(file.CreatePopupMenu());
    ASSERT_TRUE(recent.CreatePopupMenu());
    ASSERT_TRUE(edit.CreatePopupMenu());
    recent.AppendMenu(MF_STRING, 10, "One");
    file.AppendMenu(MF_STRING, 11, "&Open");
    file.AppendMenu(MF_STRING, 12, "Recent &Files (none)"); // no submenu: skipped
    // Detach makes the wrapper give up its handle, since the parent menu takes the submenu over.
    file.AppendMenu(MF_POPUP, (UINT_PTR)recent.Detach(), "Recent &Files");
    edit.AppendMenu(MF_STRING, 13, "&Copy");
    bar.AppendMenu(MF_POPUP, (UINT_PTR)file.Detach(), "&File");
    bar.AppendMenu(MF_POPUP, (UINT_PTR)edit.Detach(), "&Edit");

    EXPECT_EQ(0, FindMenuItemByText(&bar, "&File", MENUFIND_EXACT));
    EXPECT_EQ(-1, FindMenuItemByText(&bar, "File", MENUFIND_EXACT)); // the "&" is part of the text
    // Without MENUFIND_EXACT a part of the text is enough and the "&" does not count: "Ed" finds
    // "&Edit".
    EXPECT_EQ(1, FindMenuItemByText(&bar, "Ed", 0));
    EXPECT_EQ(-1, FindMenuItemByText(nullptr, "File", 0));

    // Starts at a value no item here has, so the 2 below proves that the search wrote it.
    int position = 7;
    CMenu* found = FindSubMenuByPath(&bar, "File|Recent", 0, &position);
    ASSERT_NE(nullptr, found);
    EXPECT_EQ(2, position);
    EXPECT_EQ(1, found->GetMenuItemCount());
    // In a path even an exact match ignores "&", unlike FindMenuItemByText, and blanks around each
    // part are dropped.
    found = FindSubMenuByPath(&bar, " File | Recent Files ", MENUFIND_EXACT, &position);
    ASSERT_NE(nullptr, found);
    EXPECT_EQ(2, position);
    EXPECT_EQ(nullptr, FindSubMenuByPath(&bar, "File|Missing", 0, &position));
    EXPECT_EQ(-1, position);
    // "&Copy" exists but opens no submenu, so a path cannot end there.
    EXPECT_EQ(nullptr, FindSubMenuByPath(&bar, "Edit|Copy", 0, &position));
    bar.DestroyMenu();
}

// Owner-drawn items keep their text in their item data: the finders read it
// through the reader the menu code sets.
const char* const kOwnTexts[] = {"&Database", "&Debug"};

BOOL ReadTestText(ULONG_PTR data, CString* text)
{
    // Must loop by reference: the item data is the address of an array slot, and a copied pointer
    // would have another address.
    for (const char* const& own : kOwnTexts) {
        if (data == reinterpret_cast<ULONG_PTR>(&own)) {
            *text = own;
            return TRUE;
        }
    }
    return FALSE;
}

TEST(MenuSearch, OwnerDrawnTextsComeFromTheReader)
{
    CMenu bar, database;
    ASSERT_TRUE(bar.CreateMenu());
    ASSERT_TRUE(database.CreatePopupMenu());
    database.AppendMenu(MF_OWNERDRAW, 21, reinterpret_cast<LPCTSTR>(&kOwnTexts[1]));
    database.AppendMenu(MF_OWNERDRAW, 22, nullptr); // data the reader does not know
    bar.AppendMenu(MF_POPUP | MF_OWNERDRAW, (UINT_PTR)database.Detach(), reinterpret_cast<LPCTSTR>(&kOwnTexts[0]));

    OwnerDrawnMenuTextFunc saved = g_pfnOwnerDrawnMenuText;
    g_pfnOwnerDrawnMenuText = nullptr;
    // With no reader set, owner-drawn items have no text to match, so even the right name finds
    // nothing.
    EXPECT_EQ(nullptr, FindSubMenuByPath(&bar, "Database", MENUFIND_EXACT, nullptr));
    g_pfnOwnerDrawnMenuText = ReadTestText;
    int position = -1;
    CMenu* found = FindSubMenuByPath(&bar, "Database", MENUFIND_EXACT, &position);
    ASSERT_NE(nullptr, found);
    EXPECT_EQ(0, position);
    EXPECT_EQ(0, FindMenuItemByText(found, "&Debug", MENUFIND_EXACT));
    EXPECT_EQ(-1, FindMenuItemByText(found, "Nothing", 0));
    g_pfnOwnerDrawnMenuText = saved;
    bar.DestroyMenu();
}

// Pins both sides of the limits: 32 gives 0 and 33 gives 1, 256 gives 2 and 257 gives 3, 512 gives
// 3 and 513 gives 4. TRUE lowers the result: 96 falls from 2 to 0.
TEST(MachinePower, LevelsByMemoryAndSpeed)
{
    EXPECT_EQ(2, MachinePowerLevelFor(96, FALSE));
    EXPECT_EQ(2, MachinePowerLevelFor(1024, TRUE));
    EXPECT_EQ(0, MachinePowerLevelFor(96, TRUE));
    EXPECT_EQ(4, MachinePowerLevelFor(513, FALSE));
    EXPECT_EQ(3, MachinePowerLevelFor(512, FALSE));
    EXPECT_EQ(3, MachinePowerLevelFor(257, FALSE));
    EXPECT_EQ(2, MachinePowerLevelFor(256, FALSE));
    EXPECT_EQ(1, MachinePowerLevelFor(64, FALSE));
    EXPECT_EQ(1, MachinePowerLevelFor(33, FALSE));
    EXPECT_EQ(0, MachinePowerLevelFor(32, FALSE));
    // The real level depends on the computer, so only its range and its stability between calls
    // can be checked.
    int level = GetMachinePowerLevel();
    EXPECT_EQ(level, GetMachinePowerLevel());
    EXPECT_GE(level, 0);
    EXPECT_LE(level, 4);
}

} // namespace

#include "platform/gui/dc.h"
#include "platform/gui/gdi_object.h"
#include "platform/gui/sys_colors.h"
#include "platform/gui/wnd.h"

namespace {

TEST(WindowMetrics, ScrollBarsCountedIn)
{
    CWnd plain, scrolled;
    ASSERT_TRUE(plain.CreateEx(0, nullptr, "Plain", WS_POPUP, 0, 0, 200, 150, nullptr, nullptr));
    ASSERT_TRUE(scrolled.CreateEx(0, nullptr, "Scrolled", WS_POPUP | WS_BORDER | WS_VSCROLL | WS_HSCROLL, 0, 0, 200,
                                  150, nullptr, nullptr));
    // For the bordered window with both bars the allowance is one less than the system metric, for
    // example 16 for a metric of 17.
    CSize allowance = GetScrollBarAllowance(&scrolled);
    EXPECT_EQ(GetSystemMetrics(SM_CXVSCROLL) - 1, allowance.cx);
    EXPECT_EQ(GetSystemMetrics(SM_CYHSCROLL) - 1, allowance.cy);
    EXPECT_EQ(GetSystemMetrics(SM_CXVSCROLL), GetScrollBarAllowance(&plain).cx);

    CRect client, window;
    scrolled.GetClientRect(&client);
    scrolled.GetWindowRect(&window);
    CSize full = GetClientSizeWithScrollBars(&scrolled);
    EXPECT_EQ(client.Width() + allowance.cx, full.cx);
    EXPECT_EQ(client.Height() + allowance.cy, full.cy);
    // The frame is what remains after client area and scroll bars, so the bars are not counted
    // twice.
    CSize frame = GetNonClientExtent(&scrolled);
    EXPECT_EQ(window.Width() - full.cx, frame.cx);
    EXPECT_EQ(window.Height() - full.cy, frame.cy);

    plain.GetClientRect(&client);
    // The plain window has a nonzero allowance too, but without bars nothing is added to its
    // client size.
    EXPECT_EQ(client.Size(), GetClientSizeWithScrollBars(&plain));
    scrolled.DestroyWindow();
    plain.DestroyWindow();
}

TEST(Drawing, FillOnlyTheOverlapAndLeaveTheCallersRectangle)
{
    CDC dc;
    ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
    CBitmap bitmap;
    ASSERT_TRUE(bitmap.CreateBitmap(20, 20, 1, 32, nullptr));
    CBitmap* old = dc.SelectObject(&bitmap);
    CRect all(0, 0, 20, 20);
    // A bitmap created without bits has undefined contents, so the white fill gives the later
    // pixel checks a known start.
    dc.FillSolidRect(&all, RGB(255, 255, 255));
    CBrush black;
    black.CreateSolidBrush(RGB(0, 0, 0));
    // The overlap is (5,5) to (10,10): (7,7) lies in it, (2,2) only in the first rectangle and
    // (12,12) only in the second.
    FillRectPart(&dc, CRect(0, 0, 10, 10), CRect(5, 5, 15, 15), &black);
    EXPECT_EQ(RGB(0, 0, 0), dc.GetPixel(7, 7));
    EXPECT_EQ(RGB(255, 255, 255), dc.GetPixel(2, 2));
    EXPECT_EQ(RGB(255, 255, 255), dc.GetPixel(12, 12));
    FillRectPart(&dc, CRect(0, 0, 2, 2), CRect(18, 18, 20, 20), &black);
    EXPECT_EQ(RGB(255, 255, 255), dc.GetPixel(0, 0));

    const char* text = "Some text";
    CRect rect(0, 0, 20, 20);
    // DT_CALCRECT makes DrawText write the measured size into its rectangle, so an unchanged rect
    // shows that the helper works on a copy.
    DrawTextInRect(&dc, rect, text, -1, DT_CALCRECT | DT_SINGLELINE);
    EXPECT_EQ(CRect(0, 0, 20, 20), rect);
    EXPECT_STREQ("Some text", text);
    DrawTextInRect(&dc, rect, "", -1, DT_SINGLELINE);
    DrawTextInRect(&dc, rect, nullptr, -1, DT_SINGLELINE);
    // GDI cannot delete a bitmap while it is selected into a device context, so the old one goes
    // back first.
    dc.SelectObject(old);
}

TEST(Keyboard, NoModifiersHeldInTests) { EXPECT_EQ(0u, GetModifierKeyFlags()); }

} // namespace
