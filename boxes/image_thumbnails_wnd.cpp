/*
 * Shows a folder's pictures as a scrolling grid and reads them lazily, in short slices on a timer.
 * SetContents stores the names with one "loaded" flag each, RecalcLayout turns the client size
 * into columns and rows, and each change of layout or top row calls ScheduleLoading. The timer
 * reads visible pictures through the shared cache, sets their flags and invalidates their cells;
 * painting then fetches the picture again, but only for flagged cells. Flags, names and item count
 * must stay in step, so new contents go in through SetContents.
 */
#include "boxes/image_thumbnails_wnd.h"

#include "foundation/path_utils.h"
#include "foundation/string_utils.h"
#include "platform/gui/dc.h"
#include "platform/gui/paint_dc.h"
#include "platform/gui/sys_colors.h"
#include "platform/gui/win_app.h"
#include "platform/gui/window_api.h"
#include "render/cached_image_ref.h"
#include "render/image.h"
#include "render/physical_aspect.h"

#include "ui/button_image_layout.h"
#include "ui/draw_utils.h"
#include <algorithm>

BEGIN_MESSAGE_MAP(CImageThumbnailsWnd, CMyWnd)
    ON_WM_PAINT()
    ON_WM_SIZE()
    ON_WM_GETDLGCODE()
    ON_WM_KEYDOWN()
    ON_WM_KEYUP()
    ON_WM_LBUTTONDOWN()
    ON_WM_RBUTTONDOWN()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_SETFOCUS()
    ON_WM_KILLFOCUS()
    ON_WM_VSCROLL()
    ON_WM_TIMER()
END_MESSAGE_MAP()

namespace {

const int MIN_CELL_SIZE = 30;
const int DEFAULT_CELL_SIZE = 120;
const int MIN_COLUMN_WIDTH = 50;
const int CAPTION_MARGIN = 14;
const int PICTURE_BORDER = 3;
const UINT_PTR LOAD_TIMER = 1;
// Windows raises such a short interval to its own minimum, so this means "as soon as possible".
// WM_TIMER is handed out only when no posted messages or input are waiting, so reading gives way
// to the user.
const UINT LOAD_TIMER_MILLISECONDS = 1;
// What one timer tick may spend reading pictures, so that input in between
// is answered at once.
const int LOAD_SLICE_MILLISECONDS = 30;

// Both the loader and DrawCell come through here, so they ask for a picture with identical
// arguments. Keep it that way: a draw that asked differently might not be served by what the
// loader read.
BOOL AcquireThumbnail(CCachedImageRef& ref, const CString& path, int resolution)
{
    return ref.Acquire(path, resolution, resolution, 1.0, 0, FALSE, 0, 0xFF000000, 0.0, FALSE);
}

} // namespace

// There is no window yet, so this only reads the saved cell size under the default section and
// key; CreateChild does the first layout.
CImageThumbnailsWnd::CImageThumbnailsWnd() { SetCellSizeSetting(m_strSettingsSection, m_strSettingsKey); }

CImageThumbnailsWnd::~CImageThumbnailsWnd()
{
    // Destroyed here, while the object is still whole, because messages sent during destruction
    // still go to this class's handlers.
    if (GetSafeHwnd() != nullptr)
        DestroyWindow();
}

BOOL CImageThumbnailsWnd::CreateChild(const RECT& rect, CWnd* parent, UINT id)
{
    if (!CreateEx(0, "StirpexThumbnails", "", WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_TABSTOP, rect, parent, id))
        return FALSE;
    CClientDC dc(this);
    // The screen's vertical dots per inch replace the initial 96 and serve as both resolution
    // arguments of each thumbnail request.
    m_nResolution = dc.GetDeviceCaps(LOGPIXELSY);
    RecalcLayout();
    return TRUE;
}

void CImageThumbnailsWnd::SetCellSizeSetting(const char* section, const char* key)
{
    m_strSettingsSection = section;
    m_strSettingsKey = key;
    int width = -1, height = -1;
    if (CWinApp* app = AfxGetApp()) {
        width = static_cast<int>(app->GetProfileInt(section, m_strSettingsKey + "_x", -1));
        height = static_cast<int>(app->GetProfileInt(section, m_strSettingsKey + "_y", -1));
    }
    // -1 marks a missing value, and one missing value discards both. Zero counts as present and is
    // raised to the minimum: 20 and 200 give cells of 30 by 200.
    if (width >= 0 && height >= 0) {
        m_nCellWidth = std::max(width, MIN_CELL_SIZE);
        m_nCellHeight = std::max(height, MIN_CELL_SIZE);
    } else
        m_nCellWidth = m_nCellHeight = DEFAULT_CELL_SIZE;
    if (GetSafeHwnd() != nullptr)
        RecalcLayout();
}

void CImageThumbnailsWnd::SetContents(const char* folder, const CStringArray& names, const char* preselect,
                                      int columnsWanted, double aspect)
{
    m_loaded.clear();
    if (folder == nullptr || *folder == '\0' || names.IsEmpty()) {
        m_strFolder.Empty();
        m_names.RemoveAll();
        m_nItemCount = 0;
        m_nSelection = -1;
        if (GetSafeHwnd() != nullptr)
            Invalidate();
        return;
    }
    m_strFolder = folder;
    m_names.Copy(names);
    m_nSelection = -1;
    if (preselect != nullptr && *preselect != '\0') {
        // The first match wins; a name that is not in the list leaves nothing selected.
        for (INT_PTR i = 0; i < names.GetSize(); i++) {
            if (CompareNoCase1252(names[i], preselect) == 0) {
                m_nSelection = static_cast<int>(i);
                break;
            }
        }
    }
    // The flags must have their new size before SetItemCount runs, because the layout it triggers
    // counts pending cells from them.
    m_loaded.assign(static_cast<size_t>(names.GetSize()), false);
    // Without this, a new folder with as many files as the last would make SetItemCount return
    // early, with no layout.
    m_nItemCount = -1; // the count is set afresh below
    SetItemCount(static_cast<int>(names.GetSize()));
    m_nColumnsWanted = columnsWanted;
    m_dAspect = aspect;
    if (GetSafeHwnd() != nullptr) {
        // SetItemCount laid the grid out with the former columns and aspect. This second pass
        // applies the new ones, and must come before the preselected cell is scrolled into view.
        RecalcLayout();
        if (m_nSelection >= 0)
            EnsureVisible(m_nSelection, TRUE);
    }
}

void CImageThumbnailsWnd::SetItemCount(int count)
{
    if (count == m_nItemCount)
        return;
    m_nItemCount = count;
    // A shorter list moves the selection to its last item; a count of 0 gives -1, no selection.
    m_nSelection = std::min(m_nSelection, count - 1);
    if (GetSafeHwnd() != nullptr)
        RecalcLayout();
}

// An index of -1 clears the selection: InvalidateItem and EnsureVisible both ignore it, so only
// the old cell is redrawn.
void CImageThumbnailsWnd::Select(int index)
{
    if (index == m_nSelection)
        return;
    const int old = m_nSelection;
    m_nSelection = index;
    InvalidateItem(old);
    InvalidateItem(index);
    EnsureVisible(index, FALSE);
}

CString CImageThumbnailsWnd::GetSelectedName() const
{
    return m_nSelection >= 0 && m_nSelection < m_names.GetSize() ? m_names[m_nSelection] : CString();
}

int CImageThumbnailsWnd::HitTest(CPoint point) const
{
    // Negative coordinates need their own test because integer division rounds toward zero: x = -5
    // would land in column 0. The strip to the right of the last column belongs to no cell.
    if (m_nCellWidth <= 0 || m_nCellHeight <= 0 || point.x < 0 || point.y < 0 || point.x / m_nCellWidth >= m_nColumns)
        return -1;
    // With cells of 120 by 120, 3 columns and top row 2, the point (130, 250) is column 1 of row 2
    // + 2 = 4, so index 1 + 4 * 3 = 13.
    const int index = point.x / m_nCellWidth + (point.y / m_nCellHeight + m_nTopRow) * m_nColumns;
    return index >= 0 && index < m_nItemCount ? index : -1;
}

// Gives client coordinates relative to the top row, so cells scrolled off above have a negative
// top. With 3 columns, top row 1 and cells of 120 by 120, index 7 starts at (120, 120).
CRect CImageThumbnailsWnd::GetCellRect(int index) const
{
    const int columns = std::max(m_nColumns, 1);
    const int left = (index % columns) * m_nCellWidth, top = (index / columns - m_nTopRow) * m_nCellHeight;
    return CRect(left, top, left + m_nCellWidth, top + m_nCellHeight);
}

BOOL CImageThumbnailsWnd::IsItemVisible(int index) const
{
    if (index < 0 || index >= m_nItemCount || m_nColumns < 1)
        return FALSE;
    const int row = index / m_nColumns;
    // A bottom row that is only partly shown counts as visible, so that it is invalidated and
    // repainted too.
    return row >= m_nTopRow && row <= m_nTopRow + m_nRowsTouched - 1;
}

void CImageThumbnailsWnd::InvalidateItem(int index)
{
    if (GetSafeHwnd() != nullptr && IsItemVisible(index)) {
        const CRect cell = GetCellRect(index);
        InvalidateRect(&cell, TRUE);
    }
}

void CImageThumbnailsWnd::EnsureVisible(int index, BOOL partlyVisibleCounts)
{
    if (index < 0 || index >= m_nItemCount || m_nColumns < 1)
        return;
    const int row = index / m_nColumns;
    const int rows = partlyVisibleCounts ? m_nRowsTouched : m_nVisibleRows;
    // Scrolls as little as possible: a row below the view becomes the last one shown, a row above
    // it the first, and a row in view changes nothing. With 3 rows from top row 0, row 5 gives 5 -
    // 3 + 1 = 3.
    SetTopRow(row > m_nTopRow + rows - 1 ? row - rows + 1 : std::min(row, m_nTopRow));
}

// The row is not clamped here; callers pass one between 0 and ScrollMaximum.
void CImageThumbnailsWnd::SetTopRow(int row)
{
    if (row == m_nTopRow)
        return;
    m_nTopRow = row;
    if (GetSafeHwnd() != nullptr) {
        SetScrollPos(SB_VERT, m_nTopRow, TRUE);
        Invalidate();
        // The rows scrolled in may hold pictures that have not been read.
        ScheduleLoading();
    }
}

int CImageThumbnailsWnd::ScrollMaximum() const
{
    const int columns = std::max(m_nColumns, 1);
    // Rows are rounded up, and only fully visible ones are subtracted so that the last row can be
    // shown whole: 10 items in 3 columns make 4 rows, and with 3 visible the maximum is 1.
    return std::max(0, (m_nItemCount + columns - 1) / columns - m_nVisibleRows);
}

void CImageThumbnailsWnd::RecalcLayout()
{
    if (GetSafeHwnd() == nullptr)
        return;
    CRect client;
    GetClientRect(&client);
    const int width = client.Width(), height = client.Height();
    // Wanted columns override the saved cell size, unless they would be narrower than 50 pixels;
    // then the current size stays. A width of 400 with 3 columns gives cells 133 wide, and an
    // aspect of 2.0 makes them 66 high.
    if (m_nColumnsWanted > 0 && width / m_nColumnsWanted >= MIN_COLUMN_WIDTH && m_dAspect > 0) {
        m_nCellWidth = width / m_nColumnsWanted;
        m_nCellHeight = static_cast<int>(m_nCellWidth / m_dAspect);
    }
    if (m_nCellHeight > 0) {
        // At least one row counts as visible, even in a window lower than a cell. A height of 300
        // with cells of 120 gives 2 visible rows and, as 60 pixels remain, 3 touched rows.
        m_nVisibleRows = std::max(1, height / m_nCellHeight);
        m_nRowsTouched = m_nVisibleRows + (m_nCellHeight * m_nVisibleRows < height ? 1 : 0);
    }
    m_nColumns = m_nCellWidth > 0 ? std::max(1, width / m_nCellWidth) : 1;
    const int maximum = ScrollMaximum();
    // After the window grows or the list shrinks, the top row moves back so that the view does not
    // run past the end.
    if (m_nTopRow > maximum)
        m_nTopRow = maximum;
    // Equal limits hide the scroll bar, and the width this frees can bring another OnSize and so a
    // nested layout. Redrawing is left to the position call that follows.
    SetScrollRange(SB_VERT, 0, maximum, FALSE);
    SetScrollPos(SB_VERT, m_nTopRow, TRUE);
    Invalidate();
    ScheduleLoading();
}

CString CImageThumbnailsWnd::GetCaption(int index) const
{
    if (index < 0 || index >= m_names.GetSize())
        return CString();
    // The cell names the picture; its file's extension says nothing to the user.
    CString name = m_names[index], base;
    // A name with nothing before its extension is kept whole, as the caption would otherwise be
    // blank.
    if (SplitExtension(name, &base, nullptr) && !base.IsEmpty())
        name = base;
    return name;
}

// The index is not checked here: callers first test it against m_loaded, which SetContents gives
// the same size as the names.
CString CImageThumbnailsWnd::ItemPath(int index) const { return CombinePath(m_strFolder, m_names[index]); }

void CImageThumbnailsWnd::ScheduleLoading()
{
    // The flag keeps a running timer from being set again, which would restart its interval. The
    // timer repeats by itself until OnTimer finds nothing pending.
    if (!m_bLoadingScheduled && GetSafeHwnd() != nullptr && CountVisiblePending() > 0) {
        m_bLoadingScheduled = TRUE;
        SetTimer(LOAD_TIMER, LOAD_TIMER_MILLISECONDS, nullptr);
    }
}

int CImageThumbnailsWnd::CountVisiblePending() const
{
    int pending = 0;
    const int columns = std::max(m_nColumns, 1);
    // Partly shown rows are included and the short last row is cut off: with 4 columns, top row 2,
    // 3 touched rows and 18 items, this covers indexes 8 to 17.
    const int last = std::min(m_nItemCount, (m_nTopRow + m_nRowsTouched) * columns);
    for (int index = m_nTopRow * columns; index < last; index++) {
        if (static_cast<size_t>(index) < m_loaded.size() && !m_loaded[static_cast<size_t>(index)])
            pending++;
    }
    return pending;
}

// Goes through the rows on screen only, from the current top row, so a scroll between two ticks
// redirects the reading at once.
int CImageThumbnailsWnd::LoadPendingPictures(int budgetMilliseconds)
{
    const DWORD start = GetTickCount();
    const int columns = std::max(m_nColumns, 1);
    const int first = m_nTopRow * columns;
    const int last = std::min(m_nItemCount, (m_nTopRow + m_nRowsTouched) * columns);
    for (int index = first; index < last; index++) {
        // Checked before each picture, never during one, so a single slow file can exceed the
        // budget, and a budget of 0 reads nothing. The unsigned difference stays right when the
        // tick count wraps round.
        if (static_cast<int>(GetTickCount() - start) >= budgetMilliseconds)
            break;
        if (static_cast<size_t>(index) >= m_loaded.size() || m_loaded[static_cast<size_t>(index)])
            continue;
        // Read once into the shared cache; the cell takes it from there when drawn.
        CCachedImageRef ref;
        AcquireThumbnail(ref, ItemPath(index), m_nResolution);
        // Set even when the read failed. Otherwise an unreadable file would stay pending, be tried
        // on each tick and keep the timer running.
        m_loaded[static_cast<size_t>(index)] = true;
        InvalidateItem(index);
    }
    return CountVisiblePending();
}

void CImageThumbnailsWnd::OnTimer(UINT_PTR id)
{
    if (id != LOAD_TIMER) {
        CMyWnd::OnTimer(id);
        return;
    }
    if (LoadPendingPictures(LOAD_SLICE_MILLISECONDS) == 0) {
        KillTimer(LOAD_TIMER);
        // Cleared together with the timer, so that the next scroll or layout can start loading
        // again.
        m_bLoadingScheduled = FALSE;
    }
}

void CImageThumbnailsWnd::OnPaint()
{
    // Must be constructed before any return: it validates the update region, without which Windows
    // would keep sending WM_PAINT.
    CPaintDC dc(this);
    CRect update;
    dc.GetClipBox(&update);
    if (m_nCellHeight <= 0 || m_nCellWidth <= 0 || m_nColumns < 1)
        return;
    CRect client;
    GetClientRect(&client);
    dc.FillSolidRect(&client, ::GetSysColor(COLOR_BTNFACE));
    const int firstRow = m_nTopRow + update.top / m_nCellHeight;
    // The bottom edge is exclusive, so when it falls on a cell boundary one row more is visited,
    // which does no harm.
    const int lastRow = m_nTopRow + update.bottom / m_nCellHeight;
    for (int row = firstRow; row <= lastRow; row++) {
        for (int column = 0; column < m_nColumns; column++) {
            const int index = column + row * m_nColumns;
            // Indexes only rise from here on, so the first one past the end finishes the painting.
            if (index < 0 || index >= m_nItemCount)
                return;
            const CRect cell = GetCellRect(index);
            if (cell.right > update.left && cell.left < update.right)
                DrawCell(&dc, index, cell);
        }
    }
}

void CImageThumbnailsWnd::DrawCell(CDC* dc, int index, const CRect& cell)
{
    dc->FillSolidRect(&cell, ::GetSysColor(COLOR_BTNFACE));
    DrawDoubleFrame(dc, cell);
    CRect inner(cell);
    inner.DeflateRect(2, 2);
    CRect pictureArea(inner);
    // The caption is measured first, since a long name wraps to several lines, and the picture
    // gets the rest. In a cell of 120 by 120 the inside is 116 square; a caption 26 high leaves
    // 116 by 88, and the border reduces that to 110 by 82.
    if (inner.Width() > CAPTION_MARGIN) {
        CFont font;
        font.CreateStockObject(DEFAULT_GUI_FONT);
        CFont* old = dc->SelectObject(&font);
        const CString name = GetCaption(index);
        CRect measured(0, 0, inner.Width() - CAPTION_MARGIN, 0);
        dc->DrawText(name, &measured, DT_CALCRECT | DT_WORDBREAK | DT_CENTER | DT_NOPREFIX);
        // Drawn across the full inner width, wider than the width it was measured for, so the text
        // does not wrap into more lines than were allowed for.
        CRect caption(inner.left, inner.bottom - measured.Height(), inner.right, inner.bottom);
        const int oldMode = dc->SetBkMode(TRANSPARENT);
        dc->SetTextColor(::GetSysColor(COLOR_BTNTEXT));
        dc->DrawText(name, &caption, DT_WORDBREAK | DT_CENTER | DT_NOPREFIX);
        dc->SetBkMode(oldMode);
        // The former font must be back in the device context before the local font object goes out
        // of scope.
        dc->SelectObject(old);
        pictureArea.bottom -= measured.Height() + 2;
    }
    if (pictureArea.Width() > 2 * PICTURE_BORDER && pictureArea.Height() > 2 * PICTURE_BORDER) {
        // Highlight colour marks the selection while this window has the focus, shadow colour
        // while it does not. Other cells get the ring in the background colour, so the picture
        // keeps its size when the selection moves.
        const COLORREF border = ::GetSysColor(index == m_nSelection && GetFocus() == this ? COLOR_HIGHLIGHT
                                              : index == m_nSelection                     ? COLOR_BTNSHADOW
                                                                                          : COLOR_BTNFACE);
        for (int i = 0; i < PICTURE_BORDER; i++) {
            CRect ring(pictureArea);
            ring.DeflateRect(i, i);
            dc->Draw3dRect(&ring, border, border);
        }
        pictureArea.DeflateRect(PICTURE_BORDER, PICTURE_BORDER);
    }
    // A picture not read yet is left to the loader: the cell shows it soon.
    if (static_cast<size_t>(index) >= m_loaded.size() || !m_loaded[static_cast<size_t>(index)] ||
        pictureArea.IsRectEmpty())
        return;
    CCachedImageRef ref;
    // A file that could not be read ends here, with its frame and caption already drawn.
    if (!AcquireThumbnail(ref, ItemPath(index), m_nResolution))
        return;
    CImage* image = ref.GetImage();
    if (image == nullptr || !image->HasPicture())
        return;
    const CSize size =
        FitSizeToPhysicalAspect(dc, pictureArea.Size(), image->GetNaturalWidth(), image->GetNaturalHeight());
    const CRect placed = AlignRectInRect(size.cx, size.cy, pictureArea, 0, 0, 0);
    if (!placed.IsRectEmpty())
        image->Draw(dc, placed);
}

void CImageThumbnailsWnd::OnSize(UINT type, int cx, int cy)
{
    CMyWnd::OnSize(type, cx, cy);
    RecalcLayout();
}

// Inside a dialog the arrow keys would otherwise move the focus to another control; Tab and Enter
// stay with the dialog.
UINT CImageThumbnailsWnd::OnGetDlgCode() { return DLGC_WANTARROWS; }

void CImageThumbnailsWnd::OnKeyDown(UINT key, UINT repeats, UINT flags)
{
    // Enter, Escape and, while nothing is selected, all keys go to the base class. Past this point
    // the selection is at least 0.
    if (key == VK_RETURN || key == VK_ESCAPE || m_nSelection < 0) {
        CMyWnd::OnKeyDown(key, repeats, flags);
        return;
    }
    const int selection = m_nSelection, columns = std::max(m_nColumns, 1), count = m_nItemCount;
    const bool control = (::GetKeyState(VK_CONTROL) & 0x8000) != 0;
    int position = selection;
    switch (key) {
        case VK_LEFT: position = selection - 1; break;
        case VK_RIGHT: position = selection + 1; break;
        case VK_UP:
            if (selection - columns < 0)
                return;
            position = selection - columns;
            break;
        case VK_DOWN:
            // Moves only when a cell lies directly below: with 10 items in 4 columns, Down on
            // index 7 stays put, although row 2 holds 8 and 9.
            if (selection + columns >= count)
                return;
            position = selection + columns;
            break;
        case VK_PRIOR:
            position = selection - columns * m_nVisibleRows;
            // Steps back a row at a time, which keeps the column: with 4 columns and 3 visible
            // rows, index 6 goes to -6, then -2, then 2. Page Down mirrors this from the other
            // end.
            while (position < 0)
                position += columns;
            break;
        case VK_NEXT:
            position = selection + columns * m_nVisibleRows;
            while (position >= count)
                position -= columns;
            break;
        case VK_HOME: position = control ? 0 : selection - selection % columns; break;
        // Without Ctrl, goes to the end of the row: index 5 of 4 columns gives 7. In a short last
        // row the result can pass the end, and the clamp below corrects it.
        case VK_END: position = control ? count - 1 : selection + columns - selection % columns - 1; break;
        default: break;
    }
    // std::clamp needs an upper bound of at least 0. An empty list meets this by having no
    // selection, which returned above.
    position = std::clamp(position, 0, count - 1);
    if (position != selection)
        Select(position);
}

void CImageThumbnailsWnd::OnKeyUp(UINT, UINT, UINT) {}

// A press on empty space makes HitTest return -1 and so clears the selection. A press on the
// cut-off bottom row also scrolls that row fully into view, through Select.
void CImageThumbnailsWnd::PressAt(CPoint point)
{
    if (GetFocus() != this)
        SetFocus();
    Select(HitTest(point));
}

void CImageThumbnailsWnd::OnLButtonDown(UINT, CPoint point) { PressAt(point); }

void CImageThumbnailsWnd::OnRButtonDown(UINT, CPoint point) { PressAt(point); }

void CImageThumbnailsWnd::OnLButtonDblClk(UINT, CPoint) {}

void CImageThumbnailsWnd::OnSetFocus(CWnd* oldWindow)
{
    CMyWnd::OnSetFocus(oldWindow);
    // The ring's colour depends on the focus, so the selected cell is repainted when the focus
    // comes and again when it goes.
    InvalidateItem(m_nSelection);
}

void CImageThumbnailsWnd::OnKillFocus(CWnd* newWindow)
{
    CMyWnd::OnKillFocus(newWindow);
    InvalidateItem(m_nSelection);
}

void CImageThumbnailsWnd::OnVScroll(UINT code, UINT position, CScrollBar*)
{
    const int maximum = ScrollMaximum();
    if (maximum < 1)
        return;
    int row = m_nTopRow;
    switch (code) {
        case SB_LINEUP: row -= 1; break;
        case SB_LINEDOWN: row += 1; break;
        case SB_PAGEUP: row -= m_nVisibleRows; break;
        case SB_PAGEDOWN: row += m_nVisibleRows; break;
        // The grid follows the thumb while it is dragged, so the final thumb position needs no
        // case of its own.
        case SB_THUMBTRACK: row = static_cast<int>(position); break;
        case SB_TOP: row = 0; break;
        case SB_BOTTOM: row = maximum; break;
        default: return;
    }
    SetTopRow(std::clamp(row, 0, maximum));
}
