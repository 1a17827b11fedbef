/*
 * Runs the source and target sides of drag and drop for a control, along with its clipboard
 * commands. As a target, the nested CTarget copies the text out of the platform's data object and
 * forwards to the helper, which manages feedback and leaves the data to virtual methods. As a
 * source, OnMouseMove waits for an armed drag to travel far enough and DoDragDrop runs the loop. A
 * function set in GetDragDropPlatform takes the place of the matching OLE call.
 */
#include "ui/drag_drop_helper.h"

#include <cstring>

CDragDropHelper::CDragDropHelper()
    : m_bRegistered(FALSE), m_target(this), m_bEnabled(TRUE), m_bDragArmed(FALSE), m_ptDragStart(0, 0),
      m_nFeedbackShown(DROPEFFECT_NONE), m_bCanDrop(FALSE), m_ptLastDragOver(0, 0)
{}

CDragDropHelper::~CDragDropHelper() = default;

BOOL CDragDropHelper::Register(CWnd* window)
{
    // Once registered, further calls succeed without looking at the window they are given.
    if (m_bRegistered)
        return TRUE;
    if (window == nullptr || !m_target.Register(window))
        return FALSE;
    // Takes the window's enabled state at this moment; a later change needs another UpdateEnabled
    // call.
    UpdateEnabled(window);
    m_bRegistered = TRUE;
    return TRUE;
}

void CDragDropHelper::UpdateEnabled(CWnd* window) { m_bEnabled = window != nullptr && window->IsWindowEnabled(); }

namespace {

// The text of a data object of the platform's drag loop or clipboard.
void ReadDataObject(COleDataObject* object, CDragData& data)
{
    // Cleared first, so an object without text leaves no text from an earlier call behind.
    data.Empty();
    HGLOBAL memory = object != nullptr ? object->GetGlobalData(CF_TEXT) : nullptr;
    if (memory == nullptr)
        return;
    const char* bytes = static_cast<const char*>(::GlobalLock(memory));
    // The text ends at its NUL or at the end of the block, whichever comes first.
    data.SetText(bytes != nullptr ? CString(bytes, static_cast<int>(strnlen(bytes, ::GlobalSize(memory)))) : CString());
    ::GlobalUnlock(memory);
    ::GlobalFree(memory);
}

BOOL ReadClipboard(CDragData& data)
{
    if (GetDragDropPlatform().getClipboard != nullptr)
        return GetDragDropPlatform().getClipboard(data);
    COleDataObject object;
    if (!object.AttachClipboard())
        return FALSE;
    ReadDataObject(&object, data);
    // A clipboard without text also counts as read; the data is then empty, and the caller's
    // virtual method decides about it.
    return TRUE;
}

} // namespace

BOOL CDragDropHelper::CopyToClipboard()
{
    CDragData data;
    // With nothing to copy, the present clipboard content stays untouched.
    if (!FillDataSource(&data))
        return FALSE;
    if (GetDragDropPlatform().setClipboard != nullptr)
        return GetDragDropPlatform().setClipboard(data);
    COleDataSource* source = new COleDataSource; // the clipboard owns it
    source->CacheText(data.GetText());
    source->SetClipboard();
    return TRUE;
}

BOOL CDragDropHelper::Cut()
{
    // The selection is deleted only after the copy has succeeded, so a failed copy loses no text.
    if (!CopyToClipboard())
        return FALSE;
    DeleteSelection();
    return TRUE;
}

BOOL CDragDropHelper::CanPaste()
{
    if (!m_bEnabled)
        return FALSE;
    CDragData data;
    return ReadClipboard(data) && CanAcceptClipboardData(&data);
}

BOOL CDragDropHelper::Paste()
{
    CDragData data;
    return ReadClipboard(data) && InsertClipboardData(&data);
}

BOOL CDragDropHelper::CanAcceptDrop(CDragData* data, DWORD, CPoint) { return CanAcceptData(data); }

DROPEFFECT CDragDropHelper::OnDropData(CDragData* data, DROPEFFECT dropDefault, DROPEFFECT, CPoint)
{
    return InsertData(data) ? dropDefault : DROPEFFECT_NONE;
}

DROPEFFECT CDragDropHelper::GetDragEffects()
{
    // A disabled control may still be copied from, but a move would have to delete its text.
    return m_bEnabled ? DROPEFFECT_COPY | DROPEFFECT_MOVE : DROPEFFECT_COPY;
}

void CDragDropHelper::OnDragDone(DROPEFFECT effect)
{
    // In a move the target inserts the text and the source removes its own here.
    if (effect & DROPEFFECT_MOVE)
        DeleteSelection();
}

int CDragDropHelper::OnMouseMove(CWnd* window, UINT, CPoint point)
{
    if (!m_bDragArmed)
        return 0;
    // The distance is the sum of both directions: 6 across and 4 down make 10 and do not start a
    // drag, 6 and 5 do.
    int distance = abs(point.x - m_ptDragStart.x) + abs(point.y - m_ptDragStart.y);
    if (distance <= 10)
        return 0;
    return DoDragDrop(window);
}

int CDragDropHelper::DoDragDrop(CWnd* window)
{
    // Disarmed before the loop, so mouse moves that arrive during the drag cannot start a second
    // one.
    m_bDragArmed = FALSE;
    DROPEFFECT effects = GetDragEffects();
    if (effects == DROPEFFECT_NONE)
        return 0;
    // The window must not accept its own drag.
    BOOL enabled = m_bEnabled;
    m_bEnabled = FALSE;
    CDragData source;
    if (FillDataSource(&source)) {
        DROPEFFECT effect = DROPEFFECT_NONE;
        if (GetDragDropPlatform().doDragDrop != nullptr) {
            effect = GetDragDropPlatform().doDragDrop(window, source, effects);
        } else {
            COleDataSource data;
            data.CacheText(source.GetText());
            CRect start;
            // The client area in screen coordinates is the start rectangle: the drag proper begins
            // when the pointer leaves it.
            window->GetClientRect(&start);
            window->ClientToScreen(&start);
            effect = data.DoDragDrop(effects, &start);
        }
        // Restored before OnDragDone, so that deleting the moved text finds the control in its own
        // state again.
        m_bEnabled = enabled;
        OnDragDone(effect);
    }
    source.Empty();
    // Covers the case where FillDataSource supplied nothing and the branch was skipped. The result
    // is 1 then as well.
    m_bEnabled = enabled;
    return 1;
}

DROPEFFECT CDragDropHelper::GetDropEffect(CWnd*, CDragData*, DWORD keyState, CPoint)
{
    return (keyState & MK_CONTROL) ? DROPEFFECT_COPY : DROPEFFECT_MOVE;
}

DROPEFFECT CDragDropHelper::OnDragEnter(CWnd* window, CDragData* data, DWORD keyState, CPoint point)
{
    if (!m_bEnabled)
        return DROPEFFECT_NONE;
    m_nFeedbackShown = DROPEFFECT_NONE;
    // Asked once on entry; OnDragOver relies on this answer until the next entry.
    m_bCanDrop = CanAcceptDrop(data, keyState, point);
    if (!m_bCanDrop)
        return DROPEFFECT_NONE;
    // Differs from a point inside the window, so the first OnDragOver is not taken for a repeat
    // and draws its feedback.
    m_ptLastDragOver = CPoint(-1, -1);
    return OnDragOver(window, data, keyState, point);
}

DROPEFFECT CDragDropHelper::OnDragOver(CWnd* window, CDragData* data, DWORD keyState, CPoint point)
{
    if (!m_bEnabled || !m_bCanDrop)
        return DROPEFFECT_NONE;
    // Shift and Ctrl together, the usual gesture for a link, refuse the drop.
    DROPEFFECT effect = ((keyState & MK_SHIFT) && (keyState & MK_CONTROL))
                            ? DROPEFFECT_NONE
                            : GetDropEffect(window, data, keyState, point);
    // The drag loop also calls while the pointer rests. The effect still follows the keys, but the
    // feedback is not redrawn, which avoids flicker.
    if (point == m_ptLastDragOver)
        return effect;
    // The old mark goes before the new one is drawn; m_nFeedbackShown tells whether there is one.
    if (m_nFeedbackShown != DROPEFFECT_NONE)
        EraseDropFeedback(window, FALSE);
    m_nFeedbackShown = effect;
    if (effect != DROPEFFECT_NONE) {
        m_ptLastDragOver = point;
        ShowDropFeedback(window, data, keyState, point, effect);
    }
    return effect;
}

void CDragDropHelper::OnDragLeave(CWnd* window)
{
    if (m_nFeedbackShown != DROPEFFECT_NONE) {
        EraseDropFeedback(window, FALSE);
        m_nFeedbackShown = DROPEFFECT_NONE;
    }
}

DROPEFFECT CDragDropHelper::OnDropEx(CWnd* window, CDragData* data, DROPEFFECT dropDefault, DROPEFFECT dropList,
                                     CPoint point)
{
    // The mark is erased before the insertion changes the content beneath it. TRUE tells the
    // control that a drop follows, where leaving and moving pass FALSE.
    if (m_nFeedbackShown != DROPEFFECT_NONE) {
        EraseDropFeedback(window, TRUE);
        m_nFeedbackShown = DROPEFFECT_NONE;
    }
    return OnDropData(data, dropDefault, dropList, point);
}

// ------------------------------------------------------------------ the drop target

DROPEFFECT CDragDropHelper::CTarget::OnDragEnter(CWnd* pWnd, COleDataObject* pDataObject, DWORD dwKeyState,
                                                 CPoint point)
{
    // Read anew on enter, over and drop, so the helper's pointer to m_data sees the current
    // object.
    ReadDataObject(pDataObject, m_data);
    return m_pHelper->OnDragEnter(pWnd, &m_data, dwKeyState, point);
}

DROPEFFECT CDragDropHelper::CTarget::OnDragOver(CWnd* pWnd, COleDataObject* pDataObject, DWORD dwKeyState, CPoint point)
{
    ReadDataObject(pDataObject, m_data);
    return m_pHelper->OnDragOver(pWnd, &m_data, dwKeyState, point);
}

DROPEFFECT CDragDropHelper::CTarget::OnDropEx(CWnd* pWnd, COleDataObject* pDataObject, DROPEFFECT dropDefault,
                                              DROPEFFECT dropList, CPoint point)
{
    ReadDataObject(pDataObject, m_data);
    return m_pHelper->OnDropEx(pWnd, &m_data, dropDefault, dropList, point);
}

void CDragDropHelper::CTarget::OnDragLeave(CWnd* pWnd) { m_pHelper->OnDragLeave(pWnd); }

DROPEFFECT CDragDropHelper::CTarget::OnDragScroll(CWnd*, DWORD, CPoint) { return m_pHelper->OnDragScroll(); }
