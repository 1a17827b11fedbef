/*
 * Opens files and links through the shell and turns a failure into a warning. ShellOpen and
 * OpenDocumentWithProgram both go through OpenWithShell, which checks a link's scheme or makes a
 * file name absolute before calling ShellExecute. Its result drives the rest: above 32 means
 * started, and anything else is an error code that ShellExecuteErrorText puts into words. Refused
 * links and empty targets use the same codes, so they need no messages of their own.
 */
#include "foundation/shell_open.h"

#include "foundation/file_kinds.h"
#include "foundation/file_messages.h"
#include "foundation/path_utils.h"
#include "foundation/string_utils.h"
#include "foundation/term_expansion.h"
#include "platform/gui/shell.h"
#include "platform/gui/window_api.h"
#include "ui/message_box.h"

#include <cctype>
#include <cstdint>
#include <cstring>

namespace {

// ReportFileError's sentence without its closing blank, for texts that go on.
CString CannotAccess(const char* fileName)
{
    CString text = ReportFileError(FILEERR_ACCESS, fileName, 0);
    TrimStringRight(text);
    return text;
}

CString SchemeOf(const char* target)
{
    // The part before the first colon, so "mailto:x" gives "mailto"; without a colon the scheme is
    // empty.
    const char* colon = strchr(target, ':');
    return colon != nullptr ? CString(target, static_cast<int>(colon - target)) : CString();
}

bool IsAllowedScheme(const CString& scheme)
{
    // The whole scheme is compared, ignoring case: "HTTP" passes, "httpx" does not.
    return CompareNoCase1252(scheme, "http") == 0 || CompareNoCase1252(scheme, "https") == 0 ||
           CompareNoCase1252(scheme, "mailto") == 0;
}

} // namespace

BOOL HasLinkScheme(const char* target)
{
    // The cast keeps characters above 127 from reaching isalpha as negative values, for which it
    // is undefined.
    if (target == nullptr || !isalpha(static_cast<unsigned char>(target[0])))
        return FALSE;
    int i = 1;
    while (isalnum(static_cast<unsigned char>(target[i])) || target[i] == '+' || target[i] == '-' || target[i] == '.')
        ++i;
    // At least two characters must precede the colon: "C:\a" stops at i = 1 and counts as a file,
    // "http:" stops at i = 4 and counts as a link.
    return target[i] == ':' && i >= 2;
}

const char* ShellExecuteErrorText(int result)
{
    switch (result) {
        case 0: return "The operating system is out of memory or resources.";
        case 2: return "The specified file was not found.";
        case 3: return "The specified path was not found.";
        case 5: return "The operating system denied access to the specified file.";
        case 8: return "There was not enough memory to complete the operation.";
        case 11: return "The .exe file is invalid (non-Win32 .exe or error in .exe image).";
        case 26: return "A sharing violation occurred.";
        case 27: return "The file name association is incomplete or invalid.";
        case 28: return "The DDE transaction could not be completed because the request timed out.";
        case 29: return "The DDE transaction failed.";
        case 30:
            return "The DDE transaction could not be completed because other DDE transactions were being processed.";
        case 31:
            return "There is no application associated with the given file name extension. This error will also be "
                   "returned if you attempt to print a file that is not printable.";
        case 32: return "The specified dynamic-link library was not found.";
        // Also serves codes that have no text of their own, so callers never get NULL.
        default: return "A unknown error occurred.";
    }
}

void ShowShellExecuteError(int result, const char* fileName)
{
    // The file name goes in as an argument, not as part of the format, so a percent sign in it is
    // shown as it is. The casts are needed because a CString can't be relied on to convert itself
    // in a variable argument list.
    ShowWarning(nullptr, 0, "%s\n\n%s", static_cast<const char*>(CannotAccess(fileName)),
                ShellExecuteErrorText(result));
}

// The shell's answer: above 32 when the opener started, else an error code.
static int OpenWithShell(const CString& target)
{
    CString argument(target);
    if (HasLinkScheme(target)) {
        // anything but web and mail links could run a program of an
        // outsider's choosing
        if (!IsAllowedScheme(SchemeOf(target)))
            return SE_ERR_ACCESSDENIED;
    } else {
        // an absolute path, so that a name starting with "-" is never read
        // as an option of the opener
        char folder[MAX_PATH] = {};
        // A relative name is resolved against the directory current at this moment, so a later
        // change of directory can't affect what is opened.
        GetCurrentDirectory(MAX_PATH, folder);
        argument = MakeAbsolutePath(NormaliseFolderPath(target), folder);
    }
    return static_cast<int>((intptr_t)ShellExecute(nullptr, "open", argument, nullptr, nullptr, SW_SHOWNORMAL));
}

BOOL ShellOpen(const char* target)
{
    CString text(target != nullptr ? target : "");
    TrimString(text);
    // A target that is NULL or only blanks never reaches the shell; it is reported as a file not
    // found.
    int result = text.IsEmpty() ? SE_ERR_FNF : OpenWithShell(text);
    if (result > 32)
        return TRUE;
    // Shows the target as the caller gave it, before trimming.
    ShowShellExecuteError(result, target);
    return FALSE;
}

BOOL OpenDocumentWithProgram(const char* fileName)
{
    // Checked first, so a missing document gets its own message instead of a shell error text.
    if (!FileExists(fileName)) {
        ShowWarning(nullptr, 0, "%s\n\nUnable to open the document.", static_cast<const char*>(CannotAccess(fileName)));
        return FALSE;
    }
    // Calls OpenWithShell instead of ShellOpen because the code is needed below to choose the
    // message; ShellOpen would already have shown one.
    int result = OpenWithShell(fileName);
    if (result > 32)
        return TRUE;
    // Only a help file without an associated program gets the special text; a help file failing
    // for another reason is reported like other documents.
    if (result == SE_ERR_NOASSOC && HasFileKind(fileName, FILEKIND_HELP))
        ShowWarning(nullptr, 0, ExpandTermsText("Unable to open Help File %s."), fileName);
    else
        ShowShellExecuteError(result, fileName);
    return FALSE;
}
