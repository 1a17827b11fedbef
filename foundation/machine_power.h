// How strong the machine is, for the sizes of the record caches: a value worked out from
// the physical memory, with no window involved.
#pragma once

#include "platform/core/win_types.h"

// 0 (weak) to 4 (strong), worked out once per run.
int GetMachinePowerLevel();
// The level for the given memory and slowness (the rule behind it).
int MachinePowerLevelFor(ULONGLONG memoryMB, BOOL slowMachine);
