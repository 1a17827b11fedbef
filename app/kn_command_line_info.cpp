/*
 * Turns the program's arguments into fields of CKnCommandLineInfo and a few global settings.
 * ParseProgramCommandLine hands the arguments on one by one, and ParseParam takes the program's
 * own switches and leaves the rest to the base class. The data folder, the forced window size and
 * the Windows version code go straight to globals, so Reset does not undo them.
 */
#include "app/kn_command_line_info.h"

#include "app/command_line_usage.h"
#include "app/shell_globals.h"
#include "foundation/number_text.h"
#include "foundation/path_utils.h"
#include "foundation/windows_version.h"
#include "ui/system_colours.h"

#include <cstring>

namespace {

BOOL StartsWithNoCase(const CString& text, const char* prefix)
{
    const int length = static_cast<int>(strlen(prefix));
    return text.GetLength() >= length && text.Left(length).CompareNoCase(prefix) == 0;
}

} // namespace

CKnCommandLineInfo::CKnCommandLineInfo() { Reset(); }

void CKnCommandLineInfo::Reset()
{
    m_bShowSplash = TRUE;
    m_bRunEmbedded = FALSE;
    m_bRunAutomated = FALSE;
    m_nShellCommand = FileNew;
    m_strFileName.Empty();
    m_strPrinterName.Empty();
    m_strDriverName.Empty();
    m_strPortName.Empty();
    m_bInstall = FALSE;
    m_bResetPrinters = FALSE;
    m_bDisableCheck = FALSE;
    m_strGoto.Empty();
    m_unkeptFileName = CNativePathText();
}

void CKnCommandLineInfo::ParseParam(const char* pszParam, BOOL bFlag, BOOL bLast)
{
    const CString param = pszParam != nullptr ? pszParam : "";
    if (bFlag) {
        if (StartsWithNoCase(param, "goto ")) {
            m_strGoto = param.Mid(5);
            return;
        }
        if (StartsWithNoCase(param, "datadir ")) {
            g_strDataFolder = param.Mid(8);
            // a folder that is not there or cannot be written leaves the default
            if (!IsWritableFolder(g_strDataFolder))
                g_strDataFolder.Empty();
            return;
        }
        if (param.CompareNoCase("forcemainwinsize") == 0) {
            g_bForceMainWinSize = TRUE;
            return;
        }
        if (param.CompareNoCase("sx421breeds") == 0) {
            g_bBreeds = TRUE;
            return;
        }
        if (param.CompareNoCase("install") == 0) {
            m_bInstall = TRUE;
            return;
        }
        if (param.CompareNoCase("resetprinters") == 0) {
            m_bResetPrinters = TRUE;
            return;
        }
    }
    // Any later parameter but the switches above switches the check on again.
    m_bDisableCheck = FALSE;
    if (bFlag) {
        // The flag was cleared just above, so order matters: "disablecheck" then "install" keeps
        // the check off, but "disablecheck" then a file name switches it on again.
        if (param.CompareNoCase("disablecheck") == 0) {
            m_bDisableCheck = TRUE;
            return;
        }
        if (StartsWithNoCase(param, "winver=")) {
            int level = 0;
            // "winver=7" sets the code to 7. A value such as 12 or "x" changes nothing, and is
            // still used up here without reaching the base class.
            if (ParseInt(param.Mid(7), &level) && level >= 1 && level <= 9) {
                g_nWindowsVersionCode = level;
                RefreshSystemColours();
            }
            return;
        }
    }
    CCommandLineInfo::ParseParam(pszParam, bFlag, bLast);
}

void ParseProgramCommandLine(CCommandLineInfo& info, int argc, char** argv)
{
    // Starts past the program's name. With no arguments ParseParam is not called, and the values
    // from Reset stand.
    for (int i = 1; i < argc; ++i) {
        const char* text = CommandLineSwitchText(argv[i]);
        info.ParseNativeParam(text != nullptr ? text : argv[i], text != nullptr ? TRUE : FALSE,
                              i == argc - 1 ? TRUE : FALSE);
    }
}
