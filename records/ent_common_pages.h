// The pages every record's sheet shows: Admin (when the record was created and last
// updated, stamped automatically unless the user takes over, its source, its history and
// how many records link to it), Notes, and User Fields (the 25 fields the user names).
#pragma once

#include "records/ent_page.h"
#include "ui/currency_button.h"
#include "ui/date_button.h"

#define IDD_ENT_ADMIN_PAGE 740
#define IDD_ENT_NOTES_PAGE 741
#define IDD_ENT_USER_FIELDS_PAGE 742

#define IDC_ENT_ADMIN_CREATED_GROUP 42100
#define IDC_ENT_ADMIN_CREATED_DATE_LABEL 42101
#define IDC_ENT_ADMIN_CREATED_DATE 42102
#define IDC_ENT_ADMIN_CREATED_DATE_BUTTON 42103
#define IDC_ENT_ADMIN_CREATED_TIME_LABEL 42104
#define IDC_ENT_ADMIN_CREATED_TIME 42105
#define IDC_ENT_ADMIN_CREATED_AUTO 42106
#define IDC_ENT_ADMIN_UPDATED_GROUP 42110
#define IDC_ENT_ADMIN_UPDATED_DATE_LABEL 42111
#define IDC_ENT_ADMIN_UPDATED_DATE 42112
#define IDC_ENT_ADMIN_UPDATED_DATE_BUTTON 42113
#define IDC_ENT_ADMIN_UPDATED_TIME_LABEL 42114
#define IDC_ENT_ADMIN_UPDATED_TIME 42115
#define IDC_ENT_ADMIN_UPDATED_AUTO 42116
#define IDC_ENT_ADMIN_SOURCE_LABEL 42120
#define IDC_ENT_ADMIN_SOURCE 42121
#define IDC_ENT_ADMIN_HISTORY_LABEL 42122
#define IDC_ENT_ADMIN_HISTORY 42123
#define IDC_ENT_ADMIN_NOTE 42124
#define IDC_ENT_ADMIN_COUNT1_LABEL 42125
#define IDC_ENT_ADMIN_COUNT1 42126
#define IDC_ENT_ADMIN_COUNT2_LABEL 42127
#define IDC_ENT_ADMIN_COUNT2 42128

#define IDC_ENT_NOTES 42130

// Five rows each: a text's label and edit (2 ids a row), a check box (1), an integer's
// label, edit and spin button (3), a date's label, edit and calendar button (3), an
// amount's label, edit and calculator button (3).
#define IDC_ENT_USER_TEXT_FIRST 42140
#define IDC_ENT_USER_FLAG_FIRST 42150
#define IDC_ENT_USER_INT_FIRST 42160
#define IDC_ENT_USER_DATE_FIRST 42180
#define IDC_ENT_USER_CURRENCY_FIRST 42200
#define IDC_ENT_USER_RENAME 40637

// Limits of the user integer fields.
#define ENT_USER_INT_MIN (-999999999)
#define ENT_USER_INT_MAX 999999999

class CEntAdminPage : public CEntPage {
public:
    explicit CEntAdminPage(CEnt* pEnt, UINT nTemplateId = IDD_ENT_ADMIN_PAGE);

    BOOL OnInitDialog() override;

    CDateButton m_createdDateButton;
    CDateButton m_updatedDateButton;
    BOOL m_bInitialised;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    // The stamps follow the Auto box: greyed showing the stamps the record came with,
    // or open to the user.
    void ShowStampControls(BOOL bCreated);
    afx_msg void OnCreatedAuto();
    afx_msg void OnUpdatedAuto();
    DECLARE_MESSAGE_MAP()
};

class CEntNotesPage : public CEntPage {
public:
    explicit CEntNotesPage(CEnt* pEnt, UINT nTemplateId = IDD_ENT_NOTES_PAGE);

    BOOL OnInitDialog() override;
    BOOL IsStartPageFor(DWORD dwFlag) const override { return dwFlag == ENTSHEET_OPEN_ON_NOTES; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};

class CEntUserFieldsPage : public CEntPage {
public:
    explicit CEntUserFieldsPage(CEnt* pEnt, UINT nTemplateId = IDD_ENT_USER_FIELDS_PAGE);

    BOOL OnInitDialog() override;
    BOOL IsStartPageFor(DWORD dwFlag) const override { return dwFlag == ENTSHEET_OPEN_ON_USER_FIELDS; }

    CCurrencyButton m_currencyButtons[5];
    CDateButton m_dateButtons[5];

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void LabelFields();
    afx_msg void OnRenameFields();
    DECLARE_MESSAGE_MAP()
};
