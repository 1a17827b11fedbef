// The colour button and its popup: named and custom colours in the field,
// arrow keys round the grid and its two text entries, clicks and Enter
// reporting the colour, and "Other Colours..." through the colour dialog.
#include "ui/colour_button.h"

#include "foundation/named_colours.h"
#include "platform/gui/file_dialog.h"
#include "platform/gui/frame_wnd.h"
#include "platform/gui/win_app.h"
#include "platform/gui/window_api.h"
#include "platform/gui/window_styles.h"
#include "platform/gui/window_table_qt.h"
#include "ui/settings.h"
#include "ui/system_colours.h"

#include <gtest/gtest.h>

#include "tests/support/window_pictures.h"

#include <vector>

namespace {

TEST(ColourItems, ArrowKeysRoundTheGrid)
{
    // The cells run from 0 to 48 in rows of 11, so the last row is short and holds 44 to 48. Down
    // from 33 gives 44, a cell, but down from 40 would give 51, past the end, and goes to the
    // "other" entry. Up from 14 gives 3; up from 3 leaves the grid for the default entry.
    struct Case {
        int hot;
        UINT key;
        // An absent entry is skipped on the way round: right from 48 goes to the "other" entry,
        // else to the default entry, else back to cell 0.
        BOOL hasDefault, hasOther;
        int expected;
    } cases[] = {
        {48, VK_RIGHT, TRUE, TRUE, COLOUR_ITEM_OTHER},
        {48, VK_RIGHT, TRUE, FALSE, COLOUR_ITEM_DEFAULT},
        {48, VK_RIGHT, FALSE, FALSE, 0},
        {0, VK_LEFT, TRUE, TRUE, COLOUR_ITEM_DEFAULT},
        {0, VK_LEFT, FALSE, TRUE, COLOUR_ITEM_OTHER},
        {0, VK_LEFT, FALSE, FALSE, 48},
        {11, VK_LEFT, TRUE, TRUE, 10},
        {10, VK_RIGHT, TRUE, TRUE, 11},
        {40, VK_DOWN, TRUE, TRUE, COLOUR_ITEM_OTHER},
        {33, VK_DOWN, TRUE, TRUE, 44},
        {3, VK_UP, TRUE, FALSE, COLOUR_ITEM_DEFAULT},
        {14, VK_UP, TRUE, TRUE, 3},
        {COLOUR_ITEM_DEFAULT, VK_LEFT, TRUE, TRUE, COLOUR_ITEM_OTHER},
        {COLOUR_ITEM_DEFAULT, VK_DOWN, TRUE, TRUE, 0},
        {COLOUR_ITEM_OTHER, VK_LEFT, TRUE, TRUE, 48},
        {COLOUR_ITEM_OTHER, VK_RIGHT, TRUE, TRUE, COLOUR_ITEM_DEFAULT},
        {COLOUR_ITEM_NONE, VK_RIGHT, FALSE, TRUE, COLOUR_ITEM_OTHER},
        {COLOUR_ITEM_NONE, VK_UP, FALSE, FALSE, 48},
    };
    // The item and key are added to the message because a failure in a loop would otherwise not
    // tell which row it came from.
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, NextColourItem(c.hot, c.key, c.hasDefault, c.hasOther)) << c.hot << " key " << c.key;
}

TEST(ColourItems, NamesOfNamedAndCustomColours)
{
    EXPECT_STREQ("Dark blue", GetNamedColourText(RGB(0, 0, 139)));
    CString grey = GetNamedColourText(RGB(192, 192, 192));
    // Find must give 0, so the name has to start with this text. The cut-off word fits both the
    // spelling grey and gray, and the next line checks that no term mark is left.
    EXPECT_EQ(0, grey.Find("Light gr")) << static_cast<const char*>(grey);
    EXPECT_EQ(grey.Find('~'), -1);
    // A colour outside the named table gets a general name; the prefix again fits either spelling.
    EXPECT_EQ(0, GetNamedColourText(RGB(1, 2, 3)).Find("Custom Colo"));
}

// Builds the read-only field and the owner-drawn button on a real frame, then hands the button to
// the class under test. Open and FieldText let the tests work it as a user would, through the
// frame and the field's window text.
class ColourButtonTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        frame = new CFrameWnd;
        ASSERT_TRUE(frame->Create(nullptr, "Text style"));
        frame->ShowWindow(SW_SHOW);
        ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | ES_READONLY, CRect(10, 10, 150, 30), frame, 200));
        // Detach makes the CEdit let go of its window, so the handle is kept here for reading the
        // text later.
        field = edit.Detach();
        ASSERT_TRUE(plain.Create("", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, CRect(152, 10, 172, 30), frame, 201));
        // All slots start white, so one set by a test or by the dialog stands out.
        for (int i = 0; i < 16; ++i)
            custom[i] = RGB(255, 255, 255);
        // The button works on this very array, not on a copy: a later test finds the dialog's
        // changes in custom. The array must therefore live as long as the button is in use.
        ASSERT_TRUE(button.Attach(nullptr, "The colour of the text.", plain.Detach(), custom, "Automatic"));
    }
    void TearDown() override
    {
        frame->DestroyWindow();
        AfxPumpUntilIdle();
    }
    // Sends the frame the WM_COMMAND that a click on button 201 would cause, then looks for the
    // popup among the top-level windows, since the click returns no pointer. Gives null when no
    // popup opened.
    CColourPopupWnd* Open()
    {
        ::SendMessage(frame->GetSafeHwnd(), WM_COMMAND, MAKEWPARAM(201, BN_CLICKED),
                      reinterpret_cast<LPARAM>(button.GetSafeHwnd()));
        CColourPopupWnd* popup = nullptr;
        ::EnumWindows(
            [](HWND hwnd, LPARAM found) -> BOOL {
                // Windows without a permanent object give null here, and a dynamic_cast of null is
                // null, so both those and other window classes are passed over.
                if (auto* p = dynamic_cast<CColourPopupWnd*>(CWnd::FromHandlePermanent(hwnd)))
                    *reinterpret_cast<CColourPopupWnd**>(found) = p;
                // Going on to the end means the last match wins, so a test should have one popup
                // open at a time.
                return TRUE;
            },
            reinterpret_cast<LPARAM>(&popup));
        return popup;
    }
    CString FieldText()
    {
        CString text;
        CWnd::FromHandle(field)->GetWindowText(text);
        return text;
    }
    CFrameWnd* frame = nullptr;
    CEdit edit;
    HWND field = nullptr;
    CButton plain;
    CColourButton button;
    COLORREF custom[16];
};

TEST_F(ColourButtonTest, FieldShowsTheColourAndItsName)
{
    button.SetColour(COLOUR_DEFAULT);
    EXPECT_STREQ("Automatic", FieldText());
    // The two colours show how the text colour is chosen: light grey keeps the normal window text
    // colour, while dark blue takes the window background colour so that the name stays readable.
    button.SetColour(RGB(192, 192, 192));
    EXPECT_EQ(RGB(192, 192, 192), button.m_field.m_crBackground);
    EXPECT_EQ(GetSystemColour(COLOR_WINDOWTEXT), button.m_field.m_crText);
    button.SetColour(RGB(0, 0, 139));
    EXPECT_STREQ("Dark blue", FieldText());
    EXPECT_EQ(GetSystemColour(COLOR_WINDOW), button.m_field.m_crText);
    // The user sees the colour: the field is filled with it, its name in white.
    QImage shown = GrabPicture(*CWnd::FromHandle(field), "colour_field_dark_blue");
    ASSERT_FALSE(shown.isNull());
    // Leaves out 3 pixels on each side so that the field's border does not count as fill or text.
    QRect inside = shown.rect().adjusted(3, 3, -3, -3);
    // The commonest pixel is the fill, since the letters cover only a small part. A small distance
    // is allowed instead of an exact match.
    EXPECT_LE(ColourDistance(CommonColour(shown, inside), qRgb(0, 0, 139)), 8);
    EXPECT_GT(InkPixels(shown, inside, qRgb(0, 0, 139), 160), 10) << "white text on dark blue";
    button.SetColour(RGB(1, 2, 3));
    EXPECT_EQ(0, FieldText().Find("Custom Colo"));
}

// The popup drops below its field as a pop-up: no title bar, no window buttons.
TEST_F(ColourButtonTest, ThePopupHasNoTitleBar)
{
    CColourPopupWnd* popup = Open();
    ASSERT_NE(nullptr, popup);
    const Qt::WindowFlags flags = AfxFindWindowRecord(popup->GetSafeHwnd())->outer->windowFlags();
    EXPECT_TRUE(flags.testFlag(Qt::FramelessWindowHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowTitleHint));
    popup->SendMessage(WM_KEYDOWN, VK_ESCAPE);
    AfxPumpUntilIdle();
}

TEST_F(ColourButtonTest, KeysPickACellAndTheFieldFollows)
{
    // The position in the named table is also the cell number, so the popup should mark cell 5.
    button.SetColour(g_aNamedColours[5].colour);
    CColourPopupWnd* popup = Open();
    ASSERT_NE(nullptr, popup);
    // The button is disabled while its popup is open, so a second one cannot be opened by
    // clicking; closing the popup enables it again.
    EXPECT_FALSE(button.IsWindowEnabled());
    EXPECT_EQ(5, popup->m_nInitialItem);
    // The marked cell is not the hot item. The hot item starts at none, so the first key leads to
    // the "other" entry and not from cell 5 to cell 6.
    popup->SendMessage(WM_KEYDOWN, VK_RIGHT); // from none: "Other Colours..."
    popup->SendMessage(WM_KEYDOWN, VK_RIGHT); // the default entry
    popup->SendMessage(WM_KEYDOWN, VK_RIGHT); // cell 0
    popup->SendMessage(WM_KEYDOWN, VK_DOWN);  // cell 11
    EXPECT_EQ(11, popup->m_nHotItem);
    popup->SendMessage(WM_KEYDOWN, VK_RETURN);
    // The chosen colour and the enabled button are checked only after the pump. The popup pointer
    // is not used again from here.
    AfxPumpUntilIdle();
    EXPECT_EQ(g_aNamedColours[11].colour, button.GetColour());
    EXPECT_TRUE(button.IsWindowEnabled());
}

TEST_F(ColourButtonTest, ClickOnTheDefaultEntryAndEscape)
{
    button.SetColour(RGB(1, 2, 3));
    CColourPopupWnd* popup = Open();
    ASSERT_NE(nullptr, popup);
    // This colour is not in the named table, so the "other" entry is marked.
    EXPECT_EQ(COLOUR_ITEM_OTHER, popup->m_nInitialItem);
    CPoint centre = popup->GetItemRect(COLOUR_ITEM_DEFAULT).CenterPoint();
    // GetItemRect and HitTest must agree: the centre of an item's rectangle has to lead back to
    // that item.
    EXPECT_EQ(COLOUR_ITEM_DEFAULT, popup->HitTest(centre));
    EXPECT_EQ(7, popup->HitTest(popup->GetItemRect(7).CenterPoint()));
    // Releasing the button is what picks an item; no press is needed before it.
    popup->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(centre.x, centre.y));
    AfxPumpUntilIdle();
    EXPECT_EQ(COLOUR_DEFAULT, button.GetColour());
    EXPECT_STREQ("Automatic", FieldText());

    popup = Open();
    ASSERT_NE(nullptr, popup);
    // The choice made above is marked when the popup opens again, and Escape must leave it as it
    // is.
    EXPECT_EQ(COLOUR_ITEM_DEFAULT, popup->m_nInitialItem);
    popup->SendMessage(WM_KEYDOWN, VK_ESCAPE);
    AfxPumpUntilIdle();
    EXPECT_EQ(COLOUR_DEFAULT, button.GetColour());
    EXPECT_TRUE(button.IsWindowEnabled());
}

TEST_F(ColourButtonTest, OtherColoursRunsTheColourDialog)
{
    CColourPopupWnd* popup = Open();
    ASSERT_NE(nullptr, popup);
    popup->SetHotItem(COLOUR_ITEM_OTHER);
    // Queued before Enter is sent, because Enter starts the colour dialog and the dialog takes its
    // answer from here.
    AfxPushColorAnswer(TRUE, RGB(10, 20, 30));
    popup->SendMessage(WM_KEYDOWN, VK_RETURN);
    AfxPumpUntilIdle();
    EXPECT_EQ(RGB(10, 20, 30), button.GetColour());

    popup = Open();
    ASSERT_NE(nullptr, popup);
    popup->SetHotItem(COLOUR_ITEM_OTHER);
    // FALSE stands for a cancelled dialog: the colour from the first round must remain, and the
    // button must still come back enabled.
    AfxPushColorAnswer(FALSE, 0);
    popup->SendMessage(WM_KEYDOWN, VK_RETURN);
    AfxPumpUntilIdle();
    EXPECT_EQ(RGB(10, 20, 30), button.GetColour());
    EXPECT_TRUE(button.IsWindowEnabled());
}

// The colour dialog shows the program's 16 custom colours; a colour the user adds there
// comes back into them (also when the dialog is cancelled) and marks the settings as
// changed.
TEST_F(ColourButtonTest, OtherColoursOffersAndTakesBackTheCustomColours)
{
    custom[3] = RGB(12, 34, 56);
    std::vector<COLORREF> shown;
    // Cleared so that a TRUE at the end can only come from this run of the dialog.
    g_bSettingsChanged = FALSE;
    CColourPopupWnd* popup = Open();
    ASSERT_NE(nullptr, popup);
    popup->SetHotItem(COLOUR_ITEM_OTHER);
    AfxPushColorAnswer(FALSE, 0, [&](COLORREF* colours) {
        // Copied before slot 15 is changed, so shown holds what the dialog was offered and not
        // what it gave back.
        shown.assign(colours, colours + 16);
        colours[15] = RGB(200, 100, 50);
    });
    popup->SendMessage(WM_KEYDOWN, VK_RETURN);
    AfxPumpUntilIdle();
    // Stops the test if the function never ran, since the reads below would then go past the end
    // of an empty vector.
    ASSERT_EQ(16u, shown.size());
    EXPECT_EQ(RGB(12, 34, 56), shown[3]);
    EXPECT_EQ(RGB(255, 255, 255), shown[0]);
    EXPECT_EQ(RGB(200, 100, 50), custom[15]);
    EXPECT_EQ(RGB(12, 34, 56), custom[3]);
    EXPECT_TRUE(g_bSettingsChanged);

    // Unchanged custom colours leave the settings alone.
    g_bSettingsChanged = FALSE;
    popup = Open();
    ASSERT_NE(nullptr, popup);
    popup->SetHotItem(COLOUR_ITEM_OTHER);
    // This time a colour is chosen but no slot is touched. The choice alone must not mark the
    // settings as changed, and slot 15 must still hold the colour added in the first round.
    AfxPushColorAnswer(TRUE, RGB(1, 1, 1), [&](COLORREF* colours) { shown.assign(colours, colours + 16); });
    popup->SendMessage(WM_KEYDOWN, VK_RETURN);
    AfxPumpUntilIdle();
    EXPECT_EQ(RGB(200, 100, 50), shown[15]);
    EXPECT_FALSE(g_bSettingsChanged);
    EXPECT_EQ(RGB(1, 1, 1), button.GetColour());
}

TEST(ColourPopup, DefaultColourWithoutDefaultEntryMarksNothing)
{
    CColourPopupWnd* popup = new CColourPopupWnd(10, 10, 10, 0, nullptr, COLOUR_DEFAULT, nullptr, "");
    // The default colour has no entry to mark here, and it must not fall to the "other" entry as a
    // custom colour would.
    EXPECT_EQ(COLOUR_ITEM_NONE, popup->m_nInitialItem);
    EXPECT_EQ(COLOUR_ITEM_NONE, popup->HitTest(CPoint(-5, -5)));
    CRect cell = popup->GetItemRect(0);
    // A cell is at least 18 wide. With an edge of 2 the second term is 2 * 2 + 7 = 11 and 18 wins;
    // it takes an edge of 6, giving 19, to go beyond that.
    EXPECT_EQ(std::max(18, 2 * ::GetSystemMetrics(SM_CXEDGE) + 7), cell.Width());
    popup->SendMessage(WM_KEYDOWN, VK_ESCAPE);
    AfxPumpUntilIdle();
}

} // namespace
