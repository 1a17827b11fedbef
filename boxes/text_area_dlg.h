// CTextAreaDlg: the dialog "Custom Text" that edits a text area of its own.
// Its callers copy a text area in before showing it and copy it back after
// OK (the details box and the pedigree chart's pages).
#pragma once

#include "boxes/text_area_ctrls.h"
#include "ui/my_dialog.h"

#define IDD_TEXT_AREA 658

class CTextAreaDlg : public CMyDialog {
public:
    CTextAreaDlg(CRegDoc* doc, CWnd* owner);

    CTextArea m_textArea;
    CTextAreaCtrls m_ctrls;
    CRegDoc* m_pDoc;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};
