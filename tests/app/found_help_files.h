// What the start-up's search for the help files found (the tutorials, the user guide, the
// PDF reference) stays in the program's globals for the rest of the process: a test that
// searches forgets it when it ends, so that a test after it in the same process meets a
// program without guides, as each test does alone.
#pragma once

#include "app/shell_globals.h"
#include "document/kn_doc.h"

inline void ForgetFoundHelpFiles()
{
    g_aTutorials.RemoveAll();
    CKnDoc::s_strImportingTutorialPath.Empty();
    g_strUserGuidePdf.Empty();
    g_strUserGuideHelpFile.Empty();
    g_strPdfReferencePath.Empty();
}
