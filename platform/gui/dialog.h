// CDialog: dialogs created from templates (resource or memory), modal with
// their own loop or modeless, laid out in dialog units with the base units of
// the dialog's font.
#pragma once

#include "platform/gui/dialog_template.h"
#include "platform/gui/wnd.h"

class CDialog : public CWnd {
    DECLARE_DYNAMIC(CDialog)
public:
    CDialog();
    explicit CDialog(LPCTSTR lpszTemplateName, CWnd* pParentWnd = nullptr);
    explicit CDialog(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
    ~CDialog() override;

    using CWnd::Create;
    BOOL Create(LPCTSTR lpszTemplateName, CWnd* pParentWnd = nullptr);
    BOOL Create(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
    BOOL CreateIndirect(LPCDLGTEMPLATE lpDialogTemplate, CWnd* pParentWnd = nullptr, void* lpDialogInit = nullptr);
    BOOL CreateIndirect(HGLOBAL hDialogTemplate, CWnd* pParentWnd = nullptr);
    BOOL InitModalIndirect(LPCDLGTEMPLATE lpDialogTemplate, CWnd* pParentWnd = nullptr, void* lpDialogInit = nullptr);

    virtual INT_PTR DoModal();
    void EndDialog(int nResult);

    void MapDialogRect(LPRECT lpRect) const;
    void NextDlgCtrl() const;
    void PrevDlgCtrl() const;
    void GotoDlgCtrl(CWnd* pWndCtrl);
    void SetDefID(UINT nID);
    DWORD GetDefID() const;
    void SetHelpID(UINT nIDR) { m_nIDHelp = nIDR; }

    virtual BOOL OnInitDialog();
    virtual void OnSetFont(CFont* pFont);
    BOOL PreTranslateMessage(MSG* pMsg) override;
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

    LPCTSTR m_lpszTemplateName;
    UINT m_nIDHelp;
    LPCDLGTEMPLATE m_lpDialogTemplate;
    HGLOBAL m_hDialogTemplate;
    void* m_lpDialogInit;
    CWnd* m_pParentWnd;
    HWND m_hWndTop;

protected:
    virtual void OnOK();
    virtual void OnCancel();
    virtual void PreInitDialog() {}
    // Creates the dialog window and its controls from a template.
    BOOL CreateDlgIndirect(LPCDLGTEMPLATE lpDialogTemplate, CWnd* pParentWnd, HINSTANCE hInst);
    HWND PreModal();
    void PostModal();

    afx_msg LRESULT HandleInitDialog(WPARAM, LPARAM);
    afx_msg LRESULT OnGetDefID(WPARAM, LPARAM);
    afx_msg LRESULT OnSetDefID(WPARAM, LPARAM);
    afx_msg LRESULT OnNextDlgCtl(WPARAM, LPARAM);
    afx_msg void OnCmdOK() { OnOK(); }
    afx_msg void OnCmdCancel() { OnCancel(); }
    afx_msg void OnDlgClose();
    DECLARE_MESSAGE_MAP()

    // The help button is shown only when the application answers ID_HELP.
    static BOOL HelpEnabled();
    // Whether the dialog shows its help button: by default when the application answers
    // ID_HELP; a dialog with help of its own says so here and answers ID_HELP itself.
    virtual BOOL OffersHelp() { return HelpEnabled(); }
};

// Creates the windows of a dialog template as children of hWndParent (used
// by dialogs and by windows that lay out controls from templates); the base
// units are those of the template's font. Answers the dialog window.
HWND AfxCreateDialogFromTemplate(CWnd* pDialog, const DialogTemplateInfo& info, HWND hWndParent);
// The window a modal dialog or sheet belongs to and disables while it runs: its parent's
// top-level window. Without a parent, or with a parent whose window does not exist, the
// main window's active dialog, so that closing gives that one back.
HWND AfxGetModalOwner(CWnd* pParentWnd);
// The base units of a dialog window (or of the default dialog font).
void AfxGetDialogBaseUnits(HWND hDlg, int* pcx, int* pcy);
// Base units of a font: the average width of the 52 letters, rounded, and
// the font's height.
void AfxGetFontBaseUnits(HFONT hFont, int* pcx, int* pcy);
