// CBoxFramePage: the "Border" page of the box properties sheet: the box's
// frame edited by the frame controls, with their live preview.
#pragma once

#include "boxes/box_data.h"
#include "boxes/box_sheet.h"
#include "boxes/frame_page_ctrls.h"

#define IDD_BOX_FRAME_PAGE 490

class CBoxFramePage : public CBoxPageBase {
public:
    explicit CBoxFramePage(CReg* reg);

    BOOL OnInitDialog() override;

    CBoxData m_data;
    CFramePageCtrls m_ctrls;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    afx_msg void OnPaint();
    DECLARE_MESSAGE_MAP()
};
