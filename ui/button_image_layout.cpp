/*
 * Works out where a button's image and text go and paints them. Layout splits the rectangle into
 * an image cell and a text cell by the placement code, and AlignRectInRect then sets each content
 * within its cell. Draw calls Layout on the shifted rectangle and paints background, image and
 * text in that order. The text is measured with the DC's current font, so the font must be
 * selected before either is called. DrawAlignedText stands apart and uses only the aligning step.
 */
#include "ui/button_image_layout.h"

#include "platform/gui/dc.h"
#include "platform/gui/image_list.h"
#include "ui/ui_globals.h"

// Anchors 4, 6 and 8 go left, 3, 5 and 7 right, 1, 5 and 6 to the top, 2, 7 and 8 to the bottom; a
// direction not named is centred. With 20 by 10 in 0,0,100,50 and margins of 4, anchor 7 gives x =
// 100 - 4 - 20 = 76 and y = 50 - 4 - 10 = 36.
CRect AlignRectInRect(int width, int height, const RECT& rect, int marginX, int marginY, int anchor)
{
    int availableWidth = rect.right - rect.left - marginX;
    int availableHeight = rect.bottom - rect.top - marginY;
    // Content larger than the room left by the margin is cut to it, which leaves nothing spare to
    // centre with.
    width = min(width, availableWidth);
    height = min(height, availableHeight);
    int spareWidth = max(0, availableWidth - width);
    int spareHeight = max(0, availableHeight - height);
    int x, y;
    switch (anchor) {
        case 4:
        case 6:
        case 8: x = rect.left + marginX; break;
        case 3:
        case 5:
        case 7: x = rect.right - marginX - width; break;
        default: x = rect.left + marginX + spareWidth / 2; break;
    }
    switch (anchor) {
        case 1:
        case 5:
        case 6: y = rect.top + marginY; break;
        case 2:
        case 7:
        case 8: y = rect.bottom - marginY - height; break;
        default: y = rect.top + marginY + spareHeight / 2; break;
    }
    return CRect(x, y, x + width, y + height);
}

void DrawAlignedText(CDC* pDC, const RECT& rect, const char* text, int anchor, UINT flags)
{
    CString copy(text != nullptr ? text : "");
    CRect measure(rect);
    // DT_CALCRECT only measures: it draws nothing and sets the rectangle to the text's size. The
    // other flags are the same in both calls, so that the measured and the drawn text break alike.
    int height = pDC->DrawText(copy, &measure, flags | DT_CALCRECT);
    CRect placed = AlignRectInRect(measure.Width(), height, rect, 0, 0, anchor);
    pDC->DrawText(copy, &placed, flags);
}

void CButtonImageLayout::SetImage(UINT bitmapId, int width, int height, int imageNumber, int disabledNumber)
{
    m_nBitmapId = bitmapId;
    m_nImageWidth = width;
    m_nImageHeight = height;
    m_nImageNumber = imageNumber;
    m_nDisabledImageNumber = disabledNumber;
}

void CButtonImageLayout::Layout(CDC* pDC, const RECT& rectIn, const char* text, CRect* image, CRect* textRect,
                                CRect* imageCell, CRect* textCell) const
{
    CRect rect(rectIn);
    CString label(text != nullptr ? text : "");
    const int L = rect.left, T = rect.top, R = rect.right, B = rect.bottom;
    int iw = 0, ih = 0, tw = 0, th = 0;
    // The sizes include one margin each. A size of 0 marks an absent image or text, and the splits
    // below rely on that.
    if (m_nBitmapId != 0) {
        iw = m_nImageWidth + m_nImageMarginX;
        ih = m_nImageHeight + m_nImageMarginY;
    }
    if (!label.IsEmpty()) {
        CSize extent = pDC->GetTextExtent(label);
        tw = m_nTextMarginX + extent.cx;
        th = m_nTextMarginY + extent.cy;
    }
    int p = m_nPlacement;
    // Codes 5 to 8 are corners and set one flag in each direction, so both splits apply: 6 puts
    // the image at the top left and the text at the bottom right.
    bool imageLeft = p == 0 || p == 4 || p == 6 || p == 8;
    bool imageRight = p == 3 || p == 5 || p == 7;
    bool imageAbove = p == 1 || p == 5 || p == 6;
    bool imageBelow = p == 2 || p == 7 || p == 8;

    int imgL = L, imgR = R, txtL = L, txtR = R;
    // Split only when both are present; otherwise each cell keeps the full width.
    if (tw > 0 && iw > 0 && (imageLeft || imageRight)) {
        if (imageLeft) {
            imgL = L;
            imgR = L + iw;
            txtL = L + iw;
            txtR = R;
        } else {
            txtL = L;
            txtR = R - iw;
            imgL = R - iw;
            imgR = R;
        }
        tw = max(0, min(tw, R - L - iw));
    }
    auto centringAlign = [](int a, int x, int y, int z) { return a == x || a == y || a == z; };
    // When both are centred across, the cells move together so that image and text are centred as
    // one group. In a width of 100 with iw 20 and tw 40, the text cell 20 to 100 has 40 spare, so
    // s is 20: the image cell becomes 20 to 40 and the text cell 40 to 80.
    if (tw > 0 && iw > 0 && (imageLeft || imageRight) && centringAlign(m_nImageAlign, 0, 1, 2) &&
        centringAlign(m_nTextAlign, 0, 1, 2) && tw < txtR - txtL) {
        int s = (txtR - txtL - tw) / 2;
        txtL += s;
        txtR -= s;
        if (imageLeft) {
            imgL += s;
            imgR += s;
        } else {
            imgL -= s;
            imgR -= s;
        }
    }
    int imgT = T, imgB = B, txtT = T, txtB = B;
    // The same split and grouping for the vertical direction, where 0, 3 and 4 are the alignments
    // that centre.
    if (th > 0 && ih > 0 && (imageAbove || imageBelow)) {
        if (imageAbove) {
            imgT = T;
            imgB = T + ih;
            txtT = T + ih;
            txtB = B;
        } else {
            txtT = T;
            txtB = B - ih;
            imgT = B - ih;
            imgB = B;
        }
        th = max(0, min(th, B - T - ih));
    }
    if (th > 0 && ih > 0 && (imageAbove || imageBelow) && centringAlign(m_nImageAlign, 0, 3, 4) &&
        centringAlign(m_nTextAlign, 0, 3, 4) && th < txtB - txtT) {
        int s = (txtB - txtT - th) / 2;
        txtT += s;
        txtB -= s;
        if (imageAbove) {
            imgT += s;
            imgB += s;
        } else {
            imgT -= s;
            imgB -= s;
        }
    }

    // The margins come off the sizes again here, because AlignRectInRect applies them itself.
    CRect imageRect, placedText;
    if (m_nBitmapId != 0)
        imageRect = AlignRectInRect(iw - m_nImageMarginX, ih - m_nImageMarginY, CRect(imgL, imgT, imgR, imgB),
                                    m_nImageMarginX, m_nImageMarginY, m_nImageAlign);
    if (!label.IsEmpty())
        placedText = AlignRectInRect(tw - m_nTextMarginX, th - m_nTextMarginY, CRect(txtL, txtT, txtR, txtB),
                                     m_nTextMarginX, m_nTextMarginY, m_nTextAlign);
    // A caller passes null for any result it does not need.
    if (image != nullptr)
        *image = imageRect;
    if (textRect != nullptr)
        *textRect = placedText;
    if (imageCell != nullptr)
        *imageCell = CRect(imgL, imgT, imgR, imgB);
    if (textCell != nullptr)
        *textCell = CRect(txtL, txtT, txtR, txtB);
}

void CButtonImageLayout::Draw(CDC* pDC, const RECT& rectIn, int offsetX, int offsetY, UINT flags, const char* text,
                              COLORREF textColour, COLORREF backColour, COLORREF imageBackColour)
{
    COLORREF oldBack = pDC->SetBkColor(backColour);
    COLORREF oldText = pDC->SetTextColor(textColour);
    CRect rect(rectIn);
    rect.OffsetRect(offsetX, offsetY);
    pDC->FillSolidRect(&rect, backColour);
    CString label(text != nullptr ? text : "");
    CRect image, placedText, imageCell, textCell;
    Layout(pDC, rect, label, &image, &placedText, &imageCell, &textCell);
    if (m_nBitmapId != 0) {
        if (imageBackColour != NO_COLOUR && imageBackColour != backColour) {
            // The image's background stops half a text margin into the text's side.
            CRect fill(rect);
            if (imageCell.right <= textCell.left)
                fill.right = textCell.left + m_nTextMarginX / 2;
            else if (imageCell.left >= textCell.right)
                fill.left = textCell.right + m_nTextMarginX / 2;
            else if (imageCell.bottom <= textCell.top)
                fill.bottom = textCell.top + m_nTextMarginY / 2;
            else if (imageCell.top >= textCell.bottom)
                fill.top = textCell.bottom + m_nTextMarginY / 2;
            // Without text both cells are the whole rectangle, no branch above applies and the
            // colour fills it all. In the corner placements the cells lie apart both ways, and the
            // sideways tests come first.
            pDC->FillSolidRect(&fill, imageBackColour);
        }
        BOOL disabled = (flags & BIL_DISABLED) != 0;
        int number = disabled ? m_nDisabledImageNumber : m_nImageNumber;
        CImageList* list = GetCommandImageList(disabled);
        // The index is the second lowest byte of the number: 773 (3 * 256 + 5) draws image 3. A
        // negative number draws nothing, though Layout has still kept room for the image.
        if (number >= 0 && list != nullptr)
            list->Draw(pDC, (number / 256) % 256, image.TopLeft(), ILD_NORMAL);
    }
    if (!label.IsEmpty()) {
        // The text kind (DST_TEXT or DST_PREFIXTEXT) comes from the prefix
        // argument; the flags carry only the state.
        UINT state = (flags & BIL_DISABLED) ? DSS_DISABLED : DSS_NORMAL;
        BOOL prefix = (flags & BIL_NOPREFIX) ? FALSE : TRUE;
        pDC->DrawState(placedText.TopLeft(), placedText.Size(), label, state, prefix, label.GetLength());
    }
    pDC->SetBkColor(oldBack);
    pDC->SetTextColor(oldText);
}
