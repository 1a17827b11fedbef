// The history of the places the user has looked at in a database, for Go Back and Go
// Forward: each place a register, the index shown and a record. The list keeps the 16
// newest places, oldest first, and a position from 0 to its length (the length being
// the place after the last entry). Places are recorded when the shown place changes:
// the place left behind is added, dropping the places ahead of the position first.
#pragma once

#include "platform/core/afx.h"

#include <functional>
#include <vector>

// One place: register position (0 contacts, 1 animals), index name, record number
// (0x100000 for none).
struct CRegDocHistoryElt {
    int m_nRegister = -1;
    CString m_strIndex;
    DWORD m_nRecord = 0x100000;

    BOOL IsSamePlace(const CRegDocHistoryElt& other) const
    {
        return m_nRegister == other.m_nRegister && m_nRecord == other.m_nRecord && m_strIndex == other.m_strIndex;
    }
};

class CRegDocHistory {
public:
    static constexpr int MAX_ENTRIES = 16;

    // Whether a register holds a record (the document's allocation maps).
    using RecordInUseFn = std::function<BOOL(int nRegister, DWORD nRecord)>;

    // Records the place shown now (null: no record view shows one): when it differs
    // from the last recorded place, that one is added to the list; then entries of
    // records no longer in use are dropped. Nothing while recording is suppressed.
    void RecordPlace(const CRegDocHistoryElt* pPlace, const RecordInUseFn& fnInUse);
    // Adds the entry at the position (none when the last entry is the same place),
    // dropping the entries ahead of the position.
    void AddHistoryElt(const CRegDocHistoryElt& entry);
    // While more than 16 entries are held, drops the oldest.
    void TrimHistory();
    // Drops every entry of the record of the register.
    void RemoveHistoryElts(int nRegister, DWORD nRecord);
    // Drops every entry of the register's search results ("subset" index).
    void RemoveSubsetHistoryElts(int nRegister);
    void ResetHistory();

    // While suppressed (the count above zero) nothing is recorded.
    void Suppress() { ++m_nSuppressed; }
    void Unsuppress()
    {
        if (m_nSuppressed > 0)
            --m_nSuppressed;
    }
    BOOL IsSuppressed() const { return m_nSuppressed > 0; }

    int GetCount() const { return int(m_entries.size()); }
    const CRegDocHistoryElt& GetAt(int i) const { return m_entries[size_t(i)]; }
    int GetPosition() const { return m_nPosition; }
    void SetPosition(int nPosition);
    const CRegDocHistoryElt& GetLastPlace() const { return m_lastPlace; }
    // No place is shown as far as the history knows: the next recorded place adds
    // nothing.
    void ClearLastPlace() { m_lastPlace = CRegDocHistoryElt(); }

private:
    // Drops the entries the test selects; each one dropped before the position moves
    // the position back by one.
    void RemoveIf(const std::function<BOOL(const CRegDocHistoryElt&)>& fnDrop);
    void ClampPosition();

    std::vector<CRegDocHistoryElt> m_entries;
    int m_nPosition = 0;
    CRegDocHistoryElt m_lastPlace;
    int m_nSuppressed = 0;
};
