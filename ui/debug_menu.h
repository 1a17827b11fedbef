// The hidden Debug menu: shown when the registry value
// "\Config\EnableDebugMenu" is not 0.
#pragma once

#include "platform/core/afx.h"

class CMenu;

BOOL IsDebugMenuEnabled();
void AddDebugMenu(CMenu* menu);
