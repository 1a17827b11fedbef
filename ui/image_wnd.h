// A child window showing a picture fitted into its area, placed over a
// placeholder control of a dialog; it shows itself only once a picture has
// been laid out in a non-empty area and the owner wants it visible.
#pragma once

#include "ui/my_wnd.h"

class CImageWnd : public CMyWnd {
public:
    CImageWnd();
    ~CImageWnd() override;

    // Takes the place of the dialog's control (its size cut to the maxima
    // when they are above 0).
    BOOL CreateOverControl(CWnd* dialog, UINT controlId, const char* name, int maxWidth, int maxHeight);
    // A relative path is taken in the user's picture folder. FALSE when the
    // picture cannot be read (the window keeps what it showed).
    BOOL SetImage(const char* path, BOOL repaint);
    void ClearImage();
    void SetVisible(BOOL show);
    void UpdateLayout();
    BOOL HasPicture() const { return m_hPicture != nullptr; }

    HBITMAP m_hPicture;
    CSize m_sizePicture;
    CWnd* m_pPlaceholder;
    CSize m_sizeFitted;
    BOOL m_bVisibleWanted;
    int m_nShowCmd;
    COLORREF m_crText;
    COLORREF m_crBackground;
    CSize m_sizeMax;

protected:
    afx_msg void OnPaint();
    DECLARE_MESSAGE_MAP()
};
