/*
 * Defines the storage behind the program-wide state; the path strings start empty and the flags
 * FALSE until other code sets them.
 */
#include "app/shell_globals.h"

#include "app/kn_command_line_info.h"

const char* const g_szCompanyName = "Dralec Technologies Ltd";
const char* const g_szInstanceWindowClass = "DralecStirpexsxgeneric";

CKnCommandLineInfo& GetCommandLineInfo()
{
    // Constructed on the first call; later calls return the same object.
    static CKnCommandLineInfo s_commandLine;
    return s_commandLine;
}

CString g_strDataFolder;
CString g_strProgramFolder;
CString g_strProgramName;
CString g_strErrorLogPath;
CString g_strHelpFilePath;
CString g_strPdfReferencePath;
CString g_strUserGuideHelpFile;
CString g_strUserGuidePdf;
CStringArray g_aTutorials;

BOOL g_bForceMainWinSize = FALSE;
BOOL g_bBreeds = FALSE;
BOOL g_bTipPosted = FALSE;
CString g_strPendingDatabaseFile;
