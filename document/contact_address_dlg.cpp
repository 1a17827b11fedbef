#include "document/contact_address_dlg.h"

#include "document/kn_doc.h"
#include "document/kn_doc_cmds.h"
#include "document/kn_doc_settings.h"
#include "platform/gui/window_api.h"
#include "records/contact_ent.h"
#include "storage/reg_index.h"

BEGIN_MESSAGE_MAP(CContactAddressDlg, CMyDialog)
    ON_NOTIFY(LWN_ACTIVATE, IDC_CONTACT_ADDRESS_LIST, &CContactAddressDlg::OnListActivate)
END_MESSAGE_MAP()

CContactAddressDlg::CContactAddressDlg(UINT nTemplateId, CKnDoc* pDoc, CWnd* pParent)
    : CMyDialog(nTemplateId, pParent), m_pDoc(pDoc), m_nInitialRecord(NO_RECORD), m_nSelectedRecord(NO_RECORD)
{
    m_list.RegisterWindowClass(IDC_CONTACT_ADDRESS_LIST);
    m_list.m_bColumnsMode = TRUE;
    m_strPlacementName = nTemplateId == IDD_SEND_EMAIL ? "EmailAddresses" : "WebSites";
}

BOOL CContactAddressDlg::OnInitDialog()
{
    const char* pszIndex = m_strPlacementName == "EmailAddresses" ? KN_DOC_EMAIL_INDEX : KN_DOC_WEBSITE_INDEX;
    CRegIndex* pIndex = m_pDoc->GetContacts().FindIndexByName(pszIndex);
    CMyDialog::OnInitDialog();
    m_list.SetFont(GetFont());
    m_list.SetIndex(pIndex, m_nInitialRecord);
    m_list.FitPageToWindow();
    return TRUE;
}

void CContactAddressDlg::OnListActivate(NMHDR*, LRESULT* pResult)
{
    *pResult = 0;
    OnOK();
}

void CContactAddressDlg::OnOK()
{
    m_nSelectedRecord = m_list.GetSelectedRecordNo();
    if (m_nSelectedRecord == NO_RECORD) {
        ::MessageBeep(MB_OK);
        return;
    }
    CMyDialog::OnOK();
}

namespace {

// The newest entry's contact when it is still in the list; none otherwise.
DWORD NewestListedContact(CKnDoc* pDoc, const CRecentlyUsedItems& list, const char* pszIndex)
{
    CString strTitle, strForenames, strSurname, strAddress;
    if (list.GetCount() == 0 || !SplitRecentContactItem(list.GetAt(0), strTitle, strForenames, strSurname, strAddress))
        return NO_RECORD;
    const DWORD nContact = pDoc->FindContactByName(strTitle, strForenames, strSurname);
    const CRegIndex* pIndex = pDoc->GetContacts().FindIndexByName(pszIndex);
    return nContact != NO_RECORD && pIndex != nullptr && pIndex->FindPosition(nContact) >= 0 ? nContact : NO_RECORD;
}

} // namespace

BOOL ShowContactAddressDlg(CKnDoc* pDoc, BOOL bEmail, CWnd* pParent)
{
    CContactAddressDlg dialog(bEmail ? IDD_SEND_EMAIL : IDD_VISIT_WEBSITE, pDoc, pParent);
    const CKnDocSettings& settings = pDoc->GetKnDocSettings();
    dialog.m_nInitialRecord = bEmail ? NewestListedContact(pDoc, settings.m_emailAddresses, KN_DOC_EMAIL_INDEX)
                                     : NewestListedContact(pDoc, settings.m_webSites, KN_DOC_WEBSITE_INDEX);
    if (dialog.DoModal() != IDOK || dialog.m_nSelectedRecord == NO_RECORD)
        return FALSE;
    CReg& contacts = pDoc->GetContacts();
    const auto* pContact = contacts.IsAllocated(dialog.m_nSelectedRecord)
                               ? dynamic_cast<const CContactEnt*>(contacts.GetEnt(dialog.m_nSelectedRecord))
                               : nullptr;
    if (pContact == nullptr)
        return FALSE;
    return bEmail ? pContact->AddToRecentEmailAddresses() : pContact->AddToRecentWebSites();
}
