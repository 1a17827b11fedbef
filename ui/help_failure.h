// What the user is told when the help engine cannot be started for a help
// request (the window's help call): nothing for the main window's own topic,
// a pointer to the tutorials and user guide for any other topic, and the
// class library's message when no topic was given. InitUiGlobals installs it
// as the platform's help failure report.
#pragma once

#include "platform/core/win_types.h"

// The help context of the main window's own resource (0x20000 + 103).
#define HELP_CONTEXT_MAIN_WINDOW 0x20067

void ReportHelpEngineFailure(DWORD_PTR data);
