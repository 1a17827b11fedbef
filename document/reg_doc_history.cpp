/*
 * Keeps the list one step behind the screen: RecordPlace holds the place shown in m_lastPlace and
 * adds it only once a different place follows. Removals by record or register go through RemoveIf,
 * which moves the position along with the entries.
 */
#include "document/reg_doc_history.h"

#include <algorithm>

void CRegDocHistory::ClampPosition() { m_nPosition = std::clamp(m_nPosition, 0, GetCount()); }

void CRegDocHistory::SetPosition(int nPosition)
{
    m_nPosition = nPosition;
    ClampPosition();
}

void CRegDocHistory::RemoveIf(const std::function<BOOL(const CRegDocHistoryElt&)>& fnDrop)
{
    // Backwards, so that an erase does not shift entries still to be tested.
    for (int i = GetCount() - 1; i >= 0; --i) {
        if (!fnDrop(m_entries[size_t(i)]))
            continue;
        m_entries.erase(m_entries.begin() + i);
        // At position 3, dropping entry 1 gives 2, the same entry as before; dropping entry 3
        // leaves 3.
        if (i < m_nPosition)
            --m_nPosition;
    }
    ClampPosition();
}

void CRegDocHistory::RecordPlace(const CRegDocHistoryElt* pPlace, const RecordInUseFn& fnInUse)
{
    if (IsSuppressed())
        return;
    if (pPlace != nullptr) {
        if (m_lastPlace.m_nRegister >= 0 && !m_lastPlace.IsSamePlace(*pPlace)) {
            AddHistoryElt(m_lastPlace);
            TrimHistory();
        }
        m_lastPlace = *pPlace;
    }
    // A place without a record (an empty index) stays: Go Back returns to the index.
    RemoveIf([&](const CRegDocHistoryElt& entry) {
        // Numbers above 0xFFFFF are dropped without asking fnInUse.
        return entry.m_nRecord != 0x100000 &&
               (entry.m_nRecord > 0xFFFFF || !fnInUse(entry.m_nRegister, entry.m_nRecord));
    });
}

void CRegDocHistory::AddHistoryElt(const CRegDocHistoryElt& entry)
{
    ClampPosition();
    // Returns before the entries ahead are dropped, and leaves the position alone.
    if (!m_entries.empty() && m_entries.back().IsSamePlace(entry))
        return;
    // With 5 entries at position 2, entries 2 to 4 go, the new one becomes entry 2 and the
    // position 3.
    m_entries.erase(m_entries.begin() + m_nPosition, m_entries.end());
    m_entries.push_back(entry);
    m_nPosition = GetCount();
}

void CRegDocHistory::TrimHistory()
{
    while (GetCount() > MAX_ENTRIES) {
        m_entries.erase(m_entries.begin());
        --m_nPosition;
    }
    ClampPosition();
}

void CRegDocHistory::RemoveHistoryElts(int nRegister, DWORD nRecord)
{
    RemoveIf(
        [&](const CRegDocHistoryElt& entry) { return entry.m_nRegister == nRegister && entry.m_nRecord == nRecord; });
}

void CRegDocHistory::RemoveSubsetHistoryElts(int nRegister)
{
    RemoveIf(
        [&](const CRegDocHistoryElt& entry) { return entry.m_nRegister == nRegister && entry.m_strIndex == "subset"; });
}

void CRegDocHistory::ResetHistory()
{
    m_entries.clear();
    m_nPosition = 0;
    // Ends suppression too; an Unsuppress still to come stops at zero.
    m_nSuppressed = 0;
    m_lastPlace = CRegDocHistoryElt();
}
