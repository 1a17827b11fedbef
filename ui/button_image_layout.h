// An image from the shared command image lists and a text, laid out and
// drawn together in a rectangle (buttons, own list and combo items).
#pragma once

#include "platform/core/afx.h"

class CDC;

// Anchors: 0 centre, 1 top, 2 bottom, 3 right, 4 left, 5 top right,
// 6 top left, 7 bottom right, 8 bottom left; anything else centres.
CRect AlignRectInRect(int width, int height, const RECT& rect, int marginX, int marginY, int anchor);
void DrawAlignedText(CDC* pDC, const RECT& rect, const char* text, int anchor, UINT flags);
inline void DrawCentredText(CDC* pDC, const RECT& rect, const char* text, UINT flags)
{
    DrawAlignedText(pDC, rect, text, 0, flags);
}

// Placements of the image relative to the text.
#define IMAGEPOS_LEFT 4
#define IMAGEPOS_ABOVE 1
#define IMAGEPOS_BELOW 2
#define IMAGEPOS_RIGHT 3

// Flags of CButtonImageLayout::Draw.
#define BIL_DISABLED 0x1
#define BIL_NOPREFIX 0x2

#define NO_COLOUR 0xFF000000u

class CButtonImageLayout {
public:
    void SetImage(UINT bitmapId, int width, int height, int imageNumber, int disabledNumber);
    void Draw(CDC* pDC, const RECT& rect, int offsetX, int offsetY, UINT flags, const char* text, COLORREF textColour,
              COLORREF backColour, COLORREF imageBackColour);
    // Where Draw puts the image and the text in a rectangle (empty rectangles
    // for what is not drawn); the cells are the ranges the two were placed in.
    void Layout(CDC* pDC, const RECT& rect, const char* text, CRect* image, CRect* textRect, CRect* imageCell = nullptr,
                CRect* textCell = nullptr) const;

    int m_nImageAlign = 0;
    int m_nTextAlign = 0;
    int m_nPlacement = IMAGEPOS_LEFT;
    int m_nImageMarginX = 0;
    int m_nImageMarginY = 0;
    int m_nTextMarginX = 8;
    int m_nTextMarginY = 0;
    UINT m_nBitmapId = 0;
    // Index in the shared image lists times 256; negative: none.
    int m_nImageNumber = -1;
    int m_nDisabledImageNumber = -1;
    int m_nImageWidth = 0;
    int m_nImageHeight = 0;
};
