#include "foundation/links.h"

#include "foundation/shell_open.h"
#include "foundation/string_utils.h"
#include "platform/gui/host_names.h"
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

// A domain name in the form a link carries: one written with letters beyond ASCII
// ("züchter.de") in its ASCII form, which must then hold letters, digits, dots and
// dashes only; any other name as it is. FALSE for a name that has no such form.
BOOL DomainToAscii(const CString& strDomain, CString& strAscii)
{
    strAscii = strDomain;
    BOOL bAscii = TRUE;
    for (int i = 0; i < strDomain.GetLength() && bAscii; ++i)
        bAscii = static_cast<unsigned char>(strDomain[i]) < 0x80;
    if (bAscii)
        return TRUE;
    if (!AfxHostNameToAscii(strDomain, strAscii))
        return FALSE;
    for (int i = 0; i < strAscii.GetLength(); ++i) {
        const unsigned char ch = static_cast<unsigned char>(strAscii[i]);
        if (!IsAsciiLetterOrDigit(ch) && ch != '.' && ch != '-')
            return FALSE;
    }
    return !strAscii.IsEmpty();
}

// The host of a web link as it goes on the wire (a name in its ASCII form, with its
// port); empty when it is not a plain host.
CString CheckedWebHost(const CString& strHost)
{
    CString strChecked = strHost;
    if (!strHost.IsEmpty() && strHost[0] != '[') {
        const int nPort = strHost.Find(':');
        CString strName;
        if (!DomainToAscii(nPort >= 0 ? strHost.Left(nPort) : strHost, strName))
            return CString();
        strChecked = strName + (nPort >= 0 ? strHost.Mid(nPort) : CString());
    }
    return IsValidHost(strChecked) ? strChecked : CString();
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
    const CString strHost = CheckedWebHost(strRest.Left(nHostEnd));
    if (strHost.IsEmpty())
        return CString();
    for (int i = 0; i < strRest.GetLength(); ++i)
        if (static_cast<unsigned char>(strRest[i]) < 0x20 || strRest[i] == 0x7F)
            return CString();
    // The path, query and fragment keep their own punctuation; blanks, quotes and other
    // bytes are encoded.
    return strScheme + "://" + strHost + PercentEncode(strRest.Mid(nHostEnd), "/?#&=%.-_~+:;,@!$'()*[]");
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

CString MailAddressToAscii(const char* address)
{
    if (address == nullptr)
        return CString();
    const char* pszAt = strchr(address, '@');
    if (pszAt == nullptr || pszAt == address || strchr(pszAt + 1, '@') != nullptr)
        return CString();
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(address);
         p < reinterpret_cast<const unsigned char*>(pszAt); ++p)
        if (!IsAsciiLetterOrDigit(*p) && strchr(".!#$'*+-/=^_`{|}~", *p) == nullptr)
            return CString();
    // The domain: labels of letters, digits and dashes, at least two of them.
    CString strDomain;
    if (!DomainToAscii(CString(pszAt + 1), strDomain))
        return CString();
    if (strDomain.Find('.') <= 0 || strDomain.Right(1) == "." || strDomain.Find("..") >= 0)
        return CString();
    for (int i = 0; i < strDomain.GetLength(); ++i) {
        const unsigned char ch = static_cast<unsigned char>(strDomain[i]);
        if (!IsAsciiLetterOrDigit(ch) && ch != '.' && ch != '-')
            return CString();
    }
    return CString(address, static_cast<int>(pszAt + 1 - address)) + strDomain;
}

BOOL IsValidEmailAddress(const char* address) { return !MailAddressToAscii(address).IsEmpty(); }

CString MakeMailToLink(const char* address, const char* subject)
{
    CString strAddress(address != nullptr ? address : "");
    TrimString(strAddress);
    const CString strAscii = MailAddressToAscii(strAddress);
    if (!strAscii.IsEmpty())
        strAddress = strAscii;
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
