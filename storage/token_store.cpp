/*
 * Keeps each distinct word once under a number and packs texts as runs of those numbers. A word
 * lies in a heap of 4-byte units as a length byte, its characters and a NUL; one vector gives the
 * first unit by token number, another lists the numbers in text order. The hash table is a
 * shortcut held only in memory and built when a lookup first needs it. Tokenize splits a text and
 * calls FindOrAddToken for each word, which must update heap, offsets, order and hash together.
 * Loaded contents are checked before lookups may use them.
 */
#include "storage/token_store.h"

#include "platform/core/scope_exit.h"
#include "storage/archive_checksum.h"
#include "storage/storage_errors.h"

#include <cstring>
#include <functional>
#include <string_view>
#include <vector>

IMPLEMENT_DYNAMIC(CTokenStore, CObject)

namespace {

constexpr WORD kTokenStoreMagic = 0xFD02;
constexpr WORD kTokenStoreVersion = 1;
// A hash slot holding no token (token numbers stay below MAX_TOKENS).
constexpr WORD kEmptySlot = 0xFFFF;

// The value may differ between library implementations; that does no harm, since hashes are not
// written to the file.
size_t TextHash(const char* pszText, int nLength)
{
    return std::hash<std::string_view>{}(std::string_view(pszText, size_t(nLength)));
}

// Tokenising stops at the first of these conditions and the text is kept plain.
bool IsTokenChar(unsigned char ch) { return ch >= 0x20 && ch <= 0x7E; }

bool IsTrimSpace(unsigned char ch)
{
    return ch == ' ' || ch == '\t' || ch == '\n' || ch == '\v' || ch == '\f' || ch == '\r';
}

// Byte order over the shorter length, then the shorter text first.
int CompareTokenTexts(const char* a, int nA, const char* b, int nB)
{
    // "car" and "cart" agree over three bytes, so the shorter one comes first and the result is
    // -1.
    const int n = nA < nB ? nA : nB;
    const int r = std::memcmp(a, b, size_t(n));
    if (r != 0)
        return r < 0 ? -1 : 1;
    return nA == nB ? 0 : (nA < nB ? -1 : 1);
}

} // namespace

// The heap counts in units of 4 bytes, and the size calculations for tokens depend on that.
CTokenStore::CTokenStore() { m_textHeap.Resize(4, 0, CItemVector::DEFAULT_PAGE_SIZE, TRUE); }

CTokenStore::~CTokenStore() = default;

void CTokenStore::RemoveAll()
{
    // The slots hold numbers of tokens that are about to go; the next HashLookup builds the table
    // again.
    m_hashSlots.clear();
    m_tokenOffsets.Resize(2, 0, CItemVector::DEFAULT_PAGE_SIZE, TRUE);
    m_sortedTokens.Resize(2, 0, CItemVector::DEFAULT_PAGE_SIZE, TRUE);
    m_textHeap.Resize(4, 0, CItemVector::DEFAULT_PAGE_SIZE, TRUE);
}

// Gives null for a number out of range. The pointer leads into the heap, just past the length
// byte.
LPCTSTR CTokenStore::GetTokenText(int nToken, int* pnLength) const
{
    if (nToken < 0 || DWORD(nToken) >= m_tokenOffsets.GetCount())
        return nullptr;
    const BYTE* pUnit = m_textHeap.GetAt(m_tokenOffsets.GetWordAt(DWORD(nToken)));
    if (pnLength != nullptr)
        *pnLength = pUnit[0];
    return reinterpret_cast<LPCTSTR>(pUnit + 1);
}

// Negative when the token sorts before the text. The token number must exist, because the token's
// text is used without a null test.
int CTokenStore::CompareWithToken(int nToken, const char* pszText, int nLength) const
{
    int nTokenLength = 0;
    LPCTSTR pszToken = GetTokenText(nToken, &nTokenLength);
    return CompareTokenTexts(pszToken, nTokenLength, pszText, nLength);
}

// Answers the token's number, not its place in the sorted list. The insertion place is written
// only when the text is not found.
int CTokenStore::BinarySearch(const char* pszText, int nLength, int* pnInsertAt) const
{
    int lo = 0;
    int hi = int(m_sortedTokens.GetCount()) - 1;
    while (lo <= hi) {
        const int mid = (lo + hi) / 2;
        const int nToken = m_sortedTokens.GetWordAt(DWORD(mid));
        const int r = CompareWithToken(nToken, pszText, nLength);
        if (r == 0)
            return nToken;
        if (r < 0)
            lo = mid + 1;
        else
            hi = mid - 1;
    }
    // Here lo is the first place whose token sorts after the text: for "bc" among "ab" and "cd" it
    // is 1.
    if (pnInsertAt != nullptr)
        *pnInsertAt = lo;
    return -1;
}

namespace {

// The length of a token argument (-1: NUL-terminated); 0 when it cannot be a token.
int TokenArgLength(LPCTSTR pszText, int nLength)
{
    if (pszText == nullptr)
        return 0;
    if (nLength < 0)
        nLength = int(std::strlen(pszText));
    // A token's length is stored in one byte, so a text that is too long is refused and not
    // shortened.
    return nLength <= CTokenStore::MAX_TOKEN_LENGTH ? nLength : 0;
}

} // namespace

// Searches the sorted list because this method is const, while HashLookup may rebuild the table.
int CTokenStore::FindToken(LPCTSTR pszText, int nLength) const
{
    nLength = TokenArgLength(pszText, nLength);
    return nLength > 0 ? BinarySearch(pszText, nLength, nullptr) : -1;
}

// The slot count must be a power of two, since positions are formed with a mask of count minus
// one, and it must exceed the number of tokens or the insertion would find no free slot.
void CTokenStore::RebuildHash(size_t nSlots)
{
    m_hashSlots.assign(nSlots, kEmptySlot);
    const DWORD nCount = m_tokenOffsets.GetCount();
    for (DWORD t = 0; t < nCount; ++t)
        HashInsert(WORD(t));
}

void CTokenStore::HashInsert(WORD nToken)
{
    int nLength = 0;
    LPCTSTR pszToken = GetTokenText(nToken, &nLength);
    const size_t nMask = m_hashSlots.size() - 1;
    size_t i = TextHash(pszToken, nLength) & nMask;
    // On a collision the next slot is tried, wrapping round at the end; HashLookup has to step the
    // same way to find the token again.
    while (m_hashSlots[i] != kEmptySlot)
        i = (i + 1) & nMask;
    m_hashSlots[i] = nToken;
}

int CTokenStore::HashLookup(const char* pszText, int nLength)
{
    // At most half the slots are used, so a probe always ends at a free one.
    if (m_hashSlots.size() < 2 * size_t(m_tokenOffsets.GetCount()) + 2) {
        // A table of 64 slots passes the test above with up to 31 tokens. With 32 it needs 66, so
        // it grows to the first power of two that is at least 132, which is 256.
        size_t nSlots = 64;
        while (nSlots < 4 * size_t(m_tokenOffsets.GetCount()) + 4)
            nSlots *= 2;
        RebuildHash(nSlots);
    }
    const size_t nMask = m_hashSlots.size() - 1;
    for (size_t i = TextHash(pszText, nLength) & nMask; m_hashSlots[i] != kEmptySlot; i = (i + 1) & nMask) {
        int nTokenLength = 0;
        LPCTSTR pszToken = GetTokenText(m_hashSlots[i], &nTokenLength);
        // Lengths are compared first, so that memcmp stays within both texts.
        if (nTokenLength == nLength && std::memcmp(pszToken, pszText, size_t(nLength)) == 0)
            return m_hashSlots[i];
    }
    return -1;
}

// Gives -1 for a null, empty or overlong text, and when the store is full or the heap cannot grow.
int CTokenStore::FindOrAddToken(LPCTSTR pszText, int nLength)
{
    nLength = TokenArgLength(pszText, nLength);
    if (nLength <= 0)
        return -1;
    const int nHashed = HashLookup(pszText, nLength);
    if (nHashed >= 0)
        return nHashed;
    int nInsertAt = 0;
    // Needed even after the hash has missed, because it finds the place where the new token keeps
    // the list in order.
    const int nFound = BinarySearch(pszText, nLength, &nInsertAt);
    if (nFound >= 0)
        return nFound;
    const DWORD nCount = m_tokenOffsets.GetCount();
    if (nCount >= MAX_TOKENS)
        return -1;
    // Length byte, text and NUL take nLength + 2 bytes, rounded up to whole units: 5 characters
    // need 7 bytes, so 2 units.
    const DWORD nUnits = DWORD(nLength + 5) / 4;
    // The heap grows before the offsets and the order change, so a failure here leaves the known
    // tokens as they were.
    BYTE* pRun = m_textHeap.AppendRaw(nUnits, nullptr);
    if (pRun == nullptr)
        return -1;
    pRun[0] = BYTE(nLength);
    std::memcpy(pRun + 1, pszText, size_t(nLength));
    pRun[1 + nLength] = 0;
    m_tokenOffsets.GrowByOne(FALSE);
    // The offset is the run's first unit: if the heap now counts 12 units and the run took 2, it
    // is 10.
    m_tokenOffsets.SetWordAt(nCount, WORD(m_textHeap.GetCount() - nUnits));
    const WORD nNew = WORD(nCount);
    m_sortedTokens.InsertAt(DWORD(nInsertAt), &nNew);
    // An empty table needs no entry, as building it takes in every token.
    if (!m_hashSlots.empty())
        HashInsert(nNew);
    return int(nCount);
}

// Leading and trailing white space is dropped in both the packed and the plain form. Words already
// added stay in the store even if a later character makes the text plain. An empty text becomes a
// run of no tokens.
void CTokenStore::Tokenize(LPCTSTR pszText, CTokenizedString& out)
{
    out.Free();
    const char* p = pszText == nullptr ? "" : pszText;
    int nLength = int(std::strlen(p));
    while (nLength > 0 && IsTrimSpace(static_cast<unsigned char>(*p))) {
        ++p;
        --nLength;
    }
    while (nLength > 0 && IsTrimSpace(static_cast<unsigned char>(p[nLength - 1])))
        --nLength;
    if (nLength > MAX_TOKEN_LENGTH) {
        out.SetPlain(p, nLength);
        return;
    }

    int tokens[MAX_WORDS];
    int gaps[MAX_WORDS];
    int nTokens = 0;
    bool bSingleSpaces = true;
    int nWordStart = -1;
    int nGap = 0;
    // Runs one step past the end and treats that step as a space, so that the last word is closed
    // like the others.
    for (int i = 0; i <= nLength; ++i) {
        const bool bEnd = i == nLength;
        const unsigned char ch = bEnd ? ' ' : static_cast<unsigned char>(p[i]);
        if (!bEnd && !IsTokenChar(ch)) {
            out.SetPlain(p, nLength);
            return;
        }
        if (ch != ' ') {
            if (nWordStart < 0) {
                nWordStart = i;
                if (nTokens > 0) {
                    // A gap's length is written as one byte, so a longer gap keeps the text plain.
                    if (nGap > 255) {
                        out.SetPlain(p, nLength);
                        return;
                    }
                    if (nGap != 1)
                        bSingleSpaces = false;
                    // Entry i is the gap after token i. The space that closes a word is counted
                    // too, so two spaces give 2.
                    gaps[nTokens - 1] = nGap;
                }
                nGap = 0;
            }
            continue;
        }
        if (nWordStart >= 0) {
            int nToken = -1;
            // Testing the limit first keeps a word too many out of the store.
            if (nTokens < MAX_WORDS)
                nToken = FindOrAddToken(p + nWordStart, i - nWordStart);
            if (nToken < 0) {
                out.SetPlain(p, nLength);
                return;
            }
            tokens[nTokens++] = nToken;
            nWordStart = -1;
        }
        ++nGap;
    }

    // The largest number decides how wide every number in the run is written.
    int nMax = 0;
    for (int i = 0; i < nTokens; ++i)
        nMax = tokens[i] > nMax ? tokens[i] : nMax;
    BYTE nForm;
    // The 12-bit form has no variant with separators: tokens 5 and 300 take 12 bits each with one
    // space between them, but 16 bits with two.
    if (nMax > 4095)
        nForm = bSingleSpaces ? TOKEN_FORM_16 : TOKEN_FORM_16_SEP;
    else if (nMax > 255)
        nForm = bSingleSpaces ? TOKEN_FORM_12 : TOKEN_FORM_16_SEP;
    else
        nForm = bSingleSpaces ? TOKEN_FORM_8 : TOKEN_FORM_8_SEP;

    // At worst a token takes three bytes, two for its number and one for its gap.
    BYTE run[2 * MAX_WORDS + MAX_WORDS];
    int nOut = 0;
    if (nForm == TOKEN_FORM_12) {
        for (int i = 0; i < nTokens; i += 2) {
            // Two numbers share three bytes: 0x123 and 0x456 become 34 12 56. An odd last number
            // takes two, so 0x123 alone becomes 30 12.
            const int e = tokens[i];
            const int o = i + 1 < nTokens ? tokens[i + 1] : 0;
            run[nOut++] = BYTE(((e & 0x0F) << 4) | (o >> 8));
            run[nOut++] = BYTE(e >> 4);
            if (i + 1 < nTokens)
                run[nOut++] = BYTE(o & 0xFF);
        }
    } else {
        // With separators each token but the last is followed by its gap's length.
        for (int i = 0; i < nTokens; ++i) {
            // The low byte goes first: token 300 followed by a gap of 2 is written as 2C 01 02 in
            // the 16-bit form with separators.
            run[nOut++] = BYTE(tokens[i] & 0xFF);
            if (nForm == TOKEN_FORM_16 || nForm == TOKEN_FORM_16_SEP)
                run[nOut++] = BYTE(tokens[i] >> 8);
            if (!bSingleSpaces && i + 1 < nTokens)
                run[nOut++] = BYTE(gaps[i]);
        }
    }
    // Form and word count share one byte, so MAX_WORDS must stay clear of the bits the form values
    // use.
    out.SetRun(BYTE(nForm | nTokens), run, nOut);
}

void CTokenStore::CheckLoadedContents() const
{
    // The offsets and the order come from the file: every token must lie whole inside
    // one heap page, and the sorted list must name each token once, in token order,
    // or later lookups would read outside the heap.
    const DWORD nCount = m_tokenOffsets.GetCount();
    const DWORD nUnits = m_textHeap.GetCount();
    const DWORD nPerPage = m_textHeap.GetItemsPerPage();
    for (DWORD t = 0; t < nCount; ++t) {
        const DWORD nFirst = m_tokenOffsets.GetWordAt(t);
        if (nFirst >= nUnits)
            ThrowPromptException(IDS_INVALID_TOKEN_STORE, 7);
        // The length byte may be read only now that the first unit is known to lie in the heap.
        const BYTE* pUnit = m_textHeap.GetAt(nFirst);
        const DWORD nLength = pUnit[0];
        const DWORD nTokenUnits = (nLength + 5) / 4;
        // With 100 units to a page, a token of 2 units starting at unit 99 would end on the next
        // page and is refused.
        if (nLength == 0 || nFirst + nTokenUnits > nUnits || nFirst / nPerPage != (nFirst + nTokenUnits - 1) / nPerPage)
            ThrowPromptException(IDS_INVALID_TOKEN_STORE, 7);
    }
    for (DWORD i = 0; i < nCount; ++i) {
        const DWORD nToken = m_sortedTokens.GetWordAt(i);
        // The number must be checked before its text is fetched; the loop above has already
        // checked every token's place and length.
        if (nToken >= nCount)
            ThrowPromptException(IDS_INVALID_TOKEN_STORE, 8);
        if (i > 0) {
            int nLength = 0;
            LPCTSTR pszText = GetTokenText(int(nToken), &nLength);
            // Each text must be strictly greater than the one before. That also rules out a token
            // named twice, so the list names every token exactly once.
            if (CompareWithToken(m_sortedTokens.GetWordAt(i - 1), pszText, nLength) >= 0)
                ThrowPromptException(IDS_INVALID_TOKEN_STORE, 8);
        }
    }
}

void CTokenStore::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ArWriteWord(ar, kTokenStoreMagic);
        ArWriteWord(ar, kTokenStoreVersion);
        ArWriteWord(ar, WORD(m_tokenOffsets.GetCount()));
        m_tokenOffsets.Serialize(ar);
        m_sortedTokens.Serialize(ar);
        m_textHeap.Serialize(ar);
        return;
    }
    if (ArReadWord(ar) != kTokenStoreMagic)
        ThrowPromptException(IDS_TOKEN_STORE_EXPECTED, 1);
    if (ArReadWord(ar) > kTokenStoreVersion)
        ThrowPromptException(IDS_UNSUPPORTED_TOKEN_STORE, 2);
    // This count is only held against the limit; the vectors bring their own counts, which are
    // compared once they are loaded.
    if (ArReadWord(ar) > MAX_TOKENS)
        ThrowPromptException(IDS_TOKEN_STORE_SIZE, 3);
    // From here on any exception leaves the store empty and not half loaded. The header tests
    // above run earlier, so a wrong marker leaves the previous contents in place.
    ScopeExit emptyUnlessLoaded([this] { RemoveAll(); });
    // The old slots refer to tokens that are about to be replaced.
    m_hashSlots.clear();
    m_tokenOffsets.Serialize(ar);
    m_sortedTokens.Serialize(ar);
    m_textHeap.Serialize(ar);
    // This must hold before the contents are checked, because that check counts tokens in 4-byte
    // units.
    if (m_textHeap.GetItemSize() != 4)
        ThrowPromptException(IDS_INVALID_TOKEN_STORE, 4);
    if (m_tokenOffsets.GetCount() > MAX_TOKENS)
        ThrowPromptException(IDS_INVALID_TOKEN_STORE, 5);
    if (m_tokenOffsets.GetCount() != m_sortedTokens.GetCount())
        ThrowPromptException(IDS_INVALID_TOKEN_STORE, 6);
    CheckLoadedContents();
    // Reached only when every check has passed; the loaded tokens are then kept.
    emptyUnlessLoaded.Dismiss();
}
