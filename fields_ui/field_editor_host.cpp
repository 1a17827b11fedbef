/*
 * Tells host controls from family controls by their ids, and uses that test both to enable a
 * family's controls in a dialog and to strip its template before merging it into another. A merge
 * runs Load and then Create, after which the created windows are reached through the stored
 * handles. Two further checks decide whether a field may be cleared.
 */
#include "fields_ui/field_editor_host.h"

#include "fields/ent_config.h"
#include "fields/field_family_support.h"
#include "fields_ui/field_dialog_ids.h"
#include "platform/gui/wnd.h"
#include "storage/reg.h"

// A host control added to the condition templates must be listed here, or it is treated as the
// family's and gets disabled or merged with the rest.
BOOL IsConditionHostControl(UINT nId)
{
    switch (nId) {
        case IDC_FIELD_MATCH_CAPTION:
        case IDC_FIELD_MATCH_MODE_VALUE:
        case IDC_FIELD_MATCH_MODE_ANY:
        case IDC_FIELD_MATCH_MODE_NOT_SET:
        case IDC_FIELD_MATCH_FRAME:
        case IDOK:
        case IDCANCEL:
        case IDC_HELP_BUTTON: return TRUE;
        default: return FALSE;
    }
}

BOOL IsReplaceHostControl(UINT nId)
{
    switch (nId) {
        case IDC_FIELD_REPLACE_CAPTION:
        case IDC_FIELD_REPLACE_MODE_VALUE:
        case IDC_FIELD_REPLACE_MODE_ANY:
        case IDC_FIELD_REPLACE_MODE_NOT_SET:
        case IDC_FIELD_REPLACE_NEW_VALUE:
        case IDC_FIELD_REPLACE_CLEAR:
        case IDC_FIELD_REPLACE_THEN:
        case IDOK:
        case IDCANCEL:
        case IDC_HELP_BUTTON: return TRUE;
        default: return FALSE;
    }
}

void EnableFamilyControls(CWnd* pDialog, BOOL bEnable, BOOL (*pfnIsHostControl)(UINT))
{
    // Visits direct children only. Labels with the generic static id are not in the host lists, so
    // they are switched along with the family's controls.
    for (CWnd* pChild = pDialog->GetWindow(GW_CHILD); pChild != nullptr; pChild = pChild->GetWindow(GW_HWNDNEXT)) {
        const UINT nId = UINT(pChild->GetDlgCtrlID());
        if (!pfnIsHostControl(nId))
            pChild->EnableWindow(bEnable);
    }
}

CString GetShortFieldLabel(CReg* pContext, EField nField)
{
    if (pContext == nullptr)
        return CString();
    return pContext->GetFieldShortLabel(nField);
}

BOOL CFamilyControls::Load(CWnd* pHost, UINT nTemplateId, BOOL (*pfnIsHostControl)(UINT), const UINT* pnModeIds,
                           CPoint ptTopLeft)
{
    m_template.Reset();
    if (!m_template.Load(pHost, MAKEINTRESOURCE(nTemplateId)))
        return FALSE;
    // The captions must be read before the loop below, which removes the mode buttons as host
    // controls. pnModeIds needs three entries, or may be null to leave all three captions empty.
    for (int i = 0; i < 3; ++i) {
        m_modeCaptions[i].Empty();
        const int nPos = pnModeIds != nullptr ? m_template.FindControl(pnModeIds[i]) : -1;
        if (nPos >= 0)
            m_modeCaptions[i] = m_template.GetControl(nPos)->m_strTitle;
    }
    // Runs from the end so that a removal does not shift the positions still to be visited.
    for (int i = m_template.GetControlCount() - 1; i >= 0; --i) {
        const UINT nId = m_template.GetControl(i)->m_wId;
        if (pfnIsHostControl(nId))
            m_template.RemoveControl(nId);
    }
    m_template.MoveControls(ptTopLeft.x, ptTopLeft.y);
    return TRUE;
}

BOOL CFamilyControls::Create(CWnd* pHost, CWnd* pInsertAfter)
{
    // Needs a successful Load first. The windows are recorded in m_handles, which Destroy and
    // EnableAll work on.
    return m_template.CreateControlWindows(pHost, &m_handles, pInsertAfter, nullptr);
}

BOOL MayClearField(CReg* pContext, EField nField) { return !IsRequiredField(pContext, nField); }

BOOL MayClearFlagField(CReg* pContext, EField nField)
{
    const CEntConfig* pConfig = FindFieldConfig(pContext, nField);
    // All three conditions must hold: an optional flag that is not in the tri-state list still
    // gives FALSE, as does a field without a configuration. The null test must stay ahead of the
    // lookup.
    return MayClearField(pContext, nField) && pConfig != nullptr && pConfig->m_triStateFlagFields.Contains(nField);
}
