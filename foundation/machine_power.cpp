/*
 * Rates the machine from 0 to 4 by its physical memory, measuring once and keeping the result.
 */
#include "foundation/machine_power.h"

#include "platform/core/system_info.h"

int MachinePowerLevelFor(ULONGLONG memoryMB, BOOL slowMachine)
{
    // With 1024 MB the level is 4, or 2 on a slow machine; with 128 MB it is 2 or 0.
    int cap = slowMachine ? 2 : 4;
    int fallback = slowMachine ? 0 : 2;
    int level;
    if (memoryMB > 512)
        level = 4;
    else if (memoryMB > 256)
        level = 3;
    else if (memoryMB > 64)
        level = fallback;
    else if (memoryMB > 32)
        level = 1;
    else
        level = 0;
    return level < cap ? level : cap;
}

int GetMachinePowerLevel()
{
    static int level = -1;
    if (level < 0) {
        MEMORYSTATUSEX status = {};
        // GlobalMemoryStatusEx fails unless the size is set first; a failure counts as 0 MB and
        // gives level 0.
        status.dwLength = sizeof status;
        ULONGLONG megabytes = GlobalMemoryStatusEx(&status) ? status.ullTotalPhys / (1024 * 1024) : 0;
        // The platform never reports a slow machine (its system metric is always 0).
        level = MachinePowerLevelFor(megabytes, FALSE);
    }
    return level;
}
