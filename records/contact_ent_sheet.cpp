/*
 * Builds the sheet for editing a contact and runs its General page. The page names its fields in
 * the constructor, prepares and labels their controls in OnInitDialog, and moves values between
 * controls and record in DoDataExchange. The same ten fields run through all of these steps, so a
 * field added to the page has to be added to each of them and given control ids in the header. The
 * sheet owns this page and puts it ahead of the common ones.
 */
#include "records/contact_ent_sheet.h"

#include "foundation/locale_info.h"
#include "records/contact_reg_transient_state.h"
#include "storage/reg.h"

namespace {} // namespace

CContactEntGeneralPage_Sx::CContactEntGeneralPage_Sx(CEnt* pEnt)
    : CKnDocEntPage(IDD_CONTACT_GENERAL_PAGE, pEnt), m_bInitialised(FALSE)
{
    // The closing 0 ends the list, since a variable argument list carries no count of its own.
    m_pageFields.AddVarArgs(c_str_title, c_str_forename, c_str_surname, c_strtel_phone, c_str_country, c_stremail_email,
                            c_strmulti_addr, c_strtel_fax, c_strtel_mobile, c_strwebsite_website, 0);
}

BOOL CContactEntGeneralPage_Sx::OnInitDialog()
{
    // Preparing comes before the base class's OnInitDialog, because MFC makes the first data
    // exchange from there and the controls' fields should be set up by then. The labels follow
    // once the base has finished.
    PrepareComboField(this, IDC_CONTACT_TITLE, c_str_title);
    PrepareTextField(this, IDC_CONTACT_FORENAMES, c_str_forename);
    PrepareTextField(this, IDC_CONTACT_SURNAME, c_str_surname);
    PrepareTextField(this, IDC_CONTACT_PHONE, c_strtel_phone);
    PrepareTextField(this, IDC_CONTACT_EMAIL, c_stremail_email);
    PrepareMultiLineTextField(this, IDC_CONTACT_ADDRESS, c_strmulti_addr);
    PrepareComboField(this, IDC_CONTACT_COUNTRY, c_str_country);
    PrepareTextField(this, IDC_CONTACT_FAX, c_strtel_fax);
    PrepareTextField(this, IDC_CONTACT_MOBILE, c_strtel_mobile);
    PrepareTextField(this, IDC_CONTACT_WEB, c_strwebsite_website);
    // The box keeps the user's own country to offer it.
    m_countryCombo.m_strDefaultText = GetLocaleCountryName();
    CKnDocEntPage::OnInitDialog();
    LabelComboField(this, IDC_CONTACT_TITLE, c_str_title);
    LabelTextField(this, IDC_CONTACT_FORENAMES, c_str_forename);
    LabelTextField(this, IDC_CONTACT_SURNAME, c_str_surname);
    LabelTextField(this, IDC_CONTACT_PHONE, c_strtel_phone);
    LabelTextField(this, IDC_CONTACT_EMAIL, c_stremail_email);
    LabelMultiLineTextField(this, IDC_CONTACT_ADDRESS, c_strmulti_addr);
    LabelComboField(this, IDC_CONTACT_COUNTRY, c_str_country);
    LabelTextField(this, IDC_CONTACT_FAX, c_strtel_fax);
    LabelTextField(this, IDC_CONTACT_MOBILE, c_strtel_mobile);
    LabelTextField(this, IDC_CONTACT_WEB, c_strwebsite_website);
    // Set last, so it is still FALSE during the first data exchange and the labelling.
    m_bInitialised = TRUE;
    return TRUE;
}

void CContactEntGeneralPage_Sx::DoDataExchange(CDataExchange* pDX)
{
    CKnDocEntPage::DoDataExchange(pDX);
    // The titles offered come from the register's transient state. Without a register, or with a
    // state of another class, pState is null and the combo gets no list, while the title field
    // itself is still exchanged.
    const CContactRegTransientState* pState =
        GetRegister() != nullptr ? dynamic_cast<const CContactRegTransientState*>(GetRegister()->GetTransientState())
                                 : nullptr;
    ExchangeComboFieldFromStrings(pDX, IDC_CONTACT_TITLE, c_str_title, &m_titleCombo,
                                  pState != nullptr ? &pState->GetTitles() : nullptr, nullptr);
    ExchangeTextField(pDX, IDC_CONTACT_FORENAMES, c_str_forename);
    ExchangeTextField(pDX, IDC_CONTACT_SURNAME, c_str_surname);
    ExchangeTextField(pDX, IDC_CONTACT_PHONE, c_strtel_phone);
    ExchangeTextField(pDX, IDC_CONTACT_EMAIL, c_stremail_email);
    // The countries come from the preferences shared by the record pages, not from the register,
    // so this list needs no null test.
    ExchangeComboFieldFromStrings(pDX, IDC_CONTACT_COUNTRY, c_str_country, &m_countryCombo,
                                  &GetEntPagePreferences().countries, nullptr);
    ExchangeMultiLineTextField(pDX, IDC_CONTACT_ADDRESS, c_strmulti_addr);
    ExchangeTextField(pDX, IDC_CONTACT_FAX, c_strtel_fax);
    ExchangeTextField(pDX, IDC_CONTACT_MOBILE, c_strtel_mobile);
    ExchangeTextField(pDX, IDC_CONTACT_WEB, c_strwebsite_website);
}

CContactEntSheet::CContactEntSheet(CEnt* pEnt, int nMode, DWORD dwFlags, LPCTSTR pszCaption, CWnd* pParent)
    : CKnDocEntSheet(pEnt, nMode, dwFlags, pszCaption, pParent)
{
    // AddPage gets a plain pointer, so the page stays owned by m_pGeneralPage. Pages show in the
    // order they are added, which puts General before the common pages.
    m_pGeneralPage = std::make_unique<CContactEntGeneralPage_Sx>(pEnt);
    AddPage(m_pGeneralPage.get());
    AddCommonPages();
}

CContactEntSheet::~CContactEntSheet() = default;
