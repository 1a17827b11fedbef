/*
 * Asks the configured address for a short update document when a stored date says a check is due,
 * and shows its text to the user. ShowNewVersionNotice drives the sequence: address, date check,
 * fetch through a replaceable function pointer, storing the next date, parsing, notice and link
 * offer. The stored date is the only state kept between runs, and each step that fails ends the
 * sequence without a message from this code.
 */
#include "app/new_version_notice.h"

#include "foundation/date.h"
#include "foundation/date_format.h"
#include "foundation/links.h"
#include "foundation/registry_key.h"
#include "foundation/shell_open.h"
#include "foundation/string_lists.h"
#include "foundation/term_expansion.h"
#include "platform/gui/http_fetch.h"
#include "platform/gui/win_app.h"
#include "ui/message_box.h"
#include "ui/msg_type.h"

namespace {

const char* const kDocumentMarker = "StirpexUpdate 1";
const char* const kLinkPrefix = "link=";
const int kMaxLines = 50;
const int kMaxLineLength = 500;
const char* const kDatePattern = "yyyy/mm/dd";
const char* const kDateSection = "Preferences";
const char* const kDateValue = "CheckUpdateInfo";
const long kDaysBetweenChecks = 14;

BOOL HasControlCharacters(const CString& line)
{
    for (int i = 0; i < line.GetLength(); ++i) {
        const auto ch = static_cast<unsigned char>(line[i]);
        // Through a signed char, bytes from 0x80 up would compare as negative and make accented
        // text count as control characters.
        if (ch < 0x20 && ch != '\t')
            return TRUE;
    }
    return FALSE;
}

BOOL IsWebLink(const CString& address)
{
    CString lower = address;
    lower.MakeLower();
    return lower.Find("http://") == 0 || lower.Find("https://") == 0;
}

void WriteNextCheckDate(const CDate& date)
{
    if (CWinApp* app = AfxGetApp())
        app->WriteProfileString(kDateSection, kDateValue, FormatDate(date, kDatePattern));
}

} // namespace

BOOL FetchHttpLines(const char* address, CStringArray& lines)
{
    // Connecting and sending may take 2 seconds, the answer 5 more.
    const HTTP_FETCH_LIMITS limits = {2000, 5000, 16 * 1024};
    return AfxFetchHttpsLines(address, limits, lines);
}

PFN_FETCH_LINES g_pfnFetchUpdateLines = &FetchHttpLines;

CString GetUpdateInfoAddress()
{
    CRegistryKey key;
    CString address;
    if (key.Open("Config", TRUE, KEY_READ))
        key.ReadString("UpdateInfoAddress", address);
    address.Trim();
    return address;
}

// Both results are emptied first and filled only at the end, so a refusal at any line leaves no
// half-read text or link behind.
BOOL ParseUpdateDocument(const CStringArray& lines, CString& text, CString& link)
{
    text.Empty();
    link.Empty();
    if (lines.GetSize() == 0 || lines.GetSize() > kMaxLines || lines[0] != kDocumentMarker)
        return FALSE;
    CString notice, address;
    for (int i = 1; i < lines.GetSize(); ++i) {
        const CString& line = lines[i];
        if (line.GetLength() > kMaxLineLength || HasControlCharacters(line))
            return FALSE;
        if (line.Find(kLinkPrefix) == 0) {
            address = line.Mid(static_cast<int>(strlen(kLinkPrefix)));
            address.Trim();
            continue;
        }
        if (!notice.IsEmpty())
            notice += "\n";
        notice += line;
    }
    if (!address.IsEmpty()) {
        // A link names a web page: a scheme it has must be http or https.
        const int colon = address.Find(':');
        const int slash = address.Find('/');
        // A colon before the first slash counts as a scheme: "mailto:a" (colon 6, no slash) is
        // refused, while "example.org/a:b" (slash 11, colon 13) goes on to be completed.
        if (colon >= 0 && (slash < 0 || colon < slash) && !IsWebLink(address))
            return FALSE;
        address = MakeWebAddress(address);
        // Only a web page is ever opened from the answer.
        if (!IsWebLink(address) || address.FindOneOf(" \"'<>") >= 0)
            return FALSE;
    }
    text = notice;
    link = address;
    return TRUE;
}

void ShowNewVersionNotice()
{
    CWinApp* app = AfxGetApp();
    const CString address = GetUpdateInfoAddress();
    if (app == nullptr || address.IsEmpty())
        return;
    CDate today;
    today.SetToday();
    const CString stored = app->GetProfileString(kDateSection, kDateValue, "");
    CDate next;
    // Storing today makes the days left 0 at the next close, which lets that one go on to the
    // fetch.
    if (stored.IsEmpty() || !ParseDate(next, stored, kDatePattern, FALSE)) {
        // The first check is made at a later close.
        WriteNextCheckDate(today);
        return;
    }
    if (today.DaysTo(next) >= 1)
        return;
    const CString caption = ExpandTermsText("~AppName~") + " - New Version";
    CStringArray lines;
    // A failed fetch leaves before the date is moved, so the next close tries again; after an
    // answer, even a malformed one, the wait is 14 days.
    if (g_pfnFetchUpdateLines == nullptr || !g_pfnFetchUpdateLines(address, lines))
        return;
    CDate later = today;
    later.AddDays(kDaysBetweenChecks);
    WriteNextCheckDate(later);
    // Must come before parsing, which expects the marker in the very first line and counts lines
    // against the limit.
    RemoveEmptyStrings(&lines);
    CString text, link;
    if (!ParseUpdateDocument(lines, text, link) || text.IsEmpty())
        return;
    // The fetched text goes in as an argument, so a percent sign in it is not read as a format.
    ShowInfoWithCaption("EnableUpdateInfo", caption, "%s", static_cast<LPCTSTR>(text));
    PersistMessageTypeSettings(nullptr, FALSE);
    if (!link.IsEmpty() && IsMessageTypeEnabled("EnableUpdateInfo", nullptr) &&
        AskYesNo(nullptr, 0, "%s",
                 static_cast<LPCTSTR>(
                     ExpandTermsText("Would you like to see more details about the new version of ~AppName~?"))))
        ShellOpen(link);
}
