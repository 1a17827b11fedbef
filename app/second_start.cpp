#include "app/second_start.h"

#include "app/app_command_ids.h"
#include "app/kn_command_line_info.h"
#include "app/shell_globals.h"
#include "document/document_command_ids.h"
#include "foundation/term_expansion.h"
#include "platform/core/native_path_text.h"
#include "platform/gui/win_app.h"
#include "platform/gui/window_class.h"
#include "platform/gui/wnd.h"
#include "ui/disable_cmds_in_doc_form_design_mode_cmd.h"
#include "ui/message_box.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

// A path too long for a message box's lines is shown by its start and its end (the file's
// name), so that the box fits the screen.
CString ShownPath(const CString& path)
{
    constexpr int kShownEnd = 120;
    if (path.GetLength() <= 2 * kShownEnd + 5)
        return path;
    return path.Left(kShownEnd) + " ... " + path.Right(kShownEnd);
}

// The file the system finds at `name` from this start's working folder, links followed
// as they come: a path worked out as text would take "link/.." for the folder the link
// stands in, not the one it leads to. A file that is not there is named in the folder the
// system finds. Empty with `tooLong` set when the path is longer than the system takes.
std::string SystemPathOf(const std::string& name, bool* tooLong)
{
    *tooLong = name.size() >= PATH_MAX;
    if (name.empty() || *tooLong)
        return std::string();
    char resolved[PATH_MAX];
    if (::realpath(name.c_str(), resolved) != nullptr)
        return resolved;
    if (errno == ENAMETOOLONG) {
        *tooLong = true;
        return std::string();
    }
    const std::size_t slash = name.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : name.substr(0, slash);
    const std::string file = name.substr(slash == std::string::npos ? 0 : slash + 1);
    std::string path;
    if (!file.empty() && file != "." && file != ".." && ::realpath(folder.c_str(), resolved) != nullptr)
        path = std::string(resolved) + (resolved[1] != '\0' ? "/" : "") + file;
    else if (name[0] == '/')
        path = name;
    else if (::getcwd(resolved, sizeof resolved) != nullptr)
        path = std::string(resolved) + "/" + name; // as it stands: the running copy says what it finds
    else
        path = name;
    *tooLong = path.size() >= PATH_MAX;
    return *tooLong ? std::string() : path;
}

// The second start's message that the database was not opened in the running copy.
void SayNotOpened(const CString& path, const char* why)
{
    // The path goes in after the terms are expanded: it is the user's own text.
    CString text;
    text.Format(ExpandTermsText(CString("~AppName~ is already running, and %s was not opened in it: ") + why),
                static_cast<LPCTSTR>(ShownPath(path)));
    ShowWarning(nullptr, 0, "%s", static_cast<LPCTSTR>(text));
}

// Why this start could not look for a running copy, or did not hand it anything.
void SayWhyNoCopyWasAsked(EInstanceSocketProblem problem, const CString& place)
{
    const char* why = nullptr;
    switch (problem) {
        case INSTANCE_SOCKET_NO_SAFE_FOLDER:
            why = "~AppName~ cannot tell whether a copy of it is already running: %s, where the copies find each "
                  "other, is not a folder of yours alone (it must be yours, no link, and no one else may write in "
                  "it).\n\nThis copy starts on its own.";
            break;
        case INSTANCE_SOCKET_NAME_TAKEN:
            why = "~AppName~ cannot tell whether a copy of it is already running: something else stands at %s, where "
                  "a running copy would be found.\n\nThis copy starts on its own. Remove what stands there to let "
                  "the copies find each other again.";
            break;
        case INSTANCE_SOCKET_FOREIGN_LISTENER:
            why = "~AppName~ did not hand anything to the program at %s: it runs as another user.\n\nThis copy "
                  "starts on its own.";
            break;
        case INSTANCE_SOCKET_NOT_ANSWERING:
            why = "~AppName~ did not hand anything to the program at %s: it does not answer as a copy of ~AppName~ "
                  "does.\n\nThis copy starts on its own.";
            break;
        case INSTANCE_SOCKET_FINE: return;
    }
    CString text;
    text.Format(ExpandTermsText(why), static_cast<LPCTSTR>(ShownPath(place)));
    ShowWarning(nullptr, 0, "%s", static_cast<LPCTSTR>(text));
}

} // namespace

BOOL FindRunningInstance()
{
    HWND other = ::FindWindow(g_szInstanceWindowClass, nullptr);
    if (other == nullptr) {
        CString place;
        SayWhyNoCopyWasAsked(AfxGetOtherInstanceProblem(&place), place);
        return TRUE;
    }
    // Another copy's state is not known here: it restores its window only when minimised.
    if (::IsIconic(other) || AfxIsOtherInstanceWindow(other))
        ::ShowWindow(other, SW_RESTORE);
    HWND popup = other;
    if (CWnd* window = AfxIsOtherInstanceWindow(other) ? nullptr : CWnd::FromHandle(other))
        popup = window->GetLastActivePopup()->GetSafeHwnd();
    ::SetForegroundWindow(popup != nullptr ? popup : other);
    HandOnDatabase(other);
    if (!GetCommandLineInfo().m_strGoto.IsEmpty())
        ::PostMessage(other, WM_COMMAND, ID_INDIRECT_CMD_LINE_JUMP, 0);
    return FALSE;
}

EHandedOnDatabase TakeHandedOnDatabase(const CString& path)
{
    // A whole path only: this copy does not know the folder the other was started in.
    if (path.IsEmpty() || path[0] != '/')
        return HANDED_ON_NOT_TAKEN;
    // The database handed over before (or chosen otherwise) is opened first, with its own
    // questions, also when it waits for a window to close; this one is not put in its
    // place unseen.
    if (!g_strPendingDatabaseFile.IsEmpty())
        return HANDED_ON_OPENING_ANOTHER;
    // Not while a window is open over the main window or a job runs (they disable it),
    // nor before it shows (the start's own questions): the open asks its own questions.
    CWnd* main = AfxGetMainWnd();
    if (main == nullptr || main->GetSafeHwnd() == nullptr || !main->IsWindowVisible() || !main->IsWindowEnabled())
        return HANDED_ON_BUSY;
    if (g_bDocFormDesignMode)
        return HANDED_ON_DESIGNING;
    g_strPendingDatabaseFile = path;
    main->PostMessage(WM_COMMAND, ID_APP_DEFERRED_FILE_OPEN, 0);
    return HANDED_ON_OPENING;
}

void HandOnDatabase(HWND other)
{
    const CKnCommandLineInfo& commandLine = GetCommandLineInfo();
    if (commandLine.m_nShellCommand != CCommandLineInfo::FileOpen)
        return;
    // Refused here as a start of its own refuses it.
    if (!commandLine.m_unkeptFileName.IsWhole()) {
        ShowWarning(nullptr, 0, "%s", LPCTSTR(AfxUnkeptNameMessage(commandLine.m_unkeptFileName)));
        return;
    }
    if (commandLine.m_strFileName.IsEmpty())
        return;
    // The running copy's folder is another: it is handed the file this start would open.
    bool tooLong = false;
    const CNativePathText found = AfxPathFromNative(SystemPathOf(Cp1252ToUtf8(commandLine.m_strFileName), &tooLong));
    if (tooLong || static_cast<DWORD>(found.text.GetLength()) > AfxLongestCopyDataToOtherInstance()) {
        CString why;
        why.Format("its path is too long for the system to open (%d characters, where at most %d can be used).",
                   commandLine.m_strFileName.GetLength(), PATH_MAX - 1);
        SayNotOpened(commandLine.m_strFileName, static_cast<LPCTSTR>(why));
        return;
    }
    // Reached through a link into a folder whose name the program cannot keep.
    if (!found.IsWhole()) {
        ShowWarning(nullptr, 0, "%s", LPCTSTR(AfxUnkeptNameMessage(found)));
        return;
    }
    const CString& path = found.text;
    COPYDATASTRUCT data{kOpenHandedOnDatabase, static_cast<DWORD>(path.GetLength()),
                        const_cast<char*>(static_cast<LPCTSTR>(path))};
    const LRESULT answer = ::SendMessage(other, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data));
    if (answer == HANDED_ON_OPENING)
        return;
    SayNotOpened(path, answer == HANDED_ON_BUSY
                           ? "a window is open there (a question, a dialog or a job that is running), or it is still "
                             "starting.\n\nFinish there, then open the database with 'Open' on the Database menu."
                       : answer == HANDED_ON_DESIGNING
                           ? "a form is being designed there.\n\nFinish designing the form, then open the database "
                             "with 'Open' on the Database menu."
                       : answer == HANDED_ON_OPENING_ANOTHER
                           ? "another database is about to be opened there.\n\nOnce that one is open, open "
                             "this one with 'Open' on the Database menu."
                           : "it did not answer.\n\nOpen the database there with 'Open' on the Database menu once it "
                             "answers again, or end it and start ~AppName~ with the database again.");
}
