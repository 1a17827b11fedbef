#include "boxes/box.h"

#include "boxes/box_layout_values.h"
#include "foundation/colour_codes.h"
#include "foundation/drawing_utils.h"
#include "platform/gui/dc.h"
#include "platform/gui/sys_colors.h"
#include "render/clip_to_rect.h"
#include "render/drawing_utils.h"

#include <algorithm>
#include <cmath>

IMPLEMENT_DYNAMIC(CBox, CCloneableObject)

namespace {

const COLORREF DESIGN_HATCH_COLOUR = RGB(127, 127, 127);
const COLORREF DESIGN_CAPTION_COLOUR = RGB(0, 0, 255);
const int DESIGN_CAPTION_POINTS = 8;

int ClampCoord(long long value)
{
    return static_cast<int>(std::clamp<long long>(value, -BOX_MAX_LAYOUT_COORD, BOX_MAX_LAYOUT_COORD));
}

int ClampLength(long long value)
{
    return static_cast<int>(std::clamp<long long>(value, -BOX_MAX_LAYOUT_LENGTH, BOX_MAX_LAYOUT_LENGTH));
}

// The places of a moved amount: a thousandth of an inch, of a percent.
const double MOVED_AMOUNT_STEP = 1000.0;

double RoundToStep(double value) { return std::round(value * MOVED_AMOUNT_STEP) / MOVED_AMOUNT_STEP; }

// An amount set to a length in layout units, given as it was given before: inches, a
// percentage of the printable page, or of the other box's length (inches when that box
// has no length to take a percentage of).
void SetSpecToUnits(CBoxPosSpec& spec, long long units, const CBoxLayoutValues& form, BOOL vertical)
{
    units = std::max<long long>(0, units);
    int base = 0;
    if (spec.m_nHow == BOXPOS_PAGE_PERCENT) {
        base = vertical ? form.m_nPrintableHeight : form.m_nPrintableWidth;
    } else if (spec.m_nHow == BOXPOS_BOX_PERCENT) {
        const CBox* other = form.GetLayoutBox(spec.m_nBoxId);
        base = other == nullptr ? 0 : vertical ? other->m_cy : other->m_cx;
    }
    if (base > 0) {
        spec.m_percent = CDecimal::FromDouble(RoundToStep(double(units) * 100 / base), spec.m_percent.m_nPlaces);
        return;
    }
    const int unitsPerInch = vertical ? form.m_nUnitsPerInchY : form.m_nUnitsPerInchX;
    if (unitsPerInch > 0)
        spec.SetFixed(CDecimal::FromDouble(RoundToStep(double(units) / unitsPerInch), 8));
}

// An edge's rule after its box moved from [start, end) to [newStart, newEnd): relations
// measured from a near side follow the start, those measured from a far side the end.
BOOL MoveEdgeRule(CBoxPosition& position, const CBoxLayoutValues& form, BOOL vertical, long long start, long long end,
                  long long newStart, long long newEnd)
{
    const BOOL fromFar = position.m_nRelation == BOXREL_FROM_FAR_MARGIN || position.m_nRelation == BOXREL_BEFORE_BOX ||
                         position.m_nRelation == BOXREL_ALIGN_FAR_SIDE;
    const long long shift = fromFar ? end - newEnd : newStart - start;
    if (shift == 0)
        return FALSE;
    SetSpecToUnits(position.m_spacing, position.m_spacing.Evaluate(form, vertical) + shift, form, vertical);
    return TRUE;
}

} // namespace

CBox::CBox() : m_crDrawBackColour(DEFAULT_COLOUR) { InitDefaults(); }

CBox::CBox(const CBox& other)
    : CCloneableObject(), m_data(other.m_data), m_nLayoutFlags(other.m_nLayoutFlags), m_rect(other.m_rect),
      m_x(other.m_x), m_y(other.m_y), m_cx(other.m_cx), m_cy(other.m_cy), m_nUnitsPerInchX(other.m_nUnitsPerInchX),
      m_nUnitsPerInchY(other.m_nUnitsPerInchY), m_frameInsets(other.m_frameInsets), m_crDrawBackColour(DEFAULT_COLOUR)
{}

CBox::~CBox() = default;

void CBox::InitDefaults()
{
    m_data.Reset();
    ClearLayout();
    m_pHookMessage = nullptr;
    m_pHookView = nullptr;
}

void CBox::ClearLayout()
{
    m_nLayoutFlags = 0;
    m_x = m_y = m_cx = m_cy = 0;
    m_nUnitsPerInchX = m_nUnitsPerInchY = 0;
    m_rect.SetRectEmpty();
    m_frameInsets.SetRectEmpty();
}

BOOL CBox::FitRulesToRect(const CBoxLayoutValues& form, const CRect& rectNew, CBoxData& rules) const
{
    if (m_nLayoutFlags != BOX_LAYOUT_COMPLETE || rectNew.Width() < 1 || rectNew.Height() < 1)
        return FALSE;
    BOOL changed = FALSE;
    if (rectNew.Width() != m_rect.Width()) {
        SetSpecToUnits(rules.m_width, rectNew.Width(), form, FALSE);
        changed = TRUE;
    }
    if (rectNew.Height() != m_rect.Height()) {
        SetSpecToUnits(rules.m_height, rectNew.Height(), form, TRUE);
        changed = TRUE;
    }
    changed |= MoveEdgeRule(rules.m_horzPos, form, FALSE, m_rect.left, m_rect.right, rectNew.left, rectNew.right);
    changed |= MoveEdgeRule(rules.m_vertPos, form, TRUE, m_rect.top, m_rect.bottom, rectNew.top, rectNew.bottom);
    return changed;
}

BOOL CBox::SolveStep(CReg* context, const CBoxLayoutValues& form, CDC* dc, UINT stepFlags)
{
    return Step(context, form, dc, stepFlags, TRUE);
}

BOOL CBox::CheckStep(const CBoxLayoutValues& form) { return Step(nullptr, form, nullptr, 0, FALSE); }

// Places the left (top) edge when its relation's inputs are known.
BOOL CBox::StepEdge(const CBoxPosition& position, const CBoxLayoutValues& form, BOOL vertical, BOOL withValues)
{
    const int ownSizeBit = vertical ? BOX_KNOWN_CY : BOX_KNOWN_CX;
    const int edgeBit = vertical ? BOX_KNOWN_Y : BOX_KNOWN_X;
    if (!position.m_spacing.IsReady(form, vertical))
        return FALSE;
    const BOOL ownSize = (m_nLayoutFlags & ownSizeBit) != 0;
    const CBox* other = position.NamesBox() ? form.GetLayoutBox(position.m_nBoxId) : nullptr;
    const BOOL otherEdge = other != nullptr && (other->m_nLayoutFlags & edgeBit) != 0;
    const BOOL otherSize = other != nullptr && (other->m_nLayoutFlags & ownSizeBit) != 0;
    BOOL applies = FALSE;
    switch (position.m_nRelation) {
        case BOXREL_FROM_NEAR_MARGIN: applies = TRUE; break;
        case BOXREL_FROM_FAR_MARGIN: applies = ownSize; break;
        case BOXREL_BEFORE_BOX: applies = ownSize && otherEdge; break;
        case BOXREL_ALIGN_NEAR_SIDE: applies = otherEdge; break;
        case BOXREL_ALIGN_FAR_SIDE: applies = ownSize && otherEdge && otherSize; break;
        case BOXREL_AFTER_BOX: applies = otherEdge && otherSize; break;
        default: break;
    }
    if (!applies)
        return FALSE;
    if (withValues) {
        const long long spacing = position.m_spacing.Evaluate(form, vertical);
        const long long ownLength = vertical ? m_cy : m_cx;
        const long long margin = vertical ? form.m_nTopMargin : form.m_nLeftMargin;
        const long long printable = vertical ? form.m_nPrintableHeight : form.m_nPrintableWidth;
        const long long otherEdgeValue = other != nullptr ? (vertical ? other->m_y : other->m_x) : 0;
        const long long otherLength = other != nullptr ? (vertical ? other->m_cy : other->m_cx) : 0;
        long long edge = 0;
        switch (position.m_nRelation) {
            case BOXREL_FROM_NEAR_MARGIN: edge = margin + spacing; break;
            case BOXREL_FROM_FAR_MARGIN: edge = margin + printable - ownLength - spacing; break;
            case BOXREL_BEFORE_BOX: edge = otherEdgeValue - ownLength - spacing; break;
            case BOXREL_ALIGN_NEAR_SIDE: edge = otherEdgeValue + spacing; break;
            case BOXREL_ALIGN_FAR_SIDE: edge = otherEdgeValue + otherLength - ownLength - spacing; break;
            default: edge = otherEdgeValue + otherLength + spacing; break;
        }
        (vertical ? m_y : m_x) = ClampCoord(edge);
    }
    m_nLayoutFlags |= edgeBit;
    return TRUE;
}

int CBox::Step(CReg* context, const CBoxLayoutValues& form, CDC* dc, UINT stepFlags, BOOL withValues)
{
    const int before = m_nLayoutFlags;
    if (withValues) {
        m_nUnitsPerInchX = form.m_nUnitsPerInchX;
        m_nUnitsPerInchY = form.m_nUnitsPerInchY;
    }
    if ((m_nLayoutFlags & BOX_KNOWN_CX) == 0 && m_data.m_width.IsReady(form, FALSE)) {
        m_nLayoutFlags |= BOX_KNOWN_CX;
        if (withValues)
            m_cx = m_data.m_width.Evaluate(form, FALSE);
    }
    const BOOL stretch = m_data.m_bStretchHeight != 0;
    if ((m_nLayoutFlags & BOX_KNOWN_CY) == 0 && m_data.m_height.IsReady(form, TRUE) &&
        (!stretch || ((m_nLayoutFlags & BOX_KNOWN_Y) != 0 && (m_nLayoutFlags & BOX_KNOWN_CX) != 0))) {
        m_nLayoutFlags |= BOX_KNOWN_CY;
        if (withValues) {
            m_cy = m_data.m_height.Evaluate(form, TRUE);
            if (stretch && (stepFlags & BOX_STEP_NO_MEASURE) == 0 && m_cx >= 1) {
                const CRect insets =
                    HasFrame() ? m_data.m_frame.GetInsets(m_nUnitsPerInchX, m_nUnitsPerInchY) : CRect(0, 0, 0, 0);
                const long long frameHeight = static_cast<long long>(insets.top) + insets.bottom;
                int heightLeft = -1;
                if (form.m_nPageHeight >= 1)
                    heightLeft = ClampLength(form.m_nPageHeight - (m_y % form.m_nPageHeight) -
                                             static_cast<long long>(form.m_nBottomMargin) - frameHeight);
                const int pageContent = ClampLength(form.m_nPrintableHeight - frameHeight);
                const int contentWidth =
                    ClampLength(static_cast<long long>(m_cx) - insets.left - static_cast<long long>(insets.right));
                const CSize measured = MeasureContent(context, &form, dc, contentWidth, -1, heightLeft, pageContent);
                m_cy = std::max(m_cy, ClampLength(frameHeight + measured.cy));
            }
        }
    }
    const int sizesAndTop = BOX_KNOWN_Y | BOX_KNOWN_CY;
    const BOOL verticalWasKnown = (m_nLayoutFlags & sizesAndTop) == sizesAndTop;
    if ((m_nLayoutFlags & BOX_KNOWN_X) == 0)
        StepEdge(m_data.m_horzPos, form, FALSE, withValues);
    if ((m_nLayoutFlags & BOX_KNOWN_Y) == 0)
        StepEdge(m_data.m_vertPos, form, TRUE, withValues);

    // A box that may not span pages moves to the next page when it would
    // cross into the bottom margin or onto the next page. It is judged once,
    // in the step that finds its top and height: a box taller than a page
    // would otherwise slide down a page in every later pass.
    const int pageHeight = form.m_nPageHeight;
    if (withValues && !verticalWasKnown && (m_nLayoutFlags & sizesAndTop) == sizesAndTop &&
        !m_data.m_bAllowPageSpanning && pageHeight >= 1) {
        const long long bottom = static_cast<long long>(m_y) + m_cy - 1;
        const long long first = m_y / pageHeight, last = bottom / pageHeight;
        const BOOL crosses =
            first < last || bottom % pageHeight > static_cast<long long>(form.m_nTopMargin) + form.m_nPrintableHeight;
        const BOOL atPageTop = (static_cast<long long>(m_y) - form.m_nTopMargin) % pageHeight == 0;
        if (crosses && !atPageTop)
            m_y = ClampCoord((first + 1) * pageHeight);
    }
    if (withValues && m_nLayoutFlags == BOX_LAYOUT_COMPLETE)
        m_rect.SetRect(m_x, m_y, m_x + m_cx, m_y + m_cy);
    return m_nLayoutFlags != before;
}

void CBox::DrawBackgroundAndFrame(CReg* context, CDC* dc, int offsetX, int offsetY, const RECT& deviceRect,
                                  const RECT& clip, UINT drawFlags, DWORD recordValue, const RECT& boxRect)
{
    CRect meeting;
    if (dc == nullptr || m_cx < 1 || m_cy < 1 || ::IsRectEmpty(&clip) || !meeting.IntersectRect(&deviceRect, &clip))
        return;
    m_crDrawBackColour = m_data.m_crBackColour == DEFAULT_COLOUR ? BOX_NO_DRAW_COLOUR : m_data.m_crBackColour;
    if (m_crDrawBackColour != BOX_NO_DRAW_COLOUR)
        m_backBrush.CreateSolidBrush(m_crDrawBackColour);
    m_drawRect = deviceRect;
    m_nDrawLeft = m_drawRect.left;
    m_nDrawTop = m_drawRect.top;
    m_nDrawWidth = m_drawRect.Width();
    m_nDrawHeight = m_drawRect.Height();
    m_dDrawUnitsPerInchX = static_cast<double>(m_nUnitsPerInchX) * m_nDrawWidth / m_cx;
    m_dDrawUnitsPerInchY = static_cast<double>(m_nUnitsPerInchY) * m_nDrawHeight / m_cy;

    if ((drawFlags & BOX_DRAW_DESIGN) != 0 && (drawFlags & BOX_DRAW_PRINTER) == 0) {
        DrawDesignOutline(dc, offsetX, offsetY, deviceRect, meeting, drawFlags, recordValue, boxRect);
    } else {
        CRect content(deviceRect);
        if (HasFrame()) {
            // Drawn much smaller than laid out (a whole page on the screen), a thin
            // edge keeps the pixel its line is drawn in.
            const CRect scaled = ScaleRectMulDiv(m_frameInsets, m_nDrawWidth, m_nDrawHeight, m_cx, m_cy);
            auto keepPixel = [](LONG drawn, LONG laidOut) { return laidOut > 0 ? std::max<LONG>(drawn, 1) : drawn; };
            const CRect insets(keepPixel(scaled.left, m_frameInsets.left), keepPixel(scaled.top, m_frameInsets.top),
                               keepPixel(scaled.right, m_frameInsets.right),
                               keepPixel(scaled.bottom, m_frameInsets.bottom));
            CRect outer(deviceRect), frameClip(meeting);
            outer.OffsetRect(offsetX, offsetY);
            frameClip.OffsetRect(offsetX, offsetY);
            m_data.m_frame.Draw(dc, outer, frameClip, CPoint(offsetX, offsetY), insets, m_dDrawUnitsPerInchX,
                                m_dDrawUnitsPerInchY);
            content.left += insets.left;
            content.top += insets.top;
            content.right -= insets.right;
            content.bottom -= insets.bottom;
        }
        CRect inside;
        if (!content.IsRectEmpty() && inside.IntersectRect(&meeting, &content)) {
            if (m_crDrawBackColour != BOX_NO_DRAW_COLOUR)
                dc->FillRect(&inside, &m_backBrush);
            Draw(context, dc, offsetX, offsetY, content, inside, drawFlags, recordValue, boxRect);
        }
    }
    m_backBrush.DeleteObject();
    m_crDrawBackColour = DEFAULT_COLOUR;
}

CSize CBox::ScaleSizeToDraw(SIZE size) const
{
    if (m_cx < 1 || m_cy < 1)
        return size;
    CSize scaled = ScaleSizeMulDiv(size, m_nDrawWidth, m_nDrawHeight, m_cx, m_cy);
    if (size.cx > 0 && size.cy > 0) {
        scaled.cx = std::max<LONG>(scaled.cx, 1);
        scaled.cy = std::max<LONG>(scaled.cy, 1);
    }
    return scaled;
}

void CBox::Reset() { InitDefaults(); }

CString CBox::SaveToString() const { return m_data.SaveToString(); }

BOOL CBox::LoadFromString(const char* text) { return m_data.LoadFromString(text); }

void CBox::DrawDesignOutline(CDC* dc, int, int, const RECT& boxRect, const RECT& clip, UINT, DWORD, const RECT&)
{
    CClipToRect clipping(dc, clip);
    DrawHatchedPlaceholder(dc, boxRect, m_data.m_strName, DESIGN_CAPTION_POINTS, FALSE, DESIGN_HATCH_COLOUR,
                           ::GetSysColor(COLOR_WINDOW), DESIGN_CAPTION_COLOUR);
}

void CBox::PrepareForRecord(CReg*, DWORD) {}

BOOL CBox::SetUpOutputOptions(CReg*, CForm*, DWORD, CWnd*, UINT, const char*) { return TRUE; }

BOOL CBox::TakeOutputOptions(CReg*, CForm*, DWORD, CWnd*, UINT, const char*) { return TRUE; }

void CBox::DiscardLayout() { ClearLayout(); }

int CBox::RealizePalettes(CWnd*, BOOL) { return -1; }

void CBox::AddContextMenuItems(CMenu*, DWORD) {}

int CBox::HookCommand(UINT) { return 0; }

int CBox::HookDoubleClick(POINT) { return 0; }

int CBox::HookButtonDown(POINT) { return 0; }

int CBox::HookButtonUp(POINT) { return 0; }

void CBox::GetInfoAtPoint(int, int, DWORD, CString&, CString&, int&) {}

void CBox::GetTipTexts(DWORD, CString&, CString&) {}

CString CBox::GetPropertiesCaption() const { return "%s Box Properties"; }

void CBox::CollapseFilePaths(const CStringArray&) {}

void CBox::ExpandFilePaths() {}

BOOL CBox::DescribeOutputOption(CBoxPropertyChoices&, DWORD, DWORD) { return FALSE; }

void CBox::SetOutputOption(CReg*, const char*, int) {}
