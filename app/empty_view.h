// CEmptyView: the placeholder a view manager shows when it has nothing else
// to show; it draws nothing and keeps its area in the 3-D face colour.
#pragma once

#include "platform/gui/view.h"

class CEmptyView : public CView {
    DECLARE_DYNCREATE(CEmptyView)
public:
    CEmptyView() = default;
    void OnDraw(CDC* pDC) override;

protected:
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    DECLARE_MESSAGE_MAP()
};
