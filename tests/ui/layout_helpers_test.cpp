// Rectangle alignment, tooltip display texts and settings functions: the
// pure helpers of the toolkit.
#include "ui/button_image_layout.h"

#include "platform/gui/dc.h"
#include "platform/gui/gdi_api.h"
#include "ui/my_tool_tip_ctrl.h"
#include "ui/settings.h"

#include <gtest/gtest.h>

TEST(AlignRectInRect, AnchorsAndMargins)
{
    const RECT box = {10, 20, 110, 70}; // 100 x 50
    struct {
        int anchor;
        RECT expected;
    } cases[] = {
        // The margin is taken once from the room; centring splits the rest.
        {0, {46, 41, 76, 51}},  // centre
        {1, {46, 22, 76, 32}},  // top
        {2, {46, 58, 76, 68}},  // bottom
        {3, {78, 41, 108, 51}}, // right
        {4, {12, 41, 42, 51}},  // left
        {5, {78, 22, 108, 32}}, {6, {12, 22, 42, 32}},  {7, {78, 58, 108, 68}},
        {8, {12, 58, 42, 68}},  {42, {46, 41, 76, 51}},
    };
    for (const auto& c : cases) {
        CRect r = AlignRectInRect(30, 10, box, 2, 2, c.anchor);
        EXPECT_EQ(c.expected.left, r.left) << c.anchor;
        EXPECT_EQ(c.expected.top, r.top) << c.anchor;
        EXPECT_EQ(c.expected.right, r.right) << c.anchor;
        EXPECT_EQ(c.expected.bottom, r.bottom) << c.anchor;
    }
    // Larger than the room: cut to the room.
    CRect big = AlignRectInRect(500, 500, box, 0, 0, 0);
    EXPECT_EQ(CRect(10, 20, 110, 70), big);
}

TEST(TipDisplayText, FirstLineAndTheWayToTheWholeText)
{
    CString two = MakeTipDisplayText("First line\r\nSecond line");
    EXPECT_STREQ((CString("First line") + g_szTipsParagraph).GetString(), two.GetString());
    EXPECT_LT(two.Find("Second"), 0);
    CString lf = MakeTipDisplayText("Only\nthis");
    EXPECT_EQ(0, lf.Find("Only\r\n\r\nTIP:"));
    // A one-line text has no more to show.
    EXPECT_STREQ("Just one line", MakeTipDisplayText("Just one line").GetString());
    // Only ways in that a Linux desktop has: no title-bar "?" button, no setting that
    // does not exist.
    EXPECT_NE(nullptr, strstr(g_szTipsParagraph, "Shift+F1"));
    EXPECT_NE(nullptr, strstr(g_szTipsParagraph, "What's This?"));
    for (const char* pszGone : {"? button", "Enable popup help"})
        EXPECT_EQ(nullptr, strstr(g_szTipsParagraph, pszGone)) << pszGone;
}

namespace {

int g_loads = 0, g_saves = 0;
int g_value = 0;
// The entries of CountingSettings made so far: a run of the test again in the same
// process (--gtest_repeat) adds one more, and every entry runs on each save.
int g_nCountingEntries = 0;

BOOL CountingSettings(CWnd*, BOOL load)
{
    if (load)
        ++g_loads;
    else
        ++g_saves;
    return FALSE;
}

} // namespace

TEST(Settings, LoadRunsNewEntriesOnceSaveRunsAll)
{
    int before = GetSettingsCallbackCount();
    g_loads = g_saves = 0;
    AddSettingsCallback(&CountingSettings);
    ++g_nCountingEntries;
    RunSettingsCallbacks(TRUE);
    RunSettingsCallbacks(TRUE);
    EXPECT_EQ(1, g_loads);
    RunSettingsCallbacks(FALSE);
    RunSettingsCallbacks(FALSE);
    EXPECT_EQ(2 * g_nCountingEntries, g_saves);
    EXPECT_EQ(before + 1, g_nSettingsCallbacksLoaded);
}

TEST(Settings, AssignHelpersMarkOnlyRealNamedChanges)
{
    g_bSettingsChanged = FALSE;
    int value = 3;
    EXPECT_FALSE(AssignSettingInt(&value, 3, TRUE));
    EXPECT_FALSE(g_bSettingsChanged);
    EXPECT_TRUE(AssignSettingInt(&value, 4, FALSE));
    EXPECT_FALSE(g_bSettingsChanged);
    EXPECT_TRUE(AssignSettingInt(&value, 5, TRUE));
    EXPECT_TRUE(g_bSettingsChanged);
    g_bSettingsChanged = FALSE;
    CString text;
    EXPECT_FALSE(AssignSettingString(&text, nullptr, TRUE));
    CNamedIntMap a, b;
    a.SetAt("x", 1);
    b.SetAt("x", 1);
    EXPECT_FALSE(AssignSettingIntMap(&a, b, TRUE));
    b.SetAt("x", 2);
    EXPECT_TRUE(AssignSettingIntMap(&a, b, TRUE));
    EXPECT_TRUE(g_bSettingsChanged);
    g_bSettingsChanged = FALSE;
}

TEST(Settings, ExchangeWithDialogCopyAndRegistry)
{
    g_bSettingsChanged = FALSE;
    g_value = 7;
    int copy = 0;
    BOOL changed = FALSE;
    ExchangeIntSetting(&changed, TRUE, "Preferences", "TestValue", 1, &g_value, &copy);
    EXPECT_EQ(7, copy);
    copy = 8;
    ExchangeIntSetting(&changed, FALSE, "Preferences", "TestValue", 1, &g_value, &copy);
    EXPECT_EQ(8, g_value);
    EXPECT_TRUE(changed);
    EXPECT_TRUE(g_bSettingsChanged);
    // Without a copy: the registry.
    ExchangeIntSetting(nullptr, FALSE, "Preferences", "TestValue", 1, &g_value, nullptr);
    g_value = 0;
    ExchangeIntSetting(nullptr, TRUE, "Preferences", "TestValue", 1, &g_value, nullptr);
    EXPECT_EQ(8, g_value);
    ExchangeIntSetting(nullptr, TRUE, "Preferences", "MissingValue", 11, &g_value, nullptr);
    EXPECT_EQ(11, g_value);
    CString text;
    ExchangeStringSetting(nullptr, TRUE, "Preferences", "MissingText", "dflt", &text, nullptr);
    EXPECT_STREQ("dflt", (const char*)text);
    g_bSettingsChanged = FALSE;
}

namespace {

struct MeasureDC {
    HDC screen = ::GetDC(nullptr);
    CDC dc;
    MeasureDC() { dc.CreateCompatibleDC(CDC::FromHandle(screen)); }
    ~MeasureDC() { ::ReleaseDC(nullptr, screen); }
};

} // namespace

TEST(ButtonImageLayout, ImageAloneIsCentred)
{
    MeasureDC m;
    CButtonImageLayout layout;
    layout.SetImage(1351, 16, 15, 3 << 8, 3 << 8);
    CRect image, text;
    layout.Layout(&m.dc, CRect(0, 0, 40, 31), "", &image, &text);
    EXPECT_EQ(CRect(12, 8, 28, 23), image);
    EXPECT_TRUE(text.IsRectEmpty());
}

TEST(ButtonImageLayout, ImageBesideTextPairCentred)
{
    MeasureDC m;
    CButtonImageLayout layout;
    layout.SetImage(1351, 16, 15, 0, 0);
    CRect image, text;
    layout.Layout(&m.dc, CRect(0, 0, 200, 30), "Go", &image, &text);
    int textWidth = m.dc.GetTextExtent("Go", 2).cx;
    // Side by side: the text cell starts where the image ends, margin 8 before the text.
    EXPECT_EQ(image.right + 8, text.left);
    EXPECT_EQ(textWidth, text.Width());
    // The pair sits in the middle of the button.
    int leftSpace = image.left;
    int rightSpace = 200 - text.right;
    EXPECT_LE(abs(leftSpace - rightSpace), 9);
}

TEST(ButtonImageLayout, ImageRightWithRightAlignmentsIsNotCentred)
{
    MeasureDC m;
    CButtonImageLayout layout;
    layout.SetImage(1351, 16, 15, 0, 0);
    layout.m_nPlacement = IMAGEPOS_RIGHT;
    layout.m_nImageAlign = 3;
    layout.m_nTextAlign = 3;
    CRect image, text, imageCell, textCell;
    layout.Layout(&m.dc, CRect(0, 0, 200, 30), "Go", &image, &text, &imageCell, &textCell);
    EXPECT_EQ(200, image.right);
    EXPECT_EQ(184, textCell.right);
    EXPECT_EQ(textCell.right - 8, text.right); // the text margin stays on the right
}
