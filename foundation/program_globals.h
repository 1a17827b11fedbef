// Program-wide texts and lists that exist from before start-up to the end of
// the process.
#pragma once

#include "platform/core/core.h"

// Appended to texts cut short: "...".
extern const CString g_strEllipsis;
// The characters after which a new word starts (title case, word breaks):
// blank ; . : LF CR tab - / ? & ' and the back quote.
extern const CString g_strWordSeparators;
// A shared destination for brief term expansions; valid until the next one.
extern CString g_strTermScratch;
// Contact title words, filled once at start-up (FillContactTitles).
extern CStringArray g_aContactTitles;
// Relationship word lists cached by generation.
extern CStringArray g_aGenerationWords;
// Set at start-up from the "AmericanEnglish" preference.
extern BOOL g_bAmericanEnglish;

// The contact titles as start-up enters them.
extern const char* const g_pszDefaultContactTitles;
void FillContactTitles();
