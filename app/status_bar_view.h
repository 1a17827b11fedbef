// CStatusBarView: a form view with an optional status bar along its bottom
// edge: fixed panes sized to their texts and one part that takes the rest
// (or, with no panes, one simple part). The controls are laid out over what
// the bar leaves; a size that comes before the bar exists waits for it.
#pragma once

#include "app/no_scroll_form_view.h"
#include "platform/gui/status_bar_ctrl.h"

// Posted to the view by each data exchange: apply a waiting size.
#define WM_APPLY_PENDING_SIZE (WM_USER + 33)

class CStatusBarView : public CNoScrollFormView {
    DECLARE_DYNAMIC(CStatusBarView)
public:
    explicit CStatusBarView(UINT templateId);
    ~CStatusBarView() override;

    void DoDataExchange(CDataExchange* pDX) override;
    // Moves the bar to the bottom of the layout rectangle and takes its
    // height off; FALSE while the bar is wanted but not made yet.
    virtual BOOL PositionStatusBar(LPRECT layout);
    // Lays the controls out in what is left; the base does nothing.
    virtual BOOL LayoutControls(LPRECT layout);

    // The text of the part after the fixed panes (the simple part without
    // panes); 0 when the bar does not exist.
    LRESULT SetStatusText(const char* text);
    BOOL ApplyPendingSize();

    CStatusBarCtrl m_statusBar;
    BOOL m_bHasStatusBar;
    const UINT* m_pPaneTextIds;
    int m_nPaneCount;
    int m_nPendingWidth;
    int m_nPendingHeight;

protected:
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg LRESULT OnApplyPendingSize(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    int m_nBarHeight;
};
