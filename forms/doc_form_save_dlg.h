// CDocFormSaveDlg: "Save Form As" - the displayed record's form written as picture
// files (BMP, PNG or JPEG by the file name's extension), one per page, at one of ten
// size presets, with a margin, an optional paper edge and a background colour.
#pragma once

#include "forms/doc_form_print_dlg.h"
#include "ui/colour_button.h"
#include "ui/file_chooser.h"
#include "ui/my_combo_box.h"
#include "ui/my_edit.h"

#define IDC_FORM_SAVE_BACKGROUND_BUTTON 39245
#define IDC_FORM_SAVE_BROWSE 39246

class CDocFormSaveDlg : public CDocFormPrintDlg {
public:
    static constexpr int MAX_MARGIN = 600;

    CDocFormSaveDlg(CRegDoc* pDoc, LPCTSTR pszFormName, LPCTSTR pszFormText, CRegIndex* pIndex, DWORD nRecord,
                    int nScopeMode, CWnd* pParent = nullptr);

protected:
    void DoDataExchange(CDataExchange* pDX) override;

    CBrowseFileButton m_browse;
    CMyEdit m_fileNameEdit;
    CMyComboBox m_sizeCombo;
    CMyEdit m_backgroundField;
    CColourButton m_backgroundButton;
};
