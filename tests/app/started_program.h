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
    // The settings root and the wording as every start sets them: a test before may have
    // kept its settings under a root of its own.
    program.SetUpSettingsAndWording();
    return program;
}
