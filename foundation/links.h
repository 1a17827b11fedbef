// Web and mail links opened with the user's browser or mail program.
#pragma once

#include "platform/core/core.h"

// "" for an empty text; a text holding "://" as it is; else "http://" + text.
CString MakeWebAddress(const char* text);
// Opens MakeWebAddress(text); nothing for an empty text.
BOOL OpenWebSite(const char* text);
// Opens "mailto:" + address, with "?subject=" and the URL-encoded subject
// when there is one.
BOOL OpenMailTo(const char* address, const char* subject);
// The mail link OpenMailTo opens.
CString MakeMailToLink(const char* address, const char* subject);
// Letters and digits stay; every other byte becomes "%" and two lower-case
// hexadecimal digits.
CString UrlEncode(const char* text);
