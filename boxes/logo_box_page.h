// CLogoBoxPage: the "Logo" page of a logo box's properties: the default
// logo of the preferences, a picture file, one of the program's decorative
// texts (from a list or seen in the browser), or a custom text in the nine
// areas. Works on a copy that the box takes back after OK
// (CLogoBox::ReadPropertyPages).
#pragma once

#include "boxes/box_sheet.h"
#include "boxes/calligraphic_text_library.h"
#include "boxes/logo_box.h"
#include "boxes/text_area_ctrls.h"
#include "ui/file_chooser.h"

#include <memory>

#define IDD_LOGO_BOX_PAGE 599
#define IDC_LOGO_DEFAULT 39851
#define IDC_LOGO_PICTURE 39852
#define IDC_LOGO_FILE 39853
#define IDC_LOGO_FILE_BROWSE 39855
#define IDC_LOGO_CUSTOM 39854
#define IDC_LOGO_DECORATIVE 40641
#define IDC_LOGO_DECORATIVE_LIST 40642
#define IDC_LOGO_DECORATIVE_CHOOSE 40643

class CLogoBoxPage : public CBoxPageBase {
    DECLARE_MESSAGE_MAP()
public:
    explicit CLogoBoxPage(CReg* reg);
    BOOL OnInitDialog() override;

    // Enables the controls of the checked choice only.
    void UpdateControls();
    // A decorative text chosen from the list.
    void OnDecorativeSelected();
    // The decorative-text browser opened on the current choice.
    void OnChooseDecorative();

    CLogoBoxData m_data;
    std::unique_ptr<CCalligraphicTextLibrary> m_pLibrary;
    // The chosen decorative text: its full path and item number (0: none).
    CString m_strDecorativePath;
    int m_nDecorativeItem = 0;
    CMyEdit m_fileEdit;
    CBrowseFileButton m_browse;
    CMyComboBox m_decorativeCombo;
    CTextAreaCtrls m_ctrls;
    BOOL m_bInitialising = FALSE;
    BOOL m_bFilling = FALSE;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void FillDecorativeList();
    void SelectDecorativeItem(int number);
    void OnModeClicked();
};
