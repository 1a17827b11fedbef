// The per-field condition, sort and replace dialogs driven as a user would: the mode
// buttons, bad entries refused in the program's words with the focus back on the box,
// "any value" skipping the checks, the field switched with typed values kept, and the
// value dialogs (a count takes its field's whole range).
#include "fields/bool_field_val.h"
#include "fields/currency_field_match_data.h"
#include "fields/date_field_match_data.h"
#include "fields/date_field_replace_data.h"
#include "fields/field_compare_data.h"
#include "fields/field_family_support.h"
#include "fields/int_field_match_data.h"
#include "fields/int_field_val.h"
#include "fields/ref_field_compare_data.h"
#include "fields/ref_field_match_data.h"
#include "fields/text_field_match_data.h"
#include "fields/text_field_replace_data.h"
#include "fields/text_field_val.h"
#include "fields/time_of_day_field_match_data.h"
#include "fields_ui/bool_field_editors.h"
#include "fields_ui/field_dialog_ids.h"
#include "fields_ui/field_editor_table.h"
#include "fields_ui/field_match_dlg.h"
#include "fields_ui/field_replace_data_dlg.h"
#include "fields_ui/int_dlg.h"
#include "fields_ui/ref_field_editors.h"
#include "foundation/date_format.h"
#include "records/animal_config.h"
#include "tests/fields_ui/dialog_test_util.h"
#include "tests/storage/reg_test_types.h"
#include "tests/support/modal_windows_guard.h"
#include "ui/keyboard_letters.h"
#include "ui/msg_type.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Runs the condition, sort, replace, value and find dialogs by scripts that act on their controls
// while they are modal. A script has to be queued with AfxPushModalAnswer before the call that
// opens the dialog, because that call returns only when the dialog has ended. Inside it, PressOk
// lets the dialog end itself and returns AFX_MODAL_KEEP_OPEN, while a script that has provoked a
// refusal returns IDCANCEL to close it. What a script reads goes into locals captured by
// reference, mostly checked afterwards together with the stored data.
class FieldDialogs : public ::testing::Test, protected CModalWindowsGuard {
protected:
    // The typed dates and g_strDataEntryDateFormat depend on the global date formats, so these are
    // set before each test.
    void SetUp() override { SetDefaultDateFormats(); }

    CTestRegister t;
};

// Runs Edit on a condition with a script for the dialog; the dialog's result.
BOOL EditWith(CFieldMatchData& condition, CReg* pReg, std::function<int(CWnd*)> script)
{
    // Queued first, since EditFieldMatchData blocks until the script has ended the dialog.
    AfxPushModalAnswer("Field Match", std::move(script));
    return EditFieldMatchData(condition, pReg, nullptr);
}

TEST_F(FieldDialogs, DateConditionShowsItsFieldAndTakesAPartialDate)
{
    CDateFieldMatchData condition;
    condition.m_nField = a_date_birth;
    // Starting from "not set" lets the script see the date box disabled first and enabled once the
    // value mode is pressed.
    condition.m_nMode = MATCH_MODE_NOT_SET;
    CString caption;
    // Both flags start at the opposite of what is expected, so a script that never ran would fail
    // the checks below.
    BOOL bDateEnabledNotSet = TRUE, bDateEnabledMatches = FALSE;
    ASSERT_TRUE(EditWith(condition, &t.reg, [&](CWnd* pDlg) {
        caption = ItemText(pDlg, IDC_FIELD_MATCH_CAPTION);
        bDateEnabledNotSet = ItemEnabled(pDlg, IDC_DATE_MATCH_DATE);
        Press(pDlg, IDC_FIELD_MATCH_MODE_VALUE);
        bDateEnabledMatches = ItemEnabled(pDlg, IDC_DATE_MATCH_DATE);
        // Day 0 makes this March 1999 without a day. Formatting it with the entry format keeps the
        // test free of that format's layout.
        pDlg->SetDlgItemText(IDC_DATE_MATCH_DATE, FormatDate(CDate(1999, 3, 0), g_strDataEntryDateFormat));
        Press(pDlg, 39181); // earlier than
        KeepPicture(pDlg, "date-condition");
        return PressOk(pDlg);
    }));
    EXPECT_STREQ("Specify the match condition for the 'Born' field.", caption);
    EXPECT_FALSE(bDateEnabledNotSet);
    EXPECT_TRUE(bDateEnabledMatches);
    EXPECT_EQ(MATCH_MODE_VALUE, condition.m_nMode);
    // Kind 2 is what the "earlier than" button stores; the date replace test gets the same kind
    // from its own button.
    EXPECT_EQ(2, condition.m_nKind);
    EXPECT_EQ(1999, condition.m_date.m_nYear);
    EXPECT_EQ(3, condition.m_date.m_nMonth);
    EXPECT_EQ(0, condition.m_date.m_nDay);
}

TEST_F(FieldDialogs, AnyValueSkipsTheChecksOfTheFamilysControls)
{
    CDateFieldMatchData condition;
    condition.m_nField = a_date_birth;
    condition.m_nMode = MATCH_MODE_VALUE;
    condition.m_date = CDate(2001, 5, 4);
    ASSERT_TRUE(EditWith(condition, &t.reg, [&](CWnd* pDlg) {
        // This text would have to be refused in value mode. PressOk reports a failure if a message
        // box comes up that has no answer queued.
        pDlg->SetDlgItemText(IDC_DATE_MATCH_DATE, "not a date");
        Press(pDlg, IDC_FIELD_MATCH_MODE_ANY);
        return PressOk(pDlg);
    }));
    // The only answer queued was the dialog's script, so an empty queue shows that it was used and
    // nothing is left for a later test.
    EXPECT_EQ(0, AfxGetModalAnswerCount());
    EXPECT_EQ(MATCH_MODE_ANY, condition.m_nMode);
}

// A bad entry of each family: the message, the focus back on the box, nothing stored.
struct BadEntry {
    const char* name;
    // Gives a new condition that the caller owns. Each row needs its own function because the
    // class differs by family.
    std::function<CFieldMatchData*()> make;
    UINT nBox;
    const char* pszText;
    const char* pszMessage;
};

TEST_F(FieldDialogs, BadEntriesAreRefusedWithTheFocusBackOnTheBox)
{
    const BadEntry cases[] = {
        {"date that does not parse",
         [] {
             // The entry has the right form but names a day that February does not have, so only a
             // check against the calendar can refuse it.
             auto* p = new CDateFieldMatchData;
             p->m_nField = a_date_birth;
             return p;
         },
         IDC_DATE_MATCH_DATE, "31/02/2001", ""},
        {"empty date",
         [] {
             auto* p = new CDateFieldMatchData;
             p->m_nField = a_date_birth;
             return p;
         },
         IDC_DATE_MATCH_DATE, "", "A date is required here"},
        {"time past 23:59",
         [] {
             // The minutes of 24:30 are in range; it is the hour that is too large.
             auto* p = new CTimeOfDayFieldMatchData;
             p->m_nField = g_tod_created;
             return p;
         },
         IDC_TIME_MATCH_TIME, "24:30", ""},
        {"letters in a count",
         [] {
             auto* p = new CIntFieldMatchData;
             p->m_nField = g_int_u1;
             return p;
         },
         IDC_INT_MATCH_NUMBER, "twelve", "A number is expected here"},
        {"count beyond its range",
         [] {
             // The entry 1000000000 is one more than the maximum of 999,999,999 that the message
             // names.
             auto* p = new CIntFieldMatchData;
             p->m_nField = g_int_u1;
             return p;
         },
         IDC_INT_MATCH_NUMBER, "1000000000", "The maximum value you may enter here is 999,999,999"},
        {"amount that does not read",
         [] {
             auto* p = new CCurrencyFieldMatchData;
             p->m_nField = g_currency_u1;
             return p;
         },
         IDC_CURRENCY_MATCH_AMOUNT, "12..5x", "Invalid amount"},
        {"amount beyond its limit",
         [] {
             auto* p = new CCurrencyFieldMatchData;
             p->m_nField = g_currency_u1;
             return p;
         },
         IDC_CURRENCY_MATCH_AMOUNT, "99999999999", "The maximum amount you may enter here is"},
        {"empty text",
         [] {
             // Three blanks are typed, yet the message asks for between 1 and 200 characters:
             // blanks alone count as no text.
             auto* p = new CTextFieldMatchData;
             p->m_nField = a_str_name;
             return p;
         },
         IDC_TEXT_MATCH_PATTERN, "   ", "Please enter between 1 and 200 characters."},
    };
    for (const BadEntry& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<CFieldMatchData> condition(c.make());
        condition->m_nMode = MATCH_MODE_NOT_SET;
        // The copy is taken after the mode is set and before the dialog opens, so IsEqual at the
        // end shows any change that the refused entry left behind.
        std::unique_ptr<CFieldMatchData> before(static_cast<CFieldMatchData*>(condition->Clone()));
        CRefusal refusal;
        EXPECT_FALSE(EditWith(*condition, &t.reg, [&](CWnd* pDlg) {
            // Without the value mode the entry would not be checked at all, as the "any value"
            // test shows.
            Press(pDlg, IDC_FIELD_MATCH_MODE_VALUE);
            pDlg->SetDlgItemText(int(c.nBox), c.pszText);
            refusal = PressOkExpectingRefusal(pDlg, c.pszMessage);
            // The dialog is still open after the refusal, so the script has to end it; EditWith
            // then returns FALSE.
            return IDCANCEL;
        }));
        // The helper puts this text in strBox when no box with the expected words appeared, so
        // this is the check that the right message was shown.
        EXPECT_STRNE("(no message)", refusal.strBox);
        EXPECT_TRUE(refusal.bStillOpen);
        EXPECT_EQ(c.nBox, refusal.nFocus);
        EXPECT_TRUE(condition->IsEqual(before.get()));
    }
}

TEST_F(FieldDialogs, SwitchingFieldsKeepsWhatWasTypedForEach)
{
    // The dialog is used directly here because the test changes the field, and with it the class
    // of the condition. The result is therefore a different object, fetched with TakeCondition,
    // and not an edit of the one passed in.
    CFieldMatchDlg dialog;
    dialog.m_pContext = &t.reg;
    auto* pFirst = new CDateFieldMatchData;
    pFirst->m_nField = a_date_birth;
    pFirst->m_nMode = MATCH_MODE_VALUE;
    dialog.SetCondition(pFirst);
    CString dateAfterReturn, textShown;
    AfxPushModalAnswer("Field Match", [&](CWnd* pDlg) {
        CComboBox* pBox = static_cast<CComboBox*>(pDlg->GetDlgItem(IDC_FIELD_MATCH_FIELD));
        // Finds the entry by its item data, not its text. SetCurSel sends no CBN_SELCHANGE of its
        // own, so the notice is sent by hand; without it the dialog would not learn of the new
        // field.
        auto choose = [&](EField nField) {
            for (int i = 0; i < pBox->GetCount(); ++i)
                if (EField(pBox->GetItemData(i)) == nField)
                    pBox->SetCurSel(i);
            pDlg->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_FIELD_MATCH_FIELD, CBN_SELCHANGE), LPARAM(pBox->m_hWnd));
        };
        pDlg->SetDlgItemText(IDC_DATE_MATCH_DATE, "12/06/2003");
        choose(a_str_name);
        // Read before anything is typed: the box must be empty and not show the date entered for
        // the other field.
        textShown = ItemText(pDlg, IDC_TEXT_MATCH_PATTERN);
        pDlg->SetDlgItemText(IDC_TEXT_MATCH_PATTERN, "Rex");
        KeepPicture(pDlg, "field-match-text");
        choose(a_date_birth);
        dateAfterReturn = ItemText(pDlg, IDC_DATE_MATCH_DATE);
        // The field chosen last decides the result, so the dialog must give back the text
        // condition although a date was typed too.
        choose(a_str_name);
        return PressOk(pDlg);
    });
    ASSERT_EQ(IDOK, dialog.DoModal());
    EXPECT_EQ(CString(""), textShown);
    // The typed 12/06/2003 is read day first, as 12 June 2003, and comes back in the entry format.
    EXPECT_EQ(FormatDate(CDate(2003, 6, 12), g_strDataEntryDateFormat), dateAfterReturn);
    std::unique_ptr<CFieldMatchData> result(dialog.TakeCondition());
    // An ASSERT, because the cast on the next line is valid only for this class.
    ASSERT_TRUE(result->IsKindOf(RUNTIME_CLASS(CTextFieldMatchData)));
    EXPECT_STREQ("Rex", static_cast<CTextFieldMatchData*>(result.get())->m_strPattern);
    EXPECT_EQ(MATCH_MODE_VALUE, result->m_nMode);
}

TEST_F(FieldDialogs, TheSortDialogAsksForTheDirection)
{
    // The field value makes the key that suits its own family, so the test need not name the key's
    // class.
    std::unique_ptr<CFieldCompareData> key(CIntFieldVal(g_int_u1).CreateCompareData(g_int_u1));
    CString caption;
    AfxPushModalAnswer("Field Comparison", [&](CWnd* pDlg) {
        caption = ItemText(pDlg, IDC_FIELD_COMPARE_CAPTION);
        Press(pDlg, IDC_FIELD_COMPARE_DESCENDING);
        KeepPicture(pDlg, "sort-direction");
        return PressOk(pDlg);
    });
    ASSERT_TRUE(EditFieldCompareData(*key, &t.reg, nullptr));
    EXPECT_STREQ("Do you wish to sort the 'Count' field into ascending or descending order?", caption);
    EXPECT_FALSE(key->m_bAscending);
    // Queuing a plain IDCANCEL closes the second dialog without a script. The key must then keep
    // the descending order stored by the first run.
    AfxPushModalAnswer("Field Comparison", IDCANCEL);
    EXPECT_FALSE(EditFieldCompareData(*key, &t.reg, nullptr));
    EXPECT_FALSE(key->m_bAscending);
}

TEST_F(FieldDialogs, TextReplaceRefusesAMissingPatternAndFollowsTheChoices)
{
    CTextFieldReplaceData replace(a_str_name);
    CRefusal refusal;
    // Each flag starts opposite to its expected value, so it has to be written by the script to
    // pass.
    BOOL bReplacementWhileOverwriting = TRUE, bReplacementWhileReplacing = FALSE;
    AfxPushModalAnswer("Field Replace", [&](CWnd* pDlg) {
        Press(pDlg, IDC_FIELD_REPLACE_MODE_VALUE);
        Press(pDlg, IDC_TEXT_FIND_KIND_CONTAINS);
        Press(pDlg, IDC_FIELD_REPLACE_NEW_VALUE);
        bReplacementWhileOverwriting = ItemEnabled(pDlg, IDC_TEXT_REPLACEMENT_TEXT);
        Press(pDlg, IDC_TEXT_REPLACE_MATCHING);
        // The editor asks its host to bring the states up to date after the click.
        MSG msg;
        while (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE))
            ::DispatchMessage(&msg);
        bReplacementWhileReplacing = ItemEnabled(pDlg, IDC_TEXT_REPLACEMENT_TEXT);
        // The pattern box has not been filled yet, so this OK must be refused. The same dialog is
        // then completed and accepted, which shows that a refusal leaves it usable.
        refusal = PressOkExpectingRefusal(pDlg, "Match pattern must be supplied");
        pDlg->SetDlgItemText(IDC_TEXT_FIND_PATTERN, "road");
        pDlg->SetDlgItemText(IDC_TEXT_REPLACEMENT_TEXT, "Road");
        KeepPicture(pDlg, "text-replace");
        return PressOk(pDlg);
    });
    ASSERT_TRUE(EditFieldReplaceData(&replace, &t.reg, nullptr));
    EXPECT_TRUE(refusal.bStillOpen);
    EXPECT_EQ(UINT(IDC_TEXT_FIND_PATTERN), refusal.nFocus);
    EXPECT_FALSE(bReplacementWhileOverwriting);
    EXPECT_TRUE(bReplacementWhileReplacing);
    EXPECT_EQ(0, replace.m_nMode);
    EXPECT_FALSE(replace.m_bClear);
    // Only the two lowest bits are compared, and the "contains" choice must set both; other flags
    // may have any value.
    EXPECT_EQ(3, replace.m_nMatchFlags & 3);
    EXPECT_STREQ("road", replace.m_strMatch);
    EXPECT_TRUE(replace.m_bReplaceMatching);
    EXPECT_STREQ("Road", replace.m_strReplacement);
}

TEST_F(FieldDialogs, BlanksAtAnEndAreTakenWithoutAskingOnceTheQuestionIsSwitchedOff)
{
    // One case has a blank at the start of the pattern, the other a blank at the end of the
    // replacement, so both boxes are covered.
    const struct {
        const char* match;
        const char* replacement;
    } cases[] = {
        {" road", "Road"},
        {"road", "Road "},
    };
    // Both kept answers run both cases, four dialogs in all. A kept No must not stop the entry
    // from being taken either.
    for (const UINT nKept : {UINT(IDYES), UINT(IDNO)}) {
        SuppressMessageType("WarnOnFindReplaceWhitespace", 0x124, 0, nKept);
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.match) + "|" + c.replacement + "|" + std::to_string(nKept));
            CTextFieldReplaceData replace(a_str_name);
            AfxPushModalAnswer("Field Replace", [&](CWnd* pDlg) {
                Press(pDlg, IDC_FIELD_REPLACE_MODE_VALUE);
                Press(pDlg, IDC_TEXT_FIND_KIND_CONTAINS);
                Press(pDlg, IDC_FIELD_REPLACE_NEW_VALUE);
                Press(pDlg, IDC_TEXT_REPLACE_MATCHING);
                pDlg->SetDlgItemText(IDC_TEXT_FIND_PATTERN, c.match);
                pDlg->SetDlgItemText(IDC_TEXT_REPLACEMENT_TEXT, c.replacement);
                // Any question shown would take this answer and keep the dialog open.
                AfxPushModalAnswer("leading/trailing", IDNO);
                HWND hOk = ::GetDlgItem(pDlg->GetSafeHwnd(), IDOK);
                pDlg->SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), LPARAM(hOk));
                const BOOL bStillOpen = ::IsWindow(pDlg->GetSafeHwnd()) && ::IsWindowVisible(pDlg->GetSafeHwnd());
                // If OK did not close the dialog, IDCANCEL ends it, so the run finishes and bTaken
                // fails instead of the test hanging.
                return bStillOpen ? IDCANCEL : AFX_MODAL_KEEP_OPEN;
            });
            const BOOL bTaken = EditFieldReplaceData(&replace, &t.reg, nullptr);
            // The dialog's own script has been used up, so the one answer left is that for
            // "leading/trailing". If the question had been shown, the count would be 0.
            EXPECT_EQ(1, AfxGetModalAnswerCount()) << "no question is shown";
            // The unused answer must go, or it would still be queued in the next round.
            AfxClearModalAnswers();
            EXPECT_TRUE(bTaken);
            EXPECT_STREQ(c.match, replace.m_strMatch);
            EXPECT_STREQ(c.replacement, replace.m_strReplacement);
        }
    }
    // Takes the switched-off state away again, so that later tests are asked as usual. The loop
    // has only EXPECT checks, so a failed one does not skip this line.
    GetMessageTypeStates().RemoveKey("WarnOnFindReplaceWhitespace");
}

TEST_F(FieldDialogs, DateReplaceRefusesAPartialDateAndClearsOnRequest)
{
    CDateFieldReplaceData replace(a_date_birth);
    CRefusal refusal;
    BOOL bNoDateEnabled = FALSE;
    AfxPushModalAnswer("Field Replace", [&](CWnd* pDlg) {
        bNoDateEnabled = ItemEnabled(pDlg, IDC_FIELD_REPLACE_CLEAR);
        Press(pDlg, IDC_FIELD_REPLACE_MODE_VALUE);
        // A year alone is refused here, although a date condition accepts a date without its day.
        pDlg->SetDlgItemText(IDC_DATE_FIND_DATE, "1990");
        refusal = PressOkExpectingRefusal(pDlg, "");
        pDlg->SetDlgItemText(IDC_DATE_FIND_DATE, "01/01/1990");
        Press(pDlg, IDC_DATE_FIND_KIND + 0);
        Press(pDlg, 39186); // earlier than
        // With "clear" chosen no new date is needed, so the invalid text typed next must not hold
        // up OK.
        Press(pDlg, IDC_FIELD_REPLACE_CLEAR);
        pDlg->SetDlgItemText(IDC_DATE_NEW_DATE, "rubbish"); // not checked: no date is put in
        KeepPicture(pDlg, "date-replace");
        return PressOk(pDlg);
    });
    ASSERT_TRUE(EditFieldReplaceData(&replace, &t.reg, nullptr));
    EXPECT_TRUE(bNoDateEnabled);
    EXPECT_TRUE(refusal.bStillOpen);
    EXPECT_EQ(UINT(IDC_DATE_FIND_DATE), refusal.nFocus);
    EXPECT_EQ(0, replace.m_nMode);
    EXPECT_EQ(2, replace.m_nKind);
    EXPECT_TRUE(replace.m_bClear);
    // The year comes from the corrected entry, typed into the same dialog after the first one was
    // refused.
    EXPECT_EQ(1990, replace.m_findDate.m_nYear);
}

TEST_F(FieldDialogs, TheCountDialogTakesTheFieldsWholeRange)
{
    CIntFieldVal value(g_int_u1);
    AfxPushModalAnswer("Edit Field", [&](CWnd* pDlg) {
        // A negative number of this size shows that the limits come from the field and not from
        // some small default range.
        pDlg->SetDlgItemText(IDC_INT_DLG_NUMBER, "-250000");
        return PressOk(pDlg);
    });
    ASSERT_TRUE(EditFieldVal(value, nullptr, &t.reg));
    EXPECT_TRUE(value.IsSet());
    EXPECT_EQ(-250000, value.m_value);

    // The second run starts from the value stored by the first. The entry is refused and the
    // dialog cancelled, so -250000 must still be there.
    CRefusal refusal;
    AfxPushModalAnswer("Edit Field", [&](CWnd* pDlg) {
        pDlg->SetDlgItemText(IDC_INT_DLG_NUMBER, "1000000000");
        refusal = PressOkExpectingRefusal(pDlg, "between");
        return IDCANCEL;
    });
    EXPECT_FALSE(EditFieldVal(value, nullptr, &t.reg));
    EXPECT_TRUE(refusal.bStillOpen);
    EXPECT_EQ(UINT(IDC_INT_DLG_NUMBER), refusal.nFocus);
    EXPECT_EQ(-250000, value.m_value);
}

TEST_F(FieldDialogs, TheValueDialogRefusesWhatIsNotANumberInItsRange)
{
    // 1001 and -1 lie just outside either end of 0 to 1000 and get the message with the limits. A
    // word has no value to compare and gets the short one; its full stop keeps it from matching
    // the longer message.
    const struct {
        const char* typed;
        const char* message;
    } cases[] = {
        {"1001", "Enter an integer between 0 and 1000."},
        {"-1", "Enter an integer between 0 and 1000."},
        {"twelve", "Enter an integer."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        CIntDlg dialog(nullptr, 0, 1000);
        CRefusal refusal;
        AfxPushModalAnswer("Edit Field", [&](CWnd* pDlg) {
            pDlg->SetDlgItemText(IDC_INT_DLG_NUMBER, c.typed);
            refusal = PressOkExpectingRefusal(pDlg, c.message);
            return IDCANCEL;
        });
        // The script's IDCANCEL becomes the result of DoModal, because the refused OK did not end
        // the dialog.
        EXPECT_EQ(IDCANCEL, dialog.DoModal());
        EXPECT_TRUE(refusal.bStillOpen);
        EXPECT_NE(refusal.strBox, "(no message)");
    }
}

TEST_F(FieldDialogs, TextAndFlagValuesAreEditedInTheirDialogs)
{
    CTextFieldVal text(a_str_name);
    text.SetText("Bella");
    AfxPushModalAnswer("Edit Field", [&](CWnd* pDlg) {
        EXPECT_STREQ("Bella", ItemText(pDlg, 40174));
        // Blanks typed over an existing text must leave the value not set, not store a text of
        // three blanks.
        pDlg->SetDlgItemText(40174, "   ");
        return PressOk(pDlg);
    });
    ASSERT_TRUE(EditFieldVal(text, nullptr, &t.reg));
    EXPECT_TRUE(text.IsNotSet());

    // The flag starts without a value, so both checks below depend on the button pressed in the
    // dialog.
    CBOOLFieldVal flag(g_flag_u1);
    AfxPushModalAnswer("Edit Field", [&](CWnd* pDlg) {
        Press(pDlg, 39075); // the TRUE word
        return PressOk(pDlg);
    });
    ASSERT_TRUE(EditFieldVal(flag, nullptr, &t.reg));
    EXPECT_TRUE(flag.IsSet());
    EXPECT_TRUE(flag.m_value);
}

// The Edit Field dialog of a flag offers its three settings by name: the field's own
// words, and for a flag without a word for not set the dialog's own "Not set", never an
// empty button. Each choice is stored and shown again when the dialog
// reopens; the not-set one leaves the value not set.
TEST_F(FieldDialogs, AFlagsEditFieldDialogNamesEachSettingAndStoresTheChosenOne)
{
    // Static, so the lambda that serves as the field configuration hook can use it without a
    // capture; a lambda with captures would not convert to a function pointer. The test on
    // Contains fills it only once, even if the test is repeated in one run.
    static CEntConfig s_flags;
    if (!s_flags.m_boolFields.Contains(a_flag_male)) {
        s_flags.AddBoolField(a_flag_male, 0x50E, "Sex\nSex\nSex\nSex\n4", &GetSexWords(), &GetSexAltWords(), -1, -1,
                             -1);
        s_flags.AddBoolField(a_flag_entire, 0x50E, "Status\nStatus\nStatus\nStatus\n4", &GetStatusWords(),
                             &GetStatusAltWords(), -1, -1, -1);
        s_flags.AddUserFlagFields();
        s_flags.FinishFieldLists();
    }
    // Puts the hook in place for this test alone. The destructor restores the former one even when
    // an ASSERT leaves the test early.
    struct CFlagWordsInstalled {
        // Member initialisers run before the constructor's body, so this saves the old hook before
        // it is replaced.
        const CEntConfig* (*pfnBefore)(CReg*, EField) = g_pfnFieldConfigOf;
        CFlagWordsInstalled()
        {
            g_pfnFieldConfigOf = [](CReg*, EField) -> const CEntConfig* { return &s_flags; };
        }
        ~CFlagWordsInstalled() { g_pfnFieldConfigOf = pfnBefore; }
    } installed;
    const struct {
        const char* name;
        EField nField;
        // The words stand in the order of kButtons: false, true, not set. The same index is used
        // for the choice, the button and the expected word.
        const char* choices[3];
    } cases[] = {
        {"user_flag", g_flag_u1, {"No", "Yes", "Not set"}},
        {"sex", a_flag_male, {"Female", "Male", "Not set"}},
        {"status", a_flag_entire, {"Neutered/Spayed", "Entire", "Not set"}},
    };
    const UINT kButtons[3] = {IDC_BOOL_DLG_FALSE, IDC_BOOL_DLG_TRUE, IDC_BOOL_DLG_NOT_SET};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (int nChoice = 0; nChoice < 3; ++nChoice) {
            SCOPED_TRACE(nChoice);
            CBOOLFieldVal flag(c.nField);
            // Choice 0 starts from TRUE, choice 2 from FALSE, and choice 1 from a value not set.
            // The chosen setting is thus never the one already there, and a dialog that stored
            // nothing would be noticed.
            if (nChoice != 1)
                flag.SetValue(nChoice == 0); // another setting than the one chosen
            CString shown[3];
            AfxPushModalAnswer("Edit Field", [&](CWnd* pDlg) {
                for (int i = 0; i < 3; ++i)
                    shown[i] = ItemText(pDlg, kButtons[i]);
                // The dialog looks much the same for each choice, so one picture for each flag is
                // enough.
                if (nChoice == 0)
                    KeepPicture(pDlg, std::string("flag_value_") + c.name);
                Press(pDlg, kButtons[nChoice]);
                return PressOk(pDlg);
            });
            ASSERT_TRUE(EditFieldVal(flag, nullptr, &t.reg));
            for (int i = 0; i < 3; ++i)
                EXPECT_STREQ(c.choices[i], TextAsShown(shown[i])) << "choice " << i;
            // Choice 2 must leave the value not set; for the others m_value is compared as well,
            // TRUE for choice 1 and FALSE for choice 0.
            EXPECT_EQ(nChoice == 2, flag.IsNotSet());
            if (nChoice != 2) {
                EXPECT_EQ(nChoice == 1, bool(flag.m_value));
            }
            // Stays -1 if no button is checked when the dialog opens again, which matches none of
            // the choices.
            int nCheckedAgain = -1;
            AfxPushModalAnswer("Edit Field", [&](CWnd* pDlg) {
                for (int i = 0; i < 3; ++i)
                    if (pDlg->IsDlgButtonChecked(int(kButtons[i])) == BST_CHECKED)
                        nCheckedAgain = i;
                // The second dialog is only read, so it is cancelled and the stored value is left
                // alone.
                return IDCANCEL;
            });
            EXPECT_FALSE(EditFieldVal(flag, nullptr, &t.reg));
            EXPECT_EQ(nChoice, nCheckedAgain);
        }
    }
}

} // namespace

namespace {

TEST_F(FieldDialogs, ALinkConditionHostsTheLinkedFieldsOwnEditor)
{
    // The condition is made by the prototype's own value for the 'Father' link, with the register
    // passed along so that the linked fields can be offered.
    std::unique_ptr<CFieldMatchData> condition(
        t.reg.GetPrototype()->GetFieldVal(a_refanimal_father)->CreateMatchData(a_refanimal_father, &t.reg));
    ASSERT_TRUE(condition);
    CString anyCaption, fieldLabel, textAfterReturn;
    BOOL bCountShown = FALSE;
    ASSERT_TRUE(EditWith(*condition, &t.reg, [&](CWnd* pDlg) {
        anyCaption = ItemText(pDlg, IDC_FIELD_MATCH_MODE_ANY);
        fieldLabel = ItemText(pDlg, IDC_FIELD_MATCH_OPERAND_LABEL);
        Press(pDlg, IDC_FIELD_MATCH_MODE_VALUE);
        CComboBox* pBox = static_cast<CComboBox*>(pDlg->GetDlgItem(IDC_REF_MATCH_FIELD));
        // Chooses a field of the linked record in the inner list and sends the change notice that
        // SetCurSel leaves out. On it the dialog swaps the editor it hosts.
        auto choose = [&](EField nField) {
            for (int i = 0; i < pBox->GetCount(); ++i)
                if (EField(pBox->GetItemData(i)) == nField)
                    pBox->SetCurSel(i);
            pDlg->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_REF_MATCH_FIELD, CBN_SELCHANGE), LPARAM(pBox->m_hWnd));
        };
        choose(a_str_name);
        pDlg->SetDlgItemText(IDC_TEXT_MATCH_PATTERN, "Rex");
        choose(g_int_u1);
        // The text box must be gone and not merely hidden: GetDlgItem would still find a hidden
        // control.
        bCountShown =
            pDlg->GetDlgItem(IDC_INT_MATCH_NUMBER) != nullptr && pDlg->GetDlgItem(IDC_TEXT_MATCH_PATTERN) == nullptr;
        choose(a_str_name);
        // Returning to the name field must bring back "Rex", so the typed text outlives the editor
        // that held it.
        textAfterReturn = ItemText(pDlg, IDC_TEXT_MATCH_PATTERN);
        KeepPicture(pDlg, "link-condition");
        return PressOk(pDlg);
    }));
    EXPECT_STREQ("Is any animal", TextAsShown(anyCaption));
    EXPECT_STREQ("'Father' field to &match against:", fieldLabel);
    EXPECT_TRUE(bCountShown);
    EXPECT_STREQ("Rex", textAfterReturn);
    EXPECT_EQ(MATCH_MODE_VALUE, condition->m_nMode);
    // The condition on the linked record's field sits inside the link condition, which keeps it;
    // the test only looks at it and does not delete it.
    const CFieldMatchData* pSub = static_cast<CRefFieldMatchData*>(condition.get())->GetSubCondition();
    ASSERT_NE(nullptr, pSub);
    ASSERT_TRUE(pSub->IsKindOf(RUNTIME_CLASS(CTextFieldMatchData)));
    EXPECT_STREQ("Rex", static_cast<const CTextFieldMatchData*>(pSub)->m_strPattern);
}

TEST_F(FieldDialogs, ALinkSortKeySortsByTheChosenFieldOfTheLinkedRecord)
{
    std::unique_ptr<CFieldCompareData> key(
        t.reg.GetPrototype()->GetFieldVal(a_refanimal_father)->CreateCompareData(a_refanimal_father, &t.reg));
    ASSERT_TRUE(key && key->IsKindOf(RUNTIME_CLASS(CRefFieldCompareData)));
    AfxPushModalAnswer("Field Comparison", [&](CWnd* pDlg) {
        CComboBox* pBox = static_cast<CComboBox*>(pDlg->GetDlgItem(IDC_REF_COMPARE_FIELD));
        // No change notice is sent after this selection, unlike in the link condition test. The
        // chosen field must still reach the key when OK is pressed.
        for (int i = 0; i < pBox->GetCount(); ++i)
            if (EField(pBox->GetItemData(i)) == g_int_u1)
                pBox->SetCurSel(i);
        Press(pDlg, IDC_FIELD_COMPARE_DESCENDING);
        return PressOk(pDlg);
    });
    ASSERT_TRUE(EditFieldCompareData(*key, &t.reg, nullptr));
    const CFieldCompareData* pSub = static_cast<CRefFieldCompareData*>(key.get())->GetSubKey();
    ASSERT_NE(nullptr, pSub);
    EXPECT_EQ(g_int_u1, pSub->m_nField);
    // The direction is held twice, in the link key and in the key for the linked field, and the
    // two must agree.
    EXPECT_FALSE(key->m_bAscending);
    EXPECT_FALSE(pSub->m_bAscending);
}

} // namespace

namespace {

TEST_F(FieldDialogs, FindIsWorkedFromTheKeyboard)
{
    CQuickFindDlg dialog;
    dialog.m_pContext = &t.reg;
    UINT nFirstFocus = 0, nAfterTab = 0;
    CString caption;
    AfxPushModalAnswer("Find", [&](CWnd* pDlg) {
        caption = ItemText(pDlg, IDC_FIELD_MATCH_MODE_VALUE);
        ::SetFocus(::GetDlgItem(pDlg->GetSafeHwnd(), IDC_FIELD_MATCH_FIELD));
        // Lets Qt handle pending events, so that the focus is settled before it is read and before
        // keys are sent to the focused widget.
        QCoreApplication::processEvents();
        nFirstFocus = FocusId();
        PressKey(Qt::Key_Tab);
        nAfterTab = FocusId();
        // One press must turn the option off, which m_bStartAtTop shows after the dialog has
        // closed.
        PressKey(Qt::Key_P, Qt::AltModifier, "p"); // "Start at to&p"
        pDlg->SetDlgItemText(IDC_TEXT_MATCH_PATTERN, "Bel");
        KeepPicture(pDlg, "find");
        PressKey(Qt::Key_Return);
        // Enter should have closed the dialog already. If it did not, IDCANCEL ends it so that
        // DoModal returns.
        if (::IsWindowVisible(pDlg->GetSafeHwnd())) {
            ADD_FAILURE() << "Enter left the dialog open";
            return IDCANCEL;
        }
        return AFX_MODAL_KEEP_OPEN;
    });
    ASSERT_EQ(IDOK, dialog.DoModal());
    EXPECT_EQ(UINT(IDC_FIELD_MATCH_FIELD), nFirstFocus);
    // Checks only that Tab moved the focus on, not which control received it.
    EXPECT_NE(nFirstFocus, nAfterTab);
    EXPECT_FALSE(dialog.m_bStartAtTop);
    std::unique_ptr<CFieldMatchData> condition(dialog.TakeCondition());
    ASSERT_TRUE(condition);
    EXPECT_EQ(a_str_name, condition->m_nField); // the first searchable field
    EXPECT_STREQ("Bel", static_cast<CTextFieldMatchData*>(condition.get())->m_strPattern);

    CQuickFindDlg again;
    again.m_pContext = &t.reg;
    AfxPushModalAnswer("Find", [&](CWnd* pDlg) {
        ::SetFocus(::GetDlgItem(pDlg->GetSafeHwnd(), IDC_FIELD_MATCH_FIELD));
        QCoreApplication::processEvents();
        PressKey(Qt::Key_Escape);
        if (::IsWindowVisible(pDlg->GetSafeHwnd())) {
            ADD_FAILURE() << "Esc left the dialog open";
            // Differs from the IDCANCEL expected below, so a dialog that ignored Esc cannot pass
            // by way of this fallback.
            return IDABORT;
        }
        return AFX_MODAL_KEEP_OPEN;
    });
    EXPECT_EQ(IDCANCEL, again.DoModal());
}

TEST_F(FieldDialogs, FindOpensWithTheFocusInItsTextBox)
{
    CQuickFindDlg dialog;
    dialog.m_pContext = &t.reg;
    UINT nFirstFocus = 0;
    AfxPushModalAnswer("Find", [&](CWnd* pDlg) {
        // The script sets no focus itself; it only lets pending events run, so what FocusId
        // reports is the dialog's own choice.
        QCoreApplication::processEvents();
        nFirstFocus = FocusId();
        // What is typed at once is what is looked for.
        PressKey(Qt::Key_B, Qt::ShiftModifier, "B");
        // PressKey sends to whatever widget has the focus, so the letters reach the search text
        // only if the dialog opened with the focus there.
        PressKey(Qt::Key_E, Qt::NoModifier, "e");
        PressKey(Qt::Key_L, Qt::NoModifier, "l");
        PressKey(Qt::Key_Return);
        if (::IsWindowVisible(pDlg->GetSafeHwnd())) {
            ADD_FAILURE() << "Enter left the dialog open";
            return IDCANCEL;
        }
        return AFX_MODAL_KEEP_OPEN;
    });
    ASSERT_EQ(IDOK, dialog.DoModal());
    EXPECT_EQ(UINT(IDC_TEXT_MATCH_PATTERN), nFirstFocus);
    std::unique_ptr<CFieldMatchData> condition(dialog.TakeCondition());
    ASSERT_TRUE(condition);
    // The pattern must be just the three typed letters, with none lost and nothing left in the box
    // before them.
    EXPECT_STREQ("Bel", static_cast<CTextFieldMatchData*>(condition.get())->m_strPattern);
}

} // namespace
