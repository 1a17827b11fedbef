// CViewManager: a child window that owns a list of views, shows exactly one
// of them over its view rectangle and offers every command to the shown view
// first. Subclasses decide which views exist, what sits above them and what
// happens when the shown view changes. CNoUIViewManager shows an empty view.
#pragma once

#include "platform/gui/wnd.h"
#include "ui/msg_hook.h"
#include "ui/my_tool_tip_ctrl.h"

#include <vector>

class CFrameWnd;
class CSplitterWnd;
struct CCreateContext;

// One view of a manager: the view window (owned only when it is a splitter),
// its caption, id and a second text.
class CViewManagerItem {
public:
    CViewManagerItem(CWnd* view, const char* caption, int id);
    virtual ~CViewManagerItem();
    CViewManagerItem(const CViewManagerItem&) = delete;
    CViewManagerItem& operator=(const CViewManagerItem&) = delete;

    void SetCaption(const char* text);

    CWnd* m_pView;
    CString m_strCaption;
    int m_nId;
    CString m_strText;
};

class CViewManager : public CWnd {
    DECLARE_DYNCREATE(CViewManager)
public:
    // The control id of the first view; later views count up from it.
    static const UINT FIRST_VIEW_ID = 13576;

    CViewManager();
    ~CViewManager() override;

    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
    BOOL Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
                UINT nID, void* pContext = nullptr) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    void PostNcDestroy() override;

    virtual void GetViewRect(LPRECT rect);
    virtual BOOL CreateHeaderControls();
    virtual void RecalcLayout();
    virtual void OnCreateViews(CCreateContext* context);
    virtual BOOL CanActivate(int oldIndex, int newIndex);
    virtual void SetFocusTarget(int oldIndex, int newIndex);

    // A new view of `viewClass` as the last item; NULL when it cannot be made.
    CViewManagerItem* AddView(int id, const char* caption, CRuntimeClass* viewClass, CCreateContext* context);
    BOOL ActivateView(int index);
    CViewManagerItem* GetItem(int index) const;
    CWnd* GetView(int index) const;
    CWnd* GetActiveView() const;
    int GetActiveIndex() const { return m_nActiveIndex; }
    int GetItemCount() const { return static_cast<int>(m_items.size()); }
    // The position of the item holding the view; the item count when none does.
    int IndexOfView(const CWnd* view) const;
    void RemoveAllItems();
    CFrameWnd* GetParentFrameWnd() const;
    CSplitterWnd* GetParentSplitter() const;

    int m_nActiveIndex;
    std::vector<CViewManagerItem*> m_items;
    int m_nLayoutGuard;
    CPalMsgHandler m_palHandler;
    CMyToolTipCtrl m_toolTip;
    BOOL m_bAutoDelete;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpcs);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg LRESULT OnSizeParent(WPARAM wParam, LPARAM lParam);
    afx_msg void OnPaint();
    afx_msg LRESULT OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam);
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()
};

// The manager of the lower pane: without controls of its own, it starts with
// an empty view.
class CNoUIViewManager : public CViewManager {
    DECLARE_DYNCREATE(CNoUIViewManager)
public:
    void OnCreateViews(CCreateContext* context) override;

protected:
    DECLARE_MESSAGE_MAP()
};
