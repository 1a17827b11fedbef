// CNoScrollFormView: a view laid out from a dialog template, like a form view
// without scrolling. It remembers which of its controls had the focus when it
// was deactivated and gives the focus back there, and lets its controls be
// worked with Tab (through the whole pane that holds it), the arrow keys and the
// default button.
#pragma once

#include "platform/gui/view.h"
#include "ui/my_tool_tip_ctrl.h"

class CNoScrollFormView : public CView {
    DECLARE_DYNAMIC(CNoScrollFormView)
public:
    explicit CNoScrollFormView(UINT templateId);
    ~CNoScrollFormView() override;

    BOOL Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
                UINT nID, void* pContext = nullptr) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    void OnInitialUpdate() override;
    void OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView) override;
    void OnActivateFrame(UINT nState, CFrameWnd* pFrameWnd) override;
    void OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint) override;
    void OnDraw(CDC* pDC) override;
    void DoDataExchange(CDataExchange* pDX) override;

    LPCTSTR m_lpszTemplateName;
    CCreateContext* m_pCreateContext;
    HWND m_hWndFocus;
    CMyToolTipCtrl m_toolTip;
    BOOL m_bFirstUpdatePending;

protected:
    // Remembers the focused control when it is one of the view's own.
    void SaveFocusControl();

    afx_msg int OnCreate(LPCREATESTRUCT lpcs);
    afx_msg LRESULT OnInitDialog(WPARAM wParam, LPARAM lParam);
    afx_msg void OnSetFocus(CWnd* pOldWnd);
    DECLARE_MESSAGE_MAP()
};
