// "Send Email" and "Visit Website": the contacts that have an e-mail address (or a web
// address) listed by name; OK opens the chosen contact's address.
#pragma once

#include "storage/reg_index_list_wnd.h"
#include "ui/my_dialog.h"

class CKnDoc;

#define IDD_SEND_EMAIL 651
#define IDD_VISIT_WEBSITE 681
#define IDC_CONTACT_ADDRESS_LIST 41810

class CContactAddressDlg : public CMyDialog {
public:
    // The e-mail list (IDD_SEND_EMAIL) or the web-site list (IDD_VISIT_WEBSITE).
    CContactAddressDlg(UINT nTemplateId, CKnDoc* pDoc, CWnd* pParent = nullptr);

    BOOL OnInitDialog() override;

    CKnDoc* m_pDoc;
    // The contact first selected (0x100000: none) and, after OK, the one chosen.
    DWORD m_nInitialRecord;
    DWORD m_nSelectedRecord;
    CRegIndexListWnd m_list;

protected:
    void OnOK() override;
    afx_msg void OnListActivate(NMHDR* pHeader, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()
};

// Runs the dialog, starting on the contact of the newest entry of the recently used list
// when it is listed, and lets the contact chosen open its address and go first in that
// list (CContactEnt::AddToRecentEmailAddresses, AddToRecentWebSites). FALSE when nothing
// was opened.
BOOL ShowContactAddressDlg(CKnDoc* pDoc, BOOL bEmail, CWnd* pParent = nullptr);
