/*
 * Rearranges a dialog's child controls when the dialog changes size. AddControl records each
 * control's rectangle and the rules for its four edges, RecordInitialSize the dialog size that
 * belongs to those rectangles, and LayoutControls works out new rectangles from both and the
 * present size. Edges may depend on other edges, so the layout runs in passes until nothing more
 * can be decided. Both recording steps need the dialog's windows to exist and come before the
 * first layout.
 */
#include "ui/resizable_controls_mixin.h"

#include "platform/gui/wnd.h"

CResizableControlsMixin::CResizableControlsMixin(CWnd* dialog)
    : m_bActive(FALSE), m_nInitialWidth(0), m_nInitialHeight(0), m_nBusy(0), m_pDialog(dialog)
{}

// The mixin owns the entries AddControl allocates; the child windows themselves are not touched.
CResizableControlsMixin::~CResizableControlsMixin()
{
    for (CResizableCtrl* control : m_controls)
        delete control;
}

CResizableControlsMixin::CResizableCtrl* CResizableControlsMixin::FindControl(UINT id) const
{
    for (CResizableCtrl* control : m_controls) {
        if (control->m_nId == id)
            return control;
    }
    return nullptr;
}

BOOL CResizableControlsMixin::GetChildRect(UINT id, RECT& rect) const
{
    CWnd* child = m_pDialog != nullptr ? m_pDialog->GetDlgItem(static_cast<int>(id)) : nullptr;
    if (child == nullptr || child->GetSafeHwnd() == nullptr)
        return FALSE;
    // GetWindowRect gives screen coordinates, while MoveWindow takes a child's position in its
    // parent's client coordinates, so the rectangles are kept in the latter.
    child->GetWindowRect(&rect);
    m_pDialog->ScreenToClient(&rect);
    return TRUE;
}

BOOL CResizableControlsMixin::AddControl(UINT id, DWORD flags, UINT leftPartner, UINT topPartner, UINT rightPartner,
                                         UINT bottomPartner)
{
    RECT start;
    if (!GetChildRect(id, start))
        return FALSE;
    CResizableCtrl* control = new CResizableCtrl;
    control->m_rectStart = start;
    control->m_rectNew = start;
    control->m_nId = id;
    RECT partner;
    // A partner rule ties an edge to the same edge of the other control by their present distance:
    // left 110 with a partner's left at 10 stores 100, and a partner moved to 40 puts this edge at
    // 140.
    if (leftPartner != 0 && GetChildRect(leftPartner, partner)) {
        control->m_nLeftPartner = leftPartner;
        control->m_nLeftOffset = start.left - partner.left;
    }
    if (topPartner != 0 && GetChildRect(topPartner, partner)) {
        control->m_nTopPartner = topPartner;
        control->m_nTopOffset = start.top - partner.top;
    }
    if (rightPartner != 0 && GetChildRect(rightPartner, partner)) {
        control->m_nRightPartner = rightPartner;
        control->m_nRightOffset = start.right - partner.right;
    }
    if (bottomPartner != 0 && GetChildRect(bottomPartner, partner)) {
        control->m_nBottomPartner = bottomPartner;
        control->m_nBottomOffset = start.bottom - partner.bottom;
    }
    // A partner rule without its partner cannot be followed.
    if (control->m_nLeftPartner == 0)
        flags &= ~static_cast<DWORD>(RCF_LEFT_PARTNER);
    if (control->m_nTopPartner == 0)
        flags &= ~static_cast<DWORD>(RCF_TOP_PARTNER);
    if (control->m_nRightPartner == 0)
        flags &= ~static_cast<DWORD>(RCF_RIGHT_PARTNER);
    if (control->m_nBottomPartner == 0)
        flags &= ~static_cast<DWORD>(RCF_BOTTOM_PARTNER);
    control->m_nFlags = flags;
    m_controls.push_back(control);
    m_bActive = TRUE;
    return TRUE;
}

// The whole window is measured, frame included, just as LayoutControls does; the two sizes are
// subtracted from each other, so they must be taken the same way.
void CResizableControlsMixin::RecordInitialSize()
{
    if (m_pDialog == nullptr || m_pDialog->GetSafeHwnd() == nullptr)
        return;
    RECT rect;
    m_pDialog->GetWindowRect(&rect);
    m_nInitialWidth = rect.right - rect.left;
    m_nInitialHeight = rect.bottom - rect.top;
}

namespace {

// The rules of one axis, so that left/right and top/bottom share one solver.
struct AxisRules {
    DWORD moveLow, scaleLow, partnerLow, keepLow;     // left or top
    DWORD moveHigh, scaleHigh, partnerHigh, keepHigh; // right or bottom
};

const AxisRules kHorizontal = {RCF_LEFT_MOVE,  RCF_LEFT_SCALE,  RCF_LEFT_PARTNER,  RCF_LEFT_KEEPWIDTH,
                               RCF_RIGHT_MOVE, RCF_RIGHT_SCALE, RCF_RIGHT_PARTNER, RCF_RIGHT_KEEPWIDTH};
const AxisRules kVertical = {RCF_TOP_MOVE,    RCF_TOP_SCALE,    RCF_TOP_PARTNER,    RCF_TOP_KEEPHEIGHT,
                             RCF_BOTTOM_MOVE, RCF_BOTTOM_SCALE, RCF_BOTTOM_PARTNER, RCF_BOTTOM_KEEPHEIGHT};

} // namespace

void CResizableControlsMixin::LayoutControls()
{
    if (m_pDialog == nullptr || m_pDialog->GetSafeHwnd() == nullptr || !m_bActive || m_nBusy > 0)
        return;
    // UpdateWindow and MoveWindow send messages at once, and a handler that calls back in here
    // returns at the check above while the counter is raised.
    ++m_nBusy;
    RECT window;
    m_pDialog->GetWindowRect(&window);
    int width = window.right - window.left;
    int height = window.bottom - window.top;
    int dW = width - m_nInitialWidth;
    int dH = height - m_nInitialHeight;
    m_pDialog->Invalidate(TRUE);
    m_pDialog->UpdateWindow();

    for (CResizableCtrl* c : m_controls) {
        // Starting from the recorded rectangle, not from the last result, keeps rounding errors
        // from adding up over many resizes.
        c->m_rectNew = c->m_rectStart;
        c->m_bLeftDone = c->m_bTopDone = c->m_bRightDone = c->m_bBottomDone = FALSE;
    }

    // Decides one edge. `low` says whether it is the left/top edge of its axis.
    // Returns TRUE when the edge was decided in this call.
    auto decide = [&](CResizableCtrl* c, const AxisRules& r, bool horizontal, bool low) -> bool {
        BOOL& lowDone = horizontal ? c->m_bLeftDone : c->m_bTopDone;
        BOOL& highDone = horizontal ? c->m_bRightDone : c->m_bBottomDone;
        LONG& lowNew = horizontal ? c->m_rectNew.left : c->m_rectNew.top;
        LONG& highNew = horizontal ? c->m_rectNew.right : c->m_rectNew.bottom;
        LONG lowStart = horizontal ? c->m_rectStart.left : c->m_rectStart.top;
        LONG highStart = horizontal ? c->m_rectStart.right : c->m_rectStart.bottom;
        int extent = (highStart - lowStart);
        int delta = horizontal ? dW : dH;
        int current = horizontal ? width : height;
        int initial = horizontal ? m_nInitialWidth : m_nInitialHeight;
        DWORD f = c->m_nFlags;
        DWORD move = low ? r.moveLow : r.moveHigh;
        DWORD scale = low ? r.scaleLow : r.scaleHigh;
        DWORD partnerRule = low ? r.partnerLow : r.partnerHigh;
        DWORD keep = low ? r.keepLow : r.keepHigh;
        DWORD otherRules = low ? (r.moveHigh | r.scaleHigh | r.partnerHigh) : (r.moveLow | r.scaleLow | r.partnerLow);
        LONG start = low ? lowStart : highStart;
        LONG value;
        if (f & move) {
            // A window grown from 400 to 460 moves an edge at 380 to 440.
            value = start + delta;
        } else if (f & scale) {
            // Multiplying in 64 bits before dividing keeps precision and avoids overflow: an edge
            // at 100 in a window going from 400 to 600 lands at 150.
            value = initial != 0 ? static_cast<LONG>(static_cast<long long>(start) * current / initial) : start;
        } else if (f & partnerRule) {
            UINT partnerId;
            int offset;
            if (horizontal) {
                partnerId = low ? c->m_nLeftPartner : c->m_nRightPartner;
                offset = low ? c->m_nLeftOffset : c->m_nRightOffset;
            } else {
                partnerId = low ? c->m_nTopPartner : c->m_nBottomPartner;
                offset = low ? c->m_nTopOffset : c->m_nBottomOffset;
            }
            CResizableCtrl* partner = FindControl(partnerId);
            if (partner != nullptr) {
                BOOL partnerDone = horizontal ? (low ? partner->m_bLeftDone : partner->m_bRightDone)
                                              : (low ? partner->m_bTopDone : partner->m_bBottomDone);
                // A registered partner must have its matching edge settled first; until then this
                // edge stays open and is tried again in the next pass.
                if (!partnerDone)
                    return false;
                LONG edge = horizontal ? (low ? partner->m_rectNew.left : partner->m_rectNew.right)
                                       : (low ? partner->m_rectNew.top : partner->m_rectNew.bottom);
                value = edge + offset;
            } else {
                RECT rect;
                // An unregistered partner is not moved by this layout, so its present place in the
                // dialog is used.
                if (GetChildRect(partnerId, rect)) {
                    LONG edge = horizontal ? (low ? rect.left : rect.right) : (low ? rect.top : rect.bottom);
                    value = edge + offset;
                } else {
                    value = start;
                }
            }
        } else {
            // With RCF_RIGHT_MOVE and RCF_LEFT_KEEPWIDTH, the left edge is put off here and gets
            // its value when the right one is settled. Without a rule on the other edge there is
            // nothing to wait for, and the edge stays at its start.
            if ((f & keep) && (f & otherRules))
                return false; // waits for the other edge
            value = start;
        }
        if (low) {
            lowNew = value;
            lowDone = TRUE;
            DWORD keepOther = r.keepHigh;
            // The opposite edge follows at the original extent, ahead of any rule of its own,
            // provided it is still open: a control from 20 to 100 whose left goes to 50 ends at
            // 130.
            if ((f & keepOther) && !highDone) {
                highNew = lowNew + extent;
                highDone = TRUE;
            }
        } else {
            highNew = value;
            highDone = TRUE;
            DWORD keepOther = r.keepLow;
            if ((f & keepOther) && !lowDone) {
                lowNew = highNew - extent;
                lowDone = TRUE;
            }
        }
        return true;
    };

    int moved = 0;
    int registered = static_cast<int>(m_controls.size());
    // Each pass settles the edges whose dependencies are known, so a chain of partners may take
    // several passes. Controls that wait for each other in a circle settle nothing, and the pass
    // without progress ends the loop.
    for (;;) {
        bool progress = false;
        for (CResizableCtrl* c : m_controls) {
            if (c->m_bLeftDone && c->m_bTopDone && c->m_bRightDone && c->m_bBottomDone)
                continue;
            if (!c->m_bLeftDone && decide(c, kHorizontal, true, true))
                progress = true;
            if (!c->m_bRightDone && decide(c, kHorizontal, true, false))
                progress = true;
            if (!c->m_bTopDone && decide(c, kVertical, false, true))
                progress = true;
            if (!c->m_bBottomDone && decide(c, kVertical, false, false))
                progress = true;
            if (c->m_bLeftDone && c->m_bTopDone && c->m_bRightDone && c->m_bBottomDone) {
                CWnd* child = m_pDialog->GetDlgItem(static_cast<int>(c->m_nId));
                if (child != nullptr) {
                    // Reached once all four edges are settled; a control with an open edge keeps
                    // its present place. Controls that depend on this one read m_rectNew rather
                    // than the window, so the order of the moves does not matter to them.
                    child->MoveWindow(&c->m_rectNew, TRUE);
                    child->Invalidate(TRUE);
                }
                ++moved;
            }
        }
        if (!progress || moved >= registered)
            break;
    }
    --m_nBusy;
}
