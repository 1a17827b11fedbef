/*
 * Supplies the match-condition side of the paired lists, together with the restrictive or relaxed
 * choice. OnInitCtrls loads clones of the caller's conditions into the current list, and the
 * shared code handles adding, removing and changing them. OnOkCtrls builds a new condition set
 * from the list and replaces m_matchData only once it is accepted. The register and m_matchData
 * must therefore be set before the controls are initialised.
 */
#include "fields_ui/ent_match_ctrls.h"
#include "fields_ui/field_editor_table.h"

#include "fields/ent_config.h"
#include "fields/field_val.h"
#include "platform/gui/list_box.h"
#include "platform/gui/wnd.h"
#include "storage/ent.h"
#include "storage/reg.h"
#include "ui/message_box.h"

CEntMatchCtrls::CEntMatchCtrls() : m_bAllowEmpty(FALSE), m_bNote(TRUE) { m_nChangeId = IDC_ENT_MATCH_CHANGE; }

const CFieldArray& CEntMatchCtrls::OfferedFields() const
{
    static const CFieldArray kNone;
    return m_pReg != nullptr && m_pReg->GetConfig() != nullptr ? m_pReg->GetConfig()->m_searchableVisibleFields : kNone;
}

// The prototype's field value picks the condition type that suits the field. Null means that the
// field is not offered.
CCloneableObject* CEntMatchCtrls::NewObject(EField nField) const
{
    CEnt* pPrototype = m_pReg != nullptr ? m_pReg->GetPrototype() : nullptr;
    return pPrototype != nullptr ? pPrototype->GetFieldVal(nField)->CreateMatchData(nField, m_pReg) : nullptr;
}

EField CEntMatchCtrls::FieldOf(const CCloneableObject* pObject) const
{
    return static_cast<const CFieldMatchData*>(pObject)->m_nField;
}

CString CEntMatchCtrls::Describe(const CCloneableObject* pObject) const
{
    return static_cast<const CFieldMatchData*>(pObject)->GetDescription();
}

// Edits the given object directly, which for Change is the one in the current list; for Add it is
// a clone not yet listed.
BOOL CEntMatchCtrls::EditObject(CCloneableObject* pObject)
{
    return EditFieldMatchData(*static_cast<CFieldMatchData*>(pObject), m_pReg, m_pHost);
}

void CEntMatchCtrls::OnInitCtrls(CWnd* pHost)
{
    // Needed before the loop, since AddCurrent reaches the list through the host. Entries are
    // appended without clearing, so the list is expected to start empty.
    m_pHost = pHost;
    for (INT_PTR i = 0; i < m_matchData.m_conditions.GetSize(); ++i)
        AddCurrent(Keep(m_matchData.m_conditions[i]->Clone()));
    pHost->CheckRadioButton(IDC_ENT_MATCH_RESTRICTIVE, IDC_ENT_MATCH_RELAXED,
                            m_matchData.m_bRelaxed ? IDC_ENT_MATCH_RELAXED : IDC_ENT_MATCH_RESTRICTIVE);
    if (!m_strIntro.IsEmpty() && pHost->GetDlgItem(IDC_ENT_MATCH_INTRO) != nullptr)
        pHost->SetDlgItemText(IDC_ENT_MATCH_INTRO, m_strIntro);
    CEntListPairCtrls::OnInitCtrls(pHost);
    // The shared set-up does not call this, so the radio buttons get their first enabled state
    // here.
    OnCurrentChanged();
}

BOOL CEntMatchCtrls::OnCtrlCommand(UINT nId, UINT nCode) { return CEntListPairCtrls::OnCtrlCommand(nId, nCode); }

void CEntMatchCtrls::OnCurrentChanged()
{
    // Restrictive and relaxed differ only with two conditions or more.
    const BOOL bChoice = CurrentObjects().size() >= 2;
    // Disabling a button leaves its check mark alone, and OnOkCtrls reads that mark whatever the
    // number of conditions.
    for (int nId : {IDC_ENT_MATCH_RESTRICTIVE, IDC_ENT_MATCH_RELAXED})
        if (CWnd* p = m_pHost->GetDlgItem(nId))
            p->EnableWindow(bChoice);
}

// An empty list passes only if m_bAllowEmpty is set, relaxed matching is checked and the user
// answers yes. Any other empty case returns FALSE and leaves m_matchData as it was.
BOOL CEntMatchCtrls::OnOkCtrls()
{
    CEntMatchData result;
    result.m_bRelaxed = m_pHost->IsDlgButtonChecked(IDC_ENT_MATCH_RELAXED) == BST_CHECKED;
    for (CCloneableObject* pObject : CurrentObjects())
        result.m_conditions.Add(static_cast<CFieldMatchData*>(pObject->Clone()));
    if (result.m_conditions.GetSize() == 0) {
        if (!m_bAllowEmpty) {
            ShowWarning(nullptr, 0, "You must set up at least one match condition");
            return FALSE;
        }
        if (!result.m_bRelaxed) {
            ShowWarning(nullptr, 0, "You must set up at least one condition when using restrictive matching");
            return FALSE;
        }
        CString strQuestion = "You have not set any match conditions.";
        if (m_bNote && m_pReg != nullptr && m_pReg->GetConfig() != nullptr)
            strQuestion += " This will have the effect of matching all " + m_pReg->GetConfig()->m_strPlural + ".";
        strQuestion += "\n\nIs this what you intended?";
        // The text goes in as an argument, not as the format, so a percent sign in the record
        // type's plural name is printed as it stands.
        if (!AskYesNo(nullptr, 0, "%s", LPCTSTR(strQuestion)))
            return FALSE;
    }
    m_matchData = result;
    return TRUE;
}
