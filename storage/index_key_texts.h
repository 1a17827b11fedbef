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

#include <cstdint>
#include <cstring>
#include <memory>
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

    // The first sixteen folded characters as two numbers that order as they do
    // (big-endian, zero after the end).
    struct CPrefix {
        uint64_t nHigh = 0;
        uint64_t nLow = 0;
        bool operator==(const CPrefix&) const = default;
        bool operator<(const CPrefix& other) const
        {
            return nHigh != other.nHigh ? nHigh < other.nHigh : nLow < other.nLow;
        }
    };
    // A folded text to compare with the copies; its prefix is kept too, as the copies
    // keep theirs.
    class CProbe {
    public:
        CProbe() = default;
        CProbe(const CProbe&) = delete;
        CProbe& operator=(const CProbe&) = delete;
        // As Fold and FoldText, and the prefix.
        BOOL Fold(const CFieldVal* pValue);
        BOOL FoldText(const char* pszText);
        const char* GetText() const { return m_pText; }

        CPrefix prefix;

    private:
        // Searches fold a probe each: usual texts are folded here, not on the heap.
        char m_inline[128];
        std::vector<char> m_long;
        const char* m_pText = m_inline;
    };

    // The state of a record's copy; with KEY_TEXT, nOrder is the copy against the probe
    // (-1, 0 or 1, as strcmp orders them).
    EState Compare(DWORD nRecord, const CProbe& probe, int& nOrder) const
    {
        if (nRecord >= m_nSlots)
            return KEY_UNREAD;
        // The prefix sits beside the offset: most probes are ordered by it alone, without
        // reading the text (sixteen characters pass most shared kennel affixes).
        const CSlot& slot = SlotAt(nRecord);
        if (slot.nOffset == OFFSET_UNREAD)
            return KEY_UNREAD;
        if (slot.nOffset == OFFSET_FULL_COMPARE)
            return KEY_FULL_COMPARE;
        if (!(slot.prefix == probe.prefix))
            nOrder = slot.prefix < probe.prefix ? -1 : 1;
        else if ((slot.prefix.nLow & 0xFF) == 0)
            nOrder = 0; // both end within the prefix
        else {
            const int r = std::strcmp(m_texts.data() + slot.nOffset, probe.GetText() + PREFIX_CHARS);
            nOrder = r == 0 ? 0 : (r < 0 ? -1 : 1);
        }
        return KEY_TEXT;
    }
    void Set(DWORD nRecord, const CFieldVal* pValue);
    void Forget(DWORD nRecord);

    // The folded text of a value that compares as plain text (a set, non-empty text
    // value whose characters all fold to something); FALSE otherwise.
    static BOOL Fold(const CFieldVal* pValue, std::vector<char>& folded);
    // The same for the text a set text value would hold (FALSE when empty).
    static BOOL FoldText(const char* pszText, std::vector<char>& folded);
    // A hash of the folded text, up to its first zero as text matching reads it (texts
    // that fold alike hash alike; never 0); 0 when a character folds to nothing.
    static uint64_t HashFoldedText(const char* pszText);

private:
    // The text of a value that compares by folded characters alone (a set plain text
    // value), else null.
    static const char* PlainText(const CFieldVal* pValue);
    // Folds nLength characters and ends them with a zero; FALSE when one folds to nothing.
    static BOOL FoldChars(const char* pszText, size_t nLength, char* pFolded);

    static constexpr DWORD OFFSET_UNREAD = 0xFFFFFFFF;
    static constexpr DWORD OFFSET_FULL_COMPARE = 0xFFFFFFFE;
    // The prefix holds the whole text: nothing is stored past it.
    static constexpr DWORD OFFSET_IN_PREFIX = 0xFFFFFFFD;
    static constexpr size_t PREFIX_CHARS = 16;

    static CPrefix PrefixOf(const char* pszFolded);

    struct CSlot {
        CPrefix prefix;
        DWORD nOffset = OFFSET_UNREAD;
    };
    // The slots in blocks of a fixed size, made as records reach them: an index that grows
    // by a record at a time never moves its slots into fresh memory, as a doubling array
    // would, nor touches the pages of its copies. The blocks take pages of their own, not
    // the heap's: dropped (a large commit drops them before it rebuilds the indexes) they
    // go back to the system, where heap blocks freed among the records' would stay with
    // the process through the rebuild's peak.
    static constexpr DWORD SLOTS_PER_BLOCK = 4096;
    struct CFreeBlock {
        void operator()(CSlot* pSlots) const;
    };
    using CBlock = std::unique_ptr<CSlot[], CFreeBlock>;
    static CBlock NewBlock();
    CSlot& SlotAt(DWORD nRecord) { return m_blocks[nRecord / SLOTS_PER_BLOCK][nRecord % SLOTS_PER_BLOCK]; }
    const CSlot& SlotAt(DWORD nRecord) const { return m_blocks[nRecord / SLOTS_PER_BLOCK][nRecord % SLOTS_PER_BLOCK]; }
    std::vector<CBlock> m_blocks;
    // The slots the blocks hold (every one unread until set).
    DWORD m_nSlots = 0;
    std::vector<char> m_texts;
    std::vector<char> m_scratch;
    size_t m_nForgottenBytes;
    bool m_bActive;
};
