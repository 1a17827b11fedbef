// Property sheets and wizards: CPropertySheet with its tab control and
// buttons (OK, Cancel, Apply, Help; Back, Next, Finish in wizard mode) and
// CPropertyPage, a child dialog created from its template when first shown.
#pragma once

#include "platform/gui/dialog.h"
#include "platform/gui/tab_ctrl.h"

class CPropertySheet;

#define PSH_PROPTITLE 0x00000001
#define PSH_USEHICON 0x00000002
#define PSH_WIZARDHASFINISH 0x00000010
#define PSH_WIZARD 0x00000020
#define PSH_NOAPPLYNOW 0x00000080
#define PSH_HASHELP 0x00000200
#define PSH_WIZARD97 0x01000000

#define PSP_USETITLE 0x00000008
#define PSP_HASHELP 0x00000020

#define PSWIZB_BACK 0x00000001
#define PSWIZB_NEXT 0x00000002
#define PSWIZB_FINISH 0x00000004
#define PSWIZB_DISABLEDFINISH 0x00000008

#define PSBTN_BACK 0
#define PSBTN_NEXT 1
#define PSBTN_FINISH 2
#define PSBTN_OK 3
#define PSBTN_APPLYNOW 4
#define PSBTN_CANCEL 5
#define PSBTN_HELP 6

#define PSM_SETCURSEL (WM_USER + 101)
#define PSM_CHANGED (WM_USER + 104)
#define PSM_UNCHANGED (WM_USER + 109)
#define PSM_CANCELTOCLOSE (WM_USER + 107)
#define PSM_SETTITLE (WM_USER + 111)
#define PSM_SETWIZBUTTONS (WM_USER + 112)
#define PSM_PRESSBUTTON (WM_USER + 113)
#define PSM_SETFINISHTEXT (WM_USER + 115)
#define PSM_GETTABCONTROL (WM_USER + 116)
#define PSM_GETCURRENTPAGEHWND (WM_USER + 118)

struct PROPSHEETPAGE {
    DWORD dwSize;
    DWORD dwFlags;
    LPCTSTR pszTemplate;
    LPCTSTR pszTitle;
    LPARAM lParam;
};

struct PROPSHEETHEADER {
    DWORD dwSize;
    DWORD dwFlags;
    HWND hwndParent;
    HICON hIcon;
    LPCTSTR pszCaption;
    UINT nPages;
    UINT nStartPage;
};

class CPropertyPage : public CDialog {
    DECLARE_DYNAMIC(CPropertyPage)
public:
    // The caption is a text (terminology tokens are expanded here); without
    // one the template's caption names the tab.
    explicit CPropertyPage(UINT nIDTemplate = 0, LPCTSTR lpszCaption = nullptr);
    ~CPropertyPage() override;

    PROPSHEETPAGE m_psp;
    CString m_strCaption;
    BOOL m_bFirstSetActive;

    void CancelToClose();
    void SetModified(BOOL bChanged = TRUE);
    LRESULT QuerySiblings(WPARAM wParam, LPARAM lParam);
    CPropertySheet* GetSheet() const;
    // The tab's text: the caption given, else the template's.
    CString GetTabText() const;

    virtual BOOL OnSetActive();
    virtual BOOL OnKillActive();
    virtual BOOL OnApply();
    virtual void OnReset();
    virtual BOOL OnQueryCancel();
    virtual LRESULT OnWizardBack();
    virtual LRESULT OnWizardNext();
    virtual BOOL OnWizardFinish();
    void OnOK() override;
    void OnCancel() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;

    BOOL m_bModified;
};

// The pages a key turns a sheet by: 1 for Ctrl+Tab and Ctrl+Page Down, -1 for
// Ctrl+Shift+Tab and Ctrl+Page Up, 0 for any other message.
int AfxPageTurnOfKey(const MSG* pMsg);

class CPropertySheet : public CWnd {
    DECLARE_DYNAMIC(CPropertySheet)
public:
    CPropertySheet();
    explicit CPropertySheet(UINT nIDCaption, CWnd* pParentWnd = nullptr, UINT iSelectPage = 0);
    explicit CPropertySheet(LPCTSTR pszCaption, CWnd* pParentWnd = nullptr, UINT iSelectPage = 0);
    ~CPropertySheet() override;

    PROPSHEETHEADER m_psh;
    CString m_strCaption;
    CWnd* m_pParentWnd;
    BOOL m_bModeless;

    void Construct(LPCTSTR pszCaption, CWnd* pParentWnd = nullptr, UINT iSelectPage = 0);
    void AddPage(CPropertyPage* pPage);
    void RemovePage(CPropertyPage* pPage);
    void RemovePage(int nPage);
    int GetPageCount() const { return static_cast<int>(m_pages.size()); }
    CPropertyPage* GetPage(int nPage) const;
    int GetPageIndex(CPropertyPage* pPage);
    CPropertyPage* GetActivePage() const;
    int GetActiveIndex() const { return m_nActive; }
    BOOL SetActivePage(int nPage);
    BOOL SetActivePage(CPropertyPage* pPage);
    void SetTitle(LPCTSTR lpszText, UINT nStyle = 0);
    CTabCtrl* GetTabControl() const;
    void SetWizardMode();
    BOOL IsWizard() const { return (m_psh.dwFlags & (PSH_WIZARD | PSH_WIZARD97)) != 0; }
    void SetWizardButtons(DWORD dwFlags);
    void SetFinishText(LPCTSTR lpszText);
    BOOL PressButton(int nButton);
    void EndDialog(int nEndID);

    virtual INT_PTR DoModal();
    using CWnd::Create;
    virtual BOOL Create(CWnd* pParentWnd = nullptr, DWORD dwStyle = (DWORD)-1, DWORD dwExStyle = 0);
    virtual BOOL OnInitDialog();
    BOOL PreTranslateMessage(MSG* pMsg) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    std::vector<CPropertyPage*> m_pages;
    int m_nActive;
    int m_nStartPage;
    CTabCtrl m_tab;
    CRect m_rectPage; // where pages are shown, in the sheet's client area
    BOOL m_tabSwitching = FALSE;
    BOOL BuildSheet(CWnd* pParentWnd, BOOL bModal);
    // Widens the sheet, within the work area, until every tab shows whole.
    void WidenForTabs();
    BOOL CreatePage(CPropertyPage* pPage);
    void OnButtonOK();
    void OnButtonApply();
    void OnButtonCancel();
    void OnButtonBack();
    void OnButtonNext();
    void OnButtonFinish();
};
