/*
 * Turns a FALSE from SettleTempFolder into a warning box, then carries on regardless.
 */
#include "foundation/temp_folder_check.h"

#include "foundation/temp_file.h"
#include "ui/message_box.h"

BOOL GetTempFolder()
{
    if (!SettleTempFolder())
        ShowWarning(nullptr, 0, "%s", "Unable to determine temporary files folder.\n\nAssuming /tmp");
    return TRUE;
}
