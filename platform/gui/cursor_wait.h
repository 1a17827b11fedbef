// The wait cursor shown while a long job runs on the user-interface thread.
#pragma once

#include "platform/core/win_types.h"

// nCode 1 shows the wait cursor (nesting), -1 removes one level, 0 restores
// the current level after a message box has changed the cursor.
void AfxDoWaitCursor(int nCode);
