/*
 * Paints listed edit controls in the button-face colour by answering the dialog's colour request
 * with a brush; a null answer leaves the choice to the caller.
 */
#include "ui/grey_edit_controls_mixin.h"

#include "platform/gui/dc.h"
#include "platform/gui/sys_colors.h"
#include "platform/gui/win_app.h"
#include "platform/gui/wnd.h"
#include "ui/system_colours.h"

#include <algorithm>

// ------------------------------------------------------------------ grey edits

HBRUSH CGreyEditControlsMixin::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor)
{
    if (nCtlColor != CTLCOLOR_MSGBOX && nCtlColor != CTLCOLOR_EDIT)
        return nullptr;
    if (pWnd == nullptr || pDC == nullptr)
        return nullptr;
    UINT id = static_cast<UINT>(pWnd->GetDlgCtrlID());
    if (std::find(m_aGreyEditIds.begin(), m_aGreyEditIds.end(), id) == m_aGreyEditIds.end())
        return nullptr;
    pDC->SetTextColor(GetSystemColour(COLOR_WINDOWTEXT));
    // The text background must match the returned brush, or the text would stand in a box of
    // another colour.
    pDC->SetBkColor(::GetSysColor(COLOR_BTNFACE));
    return GetColourBrush(COLOR_BTNFACE);
}
