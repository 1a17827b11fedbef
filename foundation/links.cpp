#include "foundation/links.h"

#include "foundation/shell_open.h"
#include "foundation/string_utils.h"
#include "ui/message_box.h"

#include <cctype>
#include <cstring>
#include <strings.h>

namespace {

BOOL IsAsciiLetterOrDigit(unsigned char ch) { return ch < 0x80 && std::isalnum(ch); }

// A host name or address of a web link: letters, digits, dots and dashes, an optional
// port, or an IPv6 address in brackets.
BOOL IsValidHost(const CString& strHost)
{
    if (strHost.IsEmpty())
        return FALSE;
    for (int i = 0; i < strHost.GetLength(); ++i) {
        const unsigned char ch = static_cast<unsigned char>(strHost[i]);
        if (!IsAsciiLetterOrDigit(ch) && strchr(".-:[]", ch) == nullptr)
            return FALSE;
    }
    return TRUE;
}

} // namespace

CString PercentEncode(const char* text, const char* pszSafe)
{
    CString out;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p != '\0'; ++p) {
        if (IsAsciiLetterOrDigit(*p) || strchr(pszSafe, *p) != nullptr)
            out += static_cast<char>(*p);
        else
            out.AppendFormat("%%%02x", *p);
    }
    return out;
}

CString MakeWebAddress(const char* text)
{
    if (text == nullptr || *text == '\0')
        return CString();
    if (strstr(text, "://") != NULL)
        return CString(text);
    return "http://" + CString(text);
}

CString MakeCheckedWebLink(const char* text)
{
    CString strAddress(text != nullptr ? text : "");
    TrimString(strAddress);
    const CString strLink = MakeWebAddress(strAddress);
    const int nSchemeEnd = strLink.Find("://");
    if (nSchemeEnd < 0)
        return CString();
    const CString strScheme = strLink.Left(nSchemeEnd);
    if (strcasecmp(strScheme, "http") != 0 && strcasecmp(strScheme, "https") != 0)
        return CString();
    const CString strRest = strLink.Mid(nSchemeEnd + 3);
    int nHostEnd = strRest.FindOneOf("/?#");
    if (nHostEnd < 0)
        nHostEnd = strRest.GetLength();
    // A user name before the host ("http://bank.example@elsewhere") is refused: it hides
    // where the link goes.
    if (!IsValidHost(strRest.Left(nHostEnd)))
        return CString();
    for (int i = 0; i < strRest.GetLength(); ++i)
        if (static_cast<unsigned char>(strRest[i]) < 0x20 || strRest[i] == 0x7F)
            return CString();
    // The path, query and fragment keep their own punctuation; blanks, quotes and other
    // bytes are encoded.
    return strScheme + "://" + strRest.Left(nHostEnd) + PercentEncode(strRest.Mid(nHostEnd), "/?#&=%.-_~+:;,@!$'()*[]");
}

BOOL OpenWebSite(const char* text)
{
    if (text == nullptr || *text == '\0')
        return FALSE;
    const CString strLink = MakeCheckedWebLink(text);
    if (strLink.IsEmpty()) {
        ShowWarning(nullptr, 0, "'%s' is not a web address that can be opened.", text);
        return FALSE;
    }
    return ShellOpen(strLink);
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

BOOL IsValidEmailAddress(const char* address)
{
    if (address == nullptr)
        return FALSE;
    const char* pszAt = strchr(address, '@');
    if (pszAt == nullptr || pszAt == address || strchr(pszAt + 1, '@') != nullptr)
        return FALSE;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(address);
         p < reinterpret_cast<const unsigned char*>(pszAt); ++p)
        if (!IsAsciiLetterOrDigit(*p) && strchr(".!#$'*+-/=^_`{|}~", *p) == nullptr)
            return FALSE;
    // The domain: labels of letters, digits and dashes, at least two of them.
    const CString strDomain(pszAt + 1);
    if (strDomain.Find('.') <= 0 || strDomain.Right(1) == "." || strDomain.Find("..") >= 0)
        return FALSE;
    for (int i = 0; i < strDomain.GetLength(); ++i) {
        const unsigned char ch = static_cast<unsigned char>(strDomain[i]);
        if (!IsAsciiLetterOrDigit(ch) && ch != '.' && ch != '-')
            return FALSE;
    }
    return TRUE;
}

CString MakeMailToLink(const char* address, const char* subject)
{
    CString strAddress(address != nullptr ? address : "");
    TrimString(strAddress);
    CString link = "mailto:" + PercentEncode(strAddress, "@.-_+");
    if (subject != nullptr && *subject != '\0')
        link += "?subject=" + UrlEncode(subject);
    return link;
}

BOOL OpenMailTo(const char* address, const char* subject)
{
    CString strAddress(address != nullptr ? address : "");
    TrimString(strAddress);
    if (!IsValidEmailAddress(strAddress)) {
        ShowWarning(nullptr, 0, "'%s' is not an email address that a message can be sent to.", LPCTSTR(strAddress));
        return FALSE;
    }
    return ShellOpen(MakeMailToLink(strAddress, subject));
}
