// The pages of an animal's sheet of its own: the General page with the animal's name,
// sex, status, dates, breeder and owner, descriptive texts and picture.
#pragma once

#include "records/ent_page.h"
#include "records/ref_ctrls.h"
#include "ui/date_button.h"
#include "ui/edit_with_image_preview.h"
#include "ui/file_chooser.h"
#include "ui/image_wnd.h"
#include "ui/my_combo_box.h"

#define IDD_ANIMAL_GENERAL_PAGE 481

#define IDC_ANIMAL_NAME_LABEL 42300
#define IDC_ANIMAL_NAME 42301
#define IDC_ANIMAL_SEX_GROUP 42302
#define IDC_ANIMAL_SEX 42303 // and the two radio buttons after it
#define IDC_ANIMAL_STATUS_GROUP 42306
#define IDC_ANIMAL_STATUS 42307 // and the two radio buttons after it
#define IDC_ANIMAL_STUD_BOOK_LABEL 42310
#define IDC_ANIMAL_STUD_BOOK 42311
#define IDC_ANIMAL_BIRTH_LABEL 42312
#define IDC_ANIMAL_BIRTH 42313
#define IDC_ANIMAL_BIRTH_BUTTON 42314
#define IDC_ANIMAL_BREEDER_LABEL 42315
#define IDC_ANIMAL_BREEDER 42316 // select, clear, details, new
#define IDC_ANIMAL_OWNER_LABEL 42320
#define IDC_ANIMAL_OWNER 42321 // select, clear, details, new
#define IDC_ANIMAL_TITLE_LABEL 42325
#define IDC_ANIMAL_TITLE 42326
#define IDC_ANIMAL_BREED_LABEL 42327
#define IDC_ANIMAL_BREED 42328
#define IDC_ANIMAL_VARIETY_LABEL 42329
#define IDC_ANIMAL_VARIETY 42330
#define IDC_ANIMAL_TATTOO_LABEL 42331
#define IDC_ANIMAL_TATTOO 42332
#define IDC_ANIMAL_WEIGHT_LABEL 42333
#define IDC_ANIMAL_WEIGHT 42334
#define IDC_ANIMAL_HEIGHT_LABEL 42335
#define IDC_ANIMAL_HEIGHT 42336
#define IDC_ANIMAL_LENGTH_LABEL 42337
#define IDC_ANIMAL_LENGTH 42338
#define IDC_ANIMAL_REGNO_LABEL 42339
#define IDC_ANIMAL_REGNO 42340
#define IDC_ANIMAL_DNA_LABEL 42341
#define IDC_ANIMAL_DNA 42342
#define IDC_ANIMAL_CAGE_LABEL 42343
#define IDC_ANIMAL_CAGE 42344
#define IDC_ANIMAL_PICTURE_LABEL 42345
#define IDC_ANIMAL_PICTURE 42346
#define IDC_ANIMAL_PICTURE_BROWSE 42347
#define IDC_ANIMAL_PHOTO 42348

// Browse option of the picture: a name of a file that does not exist is asked about.
#define ANIMAL_PICTURE_BROWSE_OPTIONS 128

class CAnimalEntBasePage : public CKnDocEntPage {
public:
    using CKnDocEntPage::CKnDocEntPage;

    // The animal's own pages register their controls' help for "What's This?" but show
    // no hover hints over them.
    BOOL OnInitDialog() override;
};

class CAnimalEntGeneralPage_Sx : public CAnimalEntBasePage {
public:
    explicit CAnimalEntGeneralPage_Sx(CEnt* pEnt);

    BOOL OnInitDialog() override;

    CDateButton m_birthButton;
    CContactRefCtrls m_breeder;
    CContactRefCtrls m_owner;
    CMyComboBox m_titleCombo;
    CMyComboBox m_breedCombo;
    CMyComboBox m_varietyCombo;
    CMyEditWithImagePreview m_pictureEdit;
    CBrowseFileButton m_pictureBrowse;
    CImageWnd m_photo;
    BOOL m_bInitialised;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    // The answer to the question asked when the sex is left unset: TRUE to keep it so.
    BOOL ConfirmSexNotSet();
};
