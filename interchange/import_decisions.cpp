// The passes of a run that no window shows: each taken whole.
#include "interchange/import_decisions.h"

#include "interchange/import_pass.h"

std::unique_ptr<CImportPass> CImportDecisions::MakePass(CImportRun& run) { return std::make_unique<CImportPass>(run); }

void CImportDecisions::RunPass(CImportPass& pass)
{
    // Its display shows the pass from its first record, as the import dialogs show it.
    pass.GetDisplay().ShowCurrentRecord();
    pass.RunAddAll();
    // No one is there to examine a record that needs the user.
    if (!pass.IsFinished())
        pass.CancelPass();
}
