/*
 * Keeps a sorted in-memory list of the distinct titles in the contact register. The first batch of
 * changes that finds the list unbuilt or empty reads the whole register; after that, each record
 * added or updated puts in its own title by a search of the sorted list. Both ways trim the text
 * and skip blanks, and both must use the same folded order, since the search relies on it.
 */
#include "records/contact_reg_transient_state.h"

#include "fields/field_ids.h"
#include "foundation/string_lists.h"
#include "foundation/string_splitting.h"
#include "foundation/string_utils.h"
#include "storage/ent.h"
#include "storage/record_engine_ui.h"
#include "storage/reg.h"
#include "storage/reg_text_reader.h"

#include <optional>

IMPLEMENT_DYNAMIC(CContactRegTransientState, CRegTransientState)

namespace {

// Registers of more records than this show the wait cursor while the titles are read.
constexpr int kWaitCursorRecords = 100;

} // namespace

CContactRegTransientState::CContactRegTransientState(CReg* pRegister) : CRegTransientState(pRegister), m_bFilled(FALSE)
{}

void CContactRegTransientState::OnChangeBegin(int nChangeKind)
{
    CRegTransientState::OnChangeBegin(nChangeKind);
    // An empty list is read again at each batch, as the register may have gained titles since.
    if (!m_bFilled || m_titles.GetSize() == 0)
        FillTitles();
}

void CContactRegTransientState::FillTitles()
{
    m_titles.RemoveAll();
    // Set before the null test, so the list counts as built even without a register; it is then
    // empty, and the next batch tries again.
    m_bFilled = TRUE;
    if (m_pRegister == nullptr)
        return;
    CRegMap& map = m_pRegister->GetAllocationMap();
    const BOOL bWait = map.GetCount() > kWaitCursorRecords;
    std::optional<CBusyIndicator> busy;
    if (bWait)
        busy.emplace();
    CStringArray texts;
    CollectDistinctTexts(*m_pRegister, c_str_title, texts);
    for (CString& strTitle : texts) {
        TrimString(strTitle);
        if (!strTitle.IsEmpty())
            m_titles.Add(strTitle);
    }
    // Sorting comes after the trimming, which can turn two distinct texts such as "Dr" and "Dr "
    // into duplicates.
    SortUniqueStringsFolded(m_titles, FALSE);
}

void CContactRegTransientState::AddTitleOf(DWORD nRecord)
{
    if (!m_bFilled || m_pRegister == nullptr)
        return;
    const CEnt* pEnt = m_pRegister->GetEnt(nRecord);
    if (pEnt == nullptr)
        return;
    CString strTitle = pEnt->GetFieldText(c_str_title);
    TrimString(strTitle);
    if (strTitle.IsEmpty())
        return;
    // A miss is returned as minus the insert position minus one: -1 inserts at 0, -3 at 2.
    const int nFound = SearchSortedStringArray(m_titles, strTitle, FALSE);
    if (nFound < 0)
        m_titles.InsertAt(-nFound - 1, strTitle);
}

void CContactRegTransientState::OnRecordAdded(DWORD nRecord)
{
    CRegTransientState::OnRecordAdded(nRecord);
    AddTitleOf(nRecord);
}

void CContactRegTransientState::OnRecordUpdated(DWORD nRecord)
{
    CRegTransientState::OnRecordUpdated(nRecord);
    AddTitleOf(nRecord);
}
