#include "ui/image_strip.h"

#include "platform/gui/gdi_api.h"
#include "platform/gui/wnd.h"

BOOL CImageStrip::CreateFromDib(const BYTE* dib, int row, int cellWidth, int cellHeight,
                                COLORREF transparent)
{
    const BITMAPINFO* info = reinterpret_cast<const BITMAPINFO*>(dib);
    int width = info->bmiHeader.biWidth;
    int height = info->bmiHeader.biHeight < 0 ? -info->bmiHeader.biHeight : info->bmiHeader.biHeight;
    if (width <= 0 || cellWidth <= 0 || (row + 1) * cellHeight > height)
        return FALSE;
    const BYTE* bits = dib + info->bmiHeader.biSize;
    HDC hScreen = ::GetDC(NULL);
    CDC* screen = CDC::FromHandle(hScreen);
    CDC memory;
    memory.CreateCompatibleDC(screen);
    m_bitmap.DeleteObject();
    m_bitmap.CreateCompatibleBitmap(screen, width, cellHeight);
    CBitmap* old = memory.SelectObject(&m_bitmap);
    // Bottom-up rows: row 0 (the top) starts cellHeight rows above the end.
    int sourceY = info->bmiHeader.biHeight > 0 ? height - (row + 1) * cellHeight : row * cellHeight;
    ::StretchDIBits(memory.GetSafeHdc(), 0, 0, width, cellHeight, 0, sourceY, width, cellHeight,
                    bits, info, DIB_RGB_COLORS, SRCCOPY);
    memory.SelectObject(old);
    ::ReleaseDC(NULL, hScreen);
    m_cx = cellWidth;
    m_cy = cellHeight;
    m_nCount = width / cellWidth;
    m_crTransparent = transparent;
    return TRUE;
}

BOOL CImageStrip::LoadBitmapResource(UINT id, int cellWidth, COLORREF transparent)
{
    m_bitmap.DeleteObject();
    if (!m_bitmap.LoadBitmap(id))
        return FALSE;
    BITMAP bm = {};
    m_bitmap.GetBitmap(&bm);
    m_cx = cellWidth;
    m_cy = bm.bmHeight;
    m_nCount = cellWidth > 0 ? bm.bmWidth / cellWidth : 0;
    m_crTransparent = transparent;
    return m_nCount > 0;
}

BOOL CImageStrip::Draw(CDC* pDC, int index, POINT at) const
{
    if (index < 0 || index >= m_nCount || pDC == NULL)
        return FALSE;
    CDC memory;
    memory.CreateCompatibleDC(pDC);
    CBitmap* old = memory.SelectObject(const_cast<CBitmap*>(&m_bitmap));
    BOOL result = pDC->TransparentBlt(at.x, at.y, m_cx, m_cy, &memory, index * m_cx, 0, m_cx,
                                      m_cy, m_crTransparent);
    memory.SelectObject(old);
    return result;
}
