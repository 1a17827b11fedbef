/*
 * Adds colouring, text dragging, a larger editor and a popup menu to a plain edit control by
 * answering its window messages. One cached flag, m_bEnabled, says whether the text may be
 * changed. It is recomputed when the control is attached or created and after style or read-only
 * changes, and it decides whether a drag may move text or just copy it. A drag takes its text from
 * FillDataSource, and InsertData serves both the drop and the removal that ends a move. A second
 * flag, m_bSettingText, separates text set by the program from typing.
 */
#include "ui/my_edit.h"

#include "ui/my_menu.h"

#include "platform/gui/dc.h"
#include "platform/gui/dialog.h"
#include "platform/gui/frame_wnd.h"
#include "platform/gui/gdi_object.h"
#include "platform/gui/property_sheet.h"
#include "platform/gui/sys_colors.h"
#include "ui/multiline_text_edit_dlg.h"
#include "ui/system_colours.h"

IMPLEMENT_DYNAMIC(CMyEdit, CEdit)

COLORREF g_crDefaultPrintTextColour = 0xFF000000;

// The value 0xFF000000 can mark "not set" because RGB() leaves the top byte zero, so a black
// preference, 0x00000000, still counts as a choice. A null pDC gives black.
COLORREF GetTextColourForDC(CDC* pDC)
{
    if (g_crDefaultPrintTextColour != 0xFF000000)
        return g_crDefaultPrintTextColour;
    if (pDC != nullptr && pDC->GetDeviceCaps(TECHNOLOGY) == DT_RASDISPLAY)
        return GetSystemColour(COLOR_WINDOWTEXT);
    return RGB(0, 0, 0);
}

BEGIN_MESSAGE_MAP(CMyEdit, CEdit)
    ON_WM_CTLCOLOR_REFLECT()
    ON_WM_CREATE()
    ON_WM_SETFOCUS()
    ON_MESSAGE(WM_SETTEXT, &CMyEdit::OnSetText)
    ON_CONTROL_REFLECT_EX(EN_CHANGE, &CMyEdit::OnChange)
    ON_WM_LBUTTONDOWN()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONUP()
    ON_WM_CANCELMODE()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_RBUTTONDOWN()
    ON_MESSAGE(EM_SETREADONLY, &CMyEdit::OnSetReadOnly)
    ON_MESSAGE(WM_STYLECHANGED, &CMyEdit::OnStyleChanged)
END_MESSAGE_MAP()

CMyEdit::CMyEdit()
    : m_bNotifyOnSetText(FALSE), m_bCustomColours(FALSE), m_bOwnsBrush(FALSE), m_pBrush(nullptr),
      m_crBackground(GetSystemColour(COLOR_WINDOW)), m_crText(GetSystemColour(COLOR_WINDOWTEXT)),
      m_bDeselectOnFocus(FALSE), m_nMultilineEditorId(0), m_bAutoDelete(FALSE), m_bSettingText(FALSE)
{}

CMyEdit::~CMyEdit()
{
    if (m_bOwnsBrush)
        delete m_pBrush;
}

// Controls that come from a dialog template already exist when they are attached and so never
// deliver WM_CREATE here. This hook does the registration for them.
void CMyEdit::PreSubclassWindow()
{
    CEdit::PreSubclassWindow();
    Register(this);
    UpdateDropAllowed();
}

void CMyEdit::PostNcDestroy()
{
    CEdit::PostNcDestroy();
    // The window is gone by now, so the object may delete itself. Nothing may touch members after
    // this, and m_bAutoDelete suits just objects made with new.
    if (m_bAutoDelete)
        delete this;
}

COLORREF CMyEdit::SetBkColour(COLORREF colour)
{
    COLORREF previous = m_crBackground;
    m_crBackground = colour;
    // An owned brush is emptied and reused, since its old GDI handle has to go before a new one is
    // created. A brush the control does not own is left alone and replaced by an owned one, which
    // the destructor deletes.
    if (m_bOwnsBrush && m_pBrush != nullptr) {
        m_pBrush->DeleteObject();
    } else {
        m_pBrush = new CBrush;
        m_bOwnsBrush = TRUE;
    }
    m_pBrush->CreateSolidBrush(colour);
    m_bCustomColours = TRUE;
    if (GetSafeHwnd() != nullptr)
        Invalidate(TRUE);
    return previous;
}

COLORREF CMyEdit::SetTextColour(COLORREF colour)
{
    COLORREF previous = m_crText;
    m_crText = colour;
    // Custom colours need a brush for the background. Without one, SetBkColour is called with the
    // current background. It makes the brush, turns custom colours on and repaints.
    if (m_pBrush == nullptr) {
        SetBkColour(m_crBackground);
    } else if (GetSafeHwnd() != nullptr) {
        m_bCustomColours = TRUE;
        Invalidate(TRUE);
    }
    return previous;
}

HBRUSH CMyEdit::CtlColor(CDC* pDC, UINT)
{
    // A null brush from a reflected colour message leaves the colouring to the parent, so an edit
    // without custom colours keeps its usual look.
    if (!m_bCustomColours)
        return nullptr;
    pDC->SetTextColor(m_crText);
    pDC->SetBkColor(m_crBackground);
    return m_pBrush != nullptr ? static_cast<HBRUSH>(m_pBrush->GetSafeHandle()) : nullptr;
}

int CMyEdit::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CEdit::OnCreate(lpCreateStruct) == -1)
        return -1;
    if (!Register(this))
        return -1;
    UpdateDropAllowed();
    return 0;
}

void CMyEdit::OnSetFocus(CWnd* pOldWnd)
{
    CEdit::OnSetFocus(pOldWnd);
    if (m_bDeselectOnFocus) {
        // A start of -1 removes the selection without moving to other text. The caret is then
        // scrolled into view.
        SendMessage(EM_SETSEL, static_cast<WPARAM>(-1), static_cast<LPARAM>(-1));
        SendMessage(EM_SCROLLCARET);
    }
}

LRESULT CMyEdit::OnSetText(WPARAM, LPARAM)
{
    // Text set by the program notifies the parent only when asked to.
    m_bSettingText = TRUE;
    LRESULT result = Default();
    // Cleared before the parent is notified, because the WM_COMMAND below can be reflected back to
    // OnChange, which would swallow it while the flag is set. The explicit message also covers
    // multi-line edits, for which Windows sends no EN_CHANGE on WM_SETTEXT.
    m_bSettingText = FALSE;
    CWnd* parent = GetParent();
    if (m_bNotifyOnSetText && parent != nullptr)
        parent->SendMessage(WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), EN_CHANGE), reinterpret_cast<LPARAM>(GetSafeHwnd()));
    return result;
}

// TRUE ends the handling here and FALSE passes EN_CHANGE on to the parent.
BOOL CMyEdit::OnChange()
{
    // Typed changes reach the parent as well.
    return m_bSettingText;
}

void CMyEdit::OnLButtonDown(UINT nFlags, CPoint point)
{
    // The base class is not called for a Shift press, as it would extend the selection to the
    // click and so change the text about to be dragged.
    if (nFlags & MK_SHIFT) {
        if (GetFocus() != this)
            SetFocus();
        m_ptDragStart = point;
        m_bDragArmed = TRUE;
        return;
    }
    CEdit::OnLButtonDown(nFlags, point);
}

void CMyEdit::OnMouseMove(UINT nFlags, CPoint point)
{
    CDragDropHelper::OnMouseMove(this, nFlags, point);
    CEdit::OnMouseMove(nFlags, point);
}

void CMyEdit::OnLButtonUp(UINT nFlags, CPoint point)
{
    if (nFlags & MK_SHIFT)
        m_bDragArmed = FALSE;
    CEdit::OnLButtonUp(nFlags, point);
}

void CMyEdit::OnCancelMode()
{
    // When the system cancels the mouse operation, the button-up message may not arrive, so the
    // drag is disarmed here.
    m_bDragArmed = FALSE;
    CEdit::OnCancelMode();
}

// With an editor template the whole text opens in the multi-line editor.
void CMyEdit::OnLButtonDblClk(UINT nFlags, CPoint point)
{
    if (m_nMultilineEditorId == 0) {
        CEdit::OnLButtonDblClk(nFlags, point);
        return;
    }
    CString text;
    GetWindowText(text);
    CWnd* owner = GetParent();
    // The edit may sit inside other child controls, so the search climbs to the nearest dialog,
    // frame or property sheet to own the modal editor. It ends with null if there is none.
    while (owner != nullptr && !owner->IsKindOf(RUNTIME_CLASS(CDialog)) && !owner->IsKindOf(RUNTIME_CLASS(CFrameWnd)) &&
           !owner->IsKindOf(RUNTIME_CLASS(CPropertySheet)))
        owner = owner->GetParent();
    CMultilineTextEditDlg editor(m_nMultilineEditorId, owner);
    editor.m_pFont = GetFont();
    editor.SetText(text);
    if (editor.DoModal() == IDOK)
        SetWindowText(editor.GetResult());
}

CMyMenu* CMyEdit::BuildContextMenu(CMyMenu*, UINT) { return nullptr; }

void CMyEdit::OnRButtonDown(UINT nFlags, CPoint point)
{
    // The menu lives on the stack until tracking ends, so an override of BuildContextMenu may fill
    // it and return it. Returning null, as the base does, keeps the standard menu.
    CMyPopupMenu menu;
    CMyMenu* popup = BuildContextMenu(&menu, nFlags);
    if (popup == nullptr) {
        CEdit::OnRButtonDown(nFlags, point);
        return;
    }
    CWnd* target = GetParentWnd();
    UpdatePopupMenuCommands(popup, target);
    ClientToScreen(&point);
    popup->TrackPopupMenu(TPM_RIGHTBUTTON, point.x, point.y, target);
}

LRESULT CMyEdit::OnSetReadOnly(WPARAM, LPARAM)
{
    // The control must process the message first, because UpdateDropAllowed reads the resulting
    // ES_READONLY bit from the style.
    LRESULT result = Default();
    UpdateDropAllowed();
    return result;
}

LRESULT CMyEdit::OnStyleChanged(WPARAM wParam, LPARAM)
{
    LRESULT result = Default();
    if (static_cast<int>(wParam) == GWL_STYLE)
        UpdateDropAllowed();
    return result;
}

void CMyEdit::UpdateDropAllowed()
{
    m_bEnabled = GetSafeHwnd() != nullptr && IsWindowEnabled() && !(GetStyle() & ES_READONLY);
}

CString CMyEdit::GetEditText() const
{
    CString text;
    GetWindowText(text);
    return text;
}

// Splits the text around the selection. In "one two" with 4 to 7 selected, before is "one ",
// selected is "two" and after is empty. With just a caret, before and after are still filled but
// the result is FALSE. Without a window the strings come back empty and start and end are
// untouched.
BOOL CMyEdit::GetSelectionParts(CString* selected, int* start, int* end, CString* before, CString* after) const
{
    if (selected != nullptr)
        selected->Empty();
    if (before != nullptr)
        before->Empty();
    if (after != nullptr)
        after->Empty();
    if (GetSafeHwnd() == nullptr)
        return FALSE;
    int first = 0, last = 0;
    GetSel(first, last);
    if (last < first)
        return FALSE;
    CString text = GetEditText();
    if (selected != nullptr)
        *selected = text.Mid(first, last - first);
    if (before != nullptr)
        *before = text.Left(first);
    if (after != nullptr)
        *after = text.Mid(last);
    if (start != nullptr)
        *start = first;
    if (end != nullptr)
        *end = last;
    return first < last;
}

BOOL CMyEdit::HasSelection() { return GetSelectionParts(nullptr, nullptr, nullptr, nullptr, nullptr); }

// Password text may not be dragged at all. Read-only or disabled text may be copied but not moved,
// since a move deletes the source.
DROPEFFECT CMyEdit::GetDragEffects()
{
    if (GetStyle() & ES_PASSWORD)
        return DROPEFFECT_NONE;
    return m_bEnabled ? DROPEFFECT_COPY | DROPEFFECT_MOVE : DROPEFFECT_COPY;
}

BOOL CMyEdit::FillDataSource(CDragData* source)
{
    CString text;
    // Without a selection the whole text is dragged. InsertData mirrors this by clearing the whole
    // text when a move ends with nothing selected.
    if (!GetSelectionParts(&text, nullptr, nullptr, nullptr, nullptr))
        text = GetEditText();
    if (text.IsEmpty())
        return FALSE;
    source->SetText(text);
    return TRUE;
}

BOOL CMyEdit::CanAcceptData(CDragData* data) { return data != nullptr && data->IsDataAvailable(CF_TEXT); }

BOOL CMyEdit::InsertData(CDragData* data)
{
    BOOL hasSelection = HasSelection();
    if (data == nullptr) {
        // The end of a move drag: the dragged text goes.
        if (hasSelection)
            ReplaceSel("", TRUE);
        else
            SetWindowText("");
        return TRUE;
    }
    if (!data->IsDataAvailable(CF_TEXT))
        return FALSE;
    CString text = data->GetText();
    // The hook runs before the text changes, so an override can still adjust the caret or
    // selection that ReplaceSel is about to use.
    OnBeforeDropText(hasSelection);
    ReplaceSel(text, TRUE);
    return TRUE;
}
