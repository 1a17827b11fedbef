// The list of consistency checks the user chooses from before a check of the database:
// each record type adds its own (CRegTransientState::AddConsistencyChecks). The engine
// shows no list; the check-selection dialog above it fills itself through this one.
#pragma once

#include "platform/core/win_types.h"

class CConsistencyCheckList {
public:
    virtual ~CConsistencyCheckList() = default;

    // One check, chosen by its bit in the check flags, with the text the user reads.
    virtual void AddOption(DWORD dwMask, const char* pszText) = 0;
    // The options whose bits the mask holds exclude each other.
    virtual void AddExclusionGroup(DWORD dwMask) = 0;
};
