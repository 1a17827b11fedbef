// The pedigree chart's drawing: its lines, titles and cells, the
// highlighting of repeated or common ancestors, and the too-small placeholder.
#include "boxes/rect_anc_box.h"

#include "foundation/colour_codes.h"
#include "foundation/drawing_utils.h"
#include "platform/gui/dc.h"
#include "platform/gui/sys_colors.h"
#include "render/clip_to_rect.h"
#include "ui/dc_with_ppi_override.h"

#include <algorithm>

namespace {

// A highlight number picks one of these fills and one of the stripes below. The first stripe entry
// is RECT_ANC_NO_FILL, so numbers 0 to 15 are plain fills.
const COLORREF s_acrHighlightFills[16] = {
    0x7575FF, 0xD68549, 0x70A86C, 0xE386FF, 0xF7FE5F, 0xFE27A8, 0x78FE4B, 0x1BD1CD,
    0xBBBBFF, 0xE6B48E, 0xA9CAA6, 0xECACFF, 0xFCFFB5, 0xFE98D6, 0xBAFEA3, 0x93F0EE,
};
const COLORREF s_acrHighlightStripes[8] = {
    RECT_ANC_NO_FILL, 0x009300, 0xFF0000, 0x000000, 0x0000FF, 0xFFFFFF, 0x808000, 0x800080,
};

const char* const TOO_SMALL_CAPTION = "Too Small To Show";
const int TOO_SMALL_POINTS = 9;
const COLORREF PLACEHOLDER_HATCH = RGB(127, 127, 127);
const COLORREF PLACEHOLDER_CAPTION = RGB(0, 0, 255);

// One solid brush, kept while its colour is asked for again.
class CBrushCache {
public:
    void Fill(CDC* dc, const CRect& rect, COLORREF colour)
    {
        // The held flag is needed because the initial colour 0 is black, a real colour: without it
        // a first black fill would use a brush that was not yet created.
        if (!m_bHeld || colour != m_crColour) {
            // The old brush must be released before CreateSolidBrush attaches a new handle to the
            // same object.
            m_brush.DeleteObject();
            m_brush.CreateSolidBrush(colour);
            m_crColour = colour;
            m_bHeld = TRUE;
        }
        dc->FillRect(&rect, &m_brush);
    }

private:
    CBrush m_brush;
    COLORREF m_crColour = 0;
    BOOL m_bHeld = FALSE;
};

} // namespace

BOOL CRectAncBox::GetHighlightColours(int number, COLORREF& fill, COLORREF& stripe)
{
    if (number < 0 || number > 255)
        return FALSE;
    // Number 37 gives fill 37 % 16 = 5 and stripe 37 / 16 = 2. Number 165 gives the same pair,
    // since 165 / 16 = 10 wraps to 2; DrawHighlight passes DrawHatchLines a different last
    // argument from 128 up.
    fill = s_acrHighlightFills[number % 16];
    stripe = s_acrHighlightStripes[(number / 16) % 8];
    return TRUE;
}

void CRectAncBox::DrawHighlight(CDC* dc, const CRect& rect, int number) const
{
    COLORREF fill = 0, stripe = 0;
    if (!GetHighlightColours(number, fill, stripe))
        return;
    CBrush brush;
    brush.CreateSolidBrush(fill);
    dc->FillRect(&rect, &brush);
    if (stripe == RECT_ANC_NO_FILL)
        return;
    const int units = m_nUnitsPerInchX > 0 ? m_nUnitsPerInchX : GetDCPixelsPerInchX(dc);
    // Stripes are about 1/400 inch wide and at least one unit: 1200 units per inch give 3 and a
    // spacing argument of 21, while 96 would give 0 and is raised to 1.
    const int width = std::max(1, units / 400);
    CClipToRect clipping(dc, rect);
    DrawHatchLines(dc, stripe, rect, width, 7 * width, number >= 128);
}

void CRectAncBox::Draw(CReg*, CDC* dc, int, int, const RECT& contentRect, const RECT& clip, UINT, DWORD, const RECT&)
{
    if (dc == nullptr)
        return;
    const CRect content(contentRect);
    // The layout is kept between calls and computed again only when it is not valid or the content
    // size differs from its input size. The other inputs, such as the line colour, are not
    // compared here.
    if (!m_drawLayout.m_bValid || m_drawLayout.m_nInputWidth != content.Width() ||
        m_drawLayout.m_nInputHeight != content.Height()) {
        // The default colour is resolved to the device's text colour now, because the layout
        // stores the colour of each line.
        const COLORREF lineColour = m_settings.m_crLine != DEFAULT_COLOUR ? m_settings.m_crLine : dc->GetTextColor();
        m_drawLayout.Compute(TRUE, m_settings, m_data.m_crBackColour, content.Width(), content.Height(),
                             m_nMeasuredWidth, m_nMeasuredHeight, m_nLineWidthX, m_nLineWidthY, m_nTitleHeight,
                             lineColour, m_strFatherRoot, m_strMotherRoot);
        // Too coarse a device (a sample, a whole page on the screen): the chart as
        // laid out for the page, scaled down as the printed page is.
        if (!m_drawLayout.m_bValid && m_nMeasuredWidth > content.Width() && m_nMeasuredHeight > content.Height()) {
            // Reached only when both measured sides exceed the content's. The measured size is
            // passed as target and as reference, and validity is tested again below before
            // anything is drawn.
            m_drawLayout.Compute(TRUE, m_settings, m_data.m_crBackColour, m_nMeasuredWidth, m_nMeasuredHeight,
                                 m_nMeasuredWidth, m_nMeasuredHeight, m_nLineWidthX, m_nLineWidthY, m_nTitleHeight,
                                 lineColour, m_strFatherRoot, m_strMotherRoot);
            m_drawLayout.ScaleTo(content.Width(), content.Height());
        }
    }
    CClipToRect clipping(dc, clip);
    if (!m_drawLayout.m_bValid) {
        DrawHatchedPlaceholder(dc, content, TOO_SMALL_CAPTION, TOO_SMALL_POINTS, FALSE, PLACEHOLDER_HATCH,
                               ::GetSysColor(COLOR_WINDOW), PLACEHOLDER_CAPTION);
        return;
    }
    // The layout's rectangles count from the chart's own corner, so each one is shifted by these
    // offsets. Centring splits what is left over: a result 990 wide in a content width of 1000
    // starts 5 units in.
    const int offsetX = content.left + (content.Width() - m_drawLayout.m_nResultWidth) / 2;
    const int offsetY = content.top + (content.Height() - m_drawLayout.m_nResultHeight) / 2;
    // The spacing scales with the drawing as the frame does; the text with the layout.
    const int measuredWidth = std::max(m_nMeasuredWidth, 1), measuredHeight = std::max(m_nMeasuredHeight, 1);
    const CSize margins = ScaleSizeToDraw(CSize(m_nSpacingX, m_nSpacingY));
    CBrushCache brushes;
    for (size_t line = 0; line < m_drawLayout.m_lineRects.size(); ++line) {
        CRect rect(m_drawLayout.m_lineRects[line]);
        rect.OffsetRect(offsetX, offsetY);
        brushes.Fill(dc, rect, m_drawLayout.m_lineColours[line]);
    }
    const int generations = GetChartGenerations();
    // The titles are drawn only if the layout holds exactly one rectangle per generation, which
    // the indexing below relies on.
    if (m_settings.m_bShowTitles != 0 && m_drawLayout.m_titleRects.size() == static_cast<size_t>(generations)) {
        for (int generation = 0; generation < generations; ++generation) {
            CRect rect(m_drawLayout.m_titleRects[static_cast<size_t>(generation)]);
            rect.OffsetRect(offsetX, offsetY);
            const COLORREF colour = m_drawLayout.m_titleColours[static_cast<size_t>(generation)];
            if (colour != RECT_ANC_NO_FILL)
                brushes.Fill(dc, rect, colour);
            // The fill covers the full rectangle, so the margins come off only afterwards, for the
            // text.
            rect.DeflateRect(margins.cx, margins.cy);
            m_aTitleTexts[generation].Draw(dc, rect, clip, content.Width(), content.Height(), measuredWidth,
                                           measuredHeight, 0);
        }
    }
    // Texts and layout are made separately. If their cell counts differ, the chart ends with its
    // lines and titles, and no cell is filled or written.
    if (m_cellTexts.size() != static_cast<size_t>(m_drawLayout.GetCellCount()))
        return;
    const std::map<DWORD, int>* numbers = m_nHighlightMode == RECT_ANC_HIGHLIGHT_REPEAT   ? &m_repeatNumbers
                                          : m_nHighlightMode == RECT_ANC_HIGHLIGHT_COMMON ? &m_commonNumbers
                                                                                          : nullptr;
    for (int cell = 0; cell < m_drawLayout.GetCellCount(); ++cell) {
        CRect rect(m_drawLayout.m_cellRects[static_cast<size_t>(cell)]);
        rect.OffsetRect(offsetX, offsetY);
        // The record list may be empty or shorter than the cells; a cell beyond its end counts as
        // having no ancestor.
        const DWORD record =
            static_cast<size_t>(cell) < m_cellRecords.size() ? m_cellRecords[static_cast<size_t>(cell)] : BOX_NO_RECORD;
        // With a highlight mode on, the ordinary cell colours are not painted at all: a cell is
        // filled only when its ancestor has a number. An ancestor found in several cells has one
        // number, so those cells match.
        if (numbers == nullptr) {
            const COLORREF colour = m_drawLayout.m_cellColours[static_cast<size_t>(cell)];
            if (colour != RECT_ANC_NO_FILL)
                brushes.Fill(dc, rect, colour);
        } else if (record != BOX_NO_RECORD) {
            const auto found = numbers->find(record);
            if (found != numbers->end())
                DrawHighlight(dc, rect, found->second);
        }
        rect.DeflateRect(margins.cx, margins.cy);
        m_cellTexts[static_cast<size_t>(cell)].Draw(dc, rect, clip, content.Width(), content.Height(), measuredWidth,
                                                    measuredHeight, 0);
    }
}
