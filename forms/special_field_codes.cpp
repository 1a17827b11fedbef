/*
 * Gives the text for a special field from its name, ignoring case; a null or unknown name gives an
 * empty text. Both date fields share one formatter, in which the mode decides between the export
 * format and the field's own parameters. The print date is a single value shared by the whole
 * program, so it has to be set before "PrintDate" can show a date.
 */
#include "forms/special_field_codes.h"

#include "fields/date_field_val.h"
#include "foundation/currency_amount.h"
#include "foundation/date_format.h"
#include "render/picture_settings.h"

#include <ctime>
#include <pwd.h>
#include <unistd.h>
#include <vector>

namespace {

// Starts empty, which "PrintDate" shows as "***".
CDate s_rememberedPrintDate;

CString FormatSpecialDate(const CDate& date, const CStringArray& params, int nMode)
{
    // In mode 1 the field's parameters are ignored.
    if (nMode == 1)
        return FormatDate(date, g_strExportDateFormat);
    return FormatDateByParams(date, params);
}

CString CurrentTimeText()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    if (localtime_r(&now, &local) == nullptr)
        return CString();
    CString strTime;
    strTime.Format("%02d:%02d", local.tm_hour, local.tm_min);
    return strTime;
}

// The full name of the account the program runs under (its first comma-separated
// part), else the login name; empty when the system does not say.
CString UserFullNameText()
{
    passwd entry{};
    passwd* found = nullptr;
    // The strings in the entry point into this buffer, so it must outlive their use below. If they
    // do not fit, the call fails and the name is empty.
    std::vector<char> buffer(16384);
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || found == nullptr)
        return CString();
    CString strName(found->pw_gecos != nullptr ? found->pw_gecos : "");
    // "Full Name,Room 4" gives "Full Name".
    const int nComma = strName.Find(',');
    if (nComma >= 0)
        strName = strName.Left(nComma);
    strName.Trim();
    if (strName.IsEmpty() && found->pw_name != nullptr)
        strName = found->pw_name;
    return strName;
}

} // namespace

CString GetSpecialFieldText(LPCTSTR pszName, const CStringArray& params, int nMode)
{
    const CString strName(pszName != nullptr ? pszName : "");
    if (strName.CompareNoCase("Date") == 0) {
        CDate today;
        today.SetToday();
        return FormatSpecialDate(today, params, nMode);
    }
    if (strName.CompareNoCase("PrintDate") == 0) {
        if (s_rememberedPrintDate.IsEmpty())
            return CString("***");
        return FormatSpecialDate(s_rememberedPrintDate, params, nMode);
    }
    if (strName.CompareNoCase("Time") == 0)
        return CurrentTimeText();
    if (strName.CompareNoCase("CurrencySymbol") == 0)
        return g_strCurrencySymbol;
    if (strName.CompareNoCase("Logo") == 0) {
        // Without a default logo path the field is plain text; with the path "logo.png" it becomes
        // the code "{plogo.png}".
        if (!g_bDefaultLogoIsPath)
            return g_strDefaultLogoText;
        CString strCode;
        strCode.Format("{p%s}", LPCTSTR(g_strDefaultLogoPath));
        return strCode;
    }
    if (strName.CompareNoCase("LogoText") == 0)
        return g_strDefaultLogoText;
    if (strName.CompareNoCase("LogoPath") == 0)
        return g_strDefaultLogoPath;
    if (strName.CompareNoCase("UserName") == 0)
        return UserFullNameText();
    return CString();
}

// The reference is to the shared value itself, so a later set shows through it.
const CDate& GetRememberedPrintDate() { return s_rememberedPrintDate; }

void SetRememberedPrintDate(const CDate& date) { s_rememberedPrintDate = date; }
