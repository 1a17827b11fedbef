// A child window showing a picture fitted into its area, placed over a
// placeholder control of a dialog; it shows itself only once a picture has
// been laid out in a non-empty area and the owner wants it visible. With the
// picture hooks installed it shows every kind of picture the program reads
// (bitmaps, metafiles, the program's own picture files), fitted with its
// physical proportions; without them BMP, JPEG and PNG files as bitmaps.
#pragma once

#include "ui/my_wnd.h"

class CImage;

class CImageWnd : public CMyWnd {
public:
    CImageWnd();
    ~CImageWnd() override;

    // Takes the place of the dialog's control (its size cut to the maxima
    // when they are above 0).
    BOOL CreateOverControl(CWnd* dialog, UINT controlId, const char* name, int maxWidth, int maxHeight);
    // A relative path is taken in the user's picture folder; the picture is
    // loaded with CImage's load parameters. FALSE when the picture cannot be
    // read (the window keeps what it showed).
    BOOL SetImage(const char* path, int resolutionX, int resolutionY, double scale, int modeA, BOOL modeB,
                  int pageIndex, COLORREF colour, double fade, BOOL transparent, BOOL repaint);
    // At the screen's resolution, natural size, not recoloured.
    BOOL SetImage(const char* path, BOOL repaint);
    void ClearImage();
    void SetVisible(BOOL show);
    void UpdateLayout();
    BOOL HasPicture() const { return m_pImage != nullptr || m_hPicture != nullptr; }

    // The picture, made and deleted through the picture hooks.
    CImage* m_pImage;
    // The picture as a bitmap, without the hooks.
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
