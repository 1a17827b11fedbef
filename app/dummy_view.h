// CDummyView and CDummyView1: the view class of the document template. The main
// window's client area is its splitter, so the frame never makes one; made on its
// own, the view draws an ellipse over its area with its text and its size in
// hundredths of a millimetre.
#pragma once

#include "platform/gui/view.h"

class CDummyView : public CView {
    DECLARE_DYNCREATE(CDummyView)
public:
    CDummyView();
    void OnDraw(CDC* pDC) override;
    // Drawn in hundredths of a millimetre, the y axis upwards.
    void OnPrepareDC(CDC* pDC, CPrintInfo* pInfo = nullptr) override;

    CString m_strText;
};

class CDummyView1 : public CDummyView {
    DECLARE_DYNCREATE(CDummyView1)
public:
    CDummyView1();

protected:
    afx_msg void OnIgnoredCommand();
    DECLARE_MESSAGE_MAP()
};
