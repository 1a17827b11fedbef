/*
 * Offers the record scopes that fit a register, an optional index and an optional current record,
 * and turns the user's pick into a CEntScope. GetChoices builds texts and kinds as parallel
 * arrays, Fill stores each kind as the item data of its combo entry, and Read brings the selected
 * one back into m_nKind. MakeScope acts on m_nKind alone, so Read has to run first or the scope
 * follows the earlier kind.
 */
#include "records/record_scope_choice.h"

#include "fields/ent_config.h"
#include "foundation/int_array_utils.h"
#include "foundation/number_text.h"
#include "platform/gui/combo_box.h"
#include "storage/ent_scope.h"
#include "storage/reg.h"
#include "storage/reg_index.h"

CRecordScopeChoice::CRecordScopeChoice(CReg* pReg, const CRegIndex* pIndex, DWORD nCurrentRecord, BOOL bOfferCurrent,
                                       BOOL bShowCounts, BOOL bSayAll)
    : m_pReg(pReg), m_pIndex(pIndex), m_nCurrentRecord(nCurrentRecord), m_bOfferCurrent(bOfferCurrent),
      m_bShowCounts(bShowCounts), m_bSayAll(bSayAll), m_nKind(KIND_INDEX)
{}

void CRecordScopeChoice::GetChoices(CStringArray& texts, CDWordArray& kinds) const
{
    texts.RemoveAll();
    kinds.RemoveAll();
    if (m_pReg == nullptr)
        return;
    const CEntConfig* pConfig = m_pReg->GetConfig();
    const CString strSingular = pConfig != nullptr ? pConfig->m_strSingular : CString("record");
    const CString strPlural = pConfig != nullptr ? pConfig->m_strPlural : CString("records");
    CString strCapitalPlural = strPlural;
    // The cast keeps toupper defined for characters above 127, which are negative where char is
    // signed.
    if (!strCapitalPlural.IsEmpty())
        strCapitalPlural.SetAt(0, char(toupper(static_cast<unsigned char>(strCapitalPlural[0]))));
    const CString strWhose = m_bSayAll ? "All " + strPlural : strCapitalPlural;
    CString strText;
    if (m_bOfferCurrent && m_nCurrentRecord != NO_RECORD && m_pReg->IsAllocated(m_nCurrentRecord)) {
        strText.Format("The currently selected %s, only (%s)", LPCTSTR(strSingular),
                       LPCTSTR(m_pReg->GetRecordName(m_nCurrentRecord)));
        texts.Add(strText);
        kinds.Add(KIND_CURRENT_RECORD);
    }
    if (m_pIndex != nullptr) {
        if (m_bShowCounts)
            strText.Format("%s in the current index ('%s' - %s)", LPCTSTR(strWhose), LPCTSTR(m_pIndex->GetShownTitle()),
                           LPCTSTR(FormatCountAndTotal(0, m_pIndex->GetCount(), -1)));
        else
            strText.Format("%s in the current index ('%s')", LPCTSTR(strWhose), LPCTSTR(m_pIndex->GetShownTitle()));
        texts.Add(strText);
        kinds.Add(KIND_INDEX);
    }
    if (m_bShowCounts)
        strText.Format("%s in the current database (%s)", LPCTSTR(strWhose),
                       LPCTSTR(FormatCountAndTotal(0, m_pReg->GetAllocationMap().GetCount(), -1)));
    else
        strText.Format("%s in the current database", LPCTSTR(strWhose));
    texts.Add(strText);
    kinds.Add(KIND_ALL_RECORDS);
}

void CRecordScopeChoice::Fill(CComboBox* pBox)
{
    if (pBox == nullptr)
        return;
    CStringArray texts;
    CDWordArray kinds;
    GetChoices(texts, kinds);
    pBox->ResetContent();
    // AddString returns the entry's position, so the kind lands on the right entry even in a box
    // that sorts its texts.
    for (INT_PTR i = 0; i < texts.GetSize(); ++i)
        pBox->SetItemData(pBox->AddString(texts[i]), kinds[i]);
    // Without an index the kinds may be 2 and 4; a chosen 3 is then not found, and m_nKind becomes
    // 2. With no kinds at all nChosen stays -1, which selects nothing.
    INT_PTR nChosen = FindInt(kinds, DWORD(m_nKind));
    if (nChosen < 0 && kinds.GetSize() > 0) {
        nChosen = 0;
        m_nKind = int(kinds[0]);
    }
    pBox->SetCurSel(int(nChosen));
}

void CRecordScopeChoice::Read(CComboBox* pBox)
{
    const int nItem = pBox != nullptr ? pBox->GetCurSel() : CB_ERR;
    if (nItem != CB_ERR)
        m_nKind = int(pBox->GetItemData(nItem));
}

// The index kind without an index falls through to all records.
void CRecordScopeChoice::MakeScope(CEntScope& scope) const
{
    if (m_nKind == KIND_CURRENT_RECORD)
        scope.SetOneRecord(m_pReg, m_nCurrentRecord);
    else if (m_nKind == KIND_INDEX && m_pIndex != nullptr)
        scope.SetIndex(m_pReg, m_pIndex);
    else
        scope.SetAllRecords(m_pReg);
}
