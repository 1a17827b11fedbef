// CPictureBoxPage: the "Picture" page of a picture box's properties: the
// label shown above the picture, and a preview of the picture the box shows
// for the record the sheet was opened on. The picture itself belongs to the
// record, so the page only explains where to change it. Works on a copy
// that the box takes back after OK (CPictureBox::ReadPropertyPages).
#pragma once

#include "boxes/box_sheet.h"
#include "boxes/picture_box.h"
#include "ui/image_wnd.h"

#define IDD_PICTURE_BOX_PAGE 614
#define IDC_PICTURE_PREVIEW 39939
#define IDC_PICTURE_LABEL 39940
#define IDC_PICTURE_NUMBER 39941
#define IDC_PICTURE_NUMBER_SPIN 39942
#define IDC_PICTURE_NOTE 39933

class CPictureBoxPage : public CBoxPageBase {
public:
    CPictureBoxPage(CReg* reg, const char* prefix);
    BOOL OnInitDialog() override;

    CPictureBoxData m_data;
    CString m_strFieldPrefix;
    CImageWnd m_preview;
    // The picture file name of the sheet's record; empty without one.
    CString m_strShownPicture;
    BOOL m_bReady = FALSE;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};
