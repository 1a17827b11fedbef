/*
 * Holds one text as a run of token numbers or as plain text, and converts between that object, its
 * packed bytes and a readable string. The header byte steers it all: RunDataLength derives a run's
 * size from it, and GetData tells from that size whether the bytes lie inline or on the heap. Load
 * measures packed bytes with GetPackedSize before copying them, and WritePacked writes them back.
 * Decode needs the token store whose numbers the run holds. SetRun and SetPlain free the old
 * contents first, so their source must not lie inside the same object.
 */
#include "storage/tokenized_string.h"

#include "foundation/byte_buffer.h"
#include "platform/core/byte_order.h"
#include "storage/token_store.h"

#include <cstdlib>
#include <cstring>

void DecodeTokenRunHeader(BYTE nHeader, int* pnCount, int* pnWidth, BOOL* pbSeparators)
{
    int nWidth = 8;
    BOOL bSeparators = FALSE;
    switch (nHeader & TOKEN_FORM_MASK) {
        case TOKEN_FORM_8: break;
        case TOKEN_FORM_8_SEP: bSeparators = TRUE; break;
        case TOKEN_FORM_16: nWidth = 16; break;
        case TOKEN_FORM_16_SEP:
            nWidth = 16;
            bSeparators = TRUE;
            break;
        case TOKEN_FORM_12: nWidth = 12; break;
        default: bSeparators = TRUE; break; // 0xC0 and 0xE0: 8-bit with separators
    }
    if (pnCount != nullptr)
        *pnCount = nHeader & 0x1F;
    if (pnWidth != nullptr)
        *pnWidth = nWidth;
    if (pbSeparators != nullptr)
        *pbSeparators = bSeparators;
}

namespace {

// Token i of a run. Separators follow each token but the last, so a token with its
// separator takes one byte more than the token alone (12-bit runs never have
// separators).
int TokenAt(const BYTE* pData, int nWidth, BOOL bSeparators, int i)
{
    // For 12-bit runs this comes to 1 and is not used, because that case works out its own offset.
    const int nStride = nWidth / 8 + (bSeparators ? 1 : 0);
    switch (nWidth) {
        case 8: return pData[i * nStride];
        case 16: return ReadLE16(pData + i * nStride);
        default: {
            // The pair 0x123, 0x456 is stored as 34 12 56: the even token is 0x3 | 0x12 << 4, the
            // odd one 0x4 << 8 | 0x56.
            const BYTE* p = pData + (i / 2) * 3;
            if (i % 2 == 0)
                return ((p[0] >> 4) & 0x0F) | (p[1] << 4);
            return ((p[0] & 0x0F) << 8) | p[2];
        }
    }
}

} // namespace

int ReadPackedTokens(const BYTE* pPacked, int* pnTokens, const char** ppText, int* pnText)
{
    const BYTE nHeader = pPacked[0];
    // Plain text is handed out as a pointer into the packed bytes, so it lives only as long as
    // they do and need not end in a NUL.
    if ((nHeader & TOKEN_FORM_MASK) == TOKEN_FORM_PLAIN) {
        *ppText = reinterpret_cast<const char*>(pPacked + 3);
        *pnText = ReadLE16(pPacked + 1);
        return -1;
    }
    int nCount, nWidth;
    BOOL bSeparators;
    DecodeTokenRunHeader(nHeader, &nCount, &nWidth, &bSeparators);
    for (int i = 0; i < nCount; ++i)
        pnTokens[i] = TokenAt(pPacked + 1, nWidth, bSeparators, i);
    return nCount;
}

CTokenizedString::CTokenizedString() : m_nHeader(0), m_inline{}, m_nPlainLength(0), m_pHeap(nullptr) {}

CTokenizedString::CTokenizedString(const CTokenizedString& other) : CTokenizedString() { *this = other; }

CTokenizedString& CTokenizedString::operator=(const CTokenizedString& other)
{
    if (this == &other)
        return *this;
    // The old contents go before the new are copied, which is why assignment to itself has to
    // return above.
    Free();
    if (other.IsPlain())
        SetPlain(reinterpret_cast<const char*>(other.m_pHeap), other.m_nPlainLength);
    else
        SetRun(other.m_nHeader, other.GetData(), other.GetDataLength());
    return *this;
}

CTokenizedString::~CTokenizedString() { Free(); }

void CTokenizedString::Free()
{
    std::free(m_pHeap);
    m_pHeap = nullptr;
    m_nHeader = 0;
    m_nPlainLength = 0;
    std::memset(m_inline, 0, sizeof m_inline);
}

int CTokenizedString::RunDataLength(BYTE nHeader)
{
    int nCount, nWidth;
    BOOL bSeparators;
    DecodeTokenRunHeader(nHeader, &nCount, &nWidth, &bSeparators);
    // Rounds up to whole bytes: three 12-bit tokens are 36 bits, so 5 bytes. Three 8-bit tokens
    // with separators take 3 + 2 = 5.
    int nLength = (nCount * nWidth + 7) / 8;
    if (bSeparators && nCount >= 1)
        nLength += nCount - 1;
    return nLength;
}

const BYTE* CTokenizedString::GetData() const
{
    if (IsPlain())
        return m_pHeap;
    // No field records where the run lies. This test must match the one in SetRun, or the run
    // would be read from the wrong place.
    return RunDataLength(m_nHeader) <= int(sizeof m_inline) ? m_inline : m_pHeap;
}

int CTokenizedString::GetDataLength() const { return IsPlain() ? m_nPlainLength : RunDataLength(m_nHeader); }

void CTokenizedString::SetRun(BYTE nHeader, const BYTE* pRun, int nLength)
{
    Free();
    m_nHeader = nHeader;
    if (nLength <= int(sizeof m_inline)) {
        if (nLength > 0)
            std::memcpy(m_inline, pRun, size_t(nLength));
        return;
    }
    m_pHeap = static_cast<BYTE*>(MallocOrThrow(size_t(nLength)));
    std::memcpy(m_pHeap, pRun, size_t(nLength));
}

void CTokenizedString::SetPlain(const char* pszText, int nLength)
{
    Free();
    // Longer text is cut, not refused. Load never comes here with more, as GetPackedSize turns
    // away lengths from 0x7FFF up.
    if (nLength > TOKENIZED_MAX_PLAIN)
        nLength = TOKENIZED_MAX_PLAIN;
    m_pHeap = static_cast<BYTE*>(MallocOrThrow(size_t(nLength) + 1));
    if (nLength > 0)
        std::memcpy(m_pHeap, pszText, size_t(nLength));
    m_pHeap[nLength] = 0;
    m_nPlainLength = WORD(nLength);
    m_nHeader = TOKEN_FORM_PLAIN;
}

BOOL CTokenizedString::Decode(CString& strText, const CTokenStore& store) const
{
    strText.Empty();
    if (IsPlain()) {
        strText.SetString(reinterpret_cast<const char*>(m_pHeap), m_nPlainLength);
        return TRUE;
    }
    int nCount, nWidth;
    BOOL bSeparators;
    DecodeTokenRunHeader(m_nHeader, &nCount, &nWidth, &bSeparators);
    const BYTE* pData = GetData();
    const int nStride = nWidth / 8 + (bSeparators ? 1 : 0);
    auto tokenAt = [&](int i) { return TokenAt(pData, nWidth, bSeparators, i); };
    // A separator byte is the number of spaces after its token; in a run without them each gap is
    // one space.
    auto gapAfter = [&](int i) -> int { return bSeparators ? pData[i * nStride + nWidth / 8] : 1; };

    // First pass measures, second writes.
    int nTotal = 0;
    for (int i = 0; i < nCount; ++i) {
        int nLength = 0;
        // An unknown token number ends the decoding before anything is written, so strText stays
        // empty on failure and the second pass needs no null check.
        if (store.GetTokenText(tokenAt(i), &nLength) == nullptr)
            return FALSE;
        nTotal += nLength + (i + 1 < nCount ? gapAfter(i) : 0);
    }
    char* pOut = strText.GetBuffer(nTotal);
    for (int i = 0; i < nCount; ++i) {
        int nLength = 0;
        LPCTSTR pszToken = store.GetTokenText(tokenAt(i), &nLength);
        std::memcpy(pOut, pszToken, size_t(nLength));
        pOut += nLength;
        if (i + 1 < nCount) {
            const int nGap = gapAfter(i);
            std::memset(pOut, ' ', size_t(nGap));
            pOut += nGap;
        }
    }
    strText.ReleaseBuffer(nTotal);
    return TRUE;
}

int CTokenizedString::GetPackedSize(const BYTE* pCursor, int nAvailable)
{
    if (pCursor == nullptr || nAvailable < 1)
        return 0;
    const BYTE nHeader = pCursor[0];
    if ((nHeader & TOKEN_FORM_MASK) == TOKEN_FORM_PLAIN) {
        if (nAvailable < 3)
            return 0;
        const int nLength = ReadLE16(pCursor + 1);
        if (nLength >= 0x7FFF || 3 + nLength > nAvailable)
            return 0;
        return 3 + nLength;
    }
    const int nRun = RunDataLength(nHeader);
    // Header 0x23, three 8-bit tokens with separators, needs 1 + 5 bytes; with only 5 available
    // the answer is 0.
    return 1 + nRun <= nAvailable ? 1 + nRun : 0;
}

int CTokenizedString::Load(const BYTE* pCursor, int nAvailable)
{
    // A failed load therefore leaves the object empty, not with its old contents.
    Free();
    const int nTaken = GetPackedSize(pCursor, nAvailable);
    if (nTaken == 0)
        return 0;
    // SetPlain stores the bare 0xA0, so any low bits set in a plain header are dropped here.
    if ((pCursor[0] & TOKEN_FORM_MASK) == TOKEN_FORM_PLAIN)
        SetPlain(reinterpret_cast<const char*>(pCursor + 3), nTaken - 3);
    else
        SetRun(pCursor[0], pCursor + 1, nTaken - 1);
    return nTaken;
}

int CTokenizedString::GetPackedLength() const { return IsPlain() ? 3 + m_nPlainLength : 1 + RunDataLength(m_nHeader); }

void CTokenizedString::WritePacked(BYTE* pOut) const
{
    pOut[0] = m_nHeader;
    if (IsPlain()) {
        WriteLE16(pOut + 1, m_nPlainLength);
        if (m_nPlainLength > 0)
            std::memcpy(pOut + 3, m_pHeap, m_nPlainLength);
        return;
    }
    const int nRun = RunDataLength(m_nHeader);
    if (nRun > 0)
        std::memcpy(pOut + 1, GetData(), size_t(nRun));
}

// Compares the stored form, not the text: the same words held as 8-bit and as 16-bit tokens are
// unequal, and equal runs stand for the same text only under the same store.
bool CTokenizedString::operator==(const CTokenizedString& other) const
{
    if (m_nHeader != other.m_nHeader || GetDataLength() != other.GetDataLength())
        return false;
    const int nLength = GetDataLength();
    return nLength == 0 || std::memcmp(GetData(), other.GetData(), size_t(nLength)) == 0;
}
