// CExportTextFileLayoutDlg: "Text File Export Layout", the editor of one export layout:
// a text expansion with embedded field codes, or chosen columns (through the column
// picker) with delimiter, quotation, headings; and the removal of diacritical marks.
// It works on a copy of the layout.
#pragma once

#include "document/config_object_editors.h"
#include "interchange/adorned_output_field_ctrls.h"
#include "interchange/export_text_file_layout.h"

class CExportTextFileLayoutDlg : public CRegConfigObjectDlg {
public:
    CExportTextFileLayoutDlg(const CExportTextFileLayout& layout, CReg* pReg, CWnd* pParent);

    BOOL OnInitDialog() override;

    CExportTextFileLayout m_layout;
    // Replaces the template's caption when not empty.
    CString m_strCaption;
    CAdornedOutputFieldCtrls m_columnCtrls;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    afx_msg void OnModeChoice();
    afx_msg void OnRadioChoice();
    DECLARE_MESSAGE_MAP()

private:
    void EnableControls();
};
