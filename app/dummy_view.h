// CDummyView1: the view of the document template. The main window's panes
// show the database; this view only ties the document to the frame.
#pragma once

#include "platform/gui/view.h"

class CDummyView1 : public CView {
    DECLARE_DYNCREATE(CDummyView1)
public:
    CDummyView1() = default;
    void OnDraw(CDC* pDC) override;
};
