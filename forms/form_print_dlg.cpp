/*
 * Handles the fields shared by the form-printing dialogs and carries the print date from one
 * dialog to the next. The constructor seeds the date, the exchange moves copies and date between
 * controls and members, and a confirmed date goes back to the remembered one. AddToRecentForms
 * stands apart from the dialog's state and works on the document settings.
 */
#include "forms/form_print_dlg.h"

#include "document/collection_kinds.h"
#include "document/reg_config_object_map_mgr.h"
#include "document/reg_doc.h"
#include "document/reg_doc_settings.h"
#include "forms/special_field_codes.h"
#include "foundation/date_format.h"
#include "foundation/term_expansion.h"
#include "storage/reg.h"
#include "ui/my_data_exchange.h"
#include "ui/recently_used_items.h"

namespace {

const char* const kPrintDateHelp = "Date of printing - defaults to current date. To include this date on a custom "
                                   "form, use the <$PrintDate> field.";

} // namespace

CFormPrintDlg::CFormPrintDlg(UINT nTemplateId, CRegDoc* pDoc, CWnd* pParent, LPCTSTR pszFormName, LPCTSTR pszSecondName,
                             CRegIndex* pIndex, DWORD nCurrentRecord, int nDefaultKind)
    : CMultipleEntryOpDlg(nTemplateId, pParent, pIndex, nCurrentRecord, nDefaultKind),
      m_strFormName(ExpandTermsText(pszFormName != nullptr ? pszFormName : "")),
      m_strSecondName(pszSecondName != nullptr ? pszSecondName : ""), m_pDoc(pDoc)
{
    // An empty remembered date is filled with today before the member reads it, so the dialog
    // opens with a date; one already stored is kept.
    if (GetRememberedPrintDate().IsEmpty()) {
        CDate today;
        today.SetToday();
        SetRememberedPrintDate(today);
    }
    m_printDate = GetRememberedPrintDate();
}

BOOL CFormPrintDlg::OnInitDialog()
{
    const BOOL bResult = CMultipleEntryOpDlg::OnInitDialog();
    if (GetDlgItem(IDC_FORM_PRINT_FORM_NAME) != nullptr)
        SetDlgItemText(IDC_FORM_PRINT_FORM_NAME, m_strFormName);
    return bResult;
}

void CFormPrintDlg::DoDataExchange(CDataExchange* pDX)
{
    CMultipleEntryOpDlg::DoDataExchange(pDX);
    // Both controls are optional, since the caller picks the dialog template. The range check must
    // directly follow its DDX call; on saving, a value such as 0 or 100 throws there, so the date
    // below is then not stored.
    if (GetDlgItem(IDC_FORM_PRINT_COPIES) != nullptr) {
        DDX_Text(pDX, IDC_FORM_PRINT_COPIES, m_nCopies);
        DDV_MinMaxInt(pDX, m_nCopies, 1, MAX_COPIES);
        SetBuddySpinRange(this, IDC_FORM_PRINT_COPIES, 1, MAX_COPIES);
    }
    if (GetDlgItem(IDC_FORM_PRINT_DATE) != nullptr) {
        DDX_DateButton(pDX, IDC_FORM_PRINT_DATE, m_dateButton, kPrintDateHelp);
        DDX_Date(pDX, IDC_FORM_PRINT_DATE, m_printDate, 0);
        if (pDX->m_bSaveAndValidate && !m_printDate.IsEmpty())
            SetRememberedPrintDate(m_printDate);
    }
}

void CFormPrintDlg::AddToRecentForms(CRegDoc* pDoc, CReg* pReg, LPCTSTR pszFormName)
{
    if (pDoc == nullptr || pReg == nullptr || pszFormName == nullptr ||
        REG_COLLECTION_FORMS >= pReg->GetCollectionCount())
        return;
    const auto* pForms = dynamic_cast<const CRegConfigObjectMapMgr*>(pReg->GetCollection(REG_COLLECTION_FORMS));
    if (pForms == nullptr || !pForms->HasObject(pszFormName))
        return;
    CRegDocSettings& settings = pDoc->GetDocSettings();
    // The list is edited as a local value, so the new order reaches the settings only through
    // SetRecentItemsList.
    CRecentlyUsedItems recent = settings.GetRecentItemsList(pReg->GetRegisterPosition());
    recent.Add(pszFormName);
    settings.SetRecentItemsList(pReg->GetRegisterPosition(), recent);
}
