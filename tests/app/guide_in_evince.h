// Help opens the user guide (there is no help file) in Evince, the desktop's PDF viewer,
// and nothing is started: the programs the help would start (name and arguments joined by
// "|") and the files it would have the shell open are recorded. All is put back when it
// ends.
#pragma once

#include "app/shell_globals.h"
#include "platform/gui/shell.h"
#include "tests/app/found_help_files.h"

#include <string>
#include <vector>

class CGuideInEvince {
public:
    explicit CGuideInEvince(const std::string& guide) : m_savedHelpFile(g_strHelpFilePath)
    {
        Clear();
        g_strHelpFilePath.Empty();
        g_strUserGuidePdf = guide.c_str();
        AfxSetDefaultApplicationFinder([](const char*) { return CString("org.gnome.Evince.desktop"); });
        AfxSetProgramStarter([](const CString& started, const CStringArray& arguments) {
            std::string line = started.GetString();
            for (int i = 0; i < arguments.GetSize(); ++i)
                line += std::string("|") + arguments[i].GetString();
            s_started.push_back(line);
            return TRUE;
        });
        AfxSetShellLauncher([](const CString&, const CString& opened) {
            s_opened.emplace_back(opened.GetString());
            return TRUE;
        });
    }
    ~CGuideInEvince()
    {
        AfxSetDefaultApplicationFinder(nullptr);
        AfxSetProgramStarter(nullptr);
        AfxSetShellLauncher(nullptr);
        g_strHelpFilePath = m_savedHelpFile;
        ForgetFoundHelpFiles();
    }
    CGuideInEvince(const CGuideInEvince&) = delete;
    CGuideInEvince& operator=(const CGuideInEvince&) = delete;

    static void Clear()
    {
        s_started.clear();
        s_opened.clear();
    }

    static inline std::vector<std::string> s_started;
    static inline std::vector<std::string> s_opened;

private:
    CString m_savedHelpFile;
};
