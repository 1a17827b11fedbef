// The toolkit's edit control holding a picture file name, which keeps an
// image window showing that picture.
#pragma once

#include "ui/image_wnd.h"
#include "ui/my_edit.h"

class CMyEditWithImagePreview : public CMyEdit {
public:
    CMyEditWithImagePreview() = default;

    // Reloads the preview when forced, or when the name, the colour or the
    // scale (by more than 0.005) changed, or the option flag flipped.
    // Answers whether the picture was asked for again.
    BOOL UpdatePreview(BOOL force);

    CImageWnd* m_pPreview = nullptr;
    double m_dScale = 0.0;
    COLORREF m_crColour = 0xFF000000;
    BOOL m_bOption = FALSE;
    CString m_strLastName;
    COLORREF m_crLastColour = static_cast<COLORREF>(-1);
    double m_dLastScale = -1.0;
    BOOL m_bLastOption = FALSE;

protected:
    afx_msg BOOL OnTextChanged();
    DECLARE_MESSAGE_MAP()
};
