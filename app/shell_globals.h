// The shell's program-wide state: the program's folders and files, the
// command line, and the flags the start-up and the command line set. Paths
// are filled by the start-up; code that runs before it sees them empty.
#pragma once

#include "platform/core/core.h"

class CKnCommandLineInfo;

// "Dralec Technologies Ltd": the first folder of the settings under "Software".
extern const char* const g_szCompanyName;
// The main window's class: finding a window of it finds a running copy.
extern const char* const g_szInstanceWindowClass;

CKnCommandLineInfo& GetCommandLineInfo();

extern CString g_strDataFolder;    // "datadir" switch, else the user's data folder
extern CString g_strProgramFolder; // the folder of the program file
extern CString g_strProgramName;   // the program file's name without extension
extern CString g_strErrorLogPath;  // data folder + "/" + program name + ".err"
extern CString g_strHelpFilePath;
extern CString g_strPdfReferencePath;
extern CString g_strUserGuideHelpFile;
extern CString g_strUserGuidePdf;
extern CStringArray g_aTutorials;

extern BOOL g_bForceMainWinSize; // "forcemainwinsize"
extern BOOL g_bBreeds;           // "sx421breeds"
extern BOOL g_bTipPosted;
// The database a deferred open is waiting to open.
extern CString g_strPendingDatabaseFile;
