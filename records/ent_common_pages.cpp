/*
 * Implements the Admin, Notes and User Fields pages on top of the field helpers inherited through
 * CEntPage. Each constructor lists the page's fields, OnInitDialog prepares them, calls the base
 * and then labels them, and DoDataExchange moves the values between controls and record. The Admin
 * page also switches its date and time controls with the two Auto boxes, whose state lives in the
 * surrounding sheet. The User Fields page works out its control and field ids from a row number,
 * so both sets of ids must stay evenly spaced.
 */
#include "records/ent_common_pages.h"

#include "document/document_hooks.h"
#include "fields/ent_config.h"
#include "fields_ui/user_defined_field_names_sheet.h"
#include "foundation/date_format.h"
#include "foundation/time_of_day.h"
#include "platform/gui/data_exchange.h"
#include "records/ent_sheet.h"
#include "storage/ent.h"
#include "storage/reg.h"

namespace {

// Relies on the five fields of a kind having consecutive ids: row 2 of the texts is g_str_u1 + 2.
EField UserField(EField nFirst, int i) { return static_cast<EField>(nFirst + i); }

} // namespace

// ---------------------------------------------------------------- Admin

BEGIN_MESSAGE_MAP(CEntAdminPage, CEntPage)
    ON_BN_CLICKED(IDC_ENT_ADMIN_CREATED_AUTO, &CEntAdminPage::OnCreatedAuto)
    ON_BN_CLICKED(IDC_ENT_ADMIN_UPDATED_AUTO, &CEntAdminPage::OnUpdatedAuto)
END_MESSAGE_MAP()

CEntAdminPage::CEntAdminPage(CEnt* pEnt, UINT nTemplateId) : CEntPage(nTemplateId, pEnt), m_bInitialised(FALSE)
{
    // The closing 0 ends the variable argument list and must stay last.
    m_pageFields.AddVarArgs(g_date_created, g_tod_created, g_date_updated, g_tod_updated, g_str_source,
                            g_strmulti_history, 0);
}

BOOL CEntAdminPage::OnInitDialog()
{
    PrepareDateField(this, IDC_ENT_ADMIN_CREATED_DATE, g_date_created);
    PrepareTimeField(this, IDC_ENT_ADMIN_CREATED_TIME, g_tod_created);
    PrepareDateField(this, IDC_ENT_ADMIN_UPDATED_DATE, g_date_updated);
    PrepareTimeField(this, IDC_ENT_ADMIN_UPDATED_TIME, g_tod_updated);
    PrepareTextField(this, IDC_ENT_ADMIN_SOURCE, g_str_source);
    PrepareMultiLineTextField(this, IDC_ENT_ADMIN_HISTORY, g_strmulti_history);
    // The base call stands between the two groups: the fields are registered before it, and the
    // labels are set once it has done its own set-up.
    CEntPage::OnInitDialog();
    LabelDateField(this, IDC_ENT_ADMIN_CREATED_DATE, g_date_created);
    LabelTimeField(this, IDC_ENT_ADMIN_CREATED_TIME, g_tod_created);
    LabelDateField(this, IDC_ENT_ADMIN_UPDATED_DATE, g_date_updated);
    LabelTimeField(this, IDC_ENT_ADMIN_UPDATED_TIME, g_tod_updated);
    LabelTextField(this, IDC_ENT_ADMIN_SOURCE, g_str_source);
    LabelMultiLineTextField(this, IDC_ENT_ADMIN_HISTORY, g_strmulti_history);
    // ShowStampControls does nothing until this is set, so it must come before the two calls
    // below, which bring the controls into line with the Auto boxes.
    m_bInitialised = TRUE;
    OnCreatedAuto();
    OnUpdatedAuto();
    return TRUE;
}

void CEntAdminPage::DoDataExchange(CDataExchange* pDX)
{
    CEntPage::DoDataExchange(pDX);
    CEntSheet* pSheet = GetEntSheet();
    // The Auto flags belong to the sheet, whose FinishEdit reads them when it decides on stamping.
    // Without a sheet the boxes are not exchanged at all.
    if (pSheet != nullptr)
        DDX_Check(pDX, IDC_ENT_ADMIN_CREATED_AUTO, pSheet->m_bStampCreated);
    ExchangeDateField(pDX, IDC_ENT_ADMIN_CREATED_DATE, g_date_created, &m_createdDateButton);
    ExchangeTimeField(pDX, IDC_ENT_ADMIN_CREATED_TIME, g_tod_created);
    if (pSheet != nullptr)
        DDX_Check(pDX, IDC_ENT_ADMIN_UPDATED_AUTO, pSheet->m_bStampUpdated);
    ExchangeDateField(pDX, IDC_ENT_ADMIN_UPDATED_DATE, g_date_updated, &m_updatedDateButton);
    ExchangeTimeField(pDX, IDC_ENT_ADMIN_UPDATED_TIME, g_tod_updated);
    ExchangeTextField(pDX, IDC_ENT_ADMIN_SOURCE, g_str_source);
    // The program keeps the history; the page only shows it.
    if (!pDX->m_bSaveAndValidate)
        ExchangeMultiLineTextField(pDX, IDC_ENT_ADMIN_HISTORY, g_strmulti_history);
    // The link counts are display only, and a page template may leave them out; the first value
    // control stands for all four.
    if (pDX->m_bSaveAndValidate || GetDlgItem(IDC_ENT_ADMIN_COUNT1) == nullptr)
        return;
    // The page has room for two of the fields through which other records link here; a third or
    // later one is not shown.
    const CFieldArray& backrefs = m_pEnt->GetConfig()->m_backrefFields;
    static const int kLabels[2] = {IDC_ENT_ADMIN_COUNT1_LABEL, IDC_ENT_ADMIN_COUNT2_LABEL};
    static const int kValues[2] = {IDC_ENT_ADMIN_COUNT1, IDC_ENT_ADMIN_COUNT2};
    for (int i = 0; i < 2; ++i) {
        CWnd* pLabel = GetDlgItem(kLabels[i]);
        CWnd* pValue = GetDlgItem(kValues[i]);
        if (i < backrefs.GetSize()) {
            pLabel->SetWindowText(GetRegister()->GetFieldLabel(backrefs[i]) + ":");
            pValue->SetWindowText(m_pEnt->GetBackrefCountText(backrefs[i]));
        } else {
            // With fewer than two such fields the spare pair is hidden, and also disabled so that
            // the keyboard cannot reach it.
            pLabel->ShowWindow(SW_HIDE);
            pLabel->EnableWindow(FALSE);
            pValue->ShowWindow(SW_HIDE);
            pValue->EnableWindow(FALSE);
        }
    }
}

// Serves both groups. Ticking Auto greys the controls and puts the remembered stamps back,
// dropping what the user typed; unticking only opens the controls and leaves their text as a
// starting point.
void CEntAdminPage::ShowStampControls(BOOL bCreated)
{
    if (!m_bInitialised)
        return;
    const int nAuto = bCreated ? IDC_ENT_ADMIN_CREATED_AUTO : IDC_ENT_ADMIN_UPDATED_AUTO;
    // The other controls are reached by offset from this id: for the created stamp, label 42101
    // leads to date 42102, button 42103, time label 42104 and time 42105. Renumbering one of them
    // breaks the loop and the two text calls below.
    const int nDateLabel = bCreated ? IDC_ENT_ADMIN_CREATED_DATE_LABEL : IDC_ENT_ADMIN_UPDATED_DATE_LABEL;
    const BOOL bAuto = IsDlgButtonChecked(nAuto) == BST_CHECKED;
    // Date label, date, calendar button, time label, time follow one another.
    for (int nId = nDateLabel; nId <= nDateLabel + 4; ++nId)
        if (CWnd* pControl = GetDlgItem(nId))
            pControl->EnableWindow(!bAuto);
    if (!bAuto)
        return;
    // TakeSnapshot fills the stamps of the object it is called on. Inside a sheet that is taken to
    // be the sheet; a page on its own uses the copies it inherits.
    CEntSheet* pSheet = GetEntSheet();
    const CEntDlgOrPageMixin& stamps = pSheet != nullptr ? static_cast<const CEntDlgOrPageMixin&>(*pSheet) : *this;
    const CDate& date = bCreated ? stamps.m_createdDate : stamps.m_updatedDate;
    const int nMinutes = bCreated ? stamps.m_nCreatedTime : stamps.m_nUpdatedTime;
    SetDlgItemText(nDateLabel + 1, date.IsEmpty() ? CString() : FormatDate(date, g_strDataEntryDateFormat));
    // A negative number of minutes means no time and shows as blank, while 0 is midnight and is
    // shown.
    SetDlgItemText(nDateLabel + 4, nMinutes < 0 ? CString() : CTimeOfDay(nMinutes).Format());
}

void CEntAdminPage::OnCreatedAuto() { ShowStampControls(TRUE); }

void CEntAdminPage::OnUpdatedAuto() { ShowStampControls(FALSE); }

// ---------------------------------------------------------------- Notes

CEntNotesPage::CEntNotesPage(CEnt* pEnt, UINT nTemplateId) : CEntPage(nTemplateId, pEnt)
{
    m_pageFields.AddVarArgs(g_strmulti_notes, 0);
}

BOOL CEntNotesPage::OnInitDialog()
{
    PrepareMultiLineTextField(this, IDC_ENT_NOTES, g_strmulti_notes);
    CEntPage::OnInitDialog();
    LabelMultiLineTextField(this, IDC_ENT_NOTES, g_strmulti_notes);
    return TRUE;
}

void CEntNotesPage::DoDataExchange(CDataExchange* pDX)
{
    CEntPage::DoDataExchange(pDX);
    ExchangeMultiLineTextField(pDX, IDC_ENT_NOTES, g_strmulti_notes);
}

// ---------------------------------------------------------------- User Fields

BEGIN_MESSAGE_MAP(CEntUserFieldsPage, CEntPage)
    ON_BN_CLICKED(IDC_ENT_USER_RENAME, &CEntUserFieldsPage::OnRenameFields)
END_MESSAGE_MAP()

CEntUserFieldsPage::CEntUserFieldsPage(CEnt* pEnt, UINT nTemplateId) : CEntPage(nTemplateId, pEnt)
{
    // Runs over the ids from the first text to the last integer, so the user fields must form one
    // unbroken range with no other field inside it. Each call adds one field and its own closing
    // 0.
    for (int nField = g_str_u1; nField <= g_int_u5; ++nField)
        m_pageFields.AddVarArgs(nField, 0);
}

BOOL CEntUserFieldsPage::OnInitDialog()
{
    for (int i = 0; i < 5; ++i) {
        // Each row starts with its label, so "+ 1" picks the edit: text row 2 is 42140 + 4 + 1 =
        // 42145, and integer row 1 is 42160 + 3 + 1 = 42164. Check boxes carry their own caption
        // and take one id a row.
        PrepareTextField(this, IDC_ENT_USER_TEXT_FIRST + 2 * i + 1, UserField(g_str_u1, i));
        PrepareCheckField(this, IDC_ENT_USER_FLAG_FIRST + i, UserField(g_flag_u1, i));
        PrepareIntField(this, IDC_ENT_USER_INT_FIRST + 3 * i + 1, UserField(g_int_u1, i));
        PrepareDateField(this, IDC_ENT_USER_DATE_FIRST + 3 * i + 1, UserField(g_date_u1, i));
        PrepareCurrencyField(this, IDC_ENT_USER_CURRENCY_FIRST + 3 * i + 1, UserField(g_currency_u1, i));
    }
    CEntPage::OnInitDialog();
    LabelFields();
    return TRUE;
}

// Kept apart from OnInitDialog because it runs again after a rename. It writes captions and spin
// ranges only, so values typed but not yet saved stay in their controls.
void CEntUserFieldsPage::LabelFields()
{
    for (int i = 0; i < 5; ++i) {
        LabelTextField(this, IDC_ENT_USER_TEXT_FIRST + 2 * i + 1, UserField(g_str_u1, i));
        LabelCheckField(this, IDC_ENT_USER_FLAG_FIRST + i, UserField(g_flag_u1, i));
        // These limits must match the ones DoDataExchange passes, or the page would label and
        // check by different rules.
        LabelIntField(this, IDC_ENT_USER_INT_FIRST + 3 * i + 1, UserField(g_int_u1, i), ENT_USER_INT_MIN,
                      ENT_USER_INT_MAX);
        LabelDateField(this, IDC_ENT_USER_DATE_FIRST + 3 * i + 1, UserField(g_date_u1, i));
        LabelCurrencyField(this, IDC_ENT_USER_CURRENCY_FIRST + 3 * i + 1, UserField(g_currency_u1, i));
    }
}

void CEntUserFieldsPage::DoDataExchange(CDataExchange* pDX)
{
    CEntPage::DoDataExchange(pDX);
    // On saving, the loops also set the order of checking: texts, dates and amounts have gone into
    // the record before a bad integer stops the exchange.
    for (int i = 0; i < 5; ++i)
        ExchangeTextField(pDX, IDC_ENT_USER_TEXT_FIRST + 2 * i + 1, UserField(g_str_u1, i));
    for (int i = 0; i < 5; ++i)
        ExchangeDateField(pDX, IDC_ENT_USER_DATE_FIRST + 3 * i + 1, UserField(g_date_u1, i), &m_dateButtons[i]);
    for (int i = 0; i < 5; ++i)
        ExchangeCurrencyField(pDX, IDC_ENT_USER_CURRENCY_FIRST + 3 * i + 1, UserField(g_currency_u1, i),
                              &m_currencyButtons[i]);
    for (int i = 0; i < 5; ++i)
        ExchangeIntField(pDX, IDC_ENT_USER_INT_FIRST + 3 * i + 1, UserField(g_int_u1, i), ENT_USER_INT_MIN,
                         ENT_USER_INT_MAX);
    for (int i = 0; i < 5; ++i)
        ExchangeCheckField(pDX, IDC_ENT_USER_FLAG_FIRST + i, UserField(g_flag_u1, i));
}

void CEntUserFieldsPage::OnRenameFields()
{
    CReg* pReg = GetRegister();
    // Without a register there is nothing to name; a FALSE from the sheet leaves the labels as
    // they are.
    if (pReg == nullptr || !CUserDefinedFieldNamesSheet::Configure(pReg, this))
        return;
    // The style configurations are reloaded first, then the labels are read afresh from the
    // register.
    ReloadStyleConfigs(pReg);
    LabelFields();
}
