// The check-selection and radio-question dialogs run modally, answered by
// the scripted-answer hook that drives them as the user would.
#include "tests/support/source_folders.h"
#include "tests/support/window_letters.h"
#include "ui/check_sel_dlg.h"
#include "ui/radio_question_dlg.h"

#include "platform/gui/modal_answers.h"
#include "platform/gui/resource_loader.h"

#include "tests/ui/ui_test_support.h"

#include <gtest/gtest.h>

namespace {

// The checks template has only two boxes; the dialog gives further options the ids that follow,
// 40532 and up. The radio answers have a gap in their ids (40029, 40032, 40033), so an answer's
// index cannot be added to the first id. Their texts are patterns that the dialog completes, which
// is why a percent sign is written twice.
const char kScript[] = R"(
#define IDD_TEST_CHECKSEL 9401
#define IDD_TEST_RADIOQ 9402

IDD_TEST_CHECKSEL DIALOG 0, 0, 200, 90
STYLE DS_MODALFRAME | WS_POPUP | WS_CAPTION
CAPTION "Checks"
FONT 8, "MS Sans Serif"
BEGIN
    LTEXT "Prompt", 39110, 7, 7, 180, 8
    AUTOCHECKBOX "First", 40530, 7, 20, 180, 10
    AUTOCHECKBOX "Second", 40531, 7, 32, 180, 10
    DEFPUSHBUTTON "OK", IDOK, 80, 60, 50, 14
    PUSHBUTTON "Cancel", IDCANCEL, 140, 60, 50, 14
END

IDD_TEST_RADIOQ DIALOG 0, 0, 200, 90
STYLE DS_MODALFRAME | WS_POPUP | WS_CAPTION
CAPTION "Question"
FONT 8, "MS Sans Serif"
BEGIN
    AUTORADIOBUTTON "Import %s from %s", 40029, 7, 7, 180, 10, WS_GROUP | WS_TABSTOP
    AUTORADIOBUTTON "Skip %s", 40032, 7, 19, 180, 10
    AUTORADIOBUTTON "Stop 100%% here", 40033, 7, 31, 180, 10
    LTEXT "Template question", 40030, 7, 45, 180, 8, WS_GROUP
    DEFPUSHBUTTON "OK", IDOK, 80, 60, 50, 14
    PUSHBUTTON "Cancel", IDCANCEL, 140, 60, 50, 14
END
)";

class ChoiceDialogsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        CString error;
        // The dialogs find their templates by number, so the script has to be registered before
        // the first of them is built; once is enough for all tests of the fixture.
        ASSERT_TRUE(AfxRegisterResourceScript(kScript, TestSourceDir(), &error)) << static_cast<LPCTSTR>(error);
    }
    // An answer left over from a failed test would otherwise reply to a dialog of the next one.
    void TearDown() override { AfxClearModalAnswers(); }
};

TEST_F(ChoiceDialogsTest, FiveOptionsInTwoColumnsGrowTheDialogByTwoRows)
{
    CCheckSelDlg dlg(9401);
    for (int i = 0; i < 5; ++i) {
        CString text;
        text.Format("Option %d", i);
        // Each option stands for one bit of the selection: 1, 2, 4, 8 and 16.
        dlg.AddOption(1u << i, text);
    }
    dlg.m_nTwoColumnThreshold = 4;
    // Option 1 starts ticked (0x2) and option 4 is disabled (0x10).
    dlg.m_dwSelection = 0x2;
    dlg.m_dwDisabled = 0x10;
    std::vector<ChildInfo> children;
    CRect window;
    CRect templateSpan(0, 20, 0, 60); // first box to OK, in dialog units
    // The hook runs while the dialog is open. Whatever the checks below need is copied out here,
    // because the controls are gone once DoModal returns.
    AfxPushModalAnswer("Checks", [&](CWnd* pDlg) {
        // Dialog units depend on the dialog's font, so the span can be turned into pixels only
        // through the open dialog.
        static_cast<CDialog*>(pDlg)->MapDialogRect(&templateSpan);
        // The keyboard starts on the first option; each has a letter of its own.
        EXPECT_EQ(::GetDlgCtrlID(::GetFocus()), 40530);
        for (const std::string& fault : window_letters::LetterFaults(pDlg, "Checks"))
            ADD_FAILURE() << fault;
        children = ListChildren(pDlg);
        pDlg->GetWindowRect(&window);
        // Tab goes through the options in their order (the disabled one passed over).
        HWND option = ::GetDlgItem(pDlg->GetSafeHwnd(), 40530);
        for (int id = 40531; id <= 40533; ++id) {
            option = ::GetNextDlgTabItem(pDlg->GetSafeHwnd(), option, FALSE);
            EXPECT_EQ(::GetDlgCtrlID(option), id);
        }
        pDlg->CheckDlgButton(40530, BST_CHECKED);
        ClickButton(pDlg, IDOK);
        // The click on OK has already ended the dialog through its own handler, so the hook gives
        // no answer of its own.
        return AFX_MODAL_KEEP_OPEN;
    });
    ASSERT_EQ(dlg.DoModal(), IDOK);
    const ChildInfo* o0 = FindChild(children, 40530);
    const ChildInfo* o1 = FindChild(children, 40531);
    const ChildInfo* o2 = FindChild(children, 40532);
    const ChildInfo* o3 = FindChild(children, 40533);
    const ChildInfo* o4 = FindChild(children, 40534);
    const ChildInfo* ok = FindChild(children, IDOK);
    ASSERT_TRUE(o0 && o1 && o2 && o3 && o4 && ok);
    // The distance between the first two boxes is the height of one row, and the remaining
    // positions are measured in it.
    int row = o1->rect.top - o0->rect.top;
    ASSERT_GT(row, 0);
    // Three rows in the first column, two in the second.
    EXPECT_EQ(o2->rect.top, o1->rect.top + row);
    EXPECT_EQ(o3->rect.top, o0->rect.top);
    EXPECT_EQ(o4->rect.top, o1->rect.top);
    EXPECT_GT(o3->rect.left, o0->rect.right);
    EXPECT_EQ(o3->rect.Width(), o0->rect.Width());
    EXPECT_FALSE(o4->enabled);
    // OK moved down by two rows.
    EXPECT_EQ(ok->rect.top - o0->rect.top, templateSpan.Height() + 2 * row);
    // All the options begin alike, so the third finds its own letter further in, at the t.
    EXPECT_EQ(o2->text, "Op&tion 2");
    // The 0x2 set beforehand and the 0x1 ticked in the hook make 0x3.
    EXPECT_EQ(dlg.m_dwSelection, 0x3u);
    EXPECT_TRUE(FindChild(children, 40531)->enabled);
}

TEST_F(ChoiceDialogsTest, TickingAnOptionUnticksTheOthersOfItsGroup)
{
    CCheckSelDlg dlg(9401);
    // Boxes follow the order of adding, not the size of the bits: 40530 is 4, 40531 is 8, 40532 is
    // 16 and 40533 is 1.
    dlg.AddOption(4, "Four");
    dlg.AddOption(8, "Eight");
    dlg.AddOption(16, "Sixteen");
    dlg.AddOption(1, "One");
    // 28 is 4 + 8 + 16, so the option with bit 1 stays outside the group.
    dlg.AddExclusionGroup(28);
    dlg.AddExclusionGroup(2); // one bit: ignored
    EXPECT_EQ(dlg.m_aExclusionGroups.GetSize(), 1);
    // Two members of the group start ticked together; the click on the third has to clear both.
    dlg.m_dwSelection = 4 | 16 | 1;
    AfxPushModalAnswer("Checks", [&](CWnd* pDlg) {
        // CheckDlgButton only sets the mark; the click after it is what makes the dialog apply the
        // group rule.
        pDlg->CheckDlgButton(40531, BST_CHECKED);
        ClickButton(pDlg, 40531);
        EXPECT_EQ(pDlg->IsDlgButtonChecked(40530), 0u);
        EXPECT_EQ(pDlg->IsDlgButtonChecked(40532), 0u);
        EXPECT_EQ(pDlg->IsDlgButtonChecked(40533), 1u);
        // Unticking changes nothing else.
        pDlg->CheckDlgButton(40531, BST_UNCHECKED);
        ClickButton(pDlg, 40531);
        pDlg->CheckDlgButton(40532, BST_CHECKED);
        ClickButton(pDlg, IDOK);
        return AFX_MODAL_KEEP_OPEN;
    });
    ASSERT_EQ(dlg.DoModal(), IDOK);
    // The 8 was unticked again, the 16 ticked last and the 1 never touched, which leaves 17.
    EXPECT_EQ(dlg.m_dwSelection, 16u | 1u);
}

TEST_F(ChoiceDialogsTest, AThirtyThirdOptionIsIgnored)
{
    CCheckSelDlg dlg(9401);
    // The selection has 32 bits, one for each option. The remainder keeps the shift below 32,
    // where it is defined, so the 33rd call repeats bit 1.
    for (int i = 0; i < 33; ++i)
        dlg.AddOption(1u << (i % 32), "x");
    EXPECT_EQ(dlg.m_aOptionMasks.GetSize(), 32);
}

TEST_F(ChoiceDialogsTest, RadioAnswersAreCompletedAndDisabledAnswersSkipped)
{
    CRadioQuestionDlg dlg(9402);
    dlg.m_aFirstArgs[0] = "dogs";
    // The argument holds a placeholder itself, which must come out as plain text and not be filled
    // in again.
    dlg.m_aSecondArgs[0] = "a %s file";
    dlg.m_aFirstArgs[1] = "cats";
    // Bit 0x2 disables the second answer, the very one chosen beforehand (index 1), so the dialog
    // has to move on to index 2.
    dlg.m_dwDisabled = 0x2;
    dlg.m_nAnswer = 1;
    std::vector<ChildInfo> children;
    AfxPushModalAnswer("Question", [&](CWnd* pDlg) {
        children = ListChildren(pDlg);
        ClickButton(pDlg, IDOK);
        return AFX_MODAL_KEEP_OPEN;
    });
    ASSERT_EQ(dlg.DoModal(), IDOK);
    // Each answer with a letter of its own.
    EXPECT_EQ(FindChild(children, 40029)->text, "&Import dogs from a %s file");
    EXPECT_EQ(FindChild(children, 40032)->text, "&Skip cats");
    EXPECT_FALSE(FindChild(children, 40032)->enabled);
    EXPECT_EQ(FindChild(children, 40033)->text, "Stop 100% &here");
    // No question was set, so the template's own text stays.
    EXPECT_EQ(FindChild(children, 40030)->text, "Template question");
    EXPECT_EQ(dlg.m_nAnswer, 2);
}

TEST_F(ChoiceDialogsTest, WhenEveryLaterAnswerIsDisabledTheFirstEnabledIsChosen)
{
    CRadioQuestionDlg dlg(9402);
    // Every window from the answer on is disabled except the first answer.
    dlg.m_dwDisabled = ~1u;
    // Nothing from index 2 on is enabled, so the search has to come back to the start and ends at
    // 0.
    dlg.m_nAnswer = 2;
    dlg.m_strQuestion = "Which?";
    CString question;
    AfxPushModalAnswer("Question", [&](CWnd* pDlg) {
        pDlg->GetDlgItemText(40030, question);
        // Returning a button id ends the dialog without a click.
        return IDOK;
    });
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_nAnswer, 0);
    EXPECT_EQ(question, "Which?");
}

TEST(FillAnswerText, OnlyStringPlaceholdersTakeArguments)
{
    // Arguments are used up in order, and a third %s stays as it is. A double percent becomes a
    // single one, while other letters after a percent and a lone percent at the end are left
    // alone.
    struct Case {
        const char* text;
        const char* expected;
    } cases[] = {
        {"Plain", "Plain"},    {"%s and %s", "A and B"},     {"%s %s %s", "A B %s"},
        {"%d%% %n", "%d% %n"}, {"trailing %", "trailing %"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FillAnswerText(c.text, "A", "B"), c.expected) << c.text;
}

} // namespace
