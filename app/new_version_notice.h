// The new-version notice the main window gives when it closes, at most once
// every 14 days: a short document fetched over HTTPS from the address
// configured under "Config" as "UpdateInfoAddress" (no address, no fetch).
//
// The document is text, one item a line (empty lines are ignored):
//   StirpexUpdate 1                      the first line, exactly
//   link=https://example.org/whatsnew    at most one link, http or https
//   any other line                       a line of the notice text
// A document that does not start so, has more than 50 lines, a line longer
// than 500 characters or control characters in it is ignored.
#pragma once

#include "platform/core/core.h"

// The program's one network request: the lines of a short document.
BOOL FetchHttpLines(const char* address, CStringArray& lines);

// How the notice fetches; the program's own fetch unless replaced.
typedef BOOL (*PFN_FETCH_LINES)(const char* address, CStringArray& lines);
extern PFN_FETCH_LINES g_pfnFetchUpdateLines;

// The configured address ("" when none).
CString GetUpdateInfoAddress();

// The notice text (its lines joined by line breaks) and the link of an
// update document whose empty lines are gone; FALSE for a malformed one,
// which gives neither.
BOOL ParseUpdateDocument(const CStringArray& lines, CString& text, CString& link);

// Runs the notice: the date check, the fetch, the notice and the offer to
// open its link.
void ShowNewVersionNotice();
