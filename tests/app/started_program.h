#pragma once
// The program's start-up stages, run once per test process as InitInstance
// runs them, without opening a database or making the main window.
#include "app/kn_app.h"

inline CKnApp& StartedProgram()
{
    CKnApp& program = *GetKnApp();
    static const bool started = [&program]() {
        program.SetUpSettingsAndWording();
        program.FindProgramFiles();
        program.LoadSettingsAndTables();
        program.AddDatabaseTemplate();
        return true;
    }();
    (void)started;
    return program;
}
