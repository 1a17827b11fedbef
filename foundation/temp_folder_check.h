// The start-up's choice of the temporary files folder, which tells the user when
// $TMPDIR cannot be used (a message box, so it stands apart from the temporary files
// themselves, temp_file.h).
#pragma once

#include "platform/core/win_types.h"

// SettleTempFolder, warning when it had to assume /tmp. Always TRUE.
BOOL GetTempFolder();
