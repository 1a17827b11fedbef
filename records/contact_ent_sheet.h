// CContactEntSheet: the sheet in which a contact is added or updated: its General page
// (name, numbers, country and address), Notes, User Fields and Admin.
#pragma once

#include "records/ent_page.h"
#include "records/ent_sheet.h"
#include "ui/my_combo_box.h"

#include <memory>


// The dialog template that the page's constructor hands to its base class.
#define IDD_CONTACT_GENERAL_PAGE 502

// Ids run in pairs, an even number for the label and the next odd one for its control: the phone
// has 42506 and 42507. The last pair ends at 42519.
#define IDC_CONTACT_TITLE_LABEL 42500
#define IDC_CONTACT_TITLE 42501
#define IDC_CONTACT_FORENAMES_LABEL 42502
#define IDC_CONTACT_FORENAMES 42503
#define IDC_CONTACT_SURNAME_LABEL 42504
#define IDC_CONTACT_SURNAME 42505
#define IDC_CONTACT_PHONE_LABEL 42506
#define IDC_CONTACT_PHONE 42507
#define IDC_CONTACT_COUNTRY_LABEL 42508
#define IDC_CONTACT_COUNTRY 42509
#define IDC_CONTACT_EMAIL_LABEL 42510
#define IDC_CONTACT_EMAIL 42511
#define IDC_CONTACT_ADDRESS_LABEL 42512
#define IDC_CONTACT_ADDRESS 42513
#define IDC_CONTACT_FAX_LABEL 42514
#define IDC_CONTACT_FAX 42515
#define IDC_CONTACT_MOBILE_LABEL 42516
#define IDC_CONTACT_MOBILE 42517
#define IDC_CONTACT_WEB_LABEL 42518
#define IDC_CONTACT_WEB 42519

class CContactEntGeneralPage_Sx : public CKnDocEntPage {
public:
    explicit CContactEntGeneralPage_Sx(CEnt* pEnt);

    BOOL OnInitDialog() override;

    // The data exchange is given the address of each combo box, so both must be members that live
    // as long as the page.
    CMyComboBox m_titleCombo;
    CMyComboBox m_countryCombo;
    // FALSE from construction until OnInitDialog has run to its end.
    BOOL m_bInitialised;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};

class CContactEntSheet : public CKnDocEntSheet {
public:
    CContactEntSheet(CEnt* pEnt, int nMode, DWORD dwFlags, LPCTSTR pszCaption, CWnd* pParent = nullptr);
    ~CContactEntSheet() override;

    // Owns the page; the base sheet holds only a plain pointer to it, so it must not be reset
    // while the sheet is in use.
    std::unique_ptr<CContactEntGeneralPage_Sx> m_pGeneralPage;
};
