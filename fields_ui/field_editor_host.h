// What the dialogs that host a field family's editor share: which controls of a
// family's template belong to the host, enabling the family's own controls, and
// merging a family's controls into another dialog.
#pragma once

#include "fields/field_ids.h"
#include "ui/dlg_template.h"
#include "ui/hwnd_array.h"

class CReg;
class CWnd;

// The controls of a condition template that the host dialog owns (caption, mode
// buttons, frame, OK, Cancel, Help).
BOOL IsConditionHostControl(UINT nId);
// The same for a replace template (caption, find-mode and change buttons, OK, Cancel,
// Help).
BOOL IsReplaceHostControl(UINT nId);

// Enables or disables every child of the dialog that the host does not own.
void EnableFamilyControls(CWnd* pDialog, BOOL bEnable, BOOL (*pfnIsHostControl)(UINT));

// The field's short label as the register gives it (the user's names applied).
CString GetShortFieldLabel(CReg* pContext, EField nField);

// A family's template, ready to be merged into a host: loaded in the host's dialog
// units, its host controls dropped (the captions of the three mode buttons kept) and
// the rest moved to a point of the host.
class CFamilyControls {
public:
    BOOL Load(CWnd* pHost, UINT nTemplateId, BOOL (*pfnIsHostControl)(UINT), const UINT* pnModeIds, CPoint ptTopLeft);
    // Creates the controls in the host after pInsertAfter in the tab order.
    BOOL Create(CWnd* pHost, CWnd* pInsertAfter);
    void Destroy() { m_handles.DestroyAll(); }
    void EnableAll(BOOL bEnable) { m_handles.EnableAll(bEnable); }

    CDlgTemplate m_template;
    CString m_modeCaptions[3];
    CHWndArray m_handles;
};

// Whether a replacement may leave the field without a value: it is not required.
BOOL MayClearField(CReg* pContext, EField nField);
// The same for a flag: it is not required and may be shown undetermined.
BOOL MayClearFlagField(CReg* pContext, EField nField);
