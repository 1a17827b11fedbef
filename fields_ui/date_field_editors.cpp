/*
 * Edits date conditions and date replacements by the same load, exchange and store steps as the
 * currency editors, again on a working object. The exchange sets up each date button before its
 * date, and OnDetach releases the buttons through DestroyButtonWindow, which the currency editors
 * share. Matching accepts partial dates, while replacing asks for full ones on both sides.
 */
#include "fields_ui/date_field_editors.h"

#include "fields_ui/field_dialog_ids.h"
#include "foundation/date_format.h"
#include "foundation/window_utils.h"
#include "ui/my_data_exchange.h"

namespace {

// Combines two independent choices. With both arguments TRUE the result is DDX_DATE_ALLOW_PARTIAL
// | DDX_DATE_REQUIRED; with both FALSE it is DDX_DATE_NO_MESSAGES alone.
UINT DateFlags(BOOL bValidate, BOOL bAllowPartial)
{
    UINT nFlags = bAllowPartial ? DDX_DATE_ALLOW_PARTIAL : 0;
    return bValidate ? nFlags | DDX_DATE_REQUIRED : nFlags | DDX_DATE_NO_MESSAGES;
}

} // namespace

void DestroyButtonWindow(CWnd& button)
{
    if (button.GetSafeHwnd() == nullptr)
        return;
    // The handle may outlast its window. There is then nothing to destroy, but the stale handle
    // must still be dropped, or GetSafeHwnd would go on reporting a window.
    if (::IsWindow(button.GetSafeHwnd()))
        button.DestroyWindow();
    else
        button.Detach();
}

CDateFieldMatchDataEditor::CDateFieldMatchDataEditor(CReg* pContext)
    : CFieldMatchDataEditor(pContext, new CDateFieldMatchData)
{}

// The four members are copied one by one, and StoreCondition mirrors the list; keep the two in
// step. The argument must be a date condition, as the cast does not check it.
void CDateFieldMatchDataEditor::LoadCondition(const CFieldMatchData* pCondition)
{
    const auto* p = static_cast<const CDateFieldMatchData*>(pCondition);
    Working()->m_nField = p->m_nField;
    Working()->m_nMode = p->m_nMode;
    Working()->m_nKind = p->m_nKind;
    Working()->m_date = p->m_date;
}

void CDateFieldMatchDataEditor::StoreCondition(CFieldMatchData* pCondition)
{
    auto* p = static_cast<CDateFieldMatchData*>(pCondition);
    p->m_nField = Working()->m_nField;
    p->m_nMode = Working()->m_nMode;
    p->m_nKind = Working()->m_nKind;
    p->m_date = Working()->m_date;
}

BOOL CDateFieldMatchDataEditor::DoDataExchange(CDataExchange* pDX, BOOL bValidate)
{
    DDX_DateButton(pDX, IDC_DATE_MATCH_DATE, m_button, nullptr);
    // TRUE lets the user match on an incomplete date.
    DDX_Date(pDX, IDC_DATE_MATCH_DATE, Working()->m_date, DateFlags(bValidate, TRUE));
    DDX_RadioRange(pDX, 0, 5, IDC_DATE_MATCH_KIND, Working()->m_nKind);
    return TRUE;
}

void CDateFieldMatchDataEditor::OnDetach(CWnd*) { DestroyButtonWindow(m_button); }

UINT CDateFieldMatchDataEditor::GetDialogId() const { return IDD_DATE_FIELD_MATCH; }

CDateFieldReplaceDataEditor::CDateFieldReplaceDataEditor(CReg* pContext, EField nField, BOOL bMayClear)
    : CFieldReplaceDataEditor(pContext, bMayClear)
{
    m_pReplace = new CDateFieldReplaceData(nField);
}

void CDateFieldReplaceDataEditor::LoadReplace(const CFieldReplaceData* pReplace)
{
    *Working() = *static_cast<const CDateFieldReplaceData*>(pReplace);
}

void CDateFieldReplaceDataEditor::StoreReplace(CFieldReplaceData* pReplace)
{
    *static_cast<CDateFieldReplaceData*>(pReplace) = *Working();
}

void CDateFieldReplaceDataEditor::EnableControls(CWnd* pDialog, BOOL bFind, BOOL bChange)
{
    EnableRadioGroup(pDialog, IDC_DATE_FIND_KIND, bFind);
    // The buttons have no window until an exchange has set them up, so an earlier call changes
    // only the radio group.
    if (m_findButton.GetSafeHwnd() != nullptr)
        m_findButton.EnableWithField(bFind);
    if (m_newButton.GetSafeHwnd() != nullptr)
        m_newButton.EnableWithField(bChange);
}

BOOL CDateFieldReplaceDataEditor::DoDataExchange(CDataExchange* pDX, BOOL bValidateFind, BOOL bValidateChange)
{
    DDX_RadioRange(pDX, 0, 5, IDC_DATE_FIND_KIND, Working()->m_nKind);
    DDX_DateButton(pDX, IDC_DATE_FIND_DATE, m_findButton, nullptr);
    // FALSE here and for the new date: partial dates are not allowed in a replacement.
    DDX_Date(pDX, IDC_DATE_FIND_DATE, Working()->m_findDate, DateFlags(bValidateFind, FALSE));
    DDX_DateButton(pDX, IDC_DATE_NEW_DATE, m_newButton, nullptr);
    DDX_Date(pDX, IDC_DATE_NEW_DATE, Working()->m_newDate, DateFlags(bValidateChange, FALSE));
    return TRUE;
}

void CDateFieldReplaceDataEditor::OnDetach(CWnd*)
{
    DestroyButtonWindow(m_findButton);
    DestroyButtonWindow(m_newButton);
}

UINT CDateFieldReplaceDataEditor::GetDialogId() const { return IDD_DATE_FIELD_REPLACE; }
