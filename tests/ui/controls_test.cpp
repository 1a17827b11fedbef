// The toolkit's own controls in a real window: list boxes with own items,
// searches, handlers and dependent buttons; buttons with popups and fields;
// edits with colours, change notification and text drag and drop.
#include "ui/ellipsis_text_button.h"
#include "ui/font_sel_combo_box.h"
#include "ui/my_button.h"
#include "ui/my_cmd_ui.h"
#include "ui/my_combo_box.h"
#include "ui/my_edit.h"
#include "ui/my_list_box.h"
#include "ui/my_tool_tip_ctrl.h"
#include "ui/system_colours.h"

#include "platform/gui/frame_wnd.h"
#include "platform/gui/paint_dc.h"
#include "platform/gui/static_ctrl.h"
#include "platform/gui/sys_colors.h"
#include "platform/gui/win_app.h"
#include "tests/support/memory_canvas.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace {

// A parent window that counts the EN_CHANGE notifications its handlers see.
class CHostWnd : public CFrameWnd {
public:
    int changes = 0;
    void OnEditChange() { ++changes; }

protected:
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CHostWnd, CFrameWnd)
    ON_EN_CHANGE(120, &CHostWnd::OnEditChange)
END_MESSAGE_MAP()

class ControlsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        host = new CHostWnd;
        ASSERT_TRUE(host->Create(nullptr, "Controls"));
        host->ShowWindow(SW_SHOW);
    }
    void TearDown() override { host->DestroyWindow(); }
    CHostWnd* host = nullptr;
};

std::vector<CString> Texts(CMyListBox& box)
{
    std::vector<CString> texts;
    for (int i = 0; i < box.GetCount(); ++i) {
        CString text;
        box.GetItemText(i, text);
        texts.push_back(text);
    }
    return texts;
}

TEST_F(ControlsTest, OwnItemsSearchInWrapOrder)
{
    CMyListBox box;
    box.m_bOwnItems = TRUE;
    ASSERT_TRUE(box.Create(WS_CHILD | WS_VISIBLE | LBS_NOTIFY, CRect(0, 0, 200, 100), host, 100));
    const char* names[] = {"Alpha", "beta", "Gamma", "b", "Delta", "Beta"};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(i, box.AddString(names[i], i));
    CListOrComboRef ref(&box);
    EXPECT_EQ(2, ref.GetItemImage(2));
    EXPECT_EQ(5, box.FindString(3, "BE")); // looks at 4, 5, 0, 1, 2, 3
    EXPECT_EQ(1, box.FindString(-1, "be"));
    EXPECT_EQ(-1, box.FindString(-1, ""));
    EXPECT_EQ(3, box.FindStringExact(-1, "B"));
    EXPECT_EQ(-1, box.FindString(-1, "Betamax"));
    EXPECT_EQ(2, box.SelectString(-1, "gam"));
    EXPECT_STREQ("Gamma", (const char*)box.GetSelectedText());
    EXPECT_EQ(2, box.SetItemData(2, 77));
    EXPECT_EQ(77u, box.GetItemData(2));
    EXPECT_EQ((DWORD_PTR)-1, box.GetItemData(17));
    EXPECT_EQ(2, ref.FindItemData(-1, 77));
    box.ResetContent();
    EXPECT_EQ(0, box.GetCount());
    EXPECT_TRUE(box.m_ownItems.empty());
}

TEST_F(ControlsTest, HandlersAndDependentButtons)
{
    CMyListBox box;
    ASSERT_TRUE(box.Create(WS_CHILD | WS_VISIBLE | LBS_NOTIFY | LBS_EXTENDEDSEL, CRect(0, 0, 200, 100), host, 101));
    for (const char* name : {"a", "b", "c", "d"})
        box.AddString(name);
    CMyButton up;
    ASSERT_TRUE(up.Create("Up", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, CRect(0, 110, 50, 130), host, 102));
    CSimpleListBoxOrComboBoxHandler<LBH_MOVE_UP> moveUp;
    MakeControlDependOnList(&up, &box, &moveUp, LBD_ONE_SELECTED | LBD_MANY_SELECTED | LBD_NOT_FIRST, 1);
    EXPECT_FALSE(up.IsWindowEnabled()); // nothing selected
    box.SetSel(0);
    box.SetSel(2);
    box.m_depCtrls.Update();
    EXPECT_FALSE(up.IsWindowEnabled()); // the first item is selected
    box.m_depCtrls.RunHandler(&moveUp);
    EXPECT_EQ((std::vector<CString>{"a", "c", "b", "d"}), Texts(box));
    box.SetSel(-1, FALSE);
    box.SetSel(3);
    box.m_depCtrls.Update();
    EXPECT_TRUE(up.IsWindowEnabled());
    // The button's click runs its handler over the selection.
    host->SendMessage(WM_COMMAND, MAKEWPARAM(102, BN_CLICKED), (LPARAM)up.GetSafeHwnd());
    EXPECT_EQ((std::vector<CString>{"a", "c", "d", "b"}), Texts(box));
}

TEST_F(ControlsTest, DeleteSelectsTheNextItem)
{
    CMyListBox box;
    ASSERT_TRUE(box.Create(WS_CHILD | WS_VISIBLE | LBS_NOTIFY, CRect(0, 0, 200, 100), host, 103));
    box.AddString("one");
    box.AddString("two");
    CSimpleListBoxOrComboBoxHandler<LBH_DELETE_SELECT_NEXT> remove;
    box.SetCurSel(1);
    box.m_depCtrls.RunHandler(&remove);
    EXPECT_EQ(1, box.GetCount());
    EXPECT_EQ(0, box.GetCurSel());
    box.m_depCtrls.RunHandler(&remove);
    EXPECT_EQ(0, box.GetCount());
    EXPECT_EQ(-1, box.GetCurSel());
}

TEST_F(ControlsTest, FillKeepsOrClampsTheSelection)
{
    CMyListBox box;
    ASSERT_TRUE(box.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 100), host, 104));
    CListOrComboRef ref(&box);
    CStringArray texts;
    for (const char* t : {"w", "x", "y", "z"})
        texts.Add(t);
    ASSERT_TRUE(ref.Fill(&texts, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr));
    box.SetCurSel(3);
    texts.RemoveAt(3);
    texts.RemoveAt(2);
    ASSERT_TRUE(ref.Fill(&texts, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr));
    EXPECT_EQ(1, box.GetCurSel());
    EXPECT_EQ(1u, box.GetItemData(1));
}

// Each column starts after the widest text of the one before, in quarters of
// the character width; a column as wide as 100 million characters, or wider
// than an int holds, keeps the stops rising and within an int.
TEST(TabStopsForWidths, StartEachColumnAfterTheWidestTextBefore)
{
    constexpr int kMax = std::numeric_limits<int>::max();
    struct Case {
        std::vector<int> widths;
        int unit;
        std::vector<int> stops;
        int extent;
    };
    const Case cases[] = {
        {{}, 7, {}, 2},
        {{70}, 7, {44}, 79},
        {{70, 14}, 7, {44, 56}, 100},
        {{0, 0}, 1, {4, 8}, 4},
        {{700'000'000}, 7, {400'000'004}, 700'000'009},
        {{700'000'000, 700'000'000}, 7, {400'000'004, 800'000'008}, 1'400'000'016},
        {{700'000'000, 70}, 1, {kMax, kMax}, 700'000'074},
        {{kMax, kMax}, 1, {kMax, kMax}, kMax},
        {{kMax, 70}, 7, {1'227'133'516, 1'227'133'560}, kMax},
    };
    for (const Case& test : cases) {
        const CListOrComboRef::CTabStops tabs = CListOrComboRef::TabStopsForWidths(test.widths, test.unit);
        const std::string widths = ::testing::PrintToString(test.widths);
        EXPECT_EQ(test.stops, tabs.stops) << widths;
        EXPECT_EQ(test.extent, tabs.extent) << widths;
    }
}

TEST_F(ControlsTest, ButtonPopupPositionsAndFields)
{
    CStatic label;
    label.Create("Date:", WS_CHILD | WS_VISIBLE, CRect(0, 0, 40, 20), host, 110);
    CMyEdit edit;
    edit.Create(WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(40, 0, 120, 20), host, 111);
    CMyButton button;
    button.Create("", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, CRect(120, 0, 140, 20), host, 112);
    CRect rect;
    button.GetWindowRect(&rect);
    button.m_nGlyph = GLYPH_DOTS;
    EXPECT_EQ(CPoint(rect.left, rect.bottom), button.GetPopupAltPos());
    EXPECT_EQ(CPoint(rect.left, rect.top), button.GetPopupPos());
    button.m_nGlyph = GLYPH_RIGHT;
    EXPECT_EQ(CPoint(rect.right, rect.top), button.GetPopupAltPos());
    button.m_nGlyph = 6;
    EXPECT_EQ(CPoint(0, 0), button.GetPopupPos());
    button.EnableWithField(FALSE);
    EXPECT_FALSE(button.IsWindowEnabled());
    EXPECT_FALSE(edit.IsWindowEnabled());
    EXPECT_FALSE(label.IsWindowEnabled());
    button.EnableWithField(TRUE);
    EXPECT_TRUE(label.IsWindowEnabled());
}

TEST_F(ControlsTest, PressedButtonDrawsShifted)
{
    CMyButton button;
    button.Create("", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, CRect(0, 0, 30, 30), host, 113);
    button.m_nGlyph = GLYPH_DOTS;
    auto drawDots = [&](UINT state) {
        CMemoryCanvas canvas(30, 30);
        DRAWITEMSTRUCT dis = canvas.DrawItemFor(ODT_BUTTON, state);
        button.DrawItem(&dis);
        // The leftmost dark pixel of the dots' row.
        int found = -1;
        for (int y = 29; y >= 0 && found < 0; --y)
            for (int x = 0; x < 30; ++x)
                if (canvas.dc.GetPixel(x, y) == GetSystemColour(COLOR_BTNTEXT) && found < 0)
                    found = x * 100 + y;
        return found;
    };
    int normal = drawDots(0);
    int pressed = drawDots(ODS_SELECTED);
    ASSERT_GE(normal, 0);
    EXPECT_EQ(normal + 101, pressed); // one right, one down
}

TEST_F(ControlsTest, EditColoursNotifyAndDrop)
{
    CMyEdit edit;
    ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(0, 0, 200, 20), host, 120));
    EXPECT_TRUE(edit.m_bRegistered);
    edit.SetWindowText("quiet");
    EXPECT_EQ(0, host->changes);
    edit.m_bNotifyOnSetText = TRUE;
    int before = host->changes;
    edit.SetWindowText("loud");
    EXPECT_EQ(before + 1, host->changes);

    COLORREF previous = edit.SetBkColour(RGB(255, 255, 0));
    EXPECT_EQ(GetSystemColour(COLOR_WINDOW), previous);
    EXPECT_TRUE(edit.m_bCustomColours);
    EXPECT_NE(nullptr, edit.m_pBrush);

    // A drop replaces the selection; without one it goes in at the caret.
    edit.m_bNotifyOnSetText = FALSE;
    edit.SetWindowText("Hello world");
    edit.SetSel(6, 11);
    CDragData data;
    data.SetText("there");
    EXPECT_TRUE(edit.CanAcceptData(&data));
    EXPECT_EQ((DROPEFFECT)DROPEFFECT_MOVE, edit.OnDragEnter(&edit, &data, 0, CPoint(5, 5)));
    EXPECT_EQ((DROPEFFECT)DROPEFFECT_COPY, edit.OnDragOver(&edit, &data, MK_CONTROL, CPoint(6, 5)));
    EXPECT_EQ((DROPEFFECT)DROPEFFECT_NONE, edit.OnDragOver(&edit, &data, MK_CONTROL | MK_SHIFT, CPoint(7, 5)));
    edit.OnDropEx(&edit, &data, DROPEFFECT_MOVE, DROPEFFECT_MOVE, CPoint(6, 5));
    CString text;
    edit.GetWindowText(text);
    EXPECT_STREQ("Hello there", (const char*)text);

    // The end of a move drag without a selection empties the edit.
    edit.SetSel(-1, 0);
    edit.OnDragDone(DROPEFFECT_MOVE);
    edit.GetWindowText(text);
    EXPECT_STREQ("", (const char*)text);
}

TEST_F(ControlsTest, DragStartsPastTheThresholdAndNotFromPasswords)
{
    CMyEdit edit;
    ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 20), host, 121));
    edit.SetWindowText("drag me");
    static int drags = 0;
    drags = 0;
    GetDragDropPlatform().doDragDrop = [](CWnd*, CDragData& data, DROPEFFECT effects) -> DROPEFFECT {
        ++drags;
        EXPECT_STREQ("drag me", (const char*)data.GetText());
        EXPECT_EQ((DROPEFFECT)(DROPEFFECT_COPY | DROPEFFECT_MOVE), effects);
        return DROPEFFECT_COPY;
    };
    edit.m_bDragArmed = TRUE;
    edit.m_ptDragStart = CPoint(10, 10);
    EXPECT_EQ(0, edit.CDragDropHelper::OnMouseMove(&edit, 0, CPoint(15, 15)));
    EXPECT_EQ(1, edit.CDragDropHelper::OnMouseMove(&edit, 0, CPoint(16, 15)));
    EXPECT_EQ(1, drags);
    EXPECT_FALSE(edit.m_bDragArmed);
    CString text;
    edit.GetWindowText(text);
    EXPECT_STREQ("drag me", (const char*)text); // a copy keeps the text

    CMyEdit password;
    ASSERT_TRUE(password.Create(WS_CHILD | WS_VISIBLE | ES_PASSWORD, CRect(0, 30, 200, 50), host, 122));
    password.SetWindowText("secret");
    password.m_bDragArmed = TRUE;
    EXPECT_EQ(0, password.CDragDropHelper::OnMouseMove(&password, 0, CPoint(50, 50)));
    EXPECT_EQ(1, drags);
    GetDragDropPlatform().doDragDrop = nullptr;
}

TEST_F(ControlsTest, TooltipTextsAndRadioGroups)
{
    CMyToolTipCtrl tips;
    tips.SetOwnerWnd(host);
    CButton first, second, third;
    first.Create("A", WS_CHILD | WS_VISIBLE | BS_AUTORADIOBUTTON | WS_GROUP, CRect(0, 0, 50, 20), host, 130);
    second.Create("B", WS_CHILD | WS_VISIBLE | BS_AUTORADIOBUTTON, CRect(0, 20, 50, 40), host, 131);
    third.Create("C", WS_CHILD | WS_VISIBLE | BS_AUTORADIOBUTTON | WS_GROUP, CRect(0, 40, 50, 60), host, 132);
    tips.SetDlgItemToolText(host, 130, "Choose ~Animal~ kind\r\nMore detail");
    EXPECT_EQ(-1, tips.GetDlgItemToolText(host, 130).Find('~'));
    CString display = tips.GetDisplayText(first.GetSafeHwnd());
    EXPECT_EQ(-1, display.Find("More detail"));
    EXPECT_NE(-1, display.Find("TIP:"));
    tips.AddDlgItemTool(host, 130);
    EXPECT_EQ(tips.GetToolTextForWnd(&first), tips.GetToolTextForWnd(&second));
    EXPECT_TRUE(tips.GetToolTextForWnd(&third).IsEmpty());
    // Appending: the first text has no empty line before it.
    tips.AppendToolText(&third, "One");
    tips.AppendToolText(&third, "Two");
    EXPECT_STREQ("One\r\n\r\nTwo", (const char*)tips.GetToolTextForWnd(&third));
    tips.SetToolText(&third, "");
    EXPECT_STREQ("One\r\n\r\nTwo", (const char*)tips.GetToolTextForWnd(&third));
    tips.RemoveTool(&third);
    EXPECT_TRUE(tips.GetToolTextForWnd(&third).IsEmpty());
    EXPECT_EQ(30000, tips.GetAutoPopDelay());
}

TEST_F(ControlsTest, ReadOnlyForEditsInsteadOfDisabled)
{
    CMyEdit edit;
    ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 100, 20), host, 140));
    CButton button;
    ASSERT_TRUE(button.Create("B", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(0, 30, 50, 50), host, 141));
    CMyCmdUI ui;
    ui.m_bReadOnlyForEdits = TRUE;
    ui.m_nID = 140;
    ui.m_pOther = &edit;
    ui.Enable(FALSE);
    EXPECT_TRUE(edit.IsWindowEnabled());
    EXPECT_TRUE(edit.GetStyle() & ES_READONLY);
    EXPECT_TRUE(ui.m_bEnableChanged);
    ui.Enable(TRUE);
    EXPECT_FALSE(edit.GetStyle() & ES_READONLY);
    ui.m_pOther = &button;
    ui.m_nID = 141;
    ui.Enable(FALSE);
    EXPECT_FALSE(button.IsWindowEnabled());
}

TEST_F(ControlsTest, ComboOffersItsDefaultTextWhenEmpty)
{
    CMyComboBox combo;
    ASSERT_TRUE(combo.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWN, CRect(0, 0, 120, 100), host, 150));
    combo.AddString("Alpha");
    combo.AddString("Bravo");
    combo.m_strDefaultText = "Bra";
    combo.SetCurSel(-1);
    combo.SetWindowText("");
    host->SendMessage(WM_COMMAND, MAKEWPARAM(150, CBN_DROPDOWN), (LPARAM)combo.GetSafeHwnd());
    AfxPumpUntilIdle();
    EXPECT_EQ(1, combo.GetCurSel());
    EXPECT_EQ(0, combo.SelectStringOrFirst("zulu"));
}

TEST_F(ControlsTest, FlatButtonHoverFrame)
{
    CMyButton button;
    button.m_bFlat = TRUE;
    ASSERT_TRUE(button.Create("Flat", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, CRect(10, 10, 60, 30), host, 160));
    CRect rect;
    button.GetWindowRect(&rect);
    ::SetCursorPos(rect.CenterPoint().x, rect.CenterPoint().y);
    POINT at = {};
    ::GetCursorPos(&at);
    if (!rect.PtInRect(at))
        GTEST_SKIP() << "the pointer cannot be moved on this display";
    button.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
    EXPECT_TRUE(button.m_bHot);
    ::SetCursorPos(rect.right + 50, rect.bottom + 50);
    button.SendMessage(WM_TIMER, 1);
    EXPECT_FALSE(button.m_bHot);
}

class CClickTarget : public CFrameWnd {
public:
    int clicks = 0;
    LRESULT OnClickMessage(WPARAM wParam, LPARAM)
    {
        clicks += (int)wParam;
        return 0;
    }

protected:
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CClickTarget, CFrameWnd)
    ON_MESSAGE(WM_USER + 300, &CClickTarget::OnClickMessage)
END_MESSAGE_MAP()

TEST_F(ControlsTest, EllipsisButtonColoursAndClickMessage)
{
    CEllipsisTextButton button;
    ASSERT_TRUE(button.Create("A rather long text that will not fit", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW,
                              CRect(0, 0, 60, 20), host, 170));
    EXPECT_EQ(NO_COLOUR, button.m_crText);
    button.SetTextColours(RGB(200, 0, 0), TRUE);
    EXPECT_EQ(RGB(200, 0, 0), button.m_crText);
    EXPECT_EQ(RGB(200, 0, 0), button.m_crDisabledText);
    button.SetTextColours(NO_COLOUR, TRUE);
    EXPECT_EQ(NO_COLOUR, button.m_crDisabledText);
    button.SetTextStyle(nullptr);
    EXPECT_FALSE(button.m_bPlainDrawing);
    EXPECT_TRUE(button.m_strTextStyle.IsEmpty());
    button.SetDrawTextFormat(DT_LEFT | DT_SINGLELINE);
    EXPECT_TRUE(button.m_bPlainDrawing);

    CClickTarget* target = new CClickTarget;
    ASSERT_TRUE(target->Create(nullptr, "Target"));
    button.SetClickMessage(target->GetSafeHwnd(), WM_USER + 300, 3, 0, FALSE);
    host->SendMessage(WM_COMMAND, MAKEWPARAM(170, BN_CLICKED), (LPARAM)button.GetSafeHwnd());
    EXPECT_EQ(3, target->clicks);
    target->DestroyWindow();
}

// Whether a button draws a text whole: on its one line, or wrapped on the lines of a tall
// button, inside its sunken frame or without one.
TEST_F(ControlsTest, EllipsisButtonKnowsWhichTextsItShowsWhole)
{
    struct Case {
        const char* text;
        int cx, cy;
        BOOL bFrame;
        BOOL bWhole;
    };
    const Case cases[] = {
        {"Pick", 60, 20, TRUE, TRUE},
        {"A rather long text that will not fit", 60, 20, TRUE, FALSE},
        {"A rather long text", 60, 120, TRUE, TRUE},
        {"A rather long text that needs more lines than a box of two has", 60, 40, TRUE, FALSE},
        {"Unbreakablelongword", 60, 120, TRUE, FALSE},
        {"", 60, 20, TRUE, TRUE},
    };
    int nId = 180;
    for (const Case& test : cases) {
        SCOPED_TRACE(test.text);
        CEllipsisTextButton button;
        ASSERT_TRUE(
            button.Create(test.text, WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, CRect(0, 0, test.cx, test.cy), host, nId++));
        button.SetSunkenFrame(test.bFrame);
        EXPECT_EQ(test.bWhole, button.ShowsWhole(test.text));
    }
    // The frame's two pixels on each side count: a text just wide enough for the whole
    // button shows whole only without it.
    CEllipsisTextButton button;
    ASSERT_TRUE(button.Create("Pick", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, CRect(0, 0, 60, 20), host, nId));
    CFont font;
    font.CreatePointFont(90, "Arial");
    button.SetFont(&font);
    CClientDC dc(&button);
    CFont* pOld = dc.SelectObject(&font);
    const int nWidth = dc.GetTextExtent("Pick").cx;
    dc.SelectObject(pOld);
    button.MoveWindow(0, 0, nWidth + 2, 20);
    EXPECT_FALSE(button.ShowsWhole("Pick"));
    button.SetSunkenFrame(FALSE);
    EXPECT_TRUE(button.ShowsWhole("Pick"));
}

void ThreeFonts(CDC*, std::vector<ENUMERATEDFONT>& fonts)
{
    auto add = [&](const char* face, DWORD type, BYTE pitch, BYTE charSet) {
        ENUMERATEDFONT font = {};
        strncpy(font.lf.lfFaceName, face, sizeof(font.lf.lfFaceName) - 1);
        font.lf.lfCharSet = charSet;
        font.fontType = type;
        font.pitchAndFamily = pitch;
        fonts.push_back(font);
    };
    add("Proportional", TRUETYPE_FONTTYPE, TMPF_FIXED_PITCH, 0);
    add("Typewriter", TRUETYPE_FONTTYPE, 0, 0);
    add("Bitmap Font", 0, 0, 0);
    add("Symbols", TRUETYPE_FONTTYPE, 0, 2);
}

TEST_F(ControlsTest, FontComboListsTrueTypeAnsiFonts)
{
    EnumerateFontsFunc systemFonts = g_pfnEnumerateFonts;
    g_pfnEnumerateFonts = &ThreeFonts;
    CFontSelComboBox all;
    ASSERT_TRUE(all.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS,
                           CRect(0, 0, 150, 120), host, 180));
    EXPECT_EQ(2, all.GetCount());
    CFontSelComboBox fixed;
    fixed.m_bFixedPitchOnly = TRUE;
    ASSERT_TRUE(fixed.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS,
                             CRect(0, 0, 150, 120), host, 181));
    ASSERT_EQ(1, fixed.GetCount());
    fixed.SetCurSel(0);
    EXPECT_STREQ("Typewriter", (const char*)fixed.GetSelectedFaceName());
    g_pfnEnumerateFonts = systemFonts;
}

TEST_F(ControlsTest, FontComboListsTheInstalledFontsByDefault)
{
    CFontSelComboBox all;
    ASSERT_TRUE(all.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS,
                           CRect(0, 0, 150, 120), host, 182));
    EXPECT_GE(all.FindStringExact(-1, "Liberation Sans"), 0);
    CFontSelComboBox fixed;
    fixed.m_bFixedPitchOnly = TRUE;
    ASSERT_TRUE(fixed.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS,
                             CRect(0, 0, 150, 120), host, 183));
    EXPECT_GE(fixed.FindStringExact(-1, "Liberation Mono"), 0);
    EXPECT_LT(fixed.FindStringExact(-1, "Liberation Sans"), 0);
}

TEST_F(ControlsTest, OwnItemsDrawTheirImageBesideTheText)
{
    CMemoryCanvas canvas(120, 18);
    CListBoxOrComboBoxMixin::CItem item;
    item.m_nImage = 1; // the open folder of the command images
    item.m_strText = "Folder";
    DrawOwnListItem(&canvas.dc, CRect(0, 0, 120, 18), &item, nullptr, RGB(0, 0, 0), RGB(255, 255, 255), FALSE);
    int folderPixels = 0, magenta = 0;
    for (int y = 0; y < 18; ++y) {
        for (int x = 0; x < 24; ++x) {
            COLORREF c = canvas.dc.GetPixel(x, y);
            folderPixels += c == RGB(255, 204, 51);
            magenta += c == RGB(255, 0, 255);
        }
    }
    EXPECT_GT(folderPixels, 10);
    EXPECT_EQ(0, magenta); // transparent
}

TEST_F(ControlsTest, TextDroppedThroughThePlatformsDragLoop)
{
    CMyEdit edit;
    ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 20), host, 190));
    edit.SetWindowText("ab");
    edit.SetSel(1, 1);
    COleDataSource data;
    data.CacheText("XY");
    DROPEFFECT effect = AfxSimulateDrop(&edit, data, CPoint(5, 5), 0);
    EXPECT_EQ((DROPEFFECT)DROPEFFECT_MOVE, effect);
    CString text;
    edit.GetWindowText(text);
    EXPECT_STREQ("aXYb", (const char*)text);
    // A read-only edit takes no drops.
    edit.SetReadOnly(TRUE);
    EXPECT_EQ((DROPEFFECT)DROPEFFECT_NONE, AfxSimulateDrop(&edit, data, CPoint(5, 5), 0));

    // A drag from the edit runs the platform's loop; a move takes the text away.
    CMyEdit source;
    ASSERT_TRUE(source.Create(WS_CHILD | WS_VISIBLE, CRect(0, 30, 200, 50), host, 191));
    source.SetWindowText("moved");
    AfxSetDragDropHook([](COleDataSource& dragged, DROPEFFECT allowed) -> DROPEFFECT {
        COleDataObject object;
        dragged.CopyTo(object);
        EXPECT_TRUE(object.IsDataAvailable(CF_TEXT));
        return allowed & DROPEFFECT_MOVE;
    });
    source.m_bDragArmed = TRUE;
    source.m_ptDragStart = CPoint(0, 0);
    EXPECT_EQ(1, source.CDragDropHelper::OnMouseMove(&source, 0, CPoint(20, 0)));
    AfxSetDragDropHook(nullptr);
    source.GetWindowText(text);
    EXPECT_STREQ("", (const char*)text);
}

} // namespace
