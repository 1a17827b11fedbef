// The wait cursor shown while a long job runs on the user-interface thread.
#pragma once

#include "platform/core/win_types.h"

// nCode 1 shows the wait cursor (nesting), -1 removes one level, 0 restores
// the current level after a message box has changed the cursor.
void AfxDoWaitCursor(int nCode);

// Shows the wait cursor for its lifetime.
class CWaitCursor {
public:
    CWaitCursor() { AfxDoWaitCursor(1); }
    ~CWaitCursor() { AfxDoWaitCursor(-1); }
    CWaitCursor(const CWaitCursor&) = delete;
    CWaitCursor& operator=(const CWaitCursor&) = delete;
    void Restore() { AfxDoWaitCursor(0); }
};
