// CIntQuad: four 32-bit values kept by value inside other settings, with
// the key text "a_b_flag_d" (flag as "f", "t" or "i"): "3_0_t_-1".
#pragma once

#include "platform/core/core.h"

class CIntQuad {
public:
    CIntQuad() = default;
    CIntQuad(int d, int flag, UINT a, UINT b) : m_a(a), m_b(b), m_flag(flag), m_d(d) {}

    void Clear()
    {
        m_a = m_b = 0;
        m_flag = 0;
        m_d = 0;
    }
    CString ToText() const;
    // FALSE (and nothing changed) unless all four pieces read.
    BOOL FromText(const char* text);

    UINT m_a = 0;
    UINT m_b = 0;
    int m_flag = 0;
    int m_d = 0;
};
