/*
 * Makes an edit control read-only where the base class would disable it; menu items and controls
 * without DLGC_HASSETSEL still go to CCmdUI::Enable.
 */
#include "ui/my_cmd_ui.h"

#include "platform/gui/wnd.h"

void CMyCmdUI::Enable(BOOL bOn)
{
    if (!m_bReadOnlyForEdits || m_pMenu != nullptr || m_pOther == nullptr ||
        (m_pOther->SendMessage(WM_GETDLGCODE) & DLGC_HASSETSEL) == 0) {
        CCmdUI::Enable(bOn);
        return;
    }
    BOOL readOnly = (m_pOther->GetStyle() & ES_READONLY) != 0;
    if (bOn && readOnly)
        m_pOther->SendMessage(EM_SETREADONLY, FALSE);
    else if (!bOn && !readOnly)
        m_pOther->SendMessage(EM_SETREADONLY, TRUE);
    // The base class is bypassed here, so the mark that a handler has decided the state must be
    // set by hand.
    m_bEnableChanged = TRUE;
}
