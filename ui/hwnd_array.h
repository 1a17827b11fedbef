// CHWndArray: the handles of a group of created windows, which can be
// enabled or destroyed together.
#pragma once

#include "foundation/array_ex.h"
#include "platform/core/afx.h"

class CHWndArray : public CArrayEx<HWND, HWND> {
public:
    CHWndArray() = default;
    CHWndArray(const CHWndArray& other) = default;
    CHWndArray& operator=(const CHWndArray& other) = default;
    ~CHWndArray() override;

    // Destroys every window that still exists, in order, then empties the array.
    void DestroyAll();
    void EnableAll(BOOL enable);

    BOOL m_bDestroyOnDelete = FALSE;
};
