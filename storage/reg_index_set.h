// CRegIndexSet: a register's indexes, owned, in the order the file stores them. It finds
// an index by name and the index in which the records matching a condition form the
// smallest range, passes a record's change to the indexes it concerns, and walks the
// indexes in the background verification, one slice of one index per step.
#pragma once

#include "platform/core/afx.h"

#include <memory>
#include <vector>

class CEntMatchData;
class CRegIndex;
enum EField : int;

class CRegIndexSet {
public:
    CRegIndexSet();
    ~CRegIndexSet();
    CRegIndexSet(const CRegIndexSet&) = delete;
    CRegIndexSet& operator=(const CRegIndexSet&) = delete;

    int GetCount() const { return int(m_indexes.size()); }
    CRegIndex* GetAt(int i) const { return m_indexes[size_t(i)].get(); }
    // Takes the index and answers its position.
    int Add(CRegIndex* pIndex);
    // Removes and deletes the index of that name (compared without regard to case); the
    // empty name (a record type's first index) is refused unless allowed. FALSE when none
    // was removed.
    BOOL RemoveByName(LPCTSTR pszName, BOOL bAllowEmpty);
    // Deletes every index; FALSE when there was none.
    BOOL RemoveAll();
    // Exchanges the indexes with another set (their register is the caller's to set).
    void Swap(CRegIndexSet& other) noexcept;
    // The index of that name, compared without regard to case; null when none.
    CRegIndex* FindByName(LPCTSTR pszName) const;
    // Among the indexes without a subset condition whose first sort key is on the field,
    // the one where the records matching the condition (and the second one, if given)
    // form the smallest range; null when none qualifies.
    CRegIndex* FindBest(EField nSortField, const CEntMatchData& condition, int& nRangeSize,
                        const CEntMatchData* pSecondCondition = nullptr) const;
    // Passes a record change to the indexes: kind 2 all, 3 the immediate ones (internal
    // flag set), 4 the deferred ones; op 0 adds, 1 removes; nWhich selects the values
    // the indexes compare. The last index's answer.
    BOOL NotifyOfChange(DWORD nRecord, int nKind, int nOp, int nWhich);

    // One idle step of the walk over the indexes; TRUE while indexes remain. bRebuild
    // asks for a check and repair (an entry names no record, or a record is listed twice
    // and the user chose to rebuild).
    BOOL VerifyStep(BOOL& bRebuild);
    // The walk starts again before the first index.
    void ResetVerify() { m_nVerifyIndex = -1; }

private:
    std::vector<std::unique_ptr<CRegIndex>> m_indexes;
    // The index the background verification is at (-1: before the first).
    int m_nVerifyIndex = -1;
};
