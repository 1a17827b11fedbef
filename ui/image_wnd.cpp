/*
 * Loads a picture from a path, fits it to the client area and paints it centred. The picture is
 * held either as an object of the toolkit output layer or as a plain bitmap handle, and whichever
 * is set decides how it is measured, drawn and released. SetImage stores it and calls
 * UpdateLayout, which works out the fitted size and show command that OnPaint and SetVisible rely
 * on. Painting does not refit, so a change of the client area needs another UpdateLayout.
 */
#include "ui/image_wnd.h"

#include "ui/toolkit_layers.h"

#include "foundation/file_locations.h"
#include "foundation/path_utils.h"
#include "platform/gui/dc.h"
#include "platform/gui/gdi_api.h"
#include "platform/gui/gdi_object.h"
#include "platform/gui/paint_dc.h"
#include "platform/gui/picture_file.h"
#include "platform/gui/window_styles.h"

#include <algorithm>

BEGIN_MESSAGE_MAP(CImageWnd, CMyWnd)
    ON_WM_PAINT()
END_MESSAGE_MAP()

CImageWnd::CImageWnd()
    : m_pImage(nullptr), m_hPicture(nullptr), m_pPlaceholder(nullptr), m_bVisibleWanted(TRUE), m_nShowCmd(0),
      m_crText(0xFF000000), m_crBackground(0xFF000000)
{}

CImageWnd::~CImageWnd() { ClearImage(); }

BOOL CImageWnd::CreateOverControl(CWnd* dialog, UINT controlId, const char* name, int maxWidth, int maxHeight)
{
    CWnd* control = dialog != nullptr ? dialog->GetDlgItem(static_cast<int>(controlId)) : nullptr;
    if (control == nullptr)
        return FALSE;
    m_pPlaceholder = control;
    CRect r;
    control->GetWindowRect(&r);
    // The rectangle comes in screen coordinates, while a child window is placed in its parent's
    // client coordinates.
    dialog->ScreenToClient(&r);
    if (maxWidth > 0 && maxWidth < r.Width())
        r.right = r.left + maxWidth;
    if (maxHeight > 0 && maxHeight < r.Height())
        r.bottom = r.top + maxHeight;
    // Without WS_VISIBLE the window starts hidden until UpdateLayout or SetVisible shows it;
    // WS_DISABLED keeps it from taking mouse and keyboard input.
    return CreateEx(0, "StirpexImage", name, WS_CHILD | WS_DISABLED, r, dialog, 0);
}

void CImageWnd::ClearImage()
{
    if (m_pImage != nullptr)
        GetToolkitOutputLayer().DeletePicture(m_pImage);
    m_pImage = nullptr;
    if (m_hPicture != nullptr)
        ::DeleteObject(m_hPicture);
    m_hPicture = nullptr;
    m_sizePicture = CSize(0, 0);
    if (GetSafeHwnd() != nullptr)
        Invalidate();
}

BOOL CImageWnd::SetImage(const char* path, BOOL repaint)
{
    HDC screen = ::GetDC(nullptr);
    int resolutionX = ::GetDeviceCaps(screen, LOGPIXELSX), resolutionY = ::GetDeviceCaps(screen, LOGPIXELSY);
    ::ReleaseDC(nullptr, screen);
    return SetImage(path, resolutionX, resolutionY, 1.0, 0, FALSE, 0, 0xFF000000, 0.0, FALSE, repaint);
}

BOOL CImageWnd::SetImage(const char* path, int resolutionX, int resolutionY, double scale, int modeA, BOOL modeB,
                         int pageIndex, COLORREF colour, double fade, BOOL transparent, BOOL repaint)
{
    if (repaint && GetSafeHwnd() != nullptr)
        Invalidate();
    CString full(path != nullptr ? path : "");
    // An empty path is left empty so that it fails below instead of turning into the folder
    // itself.
    if (!full.IsEmpty() && IsRelativePath(full))
        full = CombinePath(GetMyPicturesFolder(), full);
    if (full.IsEmpty())
        return FALSE;
    CImage* image = nullptr;
    HBITMAP picture = nullptr;
    if (IsToolkitOutputLayerInstalled())
        image = GetToolkitOutputLayer().LoadPicture(full, resolutionX, resolutionY, scale, modeA, modeB, pageIndex,
                                                    colour, fade, transparent);
    else
        picture = LoadPictureFile(full);
    if (image == nullptr && picture == nullptr)
        return FALSE;
    // The old picture is released only once the new one has loaded, so a failed load leaves it in
    // place.
    ClearImage();
    m_pImage = image;
    m_hPicture = picture;
    if (picture != nullptr) {
        BITMAP info = {};
        ::GetObject(picture, sizeof(info), &info);
        m_sizePicture = CSize(info.bmWidth, std::abs(info.bmHeight));
    }
    if (GetSafeHwnd() != nullptr)
        Invalidate();
    UpdateLayout();
    return TRUE;
}

void CImageWnd::UpdateLayout()
{
    if (GetSafeHwnd() == nullptr)
        return;
    CRect client;
    GetClientRect(&client);
    if (client.IsRectEmpty())
        return;
    // Zero is SW_HIDE, so the window stays hidden when neither form of picture is there.
    m_nShowCmd = 0;
    if (m_pImage != nullptr) {
        CClientDC dc(this);
        m_sizeFitted = GetToolkitOutputLayer().FitPictureSize(m_pImage, &dc, client.Size());
        m_nShowCmd = SW_SHOW;
    } else if (m_sizePicture.cx > 0 && m_sizePicture.cy > 0) {
        // The client area fitted to the picture's aspect.
        double scale = std::min(static_cast<double>(client.Width()) / m_sizePicture.cx,
                                static_cast<double>(client.Height()) / m_sizePicture.cy);
        // A 400 x 300 picture in a 200 x 200 area has scale min(0.5, 0.67) = 0.5 and becomes 200 x
        // 150. The floor of 1 keeps a very thin picture from vanishing when its short side
        // truncates to 0.
        m_sizeFitted = CSize(std::max(1, static_cast<int>(m_sizePicture.cx * scale)),
                             std::max(1, static_cast<int>(m_sizePicture.cy * scale)));
        m_nShowCmd = SW_SHOW;
    }
    ShowWindow(m_bVisibleWanted ? m_nShowCmd : SW_HIDE);
}

void CImageWnd::SetVisible(BOOL show)
{
    // Remembered even before the window exists, since UpdateLayout applies it later. Showing
    // without a laid-out picture passes 0 and so still hides.
    m_bVisibleWanted = show;
    if (GetSafeHwnd() != nullptr)
        ShowWindow(show ? m_nShowCmd : SW_HIDE);
}

void CImageWnd::OnPaint()
{
    // Constructed ahead of the early returns because it validates the update region; otherwise
    // Windows would keep sending WM_PAINT.
    CPaintDC dc(this);
    CRect client, clip;
    GetClientRect(&client);
    dc.GetClipBox(&clip);
    if (client.IsRectEmpty() || clip.IsRectEmpty())
        return;
    // 0xFF000000 stands for no background colour, and the fill is then skipped.
    if (m_crBackground != 0xFF000000) {
        dc.FillSolidRect(&client, m_crBackground);
        dc.SetBkColor(m_crBackground);
    }
    if (m_pImage == nullptr && m_hPicture == nullptr)
        return;
    // The limits shrink only this local copy, and a limit below 1 means none.
    CSize box = m_sizeFitted;
    if (m_sizeMax.cx >= 1 && m_sizeMax.cx < box.cx)
        box.cx = m_sizeMax.cx;
    if (m_sizeMax.cy >= 1 && m_sizeMax.cy < box.cy)
        box.cy = m_sizeMax.cy;
    CPoint at((client.Width() - box.cx) / 2, (client.Height() - box.cy) / 2);
    if (m_pImage != nullptr) {
        GetToolkitOutputLayer().DrawPicture(m_pImage, &dc, CRect(at, box));
        return;
    }
    CDC memory;
    memory.CreateCompatibleDC(&dc);
    CBitmap* old = memory.SelectObject(CBitmap::FromHandle(m_hPicture));
    dc.SetStretchBltMode(HALFTONE);
    dc.StretchBlt(at.x, at.y, box.cx, box.cy, &memory, 0, 0, m_sizePicture.cx, m_sizePicture.cy, SRCCOPY);
    // The bitmap must be out of the memory DC before ClearImage can delete it, as DeleteObject
    // fails on a selected bitmap.
    memory.SelectObject(old);
}
