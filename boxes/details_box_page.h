// CDetailsBoxPage: the "Details" page of a details box's properties: the
// description of the style options the box generates its text from, with
// their "Change" button, or "Custom" once the user writes the text himself,
// when the same button opens the "Custom Text" dialog. Works on a copy that
// the box takes back after OK (CDetailsBox::ReadPropertyPages).
#pragma once

#include "boxes/box_sheet.h"
#include "boxes/details_box.h"
#include "boxes/style_config_button.h"
#include "ui/ellipsis_text_button.h"

#define IDD_DETAILS_BOX_PAGE 514
#define IDC_DETAILS_CHANGE 39171
#define IDC_DETAILS_CUSTOM 39172
#define IDC_DETAILS_RESET 39173
#define IDC_DETAILS_DESCRIPTION 39174

class CDetailsBoxPage;

// The page's Change button: in custom mode it edits the custom text instead
// of the style options.
class CDetailsBoxPageCustomStyleConfigButton : public CStyleConfigButton {
public:
    BOOL HandleClick(CMyButton* button) override;

    CDetailsBoxPage* m_pPage = nullptr;
};

class CDetailsBoxPage : public CBoxPageBase {
    DECLARE_MESSAGE_MAP()
public:
    explicit CDetailsBoxPage(CReg* reg);
    BOOL OnInitDialog() override;

    // The button's image, the description and the check box follow the
    // custom flag.
    void RefreshMode();
    // "Use custom style" clicked.
    void OnCustomClicked();
    // Edits the custom text until it holds something or is cancelled.
    BOOL EditCustomText();
    // Generated mode with the kind's default options.
    void ResetToDefaults();

    CDetailsBoxData m_data;
    CEllipsisTextButton m_description;
    CDetailsBoxPageCustomStyleConfigButton m_styleButton;
    BOOL m_bQuiet = FALSE;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};
