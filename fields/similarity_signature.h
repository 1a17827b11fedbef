// How alike two texts are spelled: each text becomes the set of adjacent symbol pairs over a
// folded alphabet of 41 symbols (punctuation classes, digits, letters without case or
// accents), and two texts score the share of pairs their sets have in common.
//
// Stored form (216 bytes, the animal register's name cache): 53 little-endian DWORDs of
// pair bits, bit p*41+q set when symbol p is directly followed by symbol q, then a DWORD
// BOOL that is TRUE when at least one pair is set.
#pragma once

#include "platform/core/afx.h"

struct CSimilaritySignature {
    enum : int {
        SYMBOL_COUNT = 41,
        WORD_COUNT = 53, // 41*41 = 1,681 pair bits, rounded up to whole words
        STORED_SIZE = (WORD_COUNT + 1) * 4,
    };
    DWORD m_pairBits[WORD_COUNT];
    BOOL m_bNonEmpty;

    void Clear();
    // The stored form; Load refuses a buffer of another size.
    void Store(BYTE* pStored) const;
    BOOL Load(const BYTE* pStored, int nSize);
};

// The symbol of a character code, -1 for a character without one (spaces, control
// characters, "^", "_", "`", "|" and every code above 127).
int SimilaritySymbol(BYTE ch);
// Fills the signature of a text; returns its non-empty flag (a text needs two characters
// with a symbol for one pair).
BOOL ComputeSimilaritySignature(CSimilaritySignature& signature, LPCTSTR pszText);
// Pairs in both divided by pairs in either: 0 when either signature is empty, 1 for equal ones.
double SimilarityScore(const CSimilaritySignature& a, const CSimilaritySignature& b);
