/*
 * Edits count conditions and count replacements on working copies. Load fills the copy from the
 * caller's data, the exchange moves values between the copy and the controls, and Store writes the
 * copy back, so the caller's data stays as it was until Store runs. Both editors share one number
 * range and attach their spin controls in InitControls, once the dialog's windows exist.
 */
#include "fields_ui/int_field_editors.h"

#include "fields_ui/field_dialog_ids.h"
#include "foundation/decimal.h"
#include "foundation/window_utils.h"
#include "platform/gui/common_controls.h"
#include "ui/my_data_exchange.h"

namespace {

// Without validation the exchange runs with no checks, so a half-filled box does not block it.
UINT NumberFlags(BOOL bValidate) { return bValidate ? DDX_NUMBER_REQUIRED : DDX_NUMBER_NO_CHECKS; }

} // namespace

void AttachCountSpin(CWnd* pDialog, int nBoxId)
{
    HWND hBox = ::GetDlgItem(pDialog->GetSafeHwnd(), nBoxId);
    // The spin is found by its place, not by its id: it has to be the window straight after the
    // box in the dialog's order. If another control is put between them in the template, that
    // control gets the buddy message instead.
    HWND hSpin = hBox != nullptr ? ::GetWindow(hBox, GW_HWNDNEXT) : nullptr;
    if (hSpin == nullptr)
        return;
    ::SendMessage(hSpin, UDM_SETBUDDY, reinterpret_cast<WPARAM>(hBox), 0);
    SetBuddySpinRange(pDialog, nBoxId, INT_FIELD_MIN, INT_FIELD_MAX);
}

CIntFieldMatchDataEditor::CIntFieldMatchDataEditor(CReg* pContext)
    : CFieldMatchDataEditor(pContext, new CIntFieldMatchData)
{}

void CIntFieldMatchDataEditor::LoadCondition(const CFieldMatchData* pCondition)
{
    // The cast is unchecked, so the caller must pass a count condition.
    const auto* p = static_cast<const CIntFieldMatchData*>(pCondition);
    Working()->m_nField = p->m_nField;
    Working()->m_nMode = p->m_nMode;
    Working()->m_nKind = p->m_nKind;
    Working()->m_nNumber = p->m_nNumber;
}

void CIntFieldMatchDataEditor::StoreCondition(CFieldMatchData* pCondition)
{
    auto* p = static_cast<CIntFieldMatchData*>(pCondition);
    p->m_nField = Working()->m_nField;
    p->m_nMode = Working()->m_nMode;
    p->m_nKind = Working()->m_nKind;
    p->m_nNumber = Working()->m_nNumber;
}

BOOL CIntFieldMatchDataEditor::InitControls(CWnd* pDialog)
{
    AttachCountSpin(pDialog, IDC_INT_MATCH_NUMBER);
    return TRUE;
}

BOOL CIntFieldMatchDataEditor::DoDataExchange(CDataExchange* pDX, BOOL bValidate)
{
    DDX_Number(pDX, IDC_INT_MATCH_NUMBER, Working()->m_nNumber, INT_FIELD_MIN, INT_FIELD_MAX, NumberFlags(bValidate));
    DDX_RadioRange(pDX, 0, 5, IDC_INT_MATCH_KIND, Working()->m_nKind);
    return TRUE;
}

UINT CIntFieldMatchDataEditor::GetDialogId() const { return IDD_INT_FIELD_MATCH; }

CIntFieldReplaceDataEditor::CIntFieldReplaceDataEditor(CReg* pContext, EField nField, BOOL bMayClear)
    : CFieldReplaceDataEditor(pContext, bMayClear)
{
    // The base constructor is not given the data object, so it is created here. Working() casts
    // m_pReplace to this type, and every load, store and exchange goes through it.
    m_pReplace = new CIntFieldReplaceData(nField);
}

void CIntFieldReplaceDataEditor::LoadReplace(const CFieldReplaceData* pReplace)
{
    *Working() = *static_cast<const CIntFieldReplaceData*>(pReplace);
}

void CIntFieldReplaceDataEditor::StoreReplace(CFieldReplaceData* pReplace)
{
    *static_cast<CIntFieldReplaceData*>(pReplace) = *Working();
}

BOOL CIntFieldReplaceDataEditor::InitControls(CWnd* pDialog)
{
    AttachCountSpin(pDialog, IDC_INT_FIND_NUMBER);
    AttachCountSpin(pDialog, IDC_INT_NEW_NUMBER);
    return TRUE;
}

// The number to find and the new number are switched separately, each together with its spin
// control.
void CIntFieldReplaceDataEditor::EnableControls(CWnd* pDialog, BOOL bFind, BOOL bChange)
{
    EnableRadioGroup(pDialog, IDC_INT_FIND_KIND, bFind);
    EnableDlgItems(pDialog, bFind, IDC_INT_FIND_NUMBER, IDC_INT_FIND_SPIN, 0);
    EnableDlgItems(pDialog, bChange, IDC_INT_NEW_NUMBER, IDC_INT_NEW_SPIN, 0);
}

// Each number has its own validate flag, so one can be required while the other is read without
// checks.
BOOL CIntFieldReplaceDataEditor::DoDataExchange(CDataExchange* pDX, BOOL bValidateFind, BOOL bValidateChange)
{
    DDX_Number(pDX, IDC_INT_FIND_NUMBER, Working()->m_nMatchNumber, INT_FIELD_MIN, INT_FIELD_MAX,
               NumberFlags(bValidateFind));
    DDX_RadioRange(pDX, 0, 5, IDC_INT_FIND_KIND, Working()->m_nKind);
    DDX_Number(pDX, IDC_INT_NEW_NUMBER, Working()->m_nNewNumber, INT_FIELD_MIN, INT_FIELD_MAX,
               NumberFlags(bValidateChange));
    return TRUE;
}

UINT CIntFieldReplaceDataEditor::GetDialogId() const { return IDD_INT_FIELD_REPLACE; }
