#include "document/contact_address_dlg.h"

#include "document/kn_doc.h"
#include "document/kn_doc_cmds.h"
#include "fields/field_ids.h"
#include "foundation/links.h"
#include "platform/gui/window_api.h"
#include "storage/ent.h"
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

BOOL ShowContactAddressDlg(CKnDoc* pDoc, BOOL bEmail, CWnd* pParent)
{
    CContactAddressDlg dialog(bEmail ? IDD_SEND_EMAIL : IDD_VISIT_WEBSITE, pDoc, pParent);
    if (dialog.DoModal() != IDOK || dialog.m_nSelectedRecord == NO_RECORD)
        return FALSE;
    CReg& contacts = pDoc->GetContacts();
    const CEnt* pContact =
        contacts.IsAllocated(dialog.m_nSelectedRecord) ? contacts.GetEnt(dialog.m_nSelectedRecord) : nullptr;
    if (pContact == nullptr)
        return FALSE;
    // The address as stored is outside input: it is checked and encoded before the
    // desktop opens it.
    if (bEmail)
        return OpenMailTo(pContact->GetTextField(c_stremail_email), nullptr);
    return OpenWebSite(pContact->GetTextField(c_strwebsite_website));
}
