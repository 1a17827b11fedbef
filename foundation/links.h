// Web and mail links opened with the user's browser or mail program.
#pragma once

#include "platform/core/core.h"

// "" for an empty text; a text holding "://" as it is; else "http://" + text.
CString MakeWebAddress(const char* text);
// The link OpenWebSite opens: MakeWebAddress of the trimmed text when it is an http or
// https link to a plain host name (no user name before it, no control characters), the
// name in its ASCII form when it is written with letters beyond ASCII ("www.züchter.de"
// opens as "http://www.xn--zchter-3ya.de"), with blanks, quotes and other bytes of its
// path encoded; empty otherwise.
CString MakeCheckedWebLink(const char* text);
// Opens MakeCheckedWebLink(text); an address that cannot be opened is named in a warning.
// Nothing for an empty text.
BOOL OpenWebSite(const char* text);
// A plain e-mail address: a local part of letters, digits and the usual punctuation,
// one "@", and a domain of at least two labels of letters, digits and dashes, in its
// ASCII form when it is written with letters beyond ASCII ("info@züchter.de").
BOOL IsValidEmailAddress(const char* address);
// A plain e-mail address with its domain in ASCII form ("info@xn--zchter-3ya.de");
// empty for any other text.
CString MailAddressToAscii(const char* address);
// Opens "mailto:" + the address, with "?subject=" and the URL-encoded subject when
// there is one; an address that is not a plain e-mail address (one that would add
// recipients or text to the message, say) is named in a warning and nothing opens.
BOOL OpenMailTo(const char* address, const char* subject);
// The mail link OpenMailTo opens: the address trimmed, its domain in ASCII form, and
// encoded.
CString MakeMailToLink(const char* address, const char* subject);
// Letters and digits stay; every other byte becomes "%" and two lower-case
// hexadecimal digits.
CString UrlEncode(const char* text);
// Letters, digits and the bytes in `pszSafe` stay; every other byte becomes "%" and
// two lower-case hexadecimal digits.
CString PercentEncode(const char* text, const char* pszSafe);
