// Dictionary of the distinct words ("tokens") of one tokenised text field.
//
// Token numbers are 0 to count - 1 in order of first use and never change while the
// store lives. Each token's text sits in the text heap as a length byte, the text and a
// NUL, padded to whole 4-byte units, never crossing a heap page.
//
// Stored block (little-endian): WORD magic 0xFD02, WORD version 1 (0 and 1 read),
// WORD token count, then the item vector blocks of the token offsets, the sorted
// tokens and the text heap.
#pragma once

#include "platform/core/afx.h"
#include "storage/item_vector.h"
#include "storage/tokenized_string.h"

#include <vector>

class CTokenStore : public CObject {
    DECLARE_DYNAMIC(CTokenStore)
public:
    static constexpr DWORD MAX_TOKENS = 65000;
    static constexpr int MAX_TOKEN_LENGTH = 255;
    static constexpr int MAX_WORDS = 31;

    CTokenStore();
    ~CTokenStore() override;

    void RemoveAll();
    int GetCount() const { return int(m_tokenOffsets.GetCount()); }

    // Token number of the text, added when absent; -1 when it cannot be held.
    int FindOrAddToken(LPCTSTR pszText, int nLength = -1);
    // Token number of the text, or -1 when the store does not hold it.
    int FindToken(LPCTSTR pszText, int nLength = -1) const;
    // The token's text and length; null when the number is not below the count.
    LPCTSTR GetTokenText(int nToken, int* pnLength) const;

    void Tokenize(LPCTSTR pszText, CTokenizedString& out);

    // The store's file block, called directly by the register.
    void Serialize(CArchive& ar) override;

private:
    int CompareWithToken(int nToken, const char* pszText, int nLength) const;
    int BinarySearch(const char* pszText, int nLength, int* pnInsertAt) const;
    void CheckLoadedContents() const;
    int HashLookup(const char* pszText, int nLength);
    void HashInsert(WORD nToken);
    void RebuildHash(size_t nSlots);

    CSignedWordVector m_tokenOffsets;
    CSignedWordVector m_sortedTokens;
    CSignedItemVector m_textHeap;
    // Token numbers by the hash of their text (open addressing, kEmptySlot where free),
    // for tokenising: built by the first FindOrAddToken after the contents were set, so
    // that the const lookups stay free of any cache that readers on other threads share.
    std::vector<WORD> m_hashSlots;
};
