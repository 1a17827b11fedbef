// The command-UI manager that disables the commands which make no sense
// while a form is being designed. The form views set the design-mode flag;
// the application enters the command ids at start-up.
#pragma once

#include "ui/multi_cmd_ui_manager.h"

// TRUE while a form view is in design mode.
extern BOOL g_bDocFormDesignMode;

class CDisableCmdsInDocFormDesignModeCmd : public CMultiCmdUIManager {
public:
    BOOL IsEnabled(UINT id) override;
};

// The program-wide manager, built before start-up.
CDisableCmdsInDocFormDesignModeCmd& GetDesignModeCmdUIManager();

// The 215 command ids disabled in design mode, ascending, ending in 0.
const UINT* GetDesignModeDisabledCommandIds();
// Enters those ids into the program-wide manager (done once at start-up).
void AddDesignModeDisabledCommandIds();
