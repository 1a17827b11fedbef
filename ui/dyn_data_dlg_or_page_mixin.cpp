/*
 * Turns a list of items into live controls and keeps track of them. CreateItemControls must run
 * first: it loads the prototypes, sets the font and restarts the control ids, all of which
 * CreatePrototype relies on, also when LayOut makes the group boxes. LayOut then measures the
 * items, lets layout cursors choose their places and records the separator lines that
 * PaintSeparators draws later. A change travels from NoteCommand, which marks the item and posts a
 * message, to TakeChangedItems, which collects and clears the marks. Clear removes the windows so
 * that the cycle can start again.
 */
#include "ui/dyn_data_dlg_or_page_mixin.h"

#include "platform/gui/data_exchange.h"
#include "platform/gui/dc.h"
#include "platform/gui/gdi_object.h"
#include "platform/gui/sys_colors.h"
#include "platform/gui/wnd.h"
#include "ui/control_metrics.h"
#include "ui/system_colours.h"

#include <algorithm>

// A window's rectangle in its parent's client area.
static CRect RectInParent(HWND h)
{
    CRect rc;
    ::GetWindowRect(h, &rc);
    ::MapWindowPoints(nullptr, ::GetParent(h), reinterpret_cast<LPPOINT>(&rc), 2);
    return rc;
}

// ---------------------------------------------------------------- items
typedef CDynDataDlgOrPageMixin::CDynDataDlgOrPageMixinItem CDynItem;

BOOL CDynItem::CreateControls(CWnd*, CDynDataDlgOrPageMixin*, CWnd*) { return TRUE; }

void CDynItem::OnLayoutDone(CWnd*, CDynDataDlgOrPageMixin*) {}

void CDynItem::DestroyControls(CWnd*) { m_aControls.DestroyAll(); }

void CDynItem::EnableControls(BOOL enable) { m_aControls.EnableAll(enable); }

void CDynItem::SetFocus()
{
    // Labels and disabled controls are passed over; if nothing qualifies, the focus stays where it
    // was.
    for (INT_PTR i = 0; i < m_aControls.GetSize(); ++i) {
        if (::IsWindowEnabled(m_aControls[i]) && (::GetWindowLong(m_aControls[i], GWL_STYLE) & WS_TABSTOP)) {
            ::SetFocus(m_aControls[i]);
            return;
        }
    }
}

void CDynItem::DoDataExchange(CDataExchange*) {}

// Handles whose window is gone are skipped. An item without live windows gives an empty box, so
// GetSize reports 0 by 0 for it.
CRect CDynItem::GetControlsRect() const
{
    CRect box(0, 0, 0, 0);
    BOOL first = TRUE;
    for (INT_PTR i = 0; i < m_aControls.GetSize(); ++i) {
        HWND h = m_aControls[i];
        if (!::IsWindow(h))
            continue;
        CRect rc = RectInParent(h);
        if (first)
            box = rc;
        else
            box.UnionRect(&box, &rc);
        first = FALSE;
    }
    return box;
}

void CDynItem::GetSize(SIZE* pSize)
{
    CRect rc = GetControlsRect();
    pSize->cx = rc.Width();
    pSize->cy = rc.Height();
}

void CDynItem::MoveTo(int x, int y)
{
    // The box is measured once, before anything moves, so all controls shift by the same offset
    // and keep their arrangement. With the box at (10, 20) and a target of (50, 20), a control at
    // (30, 24) goes to (70, 24).
    CRect box = GetControlsRect();
    for (INT_PTR i = 0; i < m_aControls.GetSize(); ++i) {
        HWND h = m_aControls[i];
        if (!::IsWindow(h))
            continue;
        CRect rc = RectInParent(h);
        rc.OffsetRect(x - box.left, y - box.top);
        ::MoveWindow(h, rc.left, rc.top, rc.Width(), rc.Height(), TRUE);
    }
}

void CDynItem::SetColumnWidths(int, int) {}

BOOL CDynItem::OwnsNotification(UINT, UINT) { return TRUE; }

void CDynItem::OnChanged(UINT, WPARAM, LPARAM) {}

void CDynItem::PaintSelfDrawingPart(CDC*) {}

void CDynItem::RefreshSelfDrawingPart() {}

// ---------------------------------------------------------------- mixin
CDynDataDlgOrPageMixin::CDynDataDlgOrPageMixin(CWnd* pOwner, BOOL bPage)
    : m_pOwner(pOwner), m_pToolTip(nullptr), m_bPage(bPage), m_nUnitX(0), m_nUnitY(0), m_sizeButton(0, 0),
      m_sizeLayout(0, 0), m_bFirstExchange(TRUE), m_bSuppressNotifications(FALSE),
      m_nNextControlId(IDC_DYN_FIRST_GENERATED), m_pFont(nullptr), m_bLaidOut(FALSE)
{}

CDynDataDlgOrPageMixin::~CDynDataDlgOrPageMixin() { m_aItems.DeleteAll(); }

int CDynDataDlgOrPageMixin::AddItem(CItem* pItem) { return static_cast<int>(m_aItems.Add(pItem)); }

HWND CDynDataDlgOrPageMixin::CreatePrototype(UINT nPrototypeId, CWnd* pAfter, DWORD dwExtraStyle)
{
    // A missing prototype returns before an id is taken, so it leaves no gap in the numbering.
    int index = m_prototypes.FindControl(nPrototypeId);
    if (index < 0)
        return nullptr;
    return m_prototypes.CreateControlWindow(index, m_pOwner, m_pFont, pAfter, nullptr, TakeNextControlId(),
                                            dwExtraStyle);
}

// Finds the window that the next one is to follow, stepping back over items without controls.
// Chaining the windows this way makes the tab order follow the item order. Null means that no
// earlier item has a window.
HWND CDynDataDlgOrPageMixin::LastWindowBefore(int nItem) const
{
    for (int i = nItem - 1; i >= 0; --i) {
        const CHWndArray& controls = GetItem(i)->m_aControls;
        if (controls.GetSize() > 0)
            return controls[controls.GetSize() - 1];
    }
    return nullptr;
}

BOOL CDynDataDlgOrPageMixin::CreateItemControls()
{
    if (GetItemCount() == 0 || m_pOwner == nullptr)
        return FALSE;
    m_prototypes.Load(m_pOwner, MAKEINTRESOURCE(IDD_DYN_DATA_PROTOTYPES));
    // An owner created from the same resource, as CDynDataDlg is, already holds the prototypes as
    // real windows. They go, except OK and Cancel, before any control is generated, because the id
    // ranges overlap: the fourteenth generated id, 39352 + 13, equals that of the group box
    // prototype.
    for (int i = 0; i < m_prototypes.GetControlCount(); ++i) {
        UINT id = m_prototypes.GetControl(i)->m_wId;
        if (id == IDOK || id == IDCANCEL)
            continue;
        if (CWnd* w = m_pOwner->GetDlgItem(static_cast<int>(id)))
            w->DestroyWindow();
    }
    m_nNextControlId = IDC_DYN_FIRST_GENERATED;
    m_pFont = m_pOwner->GetFont();
    for (int i = 0; i < GetItemCount(); ++i) {
        HWND previous = LastWindowBefore(i);
        if (!GetItem(i)->CreateControls(m_pOwner, this, previous != nullptr ? CWnd::FromHandle(previous) : nullptr)) {
            // Starts with the failed item itself, since it may have created some of its controls
            // before giving up.
            for (int j = i; j >= 0; --j)
                GetItem(j)->DestroyControls(m_pOwner);
            return FALSE;
        }
    }
    return TRUE;
}

// The rectangle holds four widths, not a position. The fallback needs the units that LayOut sets
// at its start: units of 8 and 4 give margins of 8, 12, 8 and 4.
CRect CDynDataDlgOrPageMixin::GroupBoxMargins() const
{
    CRect rc(GetGroupBoxMarginLeft(), GetGroupBoxMarginTop(), GetGroupBoxMarginRight(), GetGroupBoxMarginBottom());
    // Margins that could not be measured follow the dialog units.
    if (rc.left <= 0 && rc.top <= 0)
        rc = CRect(m_nUnitX, 3 * m_nUnitY, m_nUnitX, m_nUnitY);
    return rc;
}

// Gives a run of items common label and control widths. The run ends with an item flagged as group
// end, or before one that starts a column, row or group. Items 140 and 130 wide with labels of 40
// and 60 yield a label width of 60 and a control width of 100, the larger of 100 and 70.
void CDynDataDlgOrPageMixin::AlignLabels(int nFrom)
{
    int n = GetItemCount();
    int last = nFrom;
    for (int i = nFrom; i < n; ++i) {
        last = i;
        if (GetItem(i)->m_dwFlags & DYNITEM_GROUP_END)
            break;
        if (i + 1 < n && (GetItem(i + 1)->m_dwFlags & (DYNITEM_NEW_COLUMN | DYNITEM_NEW_ROW | DYNITEM_GROUP_START)))
            break;
    }
    int cxLabel = 0, cxControl = 0;
    for (int i = nFrom; i <= last; ++i) {
        SIZE size{0, 0};
        GetItem(i)->GetSize(&size);
        cxLabel = std::max(cxLabel, GetItem(i)->m_cxLabel);
        cxControl = std::max(cxControl, static_cast<int>(size.cx) - GetItem(i)->m_cxLabel);
    }
    for (int i = nFrom; i <= last; ++i)
        GetItem(i)->SetColumnWidths(cxLabel, cxControl);
}

void CDynDataDlgOrPageMixin::LayOut()
{
    // The low word is the average character width of the system font; a width of 8 makes the
    // vertical unit 4.
    m_nUnitX = LOWORD(::GetDialogBaseUnits());
    m_nUnitY = m_nUnitX / 2;
    int n = GetItemCount();
    if (n == 0)
        return;
    RECT outerMargins{m_nUnitX, m_nUnitY, m_nUnitX, m_nUnitY};
    CDynDataLayoutCursor outer((GetItem(0)->m_dwFlags & DYNITEM_FLOW_ACROSS) != 0, outerMargins, m_nUnitX, m_nUnitY);
    m_aVertLines.clear();
    m_aHorzLines.clear();
    int i = 0;
    while (i < n) {
        CItem* item = GetItem(i);
        DWORD flags = item->m_dwFlags;
        if (!(flags & DYNITEM_GROUP_START)) {
            // Alignment precedes GetSize because SetColumnWidths may change how wide an item is.
            if (!outer.m_bAcross && (i == 0 || (flags & (DYNITEM_NEW_ROW | DYNITEM_NEW_COLUMN))))
                AlignLabels(i);
            SIZE size{0, 0};
            item->GetSize(&size);
            CPoint pos = outer.Place(size.cx, size.cy, (flags & DYNITEM_NEW_ROW) != 0,
                                     (flags & DYNITEM_NEW_COLUMN) != 0, (flags & DYNITEM_SEPARATOR) != 0);
            item->MoveTo(pos.x, pos.y);
            ++i;
            continue;
        }
        // A framed group: up to its end flag, and never into the next group.
        int end = i;
        while (end < n - 1 && !(GetItem(end)->m_dwFlags & DYNITEM_GROUP_END) &&
               !(GetItem(end + 1)->m_dwFlags & DYNITEM_GROUP_START))
            ++end;
        CRect margins = GroupBoxMargins();
        CDynDataLayoutCursor inner(TRUE, margins, m_nUnitX, m_nUnitY);
        // Positions are relative to the group's corner and are held back, because the outer cursor
        // can place the group only once its full size is known.
        std::vector<CPoint> positions;
        for (int k = i; k <= end; ++k) {
            DWORD f = GetItem(k)->m_dwFlags;
            if (!(flags & DYNITEM_NO_LABEL_ALIGN) && (k == i || (f & (DYNITEM_NEW_ROW | DYNITEM_NEW_COLUMN))))
                AlignLabels(k);
            SIZE size{0, 0};
            GetItem(k)->GetSize(&size);
            positions.push_back(inner.Place(size.cx, size.cy, (f & DYNITEM_NEW_ROW) != 0, (f & DYNITEM_NEW_COLUMN) != 0,
                                            (f & DYNITEM_SEPARATOR) != 0));
        }
        CSize groupSize = inner.GetSize();
        // The outer flow sees the group as a single block, steered by the flags of its first item.
        CPoint group = outer.Place(groupSize.cx, groupSize.cy, (flags & DYNITEM_NEW_ROW) != 0,
                                   (flags & DYNITEM_NEW_COLUMN) != 0, (flags & DYNITEM_SEPARATOR) != 0);
        for (int k = i; k <= end; ++k)
            GetItem(k)->MoveTo(group.x + positions[static_cast<size_t>(k - i)].x,
                               group.y + positions[static_cast<size_t>(k - i)].y);
        // Passing end + 1 finds the group's own last control, so the box comes after the controls
        // it surrounds.
        HWND after = LastWindowBefore(end + 1);
        HWND box = CreatePrototype(IDC_DYN_PROTO_GROUP_BOX, after != nullptr ? CWnd::FromHandle(after) : nullptr);
        if (box != nullptr) {
            ::SetWindowText(box, item->m_strLabel);
            ::MoveWindow(box, group.x, group.y, groupSize.cx, groupSize.cy, TRUE);
            // The box is kept apart from the items' controls, so it does not enlarge their
            // bounding boxes or move with them; Clear destroys it separately.
            m_aGroupBoxes.Add(box);
        }
        // The inner cursor's separators are relative to the group too, hence the shift. Their
        // length leaves out the margins: a group 200 high with margins of 16 and 8 gets lines of
        // 176.
        for (INT_PTR s = 0; s < inner.m_aVertSeparators.GetSize(); ++s)
            m_aVertLines.push_back({CPoint(group.x + inner.m_aVertSeparators[s], group.y + margins.top),
                                    groupSize.cy - margins.top - margins.bottom});
        for (INT_PTR s = 0; s < inner.m_aHorzSeparators.GetSize(); ++s)
            m_aHorzLines.push_back({CPoint(group.x + margins.left, group.y + inner.m_aHorzSeparators[s]),
                                    groupSize.cx - margins.left - margins.right});
        i = end + 1;
    }

    // Widened items reach the right edge of the widest item.
    int widest = 0;
    for (int k = 0; k < n; ++k) {
        SIZE size{0, 0};
        GetItem(k)->GetSize(&size);
        widest = std::max(widest, static_cast<int>(size.cx));
    }
    for (int k = 0; k < n; ++k) {
        if (!(GetItem(k)->m_dwFlags & DYNITEM_WIDEN))
            continue;
        const CHWndArray& controls = GetItem(k)->m_aControls;
        // Each control keeps its left edge and is resized to end at the widest width. With 300 as
        // the widest, one starting at 80 becomes 220 wide, and one starting beyond 300 gets 0
        // instead of a negative width.
        for (INT_PTR c = 0; c < controls.GetSize(); ++c) {
            CRect rc = RectInParent(controls[c]);
            ::MoveWindow(controls[c], rc.left, rc.top, std::max(0, widest - static_cast<int>(rc.left)), rc.Height(),
                         TRUE);
        }
    }

    CSize size = outer.GetSize();
    for (INT_PTR s = 0; s < outer.m_aVertSeparators.GetSize(); ++s)
        m_aVertLines.push_back({CPoint(outer.m_aVertSeparators[s], m_nUnitY), size.cy - 2 * m_nUnitY});
    for (INT_PTR s = 0; s < outer.m_aHorzSeparators.GetSize(); ++s)
        m_aHorzLines.push_back({CPoint(m_nUnitY, outer.m_aHorzSeparators[s]), size.cx - 2 * m_nUnitX});

    CWnd* ok = m_pOwner->GetDlgItem(IDOK);
    CWnd* cancel = m_pOwner->GetDlgItem(IDCANCEL);
    // A page carries no OK or Cancel of its own, so both windows are removed and the items alone
    // decide its size.
    if (m_bPage) {
        if (ok != nullptr)
            ok->DestroyWindow();
        if (cancel != nullptr)
            cancel->DestroyWindow();
        m_sizeLayout = size;
    } else {
        if (ok != nullptr) {
            CRect rc;
            ok->GetWindowRect(&rc);
            // The size is kept in a member because CDynDataDlg places the buttons again when a
            // minimum size applies.
            m_sizeButton = rc.Size();
        }
        int bw = m_sizeButton.cx, bh = m_sizeButton.cy;
        // Leaves room for both buttons even under narrow items. With buttons 75 wide and a unit of
        // 8 the minimum is 166, which puts OK at 8 and Cancel at 91.
        size.cx = std::max(static_cast<int>(size.cx), 2 * (bw + m_nUnitX));
        if (cancel != nullptr)
            cancel->MoveWindow(size.cx - bw, size.cy + m_nUnitY, bw, bh);
        if (ok != nullptr)
            ok->MoveWindow(size.cx - bw - m_nUnitX - bw, size.cy + m_nUnitY, bw, bh);
        m_sizeLayout = CSize(size.cx, size.cy + m_nUnitY + bh);
    }
    // Adds the right and bottom margin for dialogs and pages alike.
    m_sizeLayout += CSize(m_nUnitX, m_nUnitY);

    BOOL focused = FALSE;
    for (int k = 0; k < n; ++k) {
        CItem* item = GetItem(k);
        // Runs after the positions are final, so an item can rely on them here. Disabling follows
        // it, and only the first item not flagged as disabled is asked to take the focus.
        item->OnLayoutDone(m_pOwner, this);
        if (item->m_dwFlags & DYNITEM_DISABLED) {
            item->EnableControls(FALSE);
        } else if (!focused) {
            item->SetFocus();
            focused = TRUE;
        }
    }
    m_bLaidOut = TRUE;
}

void CDynDataDlgOrPageMixin::ExchangeItems(CDataExchange* pDX)
{
    // The buttons are attached once, on the first exchange, and only if their windows exist. The
    // handle test avoids subclassing a window already attached; Clear arms this step again.
    if (m_bFirstExchange) {
        m_bFirstExchange = FALSE;
        if (m_btnOK.m_hWnd == nullptr && m_pOwner->GetDlgItem(IDOK) != nullptr)
            m_btnOK.SubclassDlgItem(IDOK, m_pOwner);
        if (m_btnCancel.m_hWnd == nullptr && m_pOwner->GetDlgItem(IDCANCEL) != nullptr)
            m_btnCancel.SubclassDlgItem(IDCANCEL, m_pOwner);
    }
    for (int i = 0; i < GetItemCount(); ++i)
        GetItem(i)->DoDataExchange(pDX);
}

// Finds the item by window handle, not by control id. Menu and accelerator commands have no
// control handle in lParam and are ignored, as is everything while m_bSuppressNotifications is
// set. An item can decline through OwnsNotification, and the search then goes on.
BOOL CDynDataDlgOrPageMixin::NoteCommand(WPARAM wParam, LPARAM lParam)
{
    if (m_bSuppressNotifications || lParam == 0)
        return FALSE;
    HWND from = reinterpret_cast<HWND>(lParam);
    UINT code = HIWORD(wParam);
    UINT id = LOWORD(wParam);
    for (int i = 0; i < GetItemCount(); ++i) {
        CItem* item = GetItem(i);
        const CHWndArray& controls = item->m_aControls;
        BOOL mine = FALSE;
        for (INT_PTR c = 0; c < controls.GetSize() && !mine; ++c)
            mine = controls[c] == from;
        if (!mine || !item->OwnsNotification(code, id))
            continue;
        // The mark is still set, so a message is already on its way; further notifications until
        // TakeChangedItems runs merge into that one report.
        if (item->m_bChanged)
            return FALSE;
        item->m_bChanged = TRUE;
        item->OnChanged(WM_COMMAND, wParam, lParam);
        // Posted, not sent, so the dialog reacts after the control has finished its own
        // notification. If several items change first, the earliest message collects them all and
        // the later ones find an empty list.
        m_pOwner->PostMessage(WM_DYN_ITEM_CHANGED);
        return TRUE;
    }
    return FALSE;
}

std::vector<int> CDynDataDlgOrPageMixin::TakeChangedItems()
{
    std::vector<int> changed;
    for (int i = 0; i < GetItemCount(); ++i) {
        if (GetItem(i)->m_bChanged) {
            // Clearing the mark is what lets NoteCommand report this item again.
            GetItem(i)->m_bChanged = FALSE;
            changed.push_back(i);
        }
    }
    return changed;
}

void CDynDataDlgOrPageMixin::PaintSelfDrawingParts(CDC* pDC)
{
    // The kind decides, so overriding the paint method has no effect here unless m_nKind is set to
    // match.
    for (int i = 0; i < GetItemCount(); ++i)
        if (GetItem(i)->m_nKind == DYN_ITEM_SELF_DRAWING)
            GetItem(i)->PaintSelfDrawingPart(pDC);
}

void CDynDataDlgOrPageMixin::RefreshSelfDrawingParts()
{
    for (int i = 0; i < GetItemCount(); ++i)
        if (GetItem(i)->m_nKind == DYN_ITEM_SELF_DRAWING)
            GetItem(i)->RefreshSelfDrawingPart();
}

void CDynDataDlgOrPageMixin::PaintSeparators(CDC* pDC)
{
    COLORREF shadow = GetSystemColour(COLOR_BTNSHADOW);
    COLORREF light = GetSystemColour(COLOR_BTNHIGHLIGHT);
    // Each separator is two pixels thick, a shadow line with a highlight beside or below it, which
    // looks engraved.
    for (const Line& line : m_aVertLines) {
        pDC->FillSolidRect(line.start.x, line.start.y, 1, line.length, shadow);
        pDC->FillSolidRect(line.start.x + 1, line.start.y, 1, line.length, light);
    }
    for (const Line& line : m_aHorzLines) {
        pDC->FillSolidRect(line.start.x, line.start.y, line.length, 1, shadow);
        pDC->FillSolidRect(line.start.x, line.start.y + 1, line.length, 1, light);
    }
}

void CDynDataDlgOrPageMixin::Clear()
{
    // Items go in reverse order of creation.
    for (int i = GetItemCount() - 1; i >= 0; --i)
        GetItem(i)->DestroyControls(m_pOwner);
    m_aGroupBoxes.DestroyAll();
    // The button objects hold a handle only after ExchangeItems has attached them, so this also
    // works when no exchange has taken place.
    if (m_btnOK.m_hWnd != nullptr)
        m_btnOK.DestroyWindow();
    if (m_btnCancel.m_hWnd != nullptr)
        m_btnCancel.DestroyWindow();
    m_aVertLines.clear();
    m_aHorzLines.clear();
    m_bFirstExchange = TRUE;
    m_bLaidOut = FALSE;
}
