// A row of equal image cells cut from one bitmap into an image list, drawn
// with a transparent colour: the toolkit's image lists (the shared command
// images, toolbar images in menus).
#pragma once

#include "platform/gui/dc.h"
#include "platform/gui/gdi_object.h"
#include "platform/gui/image_list.h"

class CImageStrip {
public:
    CImageStrip() = default;
    CImageStrip(const CImageStrip&) = delete;
    CImageStrip& operator=(const CImageStrip&) = delete;

    // One row (`row` counted from the top, cells cellHeight high) of a packed DIB.
    BOOL CreateFromDib(const BYTE* dib, int row, int cellWidth, int cellHeight, COLORREF transparent);
    // A bitmap resource; its height is the cell height.
    BOOL LoadBitmapResource(UINT id, int cellWidth, COLORREF transparent);

    int GetCount() const { return m_list.GetImageCount(); }
    CSize GetCellSize() const { return CSize(m_cx, m_cy); }
    BOOL Draw(CDC* pDC, int index, POINT at) const;
    // The image list holding the cells, for controls that take one.
    CImageList* GetImageList() { return &m_list; }

private:
    BOOL FillList(CBitmap& bitmap, COLORREF transparent);

    // Drawing leaves the list as it is; the list's own drawing call is not const.
    mutable CImageList m_list;
    int m_cx = 0;
    int m_cy = 0;
};
