// The program's property sheets, pages and wizards: what dialogs have
// (tool windows closed first, no sheets while the session ends, tooltips,
// resizing, grey edits, background pictures, idle control updates, context
// help) plus sheets that own their pages, a caption kept before the window
// exists, a minimum page extent, Ctrl+Tab between tabs, the wizard's
// Back/Next/Finish rule, Esc inside multi-line edits and F1.
#pragma once

#include "foundation/owning_ob_array.h"
#include "platform/gui/property_sheet.h"
#include "ui/my_dialog.h"

class CMyPropertyPage;

// Small icon given to sheets without one of their own (0: none).
extern UINT g_nDefaultSheetIconId;

// Sent to a sheet to size the active page to the enlarged page area.
#define WM_RESIZE_PAGE (WM_USER + 23)

class CMyPropertySheet : public CPropertySheet, public CMyDlgOrSheetMixin, public CDestroyOnDlgOrMsgBoxMixin {
public:
    CMyPropertySheet(UINT captionId, CWnd* parent = nullptr, UINT firstPage = 0);
    CMyPropertySheet(const char* caption, CWnd* parent = nullptr, UINT firstPage = 0);
    ~CMyPropertySheet() override;

    void AddPage(CPropertyPage* page);
    INT_PTR DoModal() override;
    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    virtual void UpdateWizardButtons(CMyPropertyPage* page);
    // 0: the default order; a page template id; -1: stay.
    virtual LRESULT GetNextWizardPage(CMyPropertyPage* page);
    virtual LRESULT GetPreviousWizardPage(CMyPropertyPage* page);
    virtual BOOL OnQueryEndSession(BOOL* answer);

    BOOL DoModalIsOK() override { return DoModal() == IDOK; }
    CWnd* GetWnd() override { return this; }

    void SetStoredCaptionF(const char* format, ...) __attribute__((format(printf, 2, 3)));
    void SetWindowSmallIcon(UINT iconId);
    void PressWizardFinish();
    CString GetCaptionText();
    // Ctrl+Tab and Ctrl+Shift+Tab (Ctrl+PgDn and Ctrl+PgUp): the next or previous tab, wrapping round;
    // FALSE without tabs.
    BOOL SwitchTab(BOOL backwards);
    // Sizes the active page to the enlarged page area; nothing when the
    // pages were not enlarged (they keep the place the sheet gave them).
    void ResizeActivePage();

    CString m_strStoredCaption;
    BOOL m_bCentreOnParent;
    UINT m_nSmallIconId;
    CMyPropertyPage* m_pCurrentPage;
    COwningObArray m_ownedPages;
    BOOL m_bOwnPages;
    BOOL m_bFillParent;
    BOOL m_bUseMinPageExtent;
    int m_nMinPageWidth, m_nMinPageHeight;
    int m_nParentPageWidth, m_nParentPageHeight;
    int m_nPageOriginX, m_nPageOriginY;
    BOOL m_bFinishMeansOK;
    // The page area was enlarged and the page origin set.
    BOOL m_bPagesEnlarged;

protected:
    void Init();
    void EnlargePages();
    BOOL ActivateTabByKey(UINT key);
};

class CMyPropertyPage : public CPropertyPage,
                        public CIconControlMixin,
                        public CResizableControlsMixin,
                        public CGreyEditControlsMixin,
                        public CBackgroundImageMixin {
public:
    CMyPropertyPage(UINT templateId, UINT captionId = 0);
    ~CMyPropertyPage() override;

    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    BOOL OnApply() override;
    BOOL OnSetActive() override;
    BOOL OnKillActive() override;
    LRESULT OnWizardBack() override;
    LRESULT OnWizardNext() override;
    BOOL OnWizardFinish() override;

    virtual void RefreshControls();
    virtual BOOL HasPreviousPage() { return m_bHasPrevious; }
    virtual BOOL HasNextPage() { return m_bHasNext; }
    // Answered by record pages; empty here.
    virtual BOOL QueryControlText(UINT controlId, CString& text);

    CMyPropertySheet* GetSheet() const { return m_pSheet; }
    void SetSheetCaptionF(const char* format, ...) __attribute__((format(printf, 2, 3)));

    CMyPropertySheet* m_pSheet;
    BOOL m_bHasPrevious;
    BOOL m_bHasNext;
    UINT m_nHelpId;
    BOOL m_bNoHelp;
    CMyToolTipCtrl m_toolTip;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg LRESULT OnSetDefId(WPARAM wParam, LPARAM lParam);
    afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
    afx_msg LRESULT OnCommandHelp(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnKickIdle(WPARAM wParam, LPARAM lParam);
    afx_msg void OnClose();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg BOOL OnHelpInfo(HELPINFO* pHelpInfo);
    afx_msg LRESULT OnQueryControlHelp(WPARAM wParam, LPARAM lParam);
    afx_msg void OnShowWindow(BOOL bShow, UINT nStatus);
    DECLARE_MESSAGE_MAP()

private:
    // The controls' letters were worked out, once, as the page first showed.
    BOOL m_bLettersGiven = FALSE;
};

// Takes the multi-line style from the sheet's tab row.
void SetSingleLineTabs(CPropertySheet* sheet);
UINT GetPropertyPageResourceId(CPropertyPage* page);
// Redraws the buttons that lost and gained the default state (answers of
// DM_GETDEFID before and after), telling the toolkit's buttons.
void RedrawDefaultButtons(CWnd* window, LRESULT before, LRESULT after);
