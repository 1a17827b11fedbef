/*
 * Turns a text area's cells into sized, drawable text in three steps that must run in order.
 * Prepare stores each cell's text for a record, Measure lays the non-empty ones out into
 * typesetters, and Draw scales and places those typesetters without laying out again. Prepare
 * leaves the typesetters alone, so new text shows only after the next Measure. Bracket expansion
 * happens during Measure and is cached per cell by its source text.
 */
#include "boxes/box_text_slots.h"

#include "platform/gui/dc.h"
#include "render/bracket_functions.h"
#include "render/drawing_utils.h"
#include "render/typesetter.h"
#include "storage/reg.h"
#include "ui/button_image_layout.h"

#include <algorithm>

namespace {

// The rows, top to bottom, each with its middle, west and east cells.
const int ROWS[3][3] = {{1, 6, 5}, {0, 4, 3}, {2, 8, 7}};
// A paragraph gap beyond this is taken as this.
const int MAX_PARAGRAPH_GAP = 1 << 20;

} // namespace

CBoxTextSlots::CBoxTextSlots() = default;

// Typesetters are held by unique_ptr, so each is copied as an object of its own and empty slots
// stay null. The expansion cache comes along, which spares the copy's first Measure the work.
CBoxTextSlots::CBoxTextSlots(const CBoxTextSlots& other)
{
    for (int cell = 0; cell < TEXT_AREA_CELLS; cell++) {
        m_astrPrepared[cell] = other.m_astrPrepared[cell];
        m_astrExpandedFrom[cell] = other.m_astrExpandedFrom[cell];
        m_astrExpanded[cell] = other.m_astrExpanded[cell];
        if (other.m_apTypesetters[cell])
            m_apTypesetters[cell] = std::make_unique<CTypesetter>(*other.m_apTypesetters[cell]);
    }
}

CBoxTextSlots::~CBoxTextSlots() = default;

// The expansion cache is left as it is: it is matched by text, so the same text prepared again can
// reuse it and a different one replaces it.
void CBoxTextSlots::Clear()
{
    for (CString& text : m_astrPrepared)
        text.Empty();
    DeleteTypesetters();
}

void CBoxTextSlots::DeleteTypesetters()
{
    for (auto& typesetter : m_apTypesetters)
        typesetter.reset();
}

void CBoxTextSlots::Prepare(const CTextArea& area, CReg* reg, DWORD record, const char* prefix, const char* altPrefix)
{
    // The range test comes before the register is asked, so numbers above BOX_NO_RECORD never
    // reach IsRecordInUse; their texts are copied unexpanded.
    const BOOL expand =
        reg != nullptr && (record == BOX_NO_RECORD || (record < BOX_NO_RECORD && reg->IsRecordInUse(record)));
    for (int cell = 0; cell < TEXT_AREA_CELLS; cell++)
        m_astrPrepared[cell] = expand ? reg->ExpandFieldTemplate(record, area.m_astrTexts[cell], prefix, altPrefix, 0)
                                      : area.m_astrTexts[cell];
}

const CString& CBoxTextSlots::ExpandedText(int cell)
{
    // An expansion that came out empty is kept as well: the empty text
    // expands to nothing, which is where every cell starts.
    if (m_astrExpandedFrom[cell] != m_astrPrepared[cell]) {
        m_astrExpanded[cell] = ExpandBracketFunctions(m_astrPrepared[cell]);
        m_astrExpandedFrom[cell] = m_astrPrepared[cell];
    }
    return m_astrExpanded[cell];
}

CSize CBoxTextSlots::GetCellSize(int cell) const
{
    const CTypesetter* typesetter = cell >= 0 && cell < TEXT_AREA_CELLS ? m_apTypesetters[cell].get() : nullptr;
    if (typesetter == nullptr)
        return CSize(0, 0);
    // A rotated typesetter with extents 200 by 30 is reported as 30 wide and 200 high.
    return typesetter->IsRotated() ? CSize(typesetter->m_nExtentHeight, typesetter->m_nExtentWidth)
                                   : CSize(typesetter->m_nExtentWidth, typesetter->m_nExtentHeight);
}

CSize CBoxTextSlots::Measure(const CNamedStringMap& styles, const CTextArea& area, CDC* dc, int width, int maxHeight,
                             int heightLeftOnPage, int pageHeight, int layoutFlags, BOOL fill)
{
    if (heightLeftOnPage != -1)
        heightLeftOnPage = std::max(heightLeftOnPage, 0);
    // The page height is a divisor further down, so it must be at least 1 once paging is in use;
    // with a height left of -1 that division is skipped.
    if (pageHeight != -1 || heightLeftOnPage != -1)
        pageHeight = std::max(pageHeight, 1);
    // The cells' typesetters of the last layout are laid out again rather
    // than made anew: they keep the room their lines took.
    std::unique_ptr<CTypesetter> earlier[TEXT_AREA_CELLS];
    // All slots are emptied first, so a cell whose text is now empty, or whose row gets no height,
    // ends without a typesetter and Draw passes over it.
    for (int cell = 0; cell < TEXT_AREA_CELLS; cell++)
        earlier[cell] = std::move(m_apTypesetters[cell]);
    width = std::max(width, 0);
    const int gap = std::clamp(area.m_nParagraphGap, 0, MAX_PARAGRAPH_GAP);
    int remaining = maxHeight < 0 ? -1 : maxHeight;
    long long total = 0;
    int contentWidth = 0;
    for (const auto& row : ROWS) {
        int rowHeight = 0;
        const BOOL empty =
            m_astrPrepared[row[0]].IsEmpty() && m_astrPrepared[row[1]].IsEmpty() && m_astrPrepared[row[2]].IsEmpty();
        if (!empty && (remaining > 0 || remaining == -1)) {
            int middleWidth = 0, westWidth = 0;
            for (int place = 0; place < 3; place++) {
                const int cell = row[place];
                // The middle cell is offered the full width. At 600 with a middle of 200, west and
                // east get 200 each; with no middle, west gets 600 and, if it takes 250, east gets
                // 350. A middle wider than the box gives a negative share, raised to 0 below.
                int offered = width;
                if (place > 0 && middleWidth > 0)
                    offered = (width - middleWidth) / 2;
                else if (place == 2)
                    offered = width - westWidth;
                offered = std::max(offered, 0);
                CSize size(0, 0);
                if (!m_astrPrepared[cell].IsEmpty()) {
                    std::unique_ptr<CTypesetter> typesetter =
                        earlier[cell] ? std::move(earlier[cell]) : std::make_unique<CTypesetter>();
                    // A text whose expressions come to nothing goes as it is, for the
                    // typesetter's own handling of an empty expansion.
                    const CString& expanded = ExpandedText(cell);
                    const BOOL ready = !expanded.IsEmpty();
                    typesetter->Layout(styles, dc, offered, remaining, gap, ready ? expanded : m_astrPrepared[cell],
                                       area.m_astrStyleNames[cell], heightLeftOnPage, pageHeight,
                                       ready ? layoutFlags | TYPESET_BRACKETS_EXPANDED : layoutFlags);
                    typesetter->JustifyLines(area.m_anJustify[cell], FALSE);
                    m_apTypesetters[cell] = std::move(typesetter);
                    // GetCellSize reads the slot, so the typesetter has to be moved in before
                    // this.
                    size = GetCellSize(cell);
                }
                if (place == 0)
                    middleWidth = size.cx;
                else if (place == 1)
                    westWidth = size.cx;
                rowHeight = std::max<int>(rowHeight, size.cy);
                contentWidth = std::max<int>(contentWidth, size.cx);
            }
        }
        if (heightLeftOnPage != -1) {
            // A row that uses up the page carries on over whole pages until 1 to pageHeight is
            // left. With 100 left, a row of 250 and pages of 400, -150 gains one page and becomes
            // 250; a row of exactly 100 leaves a fresh 400.
            long long left = static_cast<long long>(heightLeftOnPage) - rowHeight;
            if (left <= 0)
                left += (-left / pageHeight + 1) * static_cast<long long>(pageHeight);
            heightLeftOnPage = static_cast<int>(left);
        }
        total += rowHeight;
        // With a limit of 100 and a north row of 30, the middle row is offered 70; at 0 the rows
        // that follow are skipped. With no limit the value stays -1.
        if (remaining >= 0 && !fill)
            remaining = std::max(remaining - rowHeight, 0);
    }
    const int height = static_cast<int>(std::min<long long>(total, INT_MAX / 2));
    if (maxHeight < 0)
        return CSize(contentWidth, height);
    return CSize(contentWidth, fill ? maxHeight : std::min(height, maxHeight));
}

void CBoxTextSlots::Draw(CDC* dc, const RECT& content, const RECT& clip, int deviceWidth, int deviceHeight,
                         int layoutWidth, int layoutHeight, UINT drawFlags) const
{
    if (layoutWidth < 1 || layoutHeight < 1)
        return;
    CSize scaled[TEXT_AREA_CELLS];
    for (int cell = 0; cell < TEXT_AREA_CELLS; cell++) {
        const CSize size = GetCellSize(cell);
        scaled[cell] = ScaleSizeMulDiv(size, deviceWidth, deviceHeight, layoutWidth, layoutHeight);
        // Text that has a size keeps at least one pixel after scaling down; cells without text
        // stay at 0 and add nothing to their row.
        if (size.cx > 0 && size.cy > 0) {
            scaled[cell].cx = std::max<LONG>(scaled[cell].cx, 1);
            scaled[cell].cy = std::max<LONG>(scaled[cell].cy, 1);
        }
    }
    const auto rowHeight = [&](const int(&row)[3]) {
        return std::max({scaled[row[0]].cy, scaled[row[1]].cy, scaled[row[2]].cy});
    };
    // The middle row is centred, but never over the corner labels above and below it.
    const int northBottom = content.top + rowHeight(ROWS[0]);
    const int southTop = content.bottom - rowHeight(ROWS[2]);
    for (int cell = 0; cell < TEXT_AREA_CELLS; cell++) {
        if (!m_apTypesetters[cell])
            continue;
        CRect target = AlignRectInRect(scaled[cell].cx, scaled[cell].cy, content, 0, 0, cell);
        if (std::find(std::begin(ROWS[1]), std::end(ROWS[1]), cell) != std::end(ROWS[1])) {
            // Up first, then down, so the north edge wins where both cannot be met. In a content
            // of 0 to 100 with a north row of 10 and a south row of 50, a middle of 30 centred at
            // 35 to 65 moves to 20 to 50 and then stays.
            if (target.bottom > southTop)
                target.OffsetRect(0, southTop - target.bottom);
            if (target.top < northBottom)
                target.OffsetRect(0, northBottom - target.top);
        }
        CRect meeting, inContent;
        // The full target is passed beside the visible part, so clipping leaves the cell's
        // placement unchanged; with nothing visible the cell is not drawn.
        if (inContent.IntersectRect(&target, &content) && meeting.IntersectRect(&inContent, &clip))
            m_apTypesetters[cell]->Draw(dc, target, meeting, static_cast<int>(drawFlags));
    }
}

int CBoxTextSlots::RealizePalettes(CWnd* window, BOOL background)
{
    int total = 0;
    BOOL any = FALSE;
    for (auto& typesetter : m_apTypesetters) {
        if (!typesetter)
            continue;
        // Once a cell reports changed entries, the cells after it are called with background
        // FALSE. Results of 0, 12, -1 and 5 add up to 17; zero and negative results are left out.
        const int changed = typesetter->RealizePalettes(window, background);
        if (changed > 0) {
            total += changed;
            any = TRUE;
            background = FALSE;
        }
    }
    return any ? total : -1;
}
