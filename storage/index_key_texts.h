// CIndexKeyTexts: the texts an index is sorted by first, folded as its searches compare
// them (accents and case), one per index position, kept beside the index's record
// numbers. A lower-bound search over a large index then compares most probes with one
// string instead of reaching each probed record through its cluster and value set.
//
// Each position holds the record number it was read for; a probe whose number differs
// finds the copy out of step, and the index starts it afresh. Positions are read when a
// search first probes them; values that do not compare as plain folded text (not set,
// empty, another kind of value) are marked so that the search compares them in full.
#pragma once

#include "platform/core/win_types.h"
#include "storage/item_vector.h"

#include <vector>

class CFieldVal;

class CIndexKeyTexts {
public:
    enum EState {
        KEY_OUT_OF_STEP,
        KEY_UNREAD,
        KEY_FULL_COMPARE,
        KEY_TEXT
    };

    CIndexKeyTexts();

    // Whether the copy follows the index (kept up by Insert and Remove).
    bool IsActive() const { return m_bActive; }
    DWORD GetCount() const { return m_items.GetCount(); }
    // Follows an index of nCount entries, every position unread.
    void Reset(DWORD nCount);
    // Stops following the index and frees the copy.
    void Drop();

    // The state of a position for the record the index holds there; with KEY_TEXT the
    // folded text.
    EState Lookup(DWORD nPosition, DWORD nRecord, const char*& pszText) const;
    void Set(DWORD nPosition, DWORD nRecord, const CFieldVal* pValue);
    void Insert(DWORD nPosition, DWORD nRecord, const CFieldVal* pValue);
    void Remove(DWORD nPosition);

    // The folded text of a value that compares as plain text (a set, non-empty text
    // value whose characters all fold to something); FALSE otherwise.
    static BOOL Fold(const CFieldVal* pValue, std::vector<char>& folded);

private:
    struct CItem {
        DWORD nRecord;
        DWORD nOffset;
    };
    static constexpr DWORD OFFSET_UNREAD = 0xFFFFFFFF;
    static constexpr DWORD OFFSET_FULL_COMPARE = 0xFFFFFFFE;

    DWORD Store(const CFieldVal* pValue);

    CItemVector m_items;
    std::vector<char> m_texts;
    std::vector<char> m_scratch;
    bool m_bActive;
};
