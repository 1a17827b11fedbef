/*
 * Turns a desktop entry name, a PDF path and a destination name into a program and its argument
 * list. BuildPdfDestinationCommand looks for the first row of kViewers whose text occurs in the
 * entry name and writes the destination in that row's form; FileAddress supplies the address for
 * the browser form.
 */
#include "app/pdf_viewer_command.h"

#include "foundation/links.h"
#include "platform/core/win_string.h"
#include "render/pdf_named_destinations.h"

#include <string>

namespace {

enum EDestinationForm {
    DEST_OPTION,        // --named-dest=NAME path
    DEST_PATH_FRAGMENT, // path#NAME
    DEST_URL_FRAGMENT,  // file:///path#nameddest=NAME
};

struct PDF_VIEWER {
    const char* pszEntryPart; // in the desktop entry's name, any case
    const char* pszProgram;
    EDestinationForm form;
};

// The more particular names first: "firefox-esr" before "firefox".
const PDF_VIEWER kViewers[] = {
    {"evince", "evince", DEST_OPTION},
    {"atril", "atril", DEST_OPTION},
    {"xreader", "xreader", DEST_OPTION},
    {"okular", "okular", DEST_PATH_FRAGMENT},
    {"firefox-esr", "firefox-esr", DEST_URL_FRAGMENT},
    {"firefox", "firefox", DEST_URL_FRAGMENT},
    {"chromium", "chromium", DEST_URL_FRAGMENT},
    {"google-chrome", "google-chrome", DEST_URL_FRAGMENT},
};

} // namespace

CString FileAddress(const char* path)
{
    const std::string bytes = CStringToUtf8(path != nullptr ? path : "");
    return "file://" + PercentEncode(bytes.c_str(), "/-._~");
}

BOOL BuildPdfDestinationCommand(const char* desktopEntry, const char* path, const char* destination, CString& program,
                                CStringArray& arguments)
{
    // Cleared before the checks, so a FALSE result leaves both outputs empty.
    program.Empty();
    arguments.RemoveAll();
    // A relative path such as "docs/a.pdf" is refused, so the path argument starts with a slash in
    // every form.
    if (desktopEntry == nullptr || path == nullptr || *path != '/' || !IsPdfDestinationName(destination))
        return FALSE;
    CString entry(desktopEntry);
    entry.MakeLower();
    for (const PDF_VIEWER& viewer : kViewers) {
        if (entry.Find(viewer.pszEntryPart) < 0)
            continue;
        program = viewer.pszProgram;
        switch (viewer.form) {
            case DEST_OPTION:
                // Option and path are separate arguments, so spaces in the path need no quoting.
                arguments.Add(CString("--named-dest=") + destination);
                arguments.Add(path);
                break;
            case DEST_PATH_FRAGMENT: arguments.Add(CString(path) + "#" + destination); break;
            case DEST_URL_FRAGMENT: arguments.Add(FileAddress(path) + "#nameddest=" + destination); break;
        }
        return TRUE;
    }
    return FALSE;
}
