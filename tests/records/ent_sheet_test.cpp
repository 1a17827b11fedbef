// Record sheets driven headless as a breeder uses them: adding stamps the creation time,
// an update without a change stamps nothing, a missing required field on another tab is
// named with its tab, typed numbers, times and texts are checked with their messages,
// Cancel puts the record back (asking first when the database holds changes), and the
// Admin, Notes and User Fields pages are looked at as pictures and used with the keys.
#include "records/ent_common_pages.h"
#include "records/ent_sheet.h"
#include "records/ref_ctrls.h"
#include "ui/my_dialog.h"

#include "fields/currency_field_val.h"
#include "fields/ent_config.h"
#include "foundation/date_format.h"
#include "foundation/time_of_day.h"
#include "platform/core/win_resource.h"
#include "platform/gui/dialog_template.h"
#include "platform/gui/win_app.h"
#include "platform/gui/window_styles.h"
#include "tests/fields_ui/dialog_test_util.h"
#include "tests/records/records_test_util.h"
#include "tests/support/modal_windows_guard.h"
#include "ui/keyboard_letters.h"

#include <gtest/gtest.h>

#include <ctime>
#include <memory>

namespace {

const UINT kGeneralPage = 7991;
const UINT kNameEdit = 7992;
// First of four consecutive ids, 7994 to 7997, one for each button of the link field; the label
// below takes 7998, so a new control on this page must stay clear of that run.
const int kSireButton = 7994;

// A dialog template of the given style and size in the usual font, its items added by
// AddItem, registered as a resource under the id.
DialogTemplateInfo TemplateInfo(DWORD dwStyle, int cx, int cy, const char* pszCaption)
{
    DialogTemplateInfo info;
    // DS_SETFONT tells the dialog manager that a point size and face name follow in the template,
    // so it has to go together with hasFont, pointSize and faceName below.
    info.style = DS_SETFONT | dwStyle;
    info.cx = cx;
    info.cy = cy;
    info.caption = pszCaption;
    info.hasFont = true;
    info.pointSize = 8;
    info.faceName = "MS Sans Serif";
    return info;
}

void AddItem(DialogTemplateInfo& info, const char* pszClass, DWORD dwStyle, CRect rc, const char* pszText, UINT nId)
{
    DialogItemInfo item;
    item.className = pszClass;
    // Child and visible are added here, so callers pass just the styles that differ between
    // controls.
    item.style = WS_CHILD | WS_VISIBLE | dwStyle;
    item.x = rc.left;
    item.y = rc.top;
    item.cx = rc.Width();
    item.cy = rc.Height();
    item.text = pszText;
    item.id = nId;
    info.items.push_back(item);
}

void RegisterTemplate(UINT nId, const DialogTemplateInfo& info)
{
    // The template bytes live until the program ends, because the registration below is given a
    // bare pointer into them. When the outer vector grows it moves the inner vectors, which keeps
    // their buffers where they are, so pointers registered earlier stay valid.
    static std::vector<std::vector<BYTE>> kept;
    kept.push_back(AfxBuildDialogTemplate(info));
    AfxRegisterResource(RT_DIALOG, nId, kept.back().data(), static_cast<DWORD>(kept.back().size()));
}

// A page with the animal's name, so that required and unique names can be checked.
void RegisterGeneralPage()
{
    DialogTemplateInfo info = TemplateInfo(WS_CHILD | WS_CAPTION, 200, 60, "&General");
    AddItem(info, "STATIC", 0, CRect(7, 9, 47, 17), "Name:", 7993);
    AddItem(info, "EDIT", WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL, CRect(50, 7, 190, 19), "", kNameEdit);
    AddItem(info, "STATIC", 0, CRect(7, 27, 47, 35), "Sire:", 7998);
    for (int i = 0; i < 4; ++i) {
        // The first button shows the link and spans 50 to 150; the three small ones start at 152,
        // 168 and 184, each 14 wide with a gap of 2, so the last ends at 198 on a page 200 wide.
        const int x = i == 0 ? 50 : 136 + 16 * i;
        AddItem(info, "BUTTON", WS_TABSTOP | BS_OWNERDRAW, CRect(x, 24, x + (i == 0 ? 100 : 14), 38), "",
                kSireButton + i);
    }
    RegisterTemplate(kGeneralPage, info);
}

// Binds one text field and one link field to their controls in three steps that must agree on
// control id and field: prepare, label and exchange. Changing a field in one of them means
// changing it in the others too.
class CTestGeneralPage : public CKnDocEntPage {
public:
    explicit CTestGeneralPage(CEnt* pEnt) : CKnDocEntPage(kGeneralPage, pEnt)
    {
        m_pageFields.AddVarArgs(a_str_name, 0);
    }
    BOOL OnInitDialog() override
    {
        // Preparing comes before the base call because the MFC base OnInitDialog runs the first
        // data exchange, which fills the controls from the record. The labels are set afterwards.
        PrepareTextField(this, kNameEdit, a_str_name);
        PrepareLinkField(this, kSireButton, a_refanimal_father, &sire, REFCTRLS_MALES);
        CKnDocEntPage::OnInitDialog();
        LabelTextField(this, kNameEdit, a_str_name);
        LabelLinkField(this, kSireButton, a_refanimal_father, &sire, REFCTRLS_MALES);
        return TRUE;
    }

protected:
    void DoDataExchange(CDataExchange* pDX) override
    {
        // Runs in both directions: when the page opens, values go from the record to the controls,
        // and when it is left or OK is pressed they go back. The direction is carried by pDX, so
        // one line for each field is enough.
        CKnDocEntPage::DoDataExchange(pDX);
        ExchangeTextField(pDX, kNameEdit, a_str_name);
        ExchangeLinkField(pDX, kSireButton, a_refanimal_father, &sire);
    }

public:
    // The same object is handed to the prepare, label and exchange calls, so it must live as long
    // as the page.
    CAnimalRefCtrls sire;
};

// A sheet with the General page and the three common pages, over one record.
struct CTestSheet {
    // The mode picks the caption, and the tests queue their answers under that caption: "New
    // Animal" when adding, "Animal Details" otherwise. The sheet is declared before the pages, so
    // it is built first and destroyed last.
    CTestSheet(CEnt* pEnt, int nMode, DWORD dwFlags = 0)
        : sheet(pEnt, nMode, dwFlags, nMode == ENTSHEET_MODE_ADD ? "New Animal" : "Animal Details"), general(pEnt),
          admin(pEnt), notes(pEnt), user(pEnt)
    {
        // The order of these calls fixes the page indexes used throughout the tests: 0 General, 1
        // Admin, 2 Notes, 3 User Fields.
        sheet.AddPage(&general);
        sheet.AddPage(&admin);
        sheet.AddPage(&notes);
        sheet.AddPage(&user);
    }
    CKnDocEntSheet sheet;
    CTestGeneralPage general;
    CEntAdminPage admin;
    CEntNotesPage notes;
    CEntUserFieldsPage user;
};

// An unchecked downcast, so the window passed in must be the sheet itself and not one of its
// pages.
CPropertySheet* AsSheet(CWnd* pWnd) { return static_cast<CPropertySheet*>(pWnd); }
// A property page gets its window when it is first activated, so a test has to go through here
// before it touches the page's controls.
CWnd* Page(CWnd* pSheet, int n)
{
    AsSheet(pSheet)->SetActivePage(n);
    return AsSheet(pSheet)->GetActivePage();
}

// Gives an empty string when no box has been answered yet, so a test that looks for a phrase in it
// fails instead of reading past the array.
CString LastAnsweredText()
{
    const CStringArray& texts = AfxGetAnsweredModalTexts();
    return texts.GetSize() > 0 ? texts[texts.GetSize() - 1] : CString();
}

CDate Today()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // tm_year counts from 1900 and tm_mon from 0, so 124, 1, 29 becomes 29 February 2024.
    return CDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
}

// Gives each test a new database holding one animal, Blaze, with a transaction open. m_pEnt is the
// working copy that TearDown gives back; a test that gives it back itself must set the pointer to
// null, while records made with AddNewEnt are the test's own to discard or insert.
class EntSheet : public RecordsTest, protected CModalWindowsGuard {
protected:
    static void SetUpTestSuite()
    {
        RecordsTest::SetUpTestSuite();
        RegisterGeneralPage();
        // The format is a global that may already have been set, so the defaults are filled in
        // only when it is empty.
        if (g_strDataEntryDateFormat.IsEmpty())
            SetDefaultDateFormats();
    }
    void SetUp() override
    {
        m_pDoc = NewDatabase();
        // Blaze is added before the transaction begins, so a test starts a change period to which
        // it has added nothing itself. The Cancel test depends on this.
        m_nBlaze = AddAnimal(*m_pDoc, "Blaze", 1);
        m_pDoc->BeginTransaction(0);
    }
    void TearDown() override
    {
        // googletest runs TearDown even after a failed ASSERT, so the copy is given back on that
        // path too, and before the transaction it was loaded in ends.
        if (m_pEnt != nullptr)
            reg().StoreOrReleaseEditedEnt(m_pEnt, FALSE);
        m_pDoc->EndTransaction(FALSE);
    }
    CReg& reg() { return m_pDoc->GetAnimals(); }
    CEnt* EditBlaze()
    {
        // The previous pointer is overwritten, so a test that calls this repeatedly has to release
        // the earlier copy first.
        m_pEnt = reg().LoadEntForEdit(m_nBlaze);
        return m_pEnt;
    }

    std::unique_ptr<CKnDoc> m_pDoc;
    DWORD m_nBlaze = NO_RECORD;
    CEnt* m_pEnt = nullptr;
};

TEST_F(EntSheet, AddingStampsTheCreationAndNotTheUpdate)
{
    CEnt* pNew = reg().AddNewEnt(nullptr, nullptr);
    ASSERT_NE(nullptr, pNew);
    CTestSheet t(pNew, ENTSHEET_MODE_ADD);
    // The answer is queued before DoModal because DoModal does not return until the sheet is
    // closed; the lambda runs while it is open, and the captured locals carry what it saw out to
    // the checks below.
    AfxPushModalAnswer("New Animal", [&](CWnd* pSheet) {
        // The stray spaces are deliberate: those at both ends must go and each inner run must
        // shrink to one, which leaves "Dancer of Ash".
        Page(pSheet, 0)->SetDlgItemText(kNameEdit, "  Dancer   of    Ash ");
        return PressOk(pSheet);
    });
    ASSERT_EQ(IDOK, t.sheet.DoModal());
    EXPECT_TRUE(t.sheet.m_bModified);
    EXPECT_STREQ("Dancer of Ash", pNew->GetTextField(a_str_name));
    EXPECT_TRUE(pNew->GetDateField(g_date_created) == Today());
    EXPECT_FALSE(pNew->IsFieldMissing(g_tod_created));
    EXPECT_TRUE(pNew->IsFieldMissing(g_date_updated));
    EXPECT_TRUE(pNew->IsFieldMissing(g_tod_updated));
    // The record was never inserted and m_pEnt does not point to it, so TearDown would not release
    // it.
    reg().DiscardEnt(pNew);
}

TEST_F(EntSheet, AnUpdateWithoutAChangeStampsAndMarksNothing)
{
    CEnt* pCopy = EditBlaze();
    CTestSheet t(pCopy, ENTSHEET_MODE_UPDATE);
    AfxPushModalAnswer("Animal Details", [&](CWnd* pSheet) {
        // Going from the last page to the first opens all four, so their fields pass through the
        // controls and back. A field that came back different from the way it went in would count
        // as a change and fail the test.
        for (int n = 3; n >= 0; --n)
            Page(pSheet, n);
        return PressOk(pSheet);
    });
    ASSERT_EQ(IDOK, t.sheet.DoModal());
    EXPECT_FALSE(t.sheet.m_bModified);
    EXPECT_TRUE(pCopy->IsFieldMissing(g_date_updated));
}

TEST_F(EntSheet, AChangedUpdateIsStampedUnlessTheUserTakesTheStampOver)
{
    CEnt* pCopy = EditBlaze();
    {
        CTestSheet t(pCopy, ENTSHEET_MODE_UPDATE);
        AfxPushModalAnswer("Animal Details", [&](CWnd* pSheet) {
            Page(pSheet, 2)->SetDlgItemText(IDC_ENT_NOTES, "Good mover");
            return PressOk(pSheet);
        });
        ASSERT_EQ(IDOK, t.sheet.DoModal());
        EXPECT_TRUE(t.sheet.m_bModified);
        EXPECT_TRUE(pCopy->GetDateField(g_date_updated) == Today());
    }
    {
        // The second sheet works on the same copy, which now carries today's date from the first
        // one. A missing date at the end therefore shows that the user's blank was stored over an
        // existing stamp.
        CTestSheet t(pCopy, ENTSHEET_MODE_UPDATE);
        BOOL bDateEnabledWhenAuto = TRUE;
        AfxPushModalAnswer("Animal Details", [&](CWnd* pSheet) {
            CWnd* pAdmin = Page(pSheet, 1);
            // Read before the automatic box is pressed, since pressing it is what enables the
            // date; the check after DoModal expects the date to have been disabled until then.
            bDateEnabledWhenAuto = ItemEnabled(pAdmin, IDC_ENT_ADMIN_UPDATED_DATE);
            Press(pAdmin, IDC_ENT_ADMIN_UPDATED_AUTO);
            EXPECT_TRUE(ItemEnabled(pAdmin, IDC_ENT_ADMIN_UPDATED_DATE));
            pAdmin->SetDlgItemText(IDC_ENT_ADMIN_UPDATED_DATE, "");
            pAdmin->SetDlgItemText(IDC_ENT_ADMIN_UPDATED_TIME, "13:00");
            return PressOk(pSheet);
        });
        ASSERT_EQ(IDOK, t.sheet.DoModal());
        EXPECT_FALSE(bDateEnabledWhenAuto);
        EXPECT_FALSE(t.sheet.m_bStampUpdated);
        EXPECT_TRUE(pCopy->IsFieldMissing(g_date_updated));
        // Times are kept as minutes since midnight: 13:00 is 13 * 60 = 780.
        EXPECT_EQ(780, pCopy->GetTimeFieldOr(g_tod_updated, CTimeOfDay()).m_nMinutes);
    }
}

TEST_F(EntSheet, ARequiredFieldOnAnotherTabIsNamedWithItsTab)
{
    CEnt* pNew = reg().AddNewEnt(nullptr, nullptr);
    CTestSheet t(pNew, ENTSHEET_MODE_ADD);
    CRefusal fromNotes, fromGeneral;
    CString notesText, generalText;
    int nActiveAfter = -1;
    AfxPushModalAnswer("New Animal", [&](CWnd* pSheet) {
        Page(pSheet, 2);
        // OK is pressed twice from different tabs. From Notes the missing name lies elsewhere, so
        // the message carries the NOTE and General comes forward; the second press then starts
        // from General, where the same message must come without the NOTE.
        fromNotes = PressOkExpectingRefusal(pSheet, "must be specified");
        notesText = LastAnsweredText();
        nActiveAfter = AsSheet(pSheet)->GetActiveIndex();
        fromGeneral = PressOkExpectingRefusal(pSheet, "must be specified");
        generalText = LastAnsweredText();
        return IDCANCEL;
    });
    EXPECT_EQ(IDCANCEL, t.sheet.DoModal());
    EXPECT_TRUE(fromNotes.bStillOpen);
    EXPECT_STREQ("New Animal", fromNotes.strBox);
    EXPECT_NE(-1, notesText.Find("The Name field must be specified.")) << notesText.GetString();
    EXPECT_NE(-1, notesText.Find("NOTE: The Name field is located on the 'General' tab.")) << notesText.GetString();
    EXPECT_NE(-1, generalText.Find("The Name field must be specified.")) << generalText.GetString();
    // An empty text would also satisfy this check, so it relies on the one above it having found
    // the message.
    EXPECT_EQ(-1, generalText.Find("NOTE:")) << generalText.GetString();
    EXPECT_EQ(0, nActiveAfter);
    reg().DiscardEnt(pNew);
}

TEST_F(EntSheet, OkRefusedForAMissingFieldBringsItsTabForward)
{
    // A user field made required for this test only.
    CFieldArray& required = const_cast<CEntConfig*>(reg().GetConfig())->m_requiredFields;
    // The list belongs to the configuration and not to the sheet, so the extra entry could outlast
    // this test if it were not taken out again.
    required.Add(g_str_u1);
    // Takes out the last entry when the test is left by any return, which is right as long as
    // nothing else is appended meanwhile. It is declared before the sheet and so runs after the
    // sheet is gone.
    struct CRestore {
        CFieldArray& fields;
        ~CRestore() { fields.RemoveAt(fields.GetSize() - 1); }
    } restore{required};
    CEnt* pNew = reg().AddNewEnt(nullptr, nullptr);
    CTestSheet t(pNew, ENTSHEET_MODE_ADD);
    int nActiveAfter = -1;
    CString text;
    AfxPushModalAnswer("New Animal", [&](CWnd* pSheet) {
        // With the name filled in, the user field is the requirement left to be reported.
        Page(pSheet, 0)->SetDlgItemText(kNameEdit, "Dancer");
        Page(pSheet, 2);
        PressOkExpectingRefusal(pSheet, "must be specified");
        text = LastAnsweredText();
        // Pending messages are handled first, so a tab switch that was posted rather than made at
        // once is still seen in the index.
        AfxPumpUntilIdle();
        nActiveAfter = AsSheet(pSheet)->GetActiveIndex();
        return IDCANCEL;
    });
    t.sheet.DoModal();
    EXPECT_NE(-1, text.Find("is located on the 'User Fields' tab.")) << text.GetString();
    EXPECT_EQ(3, nActiveAfter);
    reg().DiscardEnt(pNew);
}

TEST_F(EntSheet, FieldsOnOnePageAreNamedTogether)
{
    CEnt* pNew = reg().AddNewEnt(nullptr, nullptr);
    CTestSheet t(pNew, ENTSHEET_MODE_ADD);
    CString two, three;
    AfxPushModalAnswer("New Animal", [&](CWnd* pSheet) {
        // General is made the active page, so the fields asked about below all lie on other tabs.
        Page(pSheet, 0);
        CFieldArray fields;
        fields.Add(g_str_u1);
        fields.Add(g_int_u2);
        two = t.sheet.DescribeFieldLocations(fields);
        // The same array is extended, so the second call describes four fields on two pages. Notes
        // is added third yet is named first in the expected text: sentences follow the order of
        // the pages, and fields within a sentence the order in which they were added.
        fields.Add(g_strmulti_notes);
        fields.Add(g_date_u1);
        three = t.sheet.DescribeFieldLocations(fields);
        return IDCANCEL;
    });
    t.sheet.DoModal();
    const CString u1 = reg().GetFieldLabel(g_str_u1), c2 = reg().GetFieldLabel(g_int_u2),
                  d1 = reg().GetFieldLabel(g_date_u1);
    // One field takes "field is" and several take "fields are"; two names are joined by "and", and
    // from three on the earlier ones are parted by commas.
    EXPECT_STREQ("The " + u1 + " and " + c2 + " fields are located on the 'User Fields' tab.", two);
    EXPECT_STREQ("The Notes field is located on the 'Notes' tab. The " + u1 + ", " + c2 + " and " + d1 +
                     " fields are located on the 'User Fields' tab.",
                 three);
    reg().DiscardEnt(pNew);
}

TEST_F(EntSheet, ALinkShowsTheLinkedNameAndClearedIsStoredAsMissing)
{
    const DWORD nSon = AddAnimal(*m_pDoc, "Son of Blaze", 1, m_nBlaze);
    // Kept in m_pEnt so that TearDown releases this copy, although it is not Blaze.
    m_pEnt = reg().LoadEntForEdit(nSon);
    CTestSheet t(m_pEnt, ENTSHEET_MODE_UPDATE);
    CString shown, cleared;
    AfxPushModalAnswer("Animal Details", [&](CWnd* pSheet) {
        CWnd* pGeneral = Page(pSheet, 0);
        shown = ItemText(pGeneral, kSireButton);
        // The button after the link button clears the link; the text is read again at once to see
        // the prompt that replaces the name.
        Press(pGeneral, kSireButton + 1);
        cleared = ItemText(pGeneral, kSireButton);
        return PressOk(pSheet);
    });
    ASSERT_EQ(IDOK, t.sheet.DoModal());
    EXPECT_STREQ(reg().GetRecordName(m_nBlaze), shown);
    EXPECT_STREQ("Click here to select", cleared);
    EXPECT_TRUE(m_pEnt->IsFieldMissing(a_refanimal_father));
    EXPECT_TRUE(t.sheet.m_bModified);
}

struct IntCase {
    const char* typed;
    const char* message; // null: accepted
    int stored;          // -1: missing
};

TEST_F(EntSheet, TypedNumbersAreCheckedWithTheFieldsMessages)
{
    // The accepted range runs from -999999999 to 999999999, and the two refused numbers lie just
    // one beyond its ends. Spaces around a number are allowed, and an empty box means no value,
    // not zero. The 0 stored in the refused rows is not looked at, because the message is tested
    // first.
    const IntCase cases[] = {
        {"12ab", "A number is expected here", 0},
        {"1000000000", "The maximum value you may enter for the User Count 1 field is 999999999", 0},
        {"-1000000000", "The minimum value you may enter for the User Count 1 field is -999999999", 0},
        {" 42 ", nullptr, 42},
        {"", nullptr, -1},
    };
    for (const IntCase& c : cases) {
        CEnt* pCopy = EditBlaze();
        CTestSheet t(pCopy, ENTSHEET_MODE_UPDATE);
        CRefusal refusal;
        AfxPushModalAnswer("Animal Details", [&](CWnd* pSheet) {
            CWnd* pUser = Page(pSheet, 3);
            pUser->SetDlgItemText(IDC_ENT_USER_INT_FIRST + 1, c.typed);
            if (c.message == nullptr)
                return PressOk(pSheet);
            refusal = PressOkExpectingRefusal(pSheet, c.message);
            return IDCANCEL;
        });
        const INT_PTR nResult = t.sheet.DoModal();
        if (c.message != nullptr) {
            EXPECT_EQ(IDCANCEL, nResult) << c.typed;
            EXPECT_TRUE(refusal.bStillOpen) << c.typed;
            // After the refusal the focus must be on the offending edit box, so that the user can
            // correct it directly.
            EXPECT_EQ(UINT(IDC_ENT_USER_INT_FIRST + 1), refusal.nFocus) << c.typed;
            EXPECT_STREQ("User Count 1", refusal.strBox) << c.typed;
        } else if (c.stored < 0) {
            EXPECT_TRUE(pCopy->IsFieldMissing(g_int_u1)) << c.typed;
        } else {
            // The fallback -7 is not an expected value in the table, so a field wrongly left
            // missing cannot pass as the stored number.
            EXPECT_EQ(c.stored, pCopy->GetIntFieldOr(g_int_u1, -7)) << c.typed;
        }
        // Blaze is loaded again on the next round, so the copy is released here, and the pointer
        // is cleared to stop TearDown from releasing it a second time.
        reg().StoreOrReleaseEditedEnt(pCopy, FALSE);
        m_pEnt = nullptr;
    }
}

TEST_F(EntSheet, EveryKindOfUserFieldComesBackAsTyped)
{
    CEnt* pCopy = EditBlaze();
    // Flags 3 and 4 start as Yes and the others have no value, because what an unchecked box
    // stores depends on what was there before.
    pCopy->SetBOOLField(g_flag_u3, TRUE);
    pCopy->SetBOOLField(g_flag_u4, TRUE);
    CTestSheet t(pCopy, ENTSHEET_MODE_UPDATE);
    AfxPushModalAnswer("Animal Details", [&](CWnd* pSheet) {
        CWnd* pUser = Page(pSheet, 3);
        pUser->CheckDlgButton(IDC_ENT_USER_FLAG_FIRST + 2, BST_UNCHECKED);
        // The third state of the check box takes the value away: flag 4 goes from Yes to missing,
        // whereas flag 3, unchecked above, goes from Yes to No.
        pUser->CheckDlgButton(IDC_ENT_USER_FLAG_FIRST + 3, BST_INDETERMINATE);
        pUser->SetDlgItemText(IDC_ENT_USER_TEXT_FIRST + 1, "Hips 0:0");
        // The date is typed in the current data entry format, so the test does not depend on which
        // format is set. A leap day is used as the harder case.
        pUser->SetDlgItemText(IDC_ENT_USER_DATE_FIRST + 1, FormatDate(CDate(2024, 2, 29), g_strDataEntryDateFormat));
        pUser->SetDlgItemText(IDC_ENT_USER_CURRENCY_FIRST + 1, "12.50");
        // Number fields take three ids each with the edit box second, so the first field is at +1
        // and the second at +4. Flags take a single id each, so flag 3 is at +2.
        pUser->SetDlgItemText(IDC_ENT_USER_INT_FIRST + 4, "-999999999");
        pUser->CheckDlgButton(IDC_ENT_USER_FLAG_FIRST, BST_CHECKED);
        pUser->CheckDlgButton(IDC_ENT_USER_FLAG_FIRST + 1, BST_UNCHECKED);
        return PressOk(pSheet);
    });
    ASSERT_EQ(IDOK, t.sheet.DoModal());
    EXPECT_STREQ("Hips 0:0", pCopy->GetTextField(g_str_u1));
    EXPECT_TRUE(pCopy->GetDateField(g_date_u1) == CDate(2024, 2, 29));
    // Both amounts are compared as text formatted in the same way; 12.5 has an exact double value,
    // so no rounding enters.
    EXPECT_STREQ(CCurrencyFieldVal::GetAmount(pCopy, g_currency_u1, VALUES_CURRENT).Format("", ""),
                 CCurrencyAmount::FromDouble(12.5).Format("", ""));
    EXPECT_EQ(-999999999, pCopy->GetIntFieldOr(g_int_u2, 0));
    EXPECT_TRUE(pCopy->GetBOOLField(g_flag_u1));
    // Unchecked where it had no value, it keeps none; unchecked from Yes it is No.
    EXPECT_TRUE(pCopy->IsFieldMissing(g_flag_u2));
    EXPECT_FALSE(pCopy->IsFieldMissing(g_flag_u3));
    EXPECT_FALSE(pCopy->GetBOOLField(g_flag_u3));
    EXPECT_TRUE(pCopy->IsFieldMissing(g_flag_u4));
    EXPECT_TRUE(pCopy->IsFieldMissing(g_flag_u5));
    EXPECT_TRUE(pCopy->IsFieldMissing(g_str_u2));
    EXPECT_TRUE(pCopy->IsFieldMissing(g_currency_u2));
}

TEST_F(EntSheet, CancelPutsTheRecordBackAndAsksOnlyWhenTheDatabaseHoldsChanges)
{
    CEnt* pCopy = EditBlaze();
    {
        CTestSheet t(pCopy, ENTSHEET_MODE_UPDATE);
        AfxPushModalAnswer("Animal Details", [&](CWnd* pSheet) {
            CWnd* pUser = Page(pSheet, 3);
            pUser->SetDlgItemText(IDC_ENT_USER_TEXT_FIRST + 1, "Changed");
            // Saves the page into the record while the sheet is still open, so that Cancel has a
            // real change to undo; the next line proves that the change had arrived.
            pUser->UpdateData(TRUE);
            EXPECT_STREQ("Changed", pCopy->GetTextField(g_str_u1));
            Press(pSheet, IDCANCEL);
            // The Cancel button has already been pressed, so the lambda asks for nothing further
            // and the result of DoModal comes from the sheet's own handling.
            return AFX_MODAL_KEEP_OPEN;
        });
        EXPECT_EQ(IDCANCEL, t.sheet.DoModal());
        EXPECT_TRUE(pCopy->IsFieldMissing(g_str_u1));
    }
    // A record added in this change period: the question comes, No keeps the sheet.
    CEnt* pOther = reg().AddNewEnt(nullptr, nullptr);
    pOther->SetTextField(a_str_name, "Comet");
    reg().InsertEnt(pOther);
    // Makes sure the condition for the question holds; without a counted change, the answers
    // queued below would have no box to meet.
    ASSERT_GT(m_pDoc->GetChangeCount(), 0);
    CTestSheet t(pCopy, ENTSHEET_MODE_UPDATE);
    BOOL bOpenAfterNo = FALSE;
    AfxPushModalAnswer("Animal Details", [&](CWnd* pSheet) {
        // The question is modal and runs inside Press, so its answer has to be queued before
        // Cancel is pressed.
        AfxPushModalAnswer("possibly extensive changes", IDNO);
        Press(pSheet, IDCANCEL);
        // Looked at between the two answers: after No the sheet must still be on screen, and the
        // second Cancel, answered with Yes, then closes it.
        bOpenAfterNo = ::IsWindowVisible(pSheet->GetSafeHwnd());
        AfxPushModalAnswer("Are you sure you want to cancel?", IDYES);
        Press(pSheet, IDCANCEL);
        return AFX_MODAL_KEEP_OPEN;
    });
    EXPECT_EQ(IDCANCEL, t.sheet.DoModal());
    EXPECT_TRUE(bOpenAfterNo);
}

TEST_F(EntSheet, TheSheetOpensOnTheNotesOrUserFieldsPageWhenAsked)
{
    // When both flags are set Notes wins, giving page 2, and with neither the sheet opens on
    // General, page 0.
    const DWORD flags[] = {ENTSHEET_OPEN_ON_NOTES, ENTSHEET_OPEN_ON_USER_FIELDS,
                           ENTSHEET_OPEN_ON_NOTES | ENTSHEET_OPEN_ON_USER_FIELDS, 0};
    const int expected[] = {2, 3, 2, 0};
    for (int i = 0; i < 4; ++i) {
        CEnt* pCopy = EditBlaze();
        CTestSheet t(pCopy, ENTSHEET_MODE_UPDATE, flags[i]);
        int nActive = -1;
        AfxPushModalAnswer("Animal Details", [&](CWnd* pSheet) {
            nActive = AsSheet(pSheet)->GetActiveIndex();
            return IDCANCEL;
        });
        t.sheet.DoModal();
        EXPECT_EQ(expected[i], nActive) << i;
        // The constructor hands the flags to the sheet alone, so finding them in the page shows
        // that the sheet passed them on.
        EXPECT_EQ(flags[i], t.admin.m_dwFlags);
        reg().StoreOrReleaseEditedEnt(pCopy, FALSE);
        m_pEnt = nullptr;
    }
}

TEST_F(EntSheet, TheCommonPagesShowEveryControlWithItsLabel)
{
    CEnt* pCopy = EditBlaze();
    pCopy->SetTextField(g_strmulti_history, "Added by the breeder");
    CTestSheet t(pCopy, ENTSHEET_MODE_UPDATE);
    CString createdLabel, userLabel, flagLabel, countLabel, history;
    BOOL bCountShown = FALSE;
    AfxPushModalAnswer("Animal Details", [&](CWnd* pSheet) {
        CWnd* pAdmin = Page(pSheet, 1);
        KeepPicture(pSheet, "ent-sheet-admin");
        createdLabel = ItemText(pAdmin, IDC_ENT_ADMIN_CREATED_DATE_LABEL);
        countLabel = ItemText(pAdmin, IDC_ENT_ADMIN_COUNT1_LABEL);
        // Visibility is read while the sheet is open and Admin is the active page, since the
        // windows of hidden pages do not count as visible.
        bCountShown = pAdmin->GetDlgItem(IDC_ENT_ADMIN_COUNT1_LABEL)->IsWindowVisible();
        history = ItemText(pAdmin, IDC_ENT_ADMIN_HISTORY);
        Page(pSheet, 2);
        KeepPicture(pSheet, "ent-sheet-notes");
        CWnd* pUser = Page(pSheet, 3);
        KeepPicture(pSheet, "ent-sheet-user-fields");
        userLabel = ItemText(pUser, IDC_ENT_USER_TEXT_FIRST);
        flagLabel = ItemText(pUser, IDC_ENT_USER_FLAG_FIRST);
        return IDCANCEL;
    });
    t.sheet.DoModal();
    EXPECT_STREQ(reg().GetFieldLabel(g_date_created) + ":", TextAsShown(createdLabel));
    EXPECT_STREQ(reg().GetFieldLabel(g_str_u1) + ":", TextAsShown(userLabel));
    EXPECT_STREQ(reg().GetFieldLabel(g_flag_u1), TextAsShown(flagLabel));
    EXPECT_STREQ("Added by the breeder", history);
    // The count label belongs to the first back reference field, so it is shown exactly when the
    // configuration has one. The check below is guarded by the same condition, as element 0 does
    // not exist in an empty list.
    EXPECT_EQ(pCopy->GetConfig()->m_backrefFields.GetSize() > 0, bCountShown);
    if (bCountShown) {
        EXPECT_STREQ(reg().GetFieldLabel(pCopy->GetConfig()->m_backrefFields[0]) + ":", TextAsShown(countLabel));
    }
}

// Two flags in one group of five radio buttons.
const UINT kFlagPairDialog = 7981;
const int kFlagPairFirst = 7982;

void RegisterFlagPairDialog()
{
    DialogTemplateInfo info = TemplateInfo(WS_POPUP | WS_CAPTION, 160, 90, "Flag Pair");
    // The label's id comes out as 7981, the same number as the template's; one names a control and
    // the other a resource, so they do not clash.
    AddItem(info, "STATIC", 0, CRect(7, 4, 147, 12), "Flags:", kFlagPairFirst - 1);
    // WS_GROUP on the first radio button opens the group and the one on OK ends it, so that
    // Windows clears the other four when one is chosen. The "?" captions are placeholders until
    // the dialog labels its buttons.
    for (int i = 0; i < 5; ++i)
        AddItem(info, "BUTTON", BS_AUTORADIOBUTTON | (i == 0 ? WS_GROUP | WS_TABSTOP : 0),
                CRect(7, 14 + 12 * i, 147, 24 + 12 * i), "?", kFlagPairFirst + i);
    AddItem(info, "BUTTON", WS_TABSTOP | WS_GROUP | BS_DEFPUSHBUTTON, CRect(100, 72, 150, 86), "OK", IDOK);
    RegisterTemplate(kFlagPairDialog, info);
}

// Uses the field helpers in a plain dialog without a sheet, which is why the constructor sets
// m_pEnt itself. As on the General page, the pair is prepared before the base OnInitDialog and
// labelled after it.
class CFlagPairDlg : public CMyDialog, public CEntDlgOrPageMixin {
public:
    CFlagPairDlg(CEnt* pEnt, const CStringArray* pCaptions) : CMyDialog(kFlagPairDialog), m_pCaptions(pCaptions)
    {
        m_pEnt = pEnt;
    }
    BOOL OnInitDialog() override
    {
        PrepareFlagPairField(this, kFlagPairFirst, g_flag_u1, g_flag_u2);
        CMyDialog::OnInitDialog();
        LabelFlagPairField(this, kFlagPairFirst, g_flag_u1, g_flag_u2, m_pCaptions);
        return TRUE;
    }

protected:
    void DoDataExchange(CDataExchange* pDX) override
    {
        CMyDialog::DoDataExchange(pDX);
        ExchangeFlagPairField(pDX, kFlagPairFirst, g_flag_u1, g_flag_u2);
    }
    // Not owned and may be null; when set, the array must outlive the dialog.
    const CStringArray* m_pCaptions;
};

struct FlagPairCase {
    int nFirst, nSecond; // -1: missing
    int nIndex;
};

TEST_F(EntSheet, TwoFlagsInOneRadioGroupGoBothWays)
{
    RegisterFlagPairDialog();
    // With both values known the index is twice the first plus the second, so {1, 0} gives 2 and
    // {1, 1} gives 3. If either is missing the index is 4, whatever the other holds.
    const FlagPairCase cases[] = {{-1, -1, 4}, {0, 0, 0}, {0, 1, 1}, {1, 0, 2}, {1, 1, 3}, {1, -1, 4}, {-1, 0, 4}};
    CStringArray captions;
    for (const char* pszCaption : {"&Neither", "&Second only", "&First only", "&Both", "&Unknown"})
        captions.Add(pszCaption);
    CEnt* pCopy = EditBlaze();
    for (const FlagPairCase& c : cases) {
        SCOPED_TRACE(c.nIndex * 10 + c.nFirst);
        for (const auto& [nField, nValue] : {std::pair{g_flag_u1, c.nFirst}, {g_flag_u2, c.nSecond}})
            if (nValue < 0)
                pCopy->SetFieldMissing(nField);
            else
                pCopy->SetBOOLField(nField, nValue == 1);
        // shown as the index; then each index chosen is stored back
        for (int nChosen = 0; nChosen < 5; ++nChosen) {
            // Custom captions go to the first dialog of each case and null to the other four, so
            // both ways of labelling are run.
            CFlagPairDlg dlg(pCopy, nChosen == 0 ? &captions : nullptr);
            // Stays -1 if no button is checked, which matches no expected index.
            int nShown = -1;
            CString caption;
            AfxPushModalAnswer("Flag Pair", [&](CWnd* pDlg) {
                for (int i = 0; i < 5; ++i)
                    if (pDlg->IsDlgButtonChecked(kFlagPairFirst + i) == BST_CHECKED)
                        nShown = i;
                caption = ItemText(pDlg, kFlagPairFirst + 4);
                Press(pDlg, kFlagPairFirst + nChosen);
                return PressOk(pDlg);
            });
            ASSERT_EQ(IDOK, dlg.DoModal());
            if (nChosen == 0) {
                EXPECT_EQ(c.nIndex, nShown);
                EXPECT_STREQ("&Unknown", caption);
            }
            // Choosing the last button clears both flags, including one that had a value, as in
            // the case {1, -1}.
            if (nChosen == 4) {
                EXPECT_TRUE(pCopy->IsFieldMissing(g_flag_u1));
                EXPECT_TRUE(pCopy->IsFieldMissing(g_flag_u2));
            } else {
                // Undoes the index: for 2, 2 / 2 is 1 and 2 % 2 is 0, so the first flag is Yes and
                // the second No.
                EXPECT_EQ(nChosen / 2 == 1, pCopy->GetBOOLField(g_flag_u1));
                EXPECT_EQ(nChosen % 2 == 1, pCopy->GetBOOLField(g_flag_u2));
            }
            // back to the case's own values for the next choice
            for (const auto& [nField, nValue] : {std::pair{g_flag_u1, c.nFirst}, {g_flag_u2, c.nSecond}})
                if (nValue < 0)
                    pCopy->SetFieldMissing(nField);
                else
                    pCopy->SetBOOLField(nField, nValue == 1);
        }
    }
}

} // namespace
