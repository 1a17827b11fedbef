// Drawing a laid-out text: the layout was made in the pixels of its device;
// here each line, segment and font is scaled from the extent to the target
// rectangle, so that one layout fills a rectangle of any size.
#include "render/typeset_line.h"
#include "render/typeset_special_object.h"
#include "render/typesetter.h"
#include "render/typesetter_state.h"

#include "foundation/colour_codes.h"
#include "platform/core/mul_div.h"
#include "platform/gui/dc.h"
#include "ui/my_edit.h"

#include <algorithm>
#include <vector>

namespace {

// A rotated segment is drawn through two bitmaps of its size; a segment
// larger than this (an absurd zoom) is not drawn rather than exhausting memory.
constexpr long long LARGEST_ROTATED_SEGMENT_PIXELS = 64LL * 1024 * 1024;

bool Meets(const CRect& rect, const CRect& clip)
{
    CRect common;
    return common.IntersectRect(&rect, &clip) != FALSE;
}

// The advance of each character, with `difference` pixels spread over them:
// a running sum of difference / count gives each its whole part and carries
// the rest; the last takes whatever is left. False when the device gives no
// advances.
bool SpreadAdvances(CDC* dc, const CString& text, int difference, std::vector<int>& advances)
{
    const int count = text.GetLength();
    advances.assign(count, 0);
    GCP_RESULTS results{};
    results.lStructSize = sizeof(results);
    results.lpDx = advances.data();
    results.nGlyphs = static_cast<UINT>(count);
    if (dc->GetCharacterPlacement(text, count, 0, &results, 0) == 0)
        return false;
    double sum = 0;
    int given = 0;
    for (int index = 0; index + 1 < count; ++index) {
        sum += static_cast<double>(difference) / count;
        const int whole = static_cast<int>(sum);
        advances[index] += whole;
        sum -= whole;
        given += whole;
    }
    advances[count - 1] += difference - given;
    return true;
}

// A smaller size of the selected font for one text that comes out wider than
// its room: at a few pixels a font's sizes are wider than the layout scaled
// down, and squeezing the letters instead runs the words into each other and
// past their room. The font selected before comes back at the end of the scope.
class CFittingFont {
public:
    CFittingFont(CDC* dc, const CString& text, int room, int& measured) : m_pDC(dc)
    {
        LOGFONT logFont{};
        CFont* current = dc->GetCurrentFont();
        // text of a readable size keeps the size the layout chose, squeezed
        if (room < 1 || measured <= room || text.GetLength() < 2 || current == nullptr ||
            current->GetLogFont(&logFont) == 0 || std::abs(logFont.lfHeight) >= TINY_TEXT_HEIGHT)
            return;
        for (int tries = 0; tries < 4 && measured > room && std::abs(logFont.lfHeight) > 1; ++tries) {
            const int height = std::abs(logFont.lfHeight);
            const int smaller = std::clamp(MulDiv(height, room, measured), 1, height - 1);
            logFont.lfHeight = logFont.lfHeight < 0 ? -smaller : smaller;
            if (logFont.lfWidth != 0)
                logFont.lfWidth = std::max(1, MulDiv(logFont.lfWidth, smaller, height));
            CFont& next = m_fonts[tries % 2];
            next.DeleteObject();
            if (!next.CreateFontIndirect(&logFont))
                break;
            CFont* previous = dc->SelectObject(&next);
            if (m_pPrevious == nullptr)
                m_pPrevious = previous;
            measured = dc->GetTextExtent(text).cx;
        }
    }
    ~CFittingFont()
    {
        if (m_pPrevious != nullptr)
            m_pDC->SelectObject(m_pPrevious);
    }
    CFittingFont(const CFittingFont&) = delete;
    CFittingFont& operator=(const CFittingFont&) = delete;
    BOOL IsSmaller() const { return m_pPrevious != nullptr; }

private:
    // Below this height in device units a size step is not seen; squeezed letters are.
    static const int TINY_TEXT_HEIGHT = 12;
    CDC* m_pDC;
    CFont* m_pPrevious = nullptr;
    CFont m_fonts[2];
};

} // namespace

int CTypesetter::ScaleX(int x) const { return MulDiv(x, m_pState->targetWidth, m_nExtentWidth); }

int CTypesetter::ScaleY(int y) const { return MulDiv(y, m_pState->targetHeight, m_nExtentHeight); }

CRect CTypesetter::TurnRect(const CRect& rect) const
{
    if (!m_bRotated)
        return rect;
    const CRect& target = m_pState->target;
    const int left = target.left + (rect.top - target.top);
    const int top = target.bottom - (rect.right - target.left);
    return CRect(left, top, left + rect.Height(), top + rect.Width());
}

CRect CTypesetter::UnturnedClip() const { return m_pState->unturnedClip; }

void CTypesetter::Draw(CDC* dc, const RECT& targetRect, const RECT& clipRect, int flags, int lineCount)
{
    const CRect target(targetRect), clip(clipRect);
    if (target.IsRectEmpty() || clip.IsRectEmpty() || m_nExtentWidth <= 0 || m_nExtentHeight <= 0)
        return;
    m_pState = std::make_unique<CLayoutState>();
    CLayoutState& state = *m_pState;
    state.target = target;
    state.targetWidth = m_bRotated ? target.Height() : target.Width();
    state.targetHeight = m_bRotated ? target.Width() : target.Height();
    state.clip = clip;
    // The clip seen from the unturned text: its top edge is the end of a
    // rotated line.
    state.unturnedClip = clip;
    if (m_bRotated)
        state.unturnedClip = CRect(target.left + (target.bottom - clip.bottom), target.top + (clip.left - target.left),
                                   target.left + (target.bottom - clip.top), target.top + (clip.right - target.left));

    const int count = lineCount < 0 ? GetLineCount() : std::min(lineCount, GetLineCount());
    for (int index = 0; index < count; ++index) {
        const CTypesetLine* line = GetLine(index);
        CRect layout = line->m_rect;
        layout.OffsetRect(m_nLeftOverhang, 0);
        const CRect scaled(target.left + ScaleX(layout.left), target.top + ScaleY(layout.top),
                           target.left + ScaleX(layout.right), target.top + ScaleY(layout.bottom));
        const CRect shown = TurnRect(scaled);
        if (!Meets(shown, clip))
            continue;
        if (!state.bkModeSaved) {
            state.previousBkMode = dc->SetBkMode(TRANSPARENT);
            state.previousTextColour = dc->GetTextColor();
            state.bkModeSaved = true;
        }
        int lineFlags = flags & TYPESET_DRAW_BLACK;
        const bool last = index == count - 1;
        const bool cut = m_bRotated ? shown.top < clip.top : shown.right > clip.right;
        if (last && ((flags & TYPESET_DRAW_ELLIPSIS) != 0 || ((flags & TYPESET_DRAW_ELLIPSIS_IF_CUT) != 0 && cut)))
            lineFlags |= TYPESET_DRAW_LAST_LINE_ELLIPSIS;
        line->Draw(*this, dc, scaled, clip, lineFlags);
    }
    if (state.drawFont != nullptr) {
        if (state.previousFont != nullptr)
            dc->SelectObject(state.previousFont);
        else
            dc->SelectStockObject(SYSTEM_FONT);
    }
    if (state.bkModeSaved) {
        dc->SetBkMode(state.previousBkMode);
        dc->SetTextColor(state.previousTextColour);
    }
    m_pState.reset();
}

const TEXTMETRIC& CTypesetter::SelectDrawFace(CDC* dc, int face, int flags)
{
    CLayoutState& state = *m_pState;
    const COLORREF styleColour = GetFaceStyle(face).m_attrs.m_crColour;
    dc->SetTextColor((flags & TYPESET_DRAW_BLACK) != 0 ? RGB(0, 0, 0)
                     : styleColour != DEFAULT_COLOUR   ? styleColour
                                                       : GetTextColourForDC(dc));
    if (state.drawFace == face)
        return state.drawMetrics;
    // The font stretches in x and y apart: its average width and its height
    // each scale with their own side of the target. Where both scale alike
    // (printing at the layout's own size, an even zoom) the font's own width
    // is that width, and a font left at its own width draws far faster.
    LOGFONT logFont = m_faceFonts[face];
    const TEXTMETRIC& metrics = m_faceMetrics[face];
    const int averageWidth = std::max(1, ScaleX(metrics.tmAveCharWidth));
    const int evenWidth = MulDiv(metrics.tmAveCharWidth, state.targetHeight, m_nExtentHeight);
    logFont.lfWidth = std::abs(averageWidth - evenWidth) <= 1 ? 0 : averageWidth;
    logFont.lfHeight = std::max(1, ScaleY(metrics.tmHeight));
    if (dc->m_pTypesetterCache == nullptr)
        dc->m_pTypesetterCache = new CTypesetterCacheInfo;
    CFont* font = static_cast<CTypesetterCacheInfo*>(dc->m_pTypesetterCache)->DrawFont(logFont, state.drawFont);
    CFont* previous = dc->SelectObject(font);
    if (state.drawFont == nullptr)
        state.previousFont = previous;
    state.drawFont = font;
    state.drawFace = face;
    dc->GetTextMetrics(&state.drawMetrics);
    return state.drawMetrics;
}

void CTypesetLine::Draw(CTypesetter& typesetter, CDC* dc, const CRect& rect, const CRect& clip, int flags) const
{
    const int layoutLeft = m_rect.left + typesetter.m_nLeftOverhang + m_nStartX;
    const int originX = rect.left - typesetter.ScaleX(m_rect.left + typesetter.m_nLeftOverhang);
    const int baseline = typesetter.ScaleY(std::max(m_nAscent, 0));
    int before = 0;
    for (int index = 0; index < GetSegmentCount(); ++index) {
        const CTypesetLineSeg* segment = GetSegment(index);
        const int left = originX + typesetter.ScaleX(layoutLeft + before);
        before += segment->m_nWidth;
        const CRect scaled(left, rect.top, originX + typesetter.ScaleX(layoutLeft + before), rect.bottom);
        const CRect shown = typesetter.TurnRect(scaled);
        if (!Meets(shown, clip) && index + 1 < GetSegmentCount())
            continue;
        int segmentFlags = flags & TYPESET_DRAW_BLACK;
        bool ends = false;
        if ((flags & TYPESET_DRAW_LAST_LINE_ELLIPSIS) != 0) {
            const bool reachesEdge = typesetter.IsRotated() ? shown.top <= clip.top : shown.right >= clip.right;
            if (reachesEdge || index + 1 == GetSegmentCount()) {
                segmentFlags |= TYPESET_DRAW_SEGMENT_ELLIPSIS;
                ends = true;
            }
        }
        if (Meets(shown, clip) || ends)
            segment->Draw(typesetter, dc, scaled, baseline, clip, segmentFlags);
        if (ends)
            break;
    }
}

void CTypesetLineSeg::Draw(CTypesetter& typesetter, CDC* dc, const CRect& rect, int baseline, const CRect& clip,
                           int flags) const
{
    if (m_pObject != nullptr) {
        m_pObject->Draw(dc, typesetter.TurnRect(rect), clip);
        return;
    }
    const TEXTMETRIC& metrics = typesetter.SelectDrawFace(dc, m_nFace, flags);
    CString text = m_strText;
    int width = rect.Width();
    if ((flags & TYPESET_DRAW_SEGMENT_ELLIPSIS) != 0) {
        const CRect unturned = typesetter.IsRotated() ? typesetter.UnturnedClip() : clip;
        const int before = dc->GetTextExtent(text).cx;
        const int room = unturned.right - rect.left - dc->GetTextExtent("...", 3).cx;
        int fit = 0;
        dc->GetTextExtentExPoint(text, text.GetLength(), std::max(room, 0), &fit, nullptr, nullptr);
        text.Truncate(room > 0 ? fit : 0);
        text += "...";
        width += dc->GetTextExtent(text).cx - before;
    }
    const int count = text.GetLength();
    if (count == 0)
        return;
    std::vector<int> advances;
    int measured = dc->GetTextExtent(text).cx;
    const CFittingFont fitting(dc, text, width, measured);
    TEXTMETRIC fitted = metrics;
    if (fitting.IsSmaller())
        dc->GetTextMetrics(&fitted);
    const bool stretched = width != measured && SpreadAdvances(dc, text, width - measured, advances);
    int* spacing = stretched ? advances.data() : nullptr;
    const int top = baseline - fitted.tmAscent;

    if (!typesetter.IsRotated()) {
        const CRect clipped = clip;
        dc->ExtTextOut(rect.left, rect.top + top, ETO_CLIPPED, &clipped, text, static_cast<UINT>(count), spacing);
        return;
    }
    // Turned text: a mask (white text on black) and the text in colour (on
    // white) at the unturned size, blitted onto the turned rectangle so that
    // the text reads from bottom to top.
    const int bitmapWidth = std::max(width, 1), bitmapHeight = std::max(rect.Height(), 1);
    if (static_cast<long long>(bitmapWidth) * bitmapHeight > LARGEST_ROTATED_SEGMENT_PIXELS)
        return;
    const COLORREF colour = dc->GetTextColor();
    CFont* font = dc->GetCurrentFont();
    CBitmap mask, picture;
    CDC maskDC, pictureDC;
    if (!mask.CreateBitmap(bitmapWidth, bitmapHeight, 1, 1, nullptr) ||
        !picture.CreateCompatibleBitmap(dc, bitmapWidth, bitmapHeight) || !maskDC.CreateCompatibleDC(dc) ||
        !pictureDC.CreateCompatibleDC(dc))
        return;
    CBitmap* oldMask = maskDC.SelectObject(&mask);
    CBitmap* oldPicture = pictureDC.SelectObject(&picture);
    CFont* oldMaskFont = maskDC.SelectObject(font);
    CFont* oldPictureFont = pictureDC.SelectObject(font);
    const CRect whole(0, 0, bitmapWidth, bitmapHeight);
    maskDC.FillSolidRect(&whole, RGB(0, 0, 0));
    maskDC.SetBkMode(TRANSPARENT);
    maskDC.SetTextColor(RGB(255, 255, 255));
    maskDC.ExtTextOut(0, top, 0, nullptr, text, static_cast<UINT>(count), spacing);
    pictureDC.FillSolidRect(&whole, RGB(255, 255, 255));
    pictureDC.SetBkMode(TRANSPARENT);
    pictureDC.SetTextColor(colour);
    pictureDC.ExtTextOut(0, top, 0, nullptr, text, static_cast<UINT>(count), spacing);
    maskDC.SelectObject(oldMaskFont);
    pictureDC.SelectObject(oldPictureFont);
    maskDC.SelectObject(oldMask);

    CRect turned = typesetter.TurnRect(CRect(rect.left, rect.top, rect.left + bitmapWidth, rect.bottom));
    POINT corners[3] = {{turned.left, turned.bottom}, {turned.left, turned.top}, {turned.right, turned.bottom}};
    const int saved = dc->SaveDC();
    const CRect clipped = clip;
    dc->IntersectClipRect(&clipped);
    dc->PlgBlt(corners, &pictureDC, 0, 0, bitmapWidth, bitmapHeight, mask, 0, 0);
    dc->RestoreDC(saved);
    pictureDC.SelectObject(oldPicture);
}
