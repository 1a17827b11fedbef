// A text of a tokenised text field: a short run of token numbers of the field's token
// store, or the plain text when the text does not suit tokenising.
//
// Header byte, top three bits:
//   0x00 8-bit tokens        0x20 8-bit tokens with separator bytes
//   0x40 16-bit tokens       0x60 16-bit tokens with separator bytes
//   0x80 12-bit tokens       0xA0 plain text
//   0xC0, 0xE0 8-bit tokens with separators (read only)
// For a token run the low five bits are the token count n; the run data holds
// (n * width + 7) / 8 bytes plus n - 1 separator bytes (spaces after each token but the
// last) when separators are present. 12-bit pairs E, O take three bytes:
// (E & 0x0F) << 4 | O >> 8, E >> 4, O & 0xFF; a lone last E takes the first two.
//
// Packed form: the header; then the run data, or for plain text a 16-bit little-endian
// length followed by the text without a NUL.
#pragma once

#include "platform/core/afx.h"

class CTokenStore;

constexpr BYTE TOKEN_FORM_MASK = 0xE0;
constexpr BYTE TOKEN_FORM_8 = 0x00;
constexpr BYTE TOKEN_FORM_8_SEP = 0x20;
constexpr BYTE TOKEN_FORM_16 = 0x40;
constexpr BYTE TOKEN_FORM_16_SEP = 0x60;
constexpr BYTE TOKEN_FORM_12 = 0x80;
constexpr BYTE TOKEN_FORM_PLAIN = 0xA0;

// Longest plain text kept.
constexpr int TOKENIZED_MAX_PLAIN = 32766;

// Token count, width (8, 12 or 16) and separators of a token-run header.
void DecodeTokenRunHeader(BYTE nHeader, int* pnCount, int* pnWidth, BOOL* pbSeparators);

// The token numbers of a packed tokenised string read in place (its length already
// checked by GetPackedSize): answers the token count, the numbers in pnTokens (room for
// 31), or -1 for plain text, whose text and length are then in *ppText and *pnText.
int ReadPackedTokens(const BYTE* pPacked, int* pnTokens, const char** ppText, int* pnText);

class CTokenizedString {
public:
    CTokenizedString();
    CTokenizedString(const CTokenizedString& other);
    CTokenizedString& operator=(const CTokenizedString& other);
    ~CTokenizedString();

    void Free();

    BYTE GetHeader() const { return m_nHeader; }
    BOOL IsPlain() const { return (m_nHeader & TOKEN_FORM_MASK) == TOKEN_FORM_PLAIN; }
    BOOL IsEmpty() const { return m_nHeader == 0; }
    // Run data (token run) or text (plain) and its length in bytes.
    const BYTE* GetData() const;
    int GetDataLength() const;

    BOOL Decode(CString& strText, const CTokenStore& store) const;

    // Reads the packed form; answers the bytes taken, 0 when incomplete or malformed.
    int Load(const BYTE* pCursor, int nAvailable);
    static int GetPackedSize(const BYTE* pCursor, int nAvailable);
    // Size of this object's packed form, and writing it (room for GetPackedLength bytes).
    int GetPackedLength() const;
    void WritePacked(BYTE* pOut) const;

    bool operator==(const CTokenizedString& other) const;

private:
    friend class CTokenStore;
    static int RunDataLength(BYTE nHeader);
    void SetRun(BYTE nHeader, const BYTE* pRun, int nLength);
    void SetPlain(const char* pszText, int nLength);

    BYTE m_nHeader;
    BYTE m_inline[7];
    WORD m_nPlainLength;
    BYTE* m_pHeap; // run data over 7 bytes, or the plain text with a NUL after it
};
