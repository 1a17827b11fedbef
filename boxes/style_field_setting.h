// CStyleFieldSetting: one field's settings in a style-options set: the
// option key it belongs to, a custom label, the text-area anchor the field
// goes to, and whether the custom label is used and the field shown when
// empty.
//
// Text form: the compact string-array codec of "a", the key in decimal, the
// label, the anchor code and the two switches as tri-state letters.
#pragma once

#include "platform/core/core.h"

class CStyleFieldSetting {
public:
    CStyleFieldSetting() { Reset(); }
    explicit CStyleFieldSetting(int anchor)
    {
        Reset();
        m_nAnchor = anchor;
    }

    void Reset();
    void Copy(const CStyleFieldSetting& other) { *this = other; }
    CString SaveToString() const;
    // Resets, then reads; FALSE for a malformed text, a key outside 0 to
    // 255, a bad anchor code or a bad switch letter.
    BOOL LoadFromString(const char* text);

    int m_nKey = -1;
    CString m_strLabel;
    int m_nAnchor = 8;
    int m_nUseCustomLabel = 0; // tri-state
    int m_nShowWhenEmpty = 0;  // tri-state
};
