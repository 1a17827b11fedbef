#include "records/animal_ent_pages.h"

#include "fields/ent_config.h"
#include "foundation/term_expansion.h"
#include "records/animal_reg_transient_state.h"
#include "storage/ent.h"
#include "storage/reg.h"
#include "ui/message_box.h"

namespace {

// Breeder and owner: their details may be opened and new contacts added.
const DWORD kContactLinkOptions = REFCTRLS_DETAILS_FLAG | REFCTRLS_NEW_HINT;
const char kContactIndex[] = "d-uniq";

} // namespace

CAnimalEntGeneralPage_Sx::CAnimalEntGeneralPage_Sx(CEnt* pEnt)
    : CAnimalEntBasePage(IDD_ANIMAL_GENERAL_PAGE, pEnt), m_bInitialised(FALSE)
{
    // the fields of the page, in the order of its controls
    m_pageFields.AddVarArgs(a_str_name, a_flag_male, a_flag_entire, a_str_studbookno, a_date_birth,
                            a_refcontact_breeder, a_refcontact_owner, a_str_title, a_str_breed, a_str_variety,
                            a_str_tattoo, a_str_weight, a_str_height, a_str_length, a_str_regno, a_str_dnaprofile,
                            a_str_cage, a_strpath_picture, 0);
}

BOOL CAnimalEntBasePage::OnInitDialog()
{
    const BOOL bResult = CKnDocEntPage::OnInitDialog();
    m_toolTip.Deactivate();
    return bResult;
}

BOOL CAnimalEntGeneralPage_Sx::OnInitDialog()
{
    PrepareTextField(this, IDC_ANIMAL_NAME, a_str_name);
    PrepareRadioFlagField(this, IDC_ANIMAL_SEX, a_flag_male);
    PrepareRadioFlagField(this, IDC_ANIMAL_STATUS, a_flag_entire);
    PrepareTextField(this, IDC_ANIMAL_STUD_BOOK, a_str_studbookno);
    PrepareDateField(this, IDC_ANIMAL_BIRTH, a_date_birth);
    PrepareLinkField(this, IDC_ANIMAL_BREEDER, a_refcontact_breeder, &m_breeder, kContactLinkOptions, nullptr,
                     kContactIndex);
    PrepareLinkField(this, IDC_ANIMAL_OWNER, a_refcontact_owner, &m_owner, kContactLinkOptions, nullptr, kContactIndex);
    PrepareComboField(this, IDC_ANIMAL_TITLE, a_str_title);
    PrepareComboField(this, IDC_ANIMAL_BREED, a_str_breed);
    PrepareComboField(this, IDC_ANIMAL_VARIETY, a_str_variety);
    PrepareTextField(this, IDC_ANIMAL_TATTOO, a_str_tattoo);
    PrepareTextField(this, IDC_ANIMAL_WEIGHT, a_str_weight);
    PrepareTextField(this, IDC_ANIMAL_HEIGHT, a_str_height);
    PrepareTextField(this, IDC_ANIMAL_LENGTH, a_str_length);
    PrepareTextField(this, IDC_ANIMAL_REGNO, a_str_regno);
    PrepareTextField(this, IDC_ANIMAL_DNA, a_str_dnaprofile);
    PrepareTextField(this, IDC_ANIMAL_CAGE, a_str_cage);
    PreparePictureFileField(this, IDC_ANIMAL_PICTURE, a_strpath_picture);
    CAnimalEntBasePage::OnInitDialog();
    LabelTextField(this, IDC_ANIMAL_NAME, a_str_name);
    LabelRadioFlagField(this, IDC_ANIMAL_SEX, a_flag_male);
    LabelRadioFlagField(this, IDC_ANIMAL_STATUS, a_flag_entire);
    LabelTextField(this, IDC_ANIMAL_STUD_BOOK, a_str_studbookno);
    LabelDateField(this, IDC_ANIMAL_BIRTH, a_date_birth);
    LabelLinkField(this, IDC_ANIMAL_BREEDER, a_refcontact_breeder, &m_breeder, kContactLinkOptions, nullptr,
                   kContactIndex);
    LabelLinkField(this, IDC_ANIMAL_OWNER, a_refcontact_owner, &m_owner, kContactLinkOptions, nullptr, kContactIndex);
    LabelComboField(this, IDC_ANIMAL_TITLE, a_str_title);
    LabelComboField(this, IDC_ANIMAL_BREED, a_str_breed);
    LabelComboField(this, IDC_ANIMAL_VARIETY, a_str_variety);
    LabelTextField(this, IDC_ANIMAL_TATTOO, a_str_tattoo);
    LabelTextField(this, IDC_ANIMAL_WEIGHT, a_str_weight);
    LabelTextField(this, IDC_ANIMAL_HEIGHT, a_str_height);
    LabelTextField(this, IDC_ANIMAL_LENGTH, a_str_length);
    LabelTextField(this, IDC_ANIMAL_REGNO, a_str_regno);
    LabelTextField(this, IDC_ANIMAL_DNA, a_str_dnaprofile);
    LabelTextField(this, IDC_ANIMAL_CAGE, a_str_cage);
    m_photo.CreateOverControl(this, IDC_ANIMAL_PHOTO, "Photo", 0, 0);
    m_pictureEdit.m_pPreview = &m_photo;
    LabelPictureFileField(this, IDC_ANIMAL_PICTURE, a_strpath_picture, &m_pictureEdit);

    if (m_dwFlags & ENTSHEET_OWNER_FIXED)
        m_owner.m_bEnabled = FALSE;
    if (m_dwFlags & ENTSHEET_BREEDER_FIXED)
        m_breeder.m_bEnabled = FALSE;
    if (m_dwFlags & ENTSHEET_BIRTH_DATE_FIXED) {
        GetDlgItem(IDC_ANIMAL_BIRTH)->EnableWindow(FALSE);
        GetDlgItem(IDC_ANIMAL_BIRTH_BUTTON)->EnableWindow(FALSE);
    }
    if (m_dwFlags & ENTSHEET_SEX_FIXED)
        for (int i = 0; i < 3; ++i)
            GetDlgItem(IDC_ANIMAL_SEX + i)->EnableWindow(FALSE);
    RefreshControls();
    m_bInitialised = TRUE;
    return TRUE;
}

void CAnimalEntGeneralPage_Sx::DoDataExchange(CDataExchange* pDX)
{
    CAnimalEntBasePage::DoDataExchange(pDX);
    const CAnimalRegTransientState* pState =
        GetRegister() != nullptr ? dynamic_cast<const CAnimalRegTransientState*>(GetRegister()->GetTransientState())
                                 : nullptr;
    ExchangeTextField(pDX, IDC_ANIMAL_NAME, a_str_name);
    ExchangeRadioFlagField(pDX, IDC_ANIMAL_STATUS, a_flag_entire);
    ExchangeRadioFlagField(pDX, IDC_ANIMAL_SEX, a_flag_male);
    if (pDX->m_bSaveAndValidate && m_pEnt->IsFieldMissing(a_flag_male) && !ConfirmSexNotSet()) {
        pDX->PrepareCtrl(IDC_ANIMAL_SEX);
        pDX->Fail();
    }
    ExchangeTextField(pDX, IDC_ANIMAL_STUD_BOOK, a_str_studbookno);
    ExchangeDateField(pDX, IDC_ANIMAL_BIRTH, a_date_birth, &m_birthButton);
    ExchangeLinkField(pDX, IDC_ANIMAL_BREEDER, a_refcontact_breeder, &m_breeder);
    ExchangeLinkField(pDX, IDC_ANIMAL_OWNER, a_refcontact_owner, &m_owner);
    ExchangeComboFieldFromStrings(pDX, IDC_ANIMAL_TITLE, a_str_title, &m_titleCombo,
                                  pState != nullptr ? &pState->GetTitles() : nullptr, nullptr);
    ExchangeComboFieldFromStrings(pDX, IDC_ANIMAL_BREED, a_str_breed, &m_breedCombo,
                                  pState != nullptr ? &pState->GetBreeds() : nullptr, nullptr);
    ExchangeComboFieldFromStrings(pDX, IDC_ANIMAL_VARIETY, a_str_variety, &m_varietyCombo,
                                  pState != nullptr ? &pState->GetVarieties() : nullptr, nullptr);
    ExchangeTextField(pDX, IDC_ANIMAL_TATTOO, a_str_tattoo);
    ExchangeTextField(pDX, IDC_ANIMAL_WEIGHT, a_str_weight);
    ExchangeTextField(pDX, IDC_ANIMAL_HEIGHT, a_str_height);
    ExchangeTextField(pDX, IDC_ANIMAL_LENGTH, a_str_length);
    ExchangeTextField(pDX, IDC_ANIMAL_REGNO, a_str_regno);
    ExchangeTextField(pDX, IDC_ANIMAL_DNA, a_str_dnaprofile);
    // The browse dialog takes its own title, as the field has no default text.
    const CString title = m_pEnt->GetConfig()->GetDefaultText(a_strpath_picture);
    ExchangePictureFileField(pDX, IDC_ANIMAL_PICTURE, a_strpath_picture, &m_pictureBrowse, title,
                             ANIMAL_PICTURE_BROWSE_OPTIONS, &m_pictureEdit, &m_photo);
    ExchangeTextField(pDX, IDC_ANIMAL_CAGE, a_str_cage);
}

BOOL CAnimalEntGeneralPage_Sx::ConfirmSexNotSet()
{
    return AskYesNo("SexNotSetWarning", 0, "%s",
                    ExpandTermsText("You have not set the sex of this ~animal~.\n\nDid you mean to leave the sex "
                                    "undefined?")
                        .GetString());
}
