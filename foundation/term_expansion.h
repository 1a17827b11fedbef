// Term expansion: every visible text is written with ~Token~ terms that are
// replaced from the one program-wide terminology map.
//
// Token grammar (delimiters usually "~" and "~"): start, body, end. The body
// is a key, or a key, a comma and a line number (the text after the LAST
// comma, read like atoi; -1 means no line number). A key of exactly "@"
// takes its name from the next argument. An absent key expands to its own
// bare name; a line number past the value's last line likewise. An
// unterminated token is dropped with everything read into it.
#pragma once

#include "foundation/fixed_string_buffer.h"
#include "foundation/named_string_map.h"

#include <initializer_list>

// The terminology map: exists before any other start-up code runs, its
// hash table sized to 1009 buckets before the first term is entered.
CNamedStringMap& GetTerminologyMap();

// The worker behind ExpandTerms: `args` holds `argCount` texts, one per "@".
const char* ExpandTermsV(const char* text, CString& out, const CNamedStringMap* map, const CNamedStringMap* secondMap,
                         int startDelimiter, int endDelimiter, const char* const* args, int argCount);
const char* ExpandTermsToBufferV(const char* text, CFixedStringBuffer<100>& outBuffer, const CNamedStringMap* map,
                                 const CNamedStringMap* secondMap, int startDelimiter, int endDelimiter,
                                 const char* const* args, int argCount);

// Replaces every token of `text` into `out`; `map` NULL means the
// terminology map; `secondMap` is consulted when `map` has no entry.
// Returns out's text, NULL when `text` is NULL.
template <class... Args>
const char* ExpandTerms(const char* text, CString& out, const CNamedStringMap* map, const CNamedStringMap* secondMap,
                        int startDelimiter, int endDelimiter, const Args&... arguments)
{
    const char* args[sizeof...(Args) + 1] = {static_cast<const char*>(arguments)..., nullptr};
    return ExpandTermsV(text, out, map, secondMap, startDelimiter, endDelimiter, args,
                        static_cast<int>(sizeof...(Args)));
}

template <class... Args>
const char* ExpandTermsToBuffer(const char* text, CFixedStringBuffer<100>& outBuffer, const CNamedStringMap* map,
                                const CNamedStringMap* secondMap, int startDelimiter, int endDelimiter,
                                const Args&... arguments)
{
    const char* args[sizeof...(Args) + 1] = {static_cast<const char*>(arguments)..., nullptr};
    return ExpandTermsToBufferV(text, outBuffer, map, secondMap, startDelimiter, endDelimiter, args,
                                static_cast<int>(sizeof...(Args)));
}

// The common case: the terminology map with "~" "~", returned as a CString.
CString ExpandTermsText(const char* text);

// Expands the terms still left in a text put together for the user: only whole
// tokens ("~Key~" or "~Key,line~", a key being a letter and then letters, digits
// or '_') are replaced, a key the map does not know by its own bare name; every
// other tilde (a file name's, a typed value's) stays, and so does the rest of the
// text however long. A text without tokens comes back as it is.
CString ExpandRemainingTerms(const char* text);

// Enters token -> value and, with `withVariants`, the derived case variants
// ("Animal" also gives "animal"; "ext" also gives "Ext").
void SetTerm(const char* token, const char* value, BOOL withVariants);

// Title case of ASCII letters after " ;.:\n\r\t-" (and at the start).
CString TitleCaseWords(const char* text);
