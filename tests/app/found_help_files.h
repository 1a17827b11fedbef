// What the start-up's search for the help files found (the tutorials, the user guide, the
// PDF reference) stays in the program's globals for the rest of the process: a test that
// searches forgets it when it ends, so that a test after it in the same process meets a
// program without guides, as each test does alone.
#pragma once

#include "app/shell_globals.h"
#include "document/kn_doc.h"

#include <string>

#include <unistd.h>

inline void ForgetFoundHelpFiles()
{
    g_aTutorials.RemoveAll();
    CKnDoc::s_strImportingTutorialPath.Empty();
    g_strUserGuidePdf.Empty();
    g_strUserGuideHelpFile.Empty();
    g_strPdfReferencePath.Empty();
}

// The folder of the test program, where the build wrote the guides as it writes them
// beside the program.
inline std::string TestProgramFolder()
{
    char self[4096];
    const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
    const std::string path(self, length > 0 ? static_cast<size_t>(length) : 0);
    return path.substr(0, path.rfind('/'));
}
