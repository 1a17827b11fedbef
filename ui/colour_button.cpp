/*
 * Lets the user pick a colour: a button opens a popup grid, and a neighbouring field shows the
 * choice by background and name. HandleClick disables button and field and creates the popup,
 * where mouse and arrow keys move a hot item that also sets the current colour. Accepting sends
 * that colour to the owner, whose OnPopupValue stores it; cancelling only reports the close, and
 * both replies enable the button again. Drawing, hit testing and key movement share one item
 * numbering, with cells from 0 and negative numbers for the text entries.
 */
#include "ui/colour_button.h"

#include "foundation/named_colours.h"
#include "foundation/program_globals.h"
#include "foundation/term_expansion.h"
#include "platform/gui/dc.h"
#include "platform/gui/file_dialog.h"
#include "platform/gui/gdi_object.h"
#include "platform/gui/paint_dc.h"
#include "platform/gui/sys_colors.h"
#include "platform/gui/window_api.h"
#include "platform/gui/window_styles.h"
#include "ui/my_tool_tip_ctrl.h"
#include "ui/settings.h"
#include "ui/system_colours.h"
#include "ui/ui_globals.h"

#include <algorithm>
#include <cstring>

namespace {

// 11 by 5 gives 55 places for 49 colours, so the last row ends after its fifth cell, item 48.
const int kColumns = 11;
const int kRows = 5;
const DWORD kPopupStyle = WS_POPUP | WS_VISIBLE | WS_BORDER;

CFont* DialogFont()
{
    if (g_pDialogFont != nullptr)
        return g_pDialogFont;
    return CFont::FromHandle(static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT)));
}

// The midpoint of the strongest and weakest channel, from 0 to 1: RGB(255, 0, 0) gives 0.5 and
// RGB(200, 200, 200) about 0.78. UpdateField switches the text colour above 0.6.
double Lightness(COLORREF colour)
{
    int r = GetRValue(colour), g = GetGValue(colour), b = GetBValue(colour);
    int high = std::max({r, g, b}), low = std::min({r, g, b});
    return (high + low) / 2.0 / 255.0;
}


} // namespace

CString GetNamedColourText(COLORREF colour)
{
    for (int i = 0; i < NAMED_COLOUR_COUNT; ++i) {
        if (g_aNamedColours[i].colour == colour)
            return ExpandTermsText(g_aNamedColours[i].name);
    }
    return g_bAmericanEnglish ? "Custom Color" : "Custom Colour";
}

int NextColourItem(int hot, UINT key, BOOL hasDefault, BOOL hasOther)
{
    const int last = NAMED_COLOUR_COUNT - 1;
    // The text entries and "none" have no row or column; the cases below deal with negative items
    // before they use either value.
    int row = hot >= 0 ? hot / kColumns : hot;
    int column = hot >= 0 ? hot % kColumns : hot;
    auto before = [&]() { // what lies before the first cell
        return hasDefault ? COLOUR_ITEM_DEFAULT : hasOther ? COLOUR_ITEM_OTHER : last;
    };
    auto after = [&]() { // what lies after the last cell
        return hasOther ? COLOUR_ITEM_OTHER : hasDefault ? COLOUR_ITEM_DEFAULT : 0;
    };
    // Items form a ring: default entry, cells 0 to 48, Other, then the default again, with absent
    // entries skipped. With nothing hot, Left and Up act as if before the first cell, Right and
    // Down as if past the last.
    switch (key) {
        case VK_LEFT:
            if (hot == COLOUR_ITEM_DEFAULT)
                return hasOther ? COLOUR_ITEM_OTHER : last;
            if (hot == COLOUR_ITEM_OTHER)
                return last;
            if (hot < 0 || (row == 0 && column == 0))
                return before();
            // From the first column this goes to the end of the row above: item 22 is row 2,
            // column 0, and becomes 1 * 11 + 10 = 21.
            return column > 0 ? hot - 1 : (row - 1) * kColumns + kColumns - 1;
        case VK_UP:
            if (hot == COLOUR_ITEM_DEFAULT)
                return hasOther ? COLOUR_ITEM_OTHER : last;
            if (hot == COLOUR_ITEM_OTHER)
                return last;
            if (hot < 0 || row == 0)
                return before();
            return hot - kColumns;
        case VK_RIGHT:
            if (hot == COLOUR_ITEM_DEFAULT)
                return 0;
            if (hot == COLOUR_ITEM_OTHER)
                return hasDefault ? COLOUR_ITEM_DEFAULT : 0;
            if (hot < 0 || hot + 1 > last)
                return after();
            return hot + 1;
        case VK_DOWN:
            if (hot == COLOUR_ITEM_DEFAULT)
                return 0;
            if (hot == COLOUR_ITEM_OTHER)
                return hasDefault ? COLOUR_ITEM_DEFAULT : 0;
            // Down from 37 reaches 48, but from 38 it would reach 49, past the last cell, so it
            // leaves the grid.
            if (hot < 0 || hot + kColumns > last)
                return after();
            return hot + kColumns;
        default: return hot;
    }
}

// -------------------------------------------------------------- CColourButton

CColourButton::CColourButton() : m_crColour(0), m_pCustomColours(nullptr) { m_pClickHandler = this; }

BOOL CColourButton::Attach(CMyToolTipCtrl* toolTip, const char* helpText, HWND button, COLORREF* customColours,
                           const char* defaultText)
{
    if (!SubclassWindow(button))
        return FALSE;
    // The field is found as the window just before the button in sibling order, so the dialog must
    // keep the two adjacent. Without a field the button still works and UpdateField does nothing.
    HWND field = ::GetWindow(button, GW_HWNDPREV);
    if (field != nullptr && m_field.SubclassWindow(field))
        m_field.m_bDeselectOnFocus = TRUE;
    m_strDefaultText = defaultText != nullptr ? defaultText : "";
    SetImage(1351, RGB(255, 0, 255), 16, 15, 6656, 6656);
    // Only the pointer is kept, so the array must stay alive as long as the button uses it. It
    // holds 16 colours, and null removes the Other entry from the popup.
    m_pCustomColours = customColours;
    CString help(helpText != nullptr ? helpText : "");
    if (!help.IsEmpty())
        help += "\r\n\r\n";
    help += "Click the button on the right to change the ~colour~.";
    SetHelpTexts(toolTip, TRUE, help, "Click here to select a ~colour~.");
    UpdateField();
    return TRUE;
}

void CColourButton::SetColour(COLORREF colour)
{
    m_crColour = colour;
    UpdateField();
}

void CColourButton::UpdateField()
{
    if (m_field.GetSafeHwnd() == nullptr)
        return;
    CString text;
    if (m_crColour == COLOUR_DEFAULT) {
        m_field.SetBkColour(GetSystemColour(COLOR_WINDOW));
        m_field.SetTextColour(GetSystemColour(COLOR_WINDOWTEXT));
        text = m_strDefaultText.IsEmpty() ? CString("Default") : m_strDefaultText;
    } else {
        m_field.SetBkColour(m_crColour);
        m_field.SetTextColour(GetSystemColour(Lightness(m_crColour) > 0.6 ? COLOR_WINDOWTEXT : COLOR_WINDOW));
        text = GetNamedColourText(m_crColour);
    }
    m_field.SetWindowText(text);
}

BOOL CColourButton::HandleClick(CMyButton*)
{
    // Disabled while the popup is open so that a second click cannot open another; OnPopupValue or
    // OnPopupClosed enables both again.
    EnableWithField(FALSE);
    CRect r;
    GetWindowRect(&r);
    new CColourPopupWnd(r.left, r.bottom, r.left, r.top, this, m_crColour, m_pCustomColours, m_strDefaultText);
    return TRUE;
}

void CColourButton::OnPopupValue(WPARAM, LPARAM lParam)
{
    SetColour(static_cast<COLORREF>(lParam));
    EnableWithField(TRUE);
}

void CColourButton::OnPopupClosed(WPARAM, LPARAM) { EnableWithField(TRUE); }

// ------------------------------------------------------------ CColourPopupWnd

BEGIN_MESSAGE_MAP(CColourPopupWnd, CPopupWnd)
    ON_WM_PAINT()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONUP()
    ON_WM_KEYDOWN()
END_MESSAGE_MAP()

CColourPopupWnd::CColourPopupWnd(int x, int y, int, int anchorY, CWnd* owner, COLORREF colour, COLORREF* customColours,
                                 const char* defaultText)
    : m_pOwner(owner), m_nColumns(kColumns), m_nRows(kRows), m_nEdgeWidth(::GetSystemMetrics(SM_CXEDGE)),
      m_nEdgeHeight(::GetSystemMetrics(SM_CYEDGE)), m_nHotItem(COLOUR_ITEM_NONE), m_nInitialItem(COLOUR_ITEM_NONE),
      m_strDefaultText(defaultText != nullptr ? defaultText : ""), m_crInitial(colour), m_crCurrent(colour),
      m_nCellShift(0), m_pCustomColours(customColours)
{
    if (customColours != nullptr)
        m_strOtherText = g_bAmericanEnglish ? "Other Colors..." : "Other Colours...";
    m_nCellWidth = std::max(18, 2 * m_nEdgeWidth + 7);
    m_nCellHeight = std::max(18, 2 * m_nEdgeHeight + 7);

    CSize text(0, 0);
    if (!m_strDefaultText.IsEmpty() || !m_strOtherText.IsEmpty()) {
        CDC dc;
        dc.CreateCompatibleDC(nullptr);
        CFont* old = dc.SelectObject(DialogFont());
        CSize a = dc.GetTextExtent(m_strDefaultText), b = dc.GetTextExtent(m_strOtherText);
        dc.SelectObject(old);
        text = CSize(std::max(a.cx, b.cx) + 2 * m_nEdgeWidth, std::max(a.cy, b.cy) + 2 * m_nEdgeHeight);
    }
    int width = kColumns * m_nCellWidth + 2 * m_nEdgeWidth;
    int height = kRows * m_nCellHeight + 2 * m_nEdgeHeight;
    if (!m_strDefaultText.IsEmpty()) {
        width = std::max(width, static_cast<int>(text.cx));
        m_rectDefault = CRect(CPoint(m_nEdgeWidth, m_nEdgeHeight), CSize(width - 2 * m_nEdgeWidth, text.cy));
        height += text.cy + 3 * m_nEdgeHeight;
        // Pushes the grid below the default entry. With 2-pixel edges and a text height of 17, the
        // entry spans 2 to 19, the shift is 23 and the first row starts at 25.
        m_nCellShift = m_rectDefault.bottom + 2 * m_nEdgeHeight;
    }
    if (!m_strOtherText.IsEmpty()) {
        width = std::max(width, static_cast<int>(text.cx));
        m_rectOther = CRect(CPoint(m_nEdgeWidth, height + m_nEdgeHeight), CSize(width - 2 * m_nEdgeWidth, text.cy));
        height += text.cy + 2 * m_nEdgeHeight;
    }
    CRect frame(0, 0, width, height);
    ::AdjustWindowRectEx(&frame, kPopupStyle, FALSE, 0);
    CRect window = FitRectToWorkArea(x, y, anchorY, frame.Width(), frame.Height());

    // The item shown sunken is the default entry, else the cell with the same colour, else Other,
    // which then stands for a custom colour. It stays COLOUR_ITEM_NONE when nothing matches and
    // the popup offers no Other.
    if (colour == COLOUR_DEFAULT && !m_strDefaultText.IsEmpty()) {
        m_nInitialItem = COLOUR_ITEM_DEFAULT;
    } else {
        for (int i = 0; i < NAMED_COLOUR_COUNT && m_nInitialItem == COLOUR_ITEM_NONE; ++i) {
            if (g_aNamedColours[i].colour == colour)
                m_nInitialItem = i;
        }
        if (m_nInitialItem == COLOUR_ITEM_NONE && !m_strOtherText.IsEmpty())
            m_nInitialItem = COLOUR_ITEM_OTHER;
    }
    HWND ownerWnd = owner != nullptr ? owner->GetSafeHwnd() : nullptr;
    if (!CreateEx(0, m_strClassName, "", kPopupStyle, window.left, window.top, window.Width(), window.Height(),
                  ownerWnd, nullptr))
        return;
    // Both bases carry a window handle, and the mixin's copy can be set only once the window
    // exists.
    CPopupMixin::m_hWnd = CWnd::m_hWnd;
    UpdateWindow();
}

CRect CColourPopupWnd::GetItemRect(int item) const
{
    if (item == COLOUR_ITEM_DEFAULT)
        return m_rectDefault;
    if (item == COLOUR_ITEM_OTHER)
        return m_rectOther;
    // An empty rectangle for no item lets SetHotItem invalidate the old item without testing for
    // it.
    if (item < 0 || item >= NAMED_COLOUR_COUNT)
        return CRect();
    // Item 25 is row 2, column 3. With 18-pixel cells, 2-pixel edges and no default entry its top
    // left corner is at 3 * 18 + 2 = 56, 2 * 18 + 2 = 38.
    int row = item / kColumns, column = item % kColumns;
    return CRect(CPoint(column * m_nCellWidth + m_nEdgeWidth, row * m_nCellHeight + m_nEdgeHeight + m_nCellShift),
                 CSize(m_nCellWidth, m_nCellHeight));
}

int CColourPopupWnd::HitTest(CPoint point) const
{
    if (!m_strOtherText.IsEmpty() && m_rectOther.PtInRect(point))
        return COLOUR_ITEM_OTHER;
    if (!m_strDefaultText.IsEmpty() && m_rectDefault.PtInRect(point))
        return COLOUR_ITEM_DEFAULT;
    int y = point.y - m_nCellShift - m_nEdgeHeight;
    int x = point.x - m_nEdgeWidth;
    // Checked before dividing, because integer division rounds toward zero and -5 / 18 would count
    // as row 0.
    if (x < 0 || y < 0)
        return COLOUR_ITEM_NONE;
    int row = y / m_nCellHeight, column = x / m_nCellWidth;
    int cell = row * kColumns + column;
    // The column test keeps a point right of column 10 from wrapping into the next row, and the
    // last test rejects the unused places of the final row.
    if (row < kRows && column < kColumns && cell < NAMED_COLOUR_COUNT)
        return cell;
    return COLOUR_ITEM_NONE;
}

void CColourPopupWnd::SetHotItem(int item)
{
    int old = m_nHotItem;
    m_nHotItem = item;
    if (GetSafeHwnd() != nullptr) {
        CRect a = GetItemRect(old), b = GetItemRect(item);
        InvalidateRect(&a, FALSE);
        InvalidateRect(&b, FALSE);
    }
    // Other leaves m_crCurrent alone; its colour is known only after the dialog in CloseAccepted.
    if (item == COLOUR_ITEM_DEFAULT)
        m_crCurrent = COLOUR_DEFAULT;
    else if (item >= 0 && item < NAMED_COLOUR_COUNT)
        m_crCurrent = g_aNamedColours[item].colour;
}

void CColourPopupWnd::DrawItem(CDC* dc, int item)
{
    CRect r = GetItemRect(item);
    BOOL hot = item == m_nHotItem;
    BOOL initial = item == m_nInitialItem && !hot;
    if (item >= 0) {
        dc->FillSolidRect(&r, GetSystemColour(initial ? COLOR_BTNHIGHLIGHT : COLOR_INFOBK));
        if (hot)
            dc->DrawEdge(&r, EDGE_RAISED, BF_RECT);
        else if (initial)
            dc->DrawEdge(&r, EDGE_SUNKEN, BF_RECT);
        CRect inner = r;
        inner.DeflateRect(m_nEdgeWidth + 1, m_nEdgeHeight + 1);
        dc->FillSolidRect(&inner, GetSystemColour(COLOR_BTNSHADOW));
        inner.DeflateRect(1, 1);
        dc->FillSolidRect(&inner, g_aNamedColours[item].colour);
        return;
    }
    dc->FillSolidRect(&r, GetSystemColour(COLOR_BTNFACE));
    CRect inner = r;
    inner.DeflateRect(1, 1);
    dc->FillSolidRect(&inner, GetSystemColour(initial ? COLOR_3DLIGHT : COLOR_BTNFACE));
    if (hot)
        dc->DrawEdge(&r, BDR_RAISEDINNER, BF_RECT);
    else if (initial)
        dc->DrawEdge(&r, BDR_SUNKENOUTER, BF_RECT);
    CFont* old = dc->SelectObject(DialogFont());
    int mode = dc->SetBkMode(TRANSPARENT);
    dc->DrawText(item == COLOUR_ITEM_DEFAULT ? m_strDefaultText : m_strOtherText, &r,
                 DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    dc->SetBkMode(mode);
    dc->SelectObject(old);
}

void CColourPopupWnd::OnPaint()
{
    CPaintDC dc(this);
    if (!m_strDefaultText.IsEmpty())
        DrawItem(&dc, COLOUR_ITEM_DEFAULT);
    for (int i = 0; i < NAMED_COLOUR_COUNT; ++i)
        DrawItem(&dc, i);
    if (!m_strOtherText.IsEmpty())
        DrawItem(&dc, COLOUR_ITEM_OTHER);
}

void CColourPopupWnd::OnMouseMove(UINT nFlags, CPoint point)
{
    int item = HitTest(point);
    // Leaving the items keeps the last hot one, so the popup keeps a current choice.
    if (item != COLOUR_ITEM_NONE && item != m_nHotItem)
        SetHotItem(item);
    CPopupWnd::OnMouseMove(nFlags, point);
}

void CColourPopupWnd::OnLButtonUp(UINT nFlags, CPoint point)
{
    CPopupWnd::OnLButtonUp(nFlags, point);
    int item = HitTest(point);
    if (item != COLOUR_ITEM_NONE) {
        // The release may land on an item that no mouse move has reported, and CloseAccepted works
        // from the hot item.
        if (item != m_nHotItem)
            SetHotItem(item);
        CloseAccepted();
    }
}

void CColourPopupWnd::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    if (nChar == VK_LEFT || nChar == VK_RIGHT || nChar == VK_UP || nChar == VK_DOWN)
        SetHotItem(NextColourItem(m_nHotItem, nChar, !m_strDefaultText.IsEmpty(), !m_strOtherText.IsEmpty()));
    CPopupWnd::OnKeyDown(nChar, nRepCnt, nFlags);
}

void CColourPopupWnd::CloseAccepted()
{
    if (m_nHotItem == COLOUR_ITEM_OTHER) {
        // The colour dialog takes the focus, which would otherwise close the popup while this
        // method is still running.
        m_bCloseOnFocusLoss = FALSE;
        COLORREF before[16] = {};
        // The dialog edits the caller's array in place, so a copy is needed to see a change.
        // Changed custom colours mark the settings even when the dialog is cancelled.
        if (m_pCustomColours != nullptr)
            memcpy(before, m_pCustomColours, sizeof(before));
        CColorDialog dialog(m_crInitial, CC_FULLOPEN | CC_ANYCOLOR, GetParent());
        dialog.m_cc.lpCustColors = m_pCustomColours;
        INT_PTR result = dialog.DoModal();
        if (m_pCustomColours != nullptr && memcmp(before, m_pCustomColours, sizeof(before)) != 0)
            g_bSettingsChanged = TRUE;
        m_bCloseOnFocusLoss = TRUE;
        if (result != IDOK) {
            CloseCancelled();
            return;
        }
        m_crCurrent = dialog.GetColor();
    }
    // The value goes out before the base closes the popup. If no item was ever hot, it is still
    // the colour the popup opened with.
    NotifyValue(m_pOwner, 0, static_cast<LPARAM>(m_crCurrent));
    CPopupWnd::CloseAccepted();
}

void CColourPopupWnd::CloseCancelled()
{
    NotifyClosed(m_pOwner);
    CPopupWnd::CloseCancelled();
}
