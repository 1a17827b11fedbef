#include "foundation/links.h"

#include "foundation/shell_open.h"

#include <cctype>
#include <cstring>

CString MakeWebAddress(const char* text)
{
    if (text == nullptr || *text == '\0')
        return CString();
    if (strstr(text, "://") != NULL)
        return CString(text);
    return "http://" + CString(text);
}

BOOL OpenWebSite(const char* text)
{
    if (text == nullptr || *text == '\0')
        return FALSE;
    return ShellOpen(MakeWebAddress(text));
}

CString UrlEncode(const char* text)
{
    CString out;
    if (text == nullptr)
        return out;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p != '\0'; ++p) {
        if (*p < 0x80 && isalnum(*p))
            out += static_cast<char>(*p);
        else
            out.AppendFormat("%%%02x", *p);
    }
    return out;
}

CString MakeMailToLink(const char* address, const char* subject)
{
    CString link = "mailto:" + CString(address != nullptr ? address : "");
    if (subject != nullptr && *subject != '\0')
        link += "?subject=" + UrlEncode(subject);
    return link;
}

BOOL OpenMailTo(const char* address, const char* subject) { return ShellOpen(MakeMailToLink(address, subject)); }
