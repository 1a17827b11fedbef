// What a similarity search found: the records whose text in the searched field scored
// above the threshold, with their percentages, best first once sorted.
#pragma once

#include "platform/core/afx.h"

#include <vector>

struct CSimilarityMatch {
    DWORD m_nRecord = 0;
    int m_nPercent = 0; // the score as a whole percentage, truncated
    CString m_strSortText;
};

struct CSimilarityResults {
    std::vector<CSimilarityMatch> m_matches;
    // The scan stopped at the 1,000th match.
    BOOL m_bCutShort = FALSE;
    // The user cancelled the progress window; what was found so far is kept.
    BOOL m_bCancelled = FALSE;
};
