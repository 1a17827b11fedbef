// The style options sheet driven as a user would: a page of check boxes per
// tab of the details table, exclusive groups, the chosen fields listed and
// ordered on the Advanced page, OK giving the button the edited set and
// Cancel none. Each page is kept as a picture.
#include "boxes/style_config_button.h"
#include "boxes/style_config_info.h"
#include "boxes/style_config_sheet.h"
#include "foundation/term_expansion.h"
#include "tests/fields_ui/dialog_test_util.h"
#include "ui/keyboard_letters.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

// The cast is unchecked: it holds because Open queues its action under the title of the style
// sheet.
CPropertySheet* StyleSheetOf(CWnd* wnd) { return static_cast<CPropertySheet*>(wnd); }

// The check box of the page whose caption is the text.
CButton* OptionBox(CWnd* page, const char* caption)
{
    for (CWnd* child = page->GetWindow(GW_CHILD); child != nullptr; child = child->GetWindow(GW_HWNDNEXT)) {
        CString text;
        child->GetWindowText(text);
        // Compared through TextAsShown, so that callers write the caption as the user reads it,
        // "Breeder & Phone" for example.
        if (TextAsShown(text) == caption)
            return static_cast<CButton*>(child);
    }
    return nullptr;
}

// A missing box counts as off, so a test that wants a box to be off must also check that the box
// was found.
BOOL IsOn(CButton* box) { return box != nullptr && box->GetCheck() == BST_CHECKED; }

// BM_CLICK makes the button act as if pressed and notify its parent, which SetCheck would not do,
// so the page's own handling of groups runs. A null box fails the assertion and leaves this
// helper, but the calling test goes on.
void Click(CWnd*, CButton* box)
{
    ASSERT_NE(box, nullptr);
    ::SendMessage(box->GetSafeHwnd(), BM_CLICK, 0, 0);
}

// The texts come in the list's order, top first. A page without the list gives an empty vector,
// which the caller's size check catches.
std::vector<std::string> ListTexts(CWnd* page)
{
    auto* list = static_cast<CListBox*>(page->GetDlgItem(IDC_STYLE_ADV_LIST));
    std::vector<std::string> texts;
    for (int i = 0; list != nullptr && i < list->GetCount(); ++i) {
        CString text;
        list->GetText(i, text);
        texts.emplace_back(text);
    }
    return texts;
}

// The sheet is modal, so each test hands its steps to Open as an action that runs while the sheet
// is up and returns the command to end it with. Findings are copied to the test's locals and
// checked after the sheet has closed.
class StyleConfigSheet : public ::testing::Test {
protected:
    void SetUp() override
    {
        AfxClearModalAnswers();
        AfxSetUnansweredModalResult(TRUE, IDCANCEL);
        // Kept so that TearDown can fail a test in which a modal dialog came up without a queued
        // answer.
        m_nUnansweredBefore = AfxGetUnansweredModalCount();
        m_button.m_pConfig = &GetDetailsStyleConfig();
    }
    void TearDown() override
    {
        AfxClearModalAnswers();
        EXPECT_EQ(m_nUnansweredBefore, AfxGetUnansweredModalCount());
        AfxSetUnansweredModalResult(FALSE);
    }
    void Open(std::function<int(CWnd*)> action)
    {
        // The answer is queued before the click, because the modal sheet opens and closes inside
        // HandleClick. An answer still queued afterwards means that no sheet took it.
        AfxPushModalAnswer("Style Options", std::move(action));
        m_button.HandleClick(&m_button);
        EXPECT_EQ(0, AfxGetModalAnswerCount()) << "the sheet did not open";
    }

    CStyleConfigButton m_button;
    int m_nUnansweredBefore = 0;
};

TEST_F(StyleConfigSheet, HasAPageOfCheckBoxesPerTabAndTheAdvancedPage)
{
    std::vector<std::string> tabs;
    Open([&](CWnd* sheetWnd) {
        CPropertySheet* sheet = StyleSheetOf(sheetWnd);
        for (int i = 0; i < sheet->GetPageCount(); ++i) {
            sheet->SetActivePage(i);
            // Sent rather than posted, so that it has been handled before any rectangle is read.
            sheet->SendMessage(WM_RESIZE_PAGE);
            CWnd* page = sheet->GetActivePage();
            tabs.emplace_back(sheet->GetPage(i)->GetTabText());
            KeepPicture(page, "style-options-" + std::to_string(i));
            // every check box lies inside the page
            CRect client;
            page->GetClientRect(&client);
            for (CWnd* child = page->GetWindow(GW_CHILD); child != nullptr; child = child->GetWindow(GW_HWNDNEXT)) {
                CRect rect;
                child->GetWindowRect(&rect);
                page->ScreenToClient(&rect);
                // A rectangle's right and bottom lie one past its last pixel, so one is taken off
                // each: a box ending at 300 in a page 300 wide is tested at 299 and passes. The
                // actions use EXPECT because a failed ASSERT returns no value, which a lambda
                // returning int cannot do.
                EXPECT_TRUE(client.PtInRect(rect.BottomRight() - CSize(1, 1))) << i << " " << child->GetDlgCtrlID();
            }
        }
        return IDCANCEL;
    });
    const std::vector<std::string> expected = {"General", "Br/Own", "User", "&Advanced"};
    EXPECT_EQ(expected, tabs);
}

TEST_F(StyleConfigSheet, ASeparatedGroupIsSetApartAndKeptWholeAtTheTopOfEveryColumn)
{
    // One tab of groups of four options, a separator before each group: more than one
    // column holds.
    constexpr int kOptions = 96, kGroup = 4;
    CStyleConfigInfo config;
    for (int i = 0; i < kOptions; ++i) {
        ULONGLONG masks[STYLE_OPTION_MASK_COUNT] = {};
        // Each option gets one bit of its own, spread over 64-bit words: option 70 has bit 6 of
        // word 1.
        masks[i / 64] = 1ULL << (i % 64);
        CString label;
        label.Format("Option %d", i);
        config.AddOption(label, "Many", "", masks, i % kGroup == 0 ? UINT{STYLE_OPT_SEPARATOR} : 0U, "", "", "", "", "",
                         "", "");
    }
    m_button.m_pConfig = &config;
    std::vector<std::pair<int, int>> columnTops; // left, top of the column's first box
    std::vector<int> firstOptions;               // the option each column starts with
    Open([&](CWnd* sheetWnd) {
        CPropertySheet* sheet = StyleSheetOf(sheetWnd);
        sheet->SetActivePage(0);
        sheet->SendMessage(WM_RESIZE_PAGE);
        CWnd* page = sheet->GetActivePage();
        KeepPicture(page, "style-options-groups");
        for (int i = 0; i < kOptions; ++i) {
            CWnd* box = page->GetDlgItem(IDC_STYLE_OPTION_FIRST + static_cast<UINT>(i));
            if (box == nullptr)
                break;
            CRect rect;
            box->GetWindowRect(&rect);
            page->ScreenToClient(&rect);
            // Boxes are visited in option order, so a left edge beyond that of the last column
            // means that a new column has begun.
            if (columnTops.empty() || rect.left > columnTops.back().first) {
                columnTops.emplace_back(rect.left, rect.top);
                firstOptions.push_back(i);
            }
        }
        return IDCANCEL;
    });
    // Without a second column the loop below would check nothing.
    ASSERT_GE(columnTops.size(), 2u);
    const int edge = std::max(1, ::GetSystemMetrics(SM_CYEDGE));
    EXPECT_EQ(edge, columnTops[0].second) << "the first option has no space above it";
    for (size_t column = 1; column < columnTops.size(); ++column) {
        EXPECT_EQ(0, firstOptions[column] % kGroup) << "column " << column << " starts inside a group";
        // With an edge of 2 pixels the first column starts at 2 and the others at 8: a group's
        // separator space of three edges stays even at the top of a column. Option 0 carries the
        // separator flag too, but gets no such space.
        EXPECT_EQ(edge + 3 * edge, columnTops[column].second) << "column " << column;
    }
}

TEST_F(StyleConfigSheet, ABreederVariantUnchecksTheOthersOfItsGroup)
{
    BOOL othersOff = FALSE, noneLeft = FALSE;
    Open([&](CWnd* sheetWnd) {
        CPropertySheet* sheet = StyleSheetOf(sheetWnd);
        sheet->SetActivePage(1);
        CWnd* page = sheet->GetActivePage();
        CButton* plain = OptionBox(page, "Breeder");
        CButton* withPhone = OptionBox(page, "Breeder & Phone");
        EXPECT_NE(plain, nullptr);
        EXPECT_NE(withPhone, nullptr);
        Click(page, plain);
        EXPECT_TRUE(IsOn(plain));
        Click(page, withPhone);
        othersOff = IsOn(withPhone) && !IsOn(plain);
        // A second click on the chosen box clears it, so the group can be left with nothing
        // chosen, unlike radio buttons.
        Click(page, withPhone);
        noneLeft = !IsOn(withPhone) && !IsOn(plain);
        return IDCANCEL;
    });
    EXPECT_TRUE(othersOff);
    EXPECT_TRUE(noneLeft);
}

TEST_F(StyleConfigSheet, ChosenFieldsAreListedInOrderAndOkTakesTheSet)
{
    std::vector<std::string> listed, reordered;
    // Starts as TRUE, so that the EXPECT_FALSE below fails if the action did not run.
    BOOL alignmentEnabled = TRUE;
    Open([&](CWnd* sheetWnd) {
        CPropertySheet* sheet = StyleSheetOf(sheetWnd);
        sheet->SetActivePage(1);
        Click(sheet->GetActivePage(), OptionBox(sheet->GetActivePage(), "Breeder"));
        Click(sheet->GetActivePage(), OptionBox(sheet->GetActivePage(), "Owner"));
        sheet->SetActivePage(sheet->GetPageCount() - 1);
        CWnd* advanced = sheet->GetActivePage();
        listed = ListTexts(advanced);
        alignmentEnabled = ItemEnabled(advanced, IDC_STYLE_ADV_AREA);
        auto* list = static_cast<CListBox*>(advanced->GetDlgItem(IDC_STYLE_ADV_LIST));
        list->SetCurSel(list->GetCount() - 1);
        // SetCurSel does not notify the parent, so the change is sent by hand. The Up button and
        // the label box then work on the last field, Owner.
        advanced->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_STYLE_ADV_LIST, LBN_SELCHANGE),
                              reinterpret_cast<LPARAM>(list->GetSafeHwnd()));
        Press(advanced, IDC_STYLE_ADV_UP);
        Press(advanced, IDC_STYLE_ADV_USE_LABEL);
        advanced->SetDlgItemText(IDC_STYLE_ADV_LABEL, " Kennel ");
        advanced->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_STYLE_ADV_LABEL, EN_CHANGE),
                              reinterpret_cast<LPARAM>(advanced->GetDlgItem(IDC_STYLE_ADV_LABEL)->GetSafeHwnd()));
        reordered = ListTexts(advanced);
        KeepPicture(advanced, "style-options-advanced");
        return PressOk(sheetWnd);
    });
    // The checks count from the end, so fields that the button's set already had may stand before
    // these two.
    ASSERT_GE(listed.size(), 2u);
    EXPECT_EQ("Breeder", listed[listed.size() - 2]);
    EXPECT_EQ("Owner", listed.back());
    EXPECT_FALSE(alignmentEnabled) << "no area choice";
    ASSERT_EQ(listed.size(), reordered.size());
    EXPECT_EQ("Owner", reordered[reordered.size() - 2]);
    // the button's set: both chosen, the owner first with its own label
    const CStyleConfigInfo& config = GetDetailsStyleConfig();
    int breeder = -1, owner = -1;
    for (int i = 0; i < config.GetOptionCount(); ++i) {
        // The table's labels hold ~terms~ and are expanded before comparing. Matching the whole
        // label keeps out variants such as "Breeder & Phone".
        if (ExpandTermsText(config.GetLabel(i)) == "Breeder")
            breeder = config.GetOptionKey(i);
        if (ExpandTermsText(config.GetLabel(i)) == "Owner")
            owner = config.GetOptionKey(i);
    }
    EXPECT_TRUE(m_button.m_options.IsKeySelected(breeder));
    EXPECT_TRUE(m_button.m_options.IsKeySelected(owner));
    const CStringArray& settings = m_button.m_options.m_fieldSettings;
    ASSERT_GE(settings.GetSize(), 2);
    CStyleFieldSetting first, second;
    // The settings are saved in the order of the list, so the last two are Owner, which was moved
    // up, and then Breeder. The label typed as " Kennel " is stored without its outer spaces.
    ASSERT_TRUE(first.LoadFromString(settings[settings.GetSize() - 2]));
    ASSERT_TRUE(second.LoadFromString(settings[settings.GetSize() - 1]));
    EXPECT_EQ(owner, first.m_nKey);
    EXPECT_STREQ("Kennel", first.m_strLabel);
    EXPECT_TRUE(first.m_nUseCustomLabel);
    EXPECT_EQ(breeder, second.m_nKey);
}

TEST_F(StyleConfigSheet, CancelKeepsTheButtonsSet)
{
    const CString before = m_button.m_options.SaveToString();
    Open([&](CWnd* sheetWnd) {
        CPropertySheet* sheet = StyleSheetOf(sheetWnd);
        sheet->SetActivePage(1);
        Click(sheet->GetActivePage(), OptionBox(sheet->GetActivePage(), "Breeder"));
        return IDCANCEL;
    });
    // Comparing the saved text covers the field settings as well as the chosen keys.
    EXPECT_STREQ(before, m_button.m_options.SaveToString());
}

} // namespace
