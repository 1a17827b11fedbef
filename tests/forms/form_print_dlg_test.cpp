// The base of the form print dialogs: the form's name, the copies (1 to 99, refused
// outside), the date of printing remembered for the program's run and printed by
// "<$PrintDate>", the record choice, and the recently printed forms of a register.
#include "forms/form_print_dlg.h"
#include "forms/forms_layer.h"
#include "forms/special_field_codes.h"
#include "tests/records/records_test_util.h"
#include "tests/support/window_keys.h"
#include "tests/support/window_pictures.h"

#include "document/collection_kinds.h"
#include "document/reg_config_object_map_mgr.h"
#include "document/reg_doc_settings.h"
#include "foundation/date_format.h"
#include "platform/gui/modal_answers.h"
#include "render/output_layer.h"
#include "ui/recently_used_items.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// A print dialog that prints nothing: what the base gives its derived dialogs.
class CQuietPrintDlg : public CFormPrintDlg {
public:
    using CFormPrintDlg::CFormPrintDlg;
    BOOL PrintCopy() override { return TRUE; }
};

// Gives each test a new database with one animal. The date formats and the remembered print date
// are globals, so SetUp saves or resets them and TearDown puts them back.
class FormPrintDialog : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        DefineRecordTypesForTests();
        InstallOutputLayer();
        InstallFormsLayer();
    }
    void SetUp() override
    {
        m_savedPattern = g_strDataEntryDateFormat;
        m_savedOutput = g_strOutputDateFormat;
        // The tests type and compare dates as day, month, year; under a month-first pattern
        // "14/02/2025" would not be a date. This pattern reads what is typed, the output format
        // shapes what is printed.
        g_strDataEntryDateFormat = "dd/mm/yyyy";
        g_strOutputDateFormat = "dd/mm/yyyy";
        // An empty date means that none is remembered, and the next dialog made then starts with
        // today.
        SetRememberedPrintDate(CDate());
        // Cleared here as well as in TearDown, so that an answer queued by another suite cannot be
        // taken by this test's dialog.
        AfxClearModalAnswers();
        m_pDoc = NewDatabase();
        m_nRecord = AddAnimal(*m_pDoc, "Dralec Sovereign");
    }
    void TearDown() override
    {
        AfxClearModalAnswers();
        g_strDataEntryDateFormat = m_savedPattern;
        g_strOutputDateFormat = m_savedOutput;
        SetRememberedPrintDate(CDate());
    }
    // The dialog takes up the remembered date while it is being constructed, so a test that needs
    // a certain date must set it before this call.
    std::unique_ptr<CQuietPrintDlg> MakeDialog(UINT nTemplate = IDD_PRINT_FORM, LPCTSTR pszName = "Certificate")
    {
        CReg& animals = m_pDoc->GetAnimals();
        return std::make_unique<CQuietPrintDlg>(nTemplate, m_pDoc.get(), nullptr, pszName, "Default-Portrait",
                                                animals.GetIndex(0), m_nRecord, 0);
    }
    // Runs the dialog with the action inside its modal loop.
    static INT_PTR Run(CFormPrintDlg& dialog, std::function<int(CFormPrintDlg&)> action)
    {
        // The answer is queued first and runs once DoModal is waiting. Its captures by reference
        // stay valid because DoModal returns before Run does. The action's result closes the
        // dialog, or leaves it open if it is AFX_MODAL_KEEP_OPEN.
        AfxPushModalAnswer("", [&](CWnd*) {
            PumpEventsFor(30);
            return action(dialog);
        });
        return dialog.DoModal();
    }

    CString m_savedPattern, m_savedOutput;
    std::unique_ptr<CKnDoc> m_pDoc;
    DWORD m_nRecord = NO_RECORD;
};

TEST_F(FormPrintDialog, TheFirstDialogShowsTodayAndAConfirmedDateIsPrintedAfterwards)
{
    CDate today;
    today.SetToday();
    auto first = MakeDialog();
    // Holds before the dialog has been shown: making it is enough to set the remembered date to
    // today.
    EXPECT_EQ(today, GetRememberedPrintDate());
    CString shownDate, shownName, shownCopies;
    // The controls are read inside the loop, while the dialog is open, and the texts are compared
    // after it has closed.
    EXPECT_EQ(IDOK, Run(*first, [&](CFormPrintDlg& d) {
                  d.GetDlgItemText(IDC_FORM_PRINT_DATE, shownDate);
                  d.GetDlgItemText(IDC_FORM_PRINT_FORM_NAME, shownName);
                  d.GetDlgItemText(IDC_FORM_PRINT_COPIES, shownCopies);
                  GrabPicture(d, "form-print-dialog");
                  d.SetDlgItemText(IDC_FORM_PRINT_DATE, "14/02/2025");
                  d.SetDlgItemText(IDC_FORM_PRINT_COPIES, "3");
                  // A refused entry ends the dialog with IDCANCEL, so it fails the IDOK expected
                  // above instead of passing unnoticed.
                  return d.UpdateData(TRUE) ? IDOK : IDCANCEL;
              }));
    EXPECT_STREQ(FormatDate(today, "dd/mm/yyyy"), shownDate);
    EXPECT_STREQ("Certificate", shownName);
    EXPECT_STREQ("1", shownCopies);
    EXPECT_EQ(3, first->m_nCopies);
    EXPECT_EQ(CDate(2025, 2, 14), GetRememberedPrintDate());
    // Asks the register for the field code's value, which ties the date typed in the dialog to the
    // one a form prints.
    EXPECT_STREQ("14/02/2025", m_pDoc->GetAnimals().FormatFieldBySpec(m_nRecord, "$PrintDate"));

    // the next dialog starts with the date chosen
    auto second = MakeDialog();
    EXPECT_EQ(CDate(2025, 2, 14), second->m_printDate);
    Run(*second, [&](CFormPrintDlg& d) {
        d.GetDlgItemText(IDC_FORM_PRINT_DATE, shownDate);
        return IDCANCEL;
    });
    EXPECT_STREQ("14/02/2025", shownDate);
}

TEST_F(FormPrintDialog, CopiesOutsideOneToNinetyNineAreRefused)
{
    const struct {
        const char* text;
        bool accepted;
        // Compared for the accepted texts only.
        int copies;
    } cases[] = {{"1", true, 1}, {"99", true, 99}, {"0", false, 1}, {"100", false, 1}, {"", false, 1}};
    for (const auto& c : cases) {
        auto dialog = MakeDialog();
        BOOL accepted = FALSE;
        Run(*dialog, [&](CFormPrintDlg& d) {
            d.SetDlgItemText(IDC_FORM_PRINT_COPIES, c.text);
            // A refused number brings up a message inside the running dialog. It is answered with
            // OK, and the setting is taken back straight after UpdateData so that it covers this
            // message alone.
            AfxSetUnansweredModalResult(TRUE, IDOK); // the range message
            accepted = d.UpdateData(TRUE);
            AfxSetUnansweredModalResult(FALSE);
            return IDCANCEL;
        });
        EXPECT_EQ(c.accepted, accepted != FALSE) << c.text;
        if (c.accepted) {
            EXPECT_EQ(c.copies, dialog->m_nCopies) << c.text;
        }
    }
}

TEST_F(FormPrintDialog, ACancelledDialogOrAnEmptyDateKeepsTheRememberedDate)
{
    SetRememberedPrintDate(CDate(2019, 7, 1));
    auto cancelled = MakeDialog();
    Run(*cancelled, [&](CFormPrintDlg& d) {
        // Typed but never transferred: the dialog ends without UpdateData, so 1 July must still be
        // the remembered date and not 2 July.
        d.SetDlgItemText(IDC_FORM_PRINT_DATE, "02/07/2019");
        return IDCANCEL;
    });
    EXPECT_EQ(CDate(2019, 7, 1), GetRememberedPrintDate());
    auto empty = MakeDialog();
    Run(*empty, [&](CFormPrintDlg& d) {
        // The test does not say whether an empty date is accepted or refused; in either case the
        // remembered date must stay.
        d.SetDlgItemText(IDC_FORM_PRINT_DATE, "");
        return d.UpdateData(TRUE) ? IDOK : IDCANCEL;
    });
    EXPECT_EQ(CDate(2019, 7, 1), GetRememberedPrintDate());
}

TEST_F(FormPrintDialog, ATemplateWithoutCopiesOrDateKeepsTheirDefaults)
{
    SetRememberedPrintDate(CDate(2021, 5, 5));
    // This dialog has no controls for copies and date. The data exchange must still succeed and
    // leave one copy and the remembered date.
    auto dialog = MakeDialog(IDD_DELETE_MULTIPLE_RECORDS);
    EXPECT_EQ(IDOK, Run(*dialog, [&](CFormPrintDlg& d) { return d.UpdateData(TRUE) ? IDOK : IDCANCEL; }));
    EXPECT_EQ(1, dialog->m_nCopies);
    EXPECT_EQ(CDate(2021, 5, 5), dialog->m_printDate);
}

TEST_F(FormPrintDialog, TheFormNameIsShownWithItsTermsAndTheCaptionNamesTheRecords)
{
    auto dialog = MakeDialog(IDD_PRINT_FORM, "~Animal~ Pedigree");
    CString shownName, caption;
    Run(*dialog, [&](CFormPrintDlg& d) {
        d.GetDlgItemText(IDC_FORM_PRINT_FORM_NAME, shownName);
        d.GetWindowText(caption);
        return IDCANCEL;
    });
    EXPECT_EQ(std::string::npos, std::string(shownName).find('~')) << shownName.GetString();
    // The member already holds the name with its term replaced, and the control shows the same
    // text.
    EXPECT_STREQ(dialog->m_strFormName, shownName);
    EXPECT_EQ(0, std::string(caption).find("Print Form - ")) << caption.GetString();
    // A "%" left over would be a placeholder of the caption's format that was not filled in.
    EXPECT_EQ(std::string::npos, std::string(caption).find('%')) << caption.GetString();
}

TEST_F(FormPrintDialog, TheKeyboardReachesEveryChoiceAndEscapeCancels)
{
    auto dialog = MakeDialog();
    CString copies;
    EXPECT_EQ(IDCANCEL, Run(*dialog, [&](CFormPrintDlg& d) {
                  CString caption;
                  d.GetWindowText(caption);
                  EXPECT_TRUE(PressKeyIn(caption, Qt::Key_C, Qt::AltModifier));
                  PumpEventsFor(20);
                  // Compares window handles: Alt+C must have moved the focus to the copies field
                  // itself.
                  EXPECT_EQ(d.GetDlgItem(IDC_FORM_PRINT_COPIES)->GetSafeHwnd(), ::GetFocus());
                  EXPECT_TRUE(PressKeyIn(caption, Qt::Key_Escape));
                  // Escape has to close the dialog by itself. Returning IDCANCEL here would give
                  // the expected result even if the key did nothing.
                  return AFX_MODAL_KEEP_OPEN;
              }));
}

TEST_F(FormPrintDialog, RecentlyPrintedFormsAreTheRegistersOwnFormsNewestFirst)
{
    CReg& animals = m_pDoc->GetAnimals();
    auto* pForms = dynamic_cast<CRegConfigObjectMapMgr*>(animals.GetCollection(REG_COLLECTION_FORMS));
    ASSERT_NE(nullptr, pForms);
    // The two names are made forms of the register first, because the recent list takes only names
    // that the register has.
    pForms->SetObject("Certificate", "", 41);
    pForms->SetObject("Record Card", "", 43);
    // The four calls leave two entries: "Certificate", then "Record Card" in front of it, "Not A
    // Form" ignored, and "Certificate" moved back to the front instead of being listed twice.
    CFormPrintDlg::AddToRecentForms(m_pDoc.get(), &animals, "Certificate");
    CFormPrintDlg::AddToRecentForms(m_pDoc.get(), &animals, "Record Card");
    CFormPrintDlg::AddToRecentForms(m_pDoc.get(), &animals, "Not A Form");
    CFormPrintDlg::AddToRecentForms(m_pDoc.get(), &animals, "Certificate");
    const CRecentlyUsedItems& recent = m_pDoc->GetDocSettings().GetRecentItemsList(animals.GetRegisterPosition());
    ASSERT_EQ(2, recent.GetCount());
    EXPECT_STREQ("Certificate", recent.GetAt(0));
    EXPECT_STREQ("Record Card", recent.GetAt(1));
    // the contacts' list is their own
    EXPECT_EQ(0, m_pDoc->GetDocSettings().GetRecentItemsList(m_pDoc->GetContacts().GetRegisterPosition()).GetCount());
}

} // namespace
