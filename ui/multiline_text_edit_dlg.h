// CMultilineTextEditDlg: a roomy, resizable editor for the text of a
// one-line field; the edited text comes back with plain line feeds.
#pragma once

#include "ui/my_dialog.h"
#include "ui/my_edit.h"

// The editor template: edit 39904, OK, Cancel and the note 39933.
#define IDD_MULTILINE_TEXT_EDIT 39906
#define IDC_MULTILINE_TEXT_EDIT 39904
#define IDC_MULTILINE_TEXT_NOTE 39933

class CMultilineTextEditDlg : public CMyDialog {
public:
    CMultilineTextEditDlg(UINT templateId, CWnd* parent);

    // The text (CR LF line ends) and the result without the CR of each CR LF.
    void SetText(const char* text);
    const CString& GetText() const { return m_strText; }
    const CString& GetResult() const { return m_strResult; }

    BOOL OnInitDialog() override;

    CMyEdit m_edit;
    CFont* m_pFont;
    CString m_strText;
    CString m_strResult;
    BOOL m_bReadOnly;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};
