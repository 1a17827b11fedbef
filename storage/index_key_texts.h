// CIndexKeyTexts: the texts an index is sorted by first, folded as its searches compare
// them (accents and case), one per record of the index. A search over a large index
// then compares most probes with one string instead of reaching each probed record
// through its cluster and value set.
//
// A record's copy is taken when the index places it, or when a search first probes it;
// the index forgets it when it takes the record out. Values that do not compare as
// plain folded text (not set, empty, another kind of value) are marked so that the
// search compares them in full.
#pragma once

#include "platform/core/win_types.h"

#include <vector>

class CFieldVal;

class CIndexKeyTexts {
public:
    enum EState {
        KEY_UNREAD,
        KEY_FULL_COMPARE,
        KEY_TEXT
    };

    CIndexKeyTexts();

    // Whether the copies follow the index (kept up by Set and Forget).
    bool IsActive() const { return m_bActive; }
    // Follows the index from now on, every record unread.
    void Start();
    // Stops following the index and frees the copies.
    void Drop();

    // The state of a record's copy; with KEY_TEXT the folded text.
    EState Lookup(DWORD nRecord, const char*& pszText) const
    {
        if (nRecord >= m_offsets.size())
            return KEY_UNREAD;
        const DWORD nOffset = m_offsets[nRecord];
        if (nOffset == OFFSET_UNREAD)
            return KEY_UNREAD;
        if (nOffset == OFFSET_FULL_COMPARE)
            return KEY_FULL_COMPARE;
        pszText = m_texts.data() + nOffset;
        return KEY_TEXT;
    }
    void Set(DWORD nRecord, const CFieldVal* pValue);
    void Forget(DWORD nRecord);

    // The folded text of a value that compares as plain text (a set, non-empty text
    // value whose characters all fold to something); FALSE otherwise.
    static BOOL Fold(const CFieldVal* pValue, std::vector<char>& folded);
    // The same for the text a set text value would hold (FALSE when empty).
    static BOOL FoldText(const char* pszText, std::vector<char>& folded);

private:
    static constexpr DWORD OFFSET_UNREAD = 0xFFFFFFFF;
    static constexpr DWORD OFFSET_FULL_COMPARE = 0xFFFFFFFE;

    std::vector<DWORD> m_offsets;
    std::vector<char> m_texts;
    std::vector<char> m_scratch;
    size_t m_nForgottenBytes;
    bool m_bActive;
};
