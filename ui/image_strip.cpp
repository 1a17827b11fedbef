/*
 * Cuts a strip of equal cells out of a bitmap into an image list and draws single cells by index.
 * Both loaders set the cell size and then call FillList, which depends on it.
 */
#include "ui/image_strip.h"

#include "platform/gui/gdi_api.h"
#include "platform/gui/wnd.h"

BOOL CImageStrip::FillList(CBitmap& bitmap, COLORREF transparent)
{
    // Drops the cells of an earlier load, so a strip can be filled again.
    m_list.DeleteImageList();
    if (!m_list.Create(m_cx, m_cy, ILC_COLORDDB | ILC_MASK, 1, 1))
        return FALSE;
    // The list splits the bitmap into cells of m_cx, so a width of 64 with cells of 16 gives 4
    // images.
    return m_list.Add(&bitmap, transparent) >= 0;
}

BOOL CImageStrip::CreateFromDib(const BYTE* dib, int row, int cellWidth, int cellHeight, COLORREF transparent)
{
    const BITMAPINFO* info = reinterpret_cast<const BITMAPINFO*>(dib);
    int width = info->bmiHeader.biWidth;
    int height = info->bmiHeader.biHeight < 0 ? -info->bmiHeader.biHeight : info->bmiHeader.biHeight;
    // The asked row must lie fully inside the bitmap: with height 48 and cells of 16, row 2 passes
    // and row 3, needing 64, fails.
    if (width <= 0 || cellWidth <= 0 || cellHeight <= 0 || row < 0 || (row + 1) * cellHeight > height)
        return FALSE;
    const BYTE* bits = dib + info->bmiHeader.biSize;
    HDC hScreen = ::GetDC(nullptr);
    CDC* screen = CDC::FromHandle(hScreen);
    CDC memory;
    memory.CreateCompatibleDC(screen);
    CBitmap bitmap;
    bitmap.CreateCompatibleBitmap(screen, width, cellHeight);
    CBitmap* old = memory.SelectObject(&bitmap);
    // Bottom-up rows: row 0 (the top) starts cellHeight rows above the end.
    int sourceY = info->bmiHeader.biHeight > 0 ? height - (row + 1) * cellHeight : row * cellHeight;
    ::StretchDIBits(memory.GetSafeHdc(), 0, 0, width, cellHeight, 0, sourceY, width, cellHeight, bits, info,
                    DIB_RGB_COLORS, SRCCOPY);
    // The bitmap has to leave the device context before the image list can take it.
    memory.SelectObject(old);
    ::ReleaseDC(nullptr, hScreen);
    m_cx = cellWidth;
    m_cy = cellHeight;
    return FillList(bitmap, transparent);
}

BOOL CImageStrip::LoadBitmapResource(UINT id, int cellWidth, COLORREF transparent)
{
    CBitmap bitmap;
    if (cellWidth <= 0 || !bitmap.LoadBitmap(id))
        return FALSE;
    BITMAP bm = {};
    bitmap.GetBitmap(&bm);
    if (bm.bmWidth < cellWidth || bm.bmHeight <= 0)
        return FALSE;
    m_cx = cellWidth;
    // The strip is a single row, so its height is the cell height.
    m_cy = bm.bmHeight;
    return FillList(bitmap, transparent) && GetCount() > 0;
}

BOOL CImageStrip::Draw(CDC* pDC, int index, POINT at) const
{
    if (pDC == nullptr)
        return FALSE;
    return m_list.Draw(pDC, index, at, ILD_TRANSPARENT);
}
