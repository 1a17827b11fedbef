/*
 * Answers profile queries from three sources in a fixed order: values set through
 * AfxSetSystemProfileValue, the printer entry, then the settings taken from the POSIX locale. Both
 * query functions go through Lookup, which reads the locale the first time it is needed and keeps
 * the result until AfxResetSystemProfile. The state they share sits in one SystemProfile behind
 * its mutex. The AfxIntl functions touch none of it: they map POSIX fields to Windows codes, with
 * -1 for unknown.
 */
#include "platform/core/system_profile.h"

#include <climits>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <langinfo.h>
#include <locale.h>
#include <map>
#include <mutex>
#include <optional>
#include <string>

namespace {

// section + "\n" + key, upper-cased.
using ProfileKey = std::string;

// Upper-casing makes lookups ignore case, as the Windows profile does. The line feed keeps pairs
// such as "ab" + "c" and "a" + "bc" apart.
ProfileKey MakeKey(LPCTSTR section, LPCTSTR key)
{
    CString s = CString(section) + "\n" + key;
    s.MakeUpper();
    return s.Str();
}

// The mutex guards the other fields; take it before touching them.
struct SystemProfile {
    std::mutex mutex;
    bool localeRead = false;
    std::map<ProfileKey, std::string> fromLocale;
    // An entry holding nullopt differs from no entry: it makes the value count as missing even
    // when the locale supplies one.
    std::map<ProfileKey, std::optional<std::string>> overrides;
    AfxDefaultPrinterProvider printerProvider = nullptr;
};

SystemProfile& Profile()
{
    // Built on first use, so it is ready even for a call made while other static objects are being
    // constructed.
    static SystemProfile profile;
    return profile;
}

void Put(std::map<ProfileKey, std::string>& m, LPCTSTR key, const std::string& value)
{
    // An empty value is left out, so that the lookup fails and the caller's default applies.
    if (!value.empty())
        m[MakeKey("intl", key)] = value;
}

void PutInt(std::map<ProfileKey, std::string>& m, LPCTSTR key, int value)
{
    // Negative stands for unknown in the mapping functions, and such an entry is left out too.
    if (value >= 0)
        Put(m, key, std::to_string(value));
}

std::string FromUtf8(const char* text) { return text != nullptr ? CStringFromUtf8(text).Str() : std::string(); }

// Windows numbers most countries by their telephone code, Canada excepted.
int CountryCode(const char* country, const char* phonePrefix)
{
    // Canada shares the telephone prefix 1 with the United States, so it has to be told apart by
    // its country letters before the prefix is looked at.
    if (country != nullptr && std::strcmp(country, "CA") == 0)
        return 2;
    if (phonePrefix == nullptr || *phonePrefix == '\0')
        return -1;
    char* end = nullptr;
    const long code = std::strtol(phonePrefix, &end, 10);
    // Accepts 1 to 9999 after at least one digit: "49" gives 49, while text without a leading
    // number gives -1.
    return (end != phonePrefix && code > 0 && code < 10000) ? static_cast<int>(code) : -1;
}

// The "C" locale's date format is no choice of the user's: leave iDate to
// the program's own default then.
bool IsPlainCLocale(locale_t loc, int category)
{
#ifdef __GLIBC__
    // Reads a glibc internal field of the locale object. The "C." test below also catches names
    // such as "C.UTF-8".
    const char* name = loc->__names[category];
    return name == nullptr || std::strcmp(name, "C") == 0 || std::strcmp(name, "POSIX") == 0 ||
           std::strncmp(name, "C.", 2) == 0;
#else
    (void)loc;
    (void)category;
    // The name cannot be read this way here, so the date format is taken as the user's choice.
    return false;
#endif
}

void ReadLocale(std::map<ProfileKey, std::string>& m)
{
    // The empty name means the environment's settings. This fails when they name a locale that is
    // not installed, and the "C" locale then stands in.
    locale_t loc = ::newlocale(LC_ALL_MASK, "", static_cast<locale_t>(0));
    if (loc == static_cast<locale_t>(0))
        loc = ::newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    if (loc == static_cast<locale_t>(0))
        return;
    // Switches the calling thread alone, so other threads keep their locale. The previous one must
    // be back in place before loc is freed, and the strings that lc points to must be copied
    // before then.
    const locale_t previous = ::uselocale(loc);
    const lconv* lc = std::localeconv();
    Put(m, "sDecimal", FromUtf8(::nl_langinfo(RADIXCHAR)));
    Put(m, "sThousand", FromUtf8(::nl_langinfo(THOUSEP)));
    Put(m, "sCurrency", FromUtf8(lc->currency_symbol));
    // CHAR_MAX is how lconv marks a field that the locale does not specify.
    auto flag = [](char c) { return c == CHAR_MAX ? -1 : static_cast<int>(c); };
    PutInt(m, "iCurrency", AfxIntlPositiveCurrency(flag(lc->p_cs_precedes), flag(lc->p_sep_by_space)));
    PutInt(m, "iNegCurr",
           AfxIntlNegativeCurrency(flag(lc->n_cs_precedes), flag(lc->n_sep_by_space), flag(lc->n_sign_posn)));
    if (!IsPlainCLocale(loc, LC_TIME))
        PutInt(m, "iDate", AfxIntlDateOrder(::nl_langinfo(D_FMT)));
#ifdef __GLIBC__ // the address and telephone categories are glibc's
    const char* country = ::nl_langinfo(_NL_ADDRESS_COUNTRY_AB2);
    const char* language = ::nl_langinfo(_NL_ADDRESS_LANG_AB);
    PutInt(m, "iCountry", CountryCode(country, ::nl_langinfo(_NL_TELEPHONE_INT_PREFIX)));
    if (language != nullptr && *language != '\0')
        Put(m, "sLanguage", AfxIntlLanguageName(language, country).Str());
#endif
    ::uselocale(previous);
    ::freelocale(loc);
}

std::optional<std::string> Lookup(LPCTSTR section, LPCTSTR key)
{
    if (section == nullptr || key == nullptr)
        return std::nullopt;
    SystemProfile& p = Profile();
    std::lock_guard<std::mutex> guard(p.mutex);
    const ProfileKey k = MakeKey(section, key);
    // Overrides are checked first, so they can also replace the printer entry; a stored nullopt
    // ends the search here.
    auto o = p.overrides.find(k);
    if (o != p.overrides.end())
        return o->second;
    if (k == MakeKey("windows", "device")) {
        // The provider is asked on each such lookup and its answer is not kept. It runs with the
        // mutex held, so it must not call back into the profile functions: the mutex is not
        // recursive and the thread would block itself.
        CString device = p.printerProvider != nullptr ? p.printerProvider() : CString();
        if (device.IsEmpty())
            device = "PDF file,winspool,FILE:";
        return device.Str();
    }
    if (!p.localeRead) {
        ReadLocale(p.fromLocale);
        // Set even if nothing was found, so that a locale that gives no values is not read again
        // at every lookup.
        p.localeRead = true;
    }
    auto f = p.fromLocale.find(k);
    if (f != p.fromLocale.end())
        return f->second;
    return std::nullopt;
}

} // namespace

DWORD GetProfileString(LPCTSTR section, LPCTSTR key, LPCTSTR defaultValue, LPTSTR buffer, DWORD size)
{
    if (buffer == nullptr || size == 0)
        return 0;
    const std::optional<std::string> value = Lookup(section, key);
    const std::string text = value ? *value : std::string(defaultValue != nullptr ? defaultValue : "");
    // Keeps one place for the terminator: "12345" with a size of 4 is copied as "123" and 3 is
    // returned.
    const std::size_t n = std::min<std::size_t>(text.size(), size - 1);
    std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
    return static_cast<DWORD>(n);
}

UINT GetProfileInt(LPCTSTR section, LPCTSTR key, INT defaultValue)
{
    const std::optional<std::string> value = Lookup(section, key);
    if (!value)
        return static_cast<UINT>(defaultValue);
    // The default is for a missing entry only. "12abc" gives 12, and a value without leading
    // digits gives 0.
    const long n = std::strtol(value->c_str(), nullptr, 10);
    return n < 0 ? 0u : static_cast<UINT>(n);
}

void AfxSetSystemProfileValue(LPCTSTR section, LPCTSTR key, LPCTSTR value)
{
    if (section == nullptr || key == nullptr)
        return;
    SystemProfile& p = Profile();
    std::lock_guard<std::mutex> guard(p.mutex);
    p.overrides[MakeKey(section, key)] = value != nullptr ? std::optional<std::string>(value) : std::nullopt;
}

void AfxResetSystemProfile()
{
    SystemProfile& p = Profile();
    std::lock_guard<std::mutex> guard(p.mutex);
    // Clearing localeRead is what makes the next lookup read the environment again. The printer
    // provider stays installed.
    p.overrides.clear();
    p.fromLocale.clear();
    p.localeRead = false;
}

void AfxSetDefaultPrinterProvider(AfxDefaultPrinterProvider provider)
{
    SystemProfile& p = Profile();
    std::lock_guard<std::mutex> guard(p.mutex);
    p.printerProvider = provider;
}

// Notes the position at which day, month and year turn up, then compares them: "%d.%m.%Y" gives
// day 0, month 1, year 2 and so the answer 1.
int AfxIntlDateOrder(const char* dateFormat)
{
    if (dateFormat == nullptr)
        return -1;
    int day = -1, month = -1, year = -1, pos = 0;
    for (const char* p = dateFormat; *p != '\0'; ++p) {
        if (*p != '%' || p[1] == '\0')
            continue;
        ++p;
        // Skips glibc's padding and case flags and the E and O modifiers, so that "%-d" counts as
        // "%d".
        while (*p == 'E' || *p == 'O' || *p == '-' || *p == '_' || *p == '0' || *p == '^' || *p == '#')
            ++p;
        switch (*p) {
            case 'd':
            case 'e': day = pos++; break;
            case 'm':
            case 'b':
            case 'B':
            case 'h': month = pos++; break;
            case 'y':
            case 'Y':
            case 'C':
            case 'G': year = pos++; break;
            case 'D': // %m/%d/%y
                // These two conversions stand for a whole date, so they settle the order at once.
                return 0;
            case 'F': // %Y-%m-%d
                return 2;
            default: break;
        }
        // The format ended within a conversion; the loop's own ++p would step past the terminator.
        if (*p == '\0')
            break;
    }
    if (day < 0 || month < 0 || year < 0)
        return -1;
    // Only the full order year, month, day gives 2. Otherwise the place of the year does not
    // matter, just whether the day comes before the month.
    if (year < month && month < day)
        return 2;
    if (day < month)
        return 1;
    return 0;
}

int AfxIntlPositiveCurrency(int csPrecedes, int sepBySpace)
{
    if (csPrecedes < 0 || sepBySpace < 0)
        return -1;
    const bool sep = sepBySpace != 0;
    if (csPrecedes)
        return sep ? 2 : 0;
    return sep ? 3 : 1;
}

int AfxIntlNegativeCurrency(int csPrecedes, int sepBySpace, int signPosn)
{
    // Besides catching unknown fields, this keep signPosn within the five columns of the table
    // below.
    if (csPrecedes < 0 || sepBySpace < 0 || signPosn < 0 || signPosn > 4)
        return -1;
    // Rows: symbol before without space, after without, before with space,
    // after with space. Columns: POSIX sign positions 0..4 (parentheses,
    // sign before all, sign after all, sign just before the symbol, sign
    // just after the symbol).
    static const int kCodes[4][5] = {
        {0, 1, 3, 1, 2},     // ($1) -$1 $1- -$1 $-1
        {4, 5, 7, 6, 7},     // (1$) -1$ 1$- 1-$ 1$-
        {14, 9, 11, 9, 12},  // ($ 1) -$ 1 $ 1- -$ 1 $ -1
        {15, 8, 10, 13, 10}, // (1 $) -1 $ 1 $- 1- $ 1 $-
    };
    // Symbol after the amount adds 1, a space adds 2. With csPrecedes 0, sepBySpace 1 and signPosn
    // 1 this is row 3, column 1: code 8, "-1 $".
    const int row = (csPrecedes ? 0 : 1) + (sepBySpace ? 2 : 0);
    return kCodes[row][signPosn];
}

CString AfxIntlLanguageName(const char* language, const char* country)
{
    struct Entry {
        const char* language;
        const char* country; // "" matches any
        const char* name;
    };
    // The first match wins, so a language's entries for single countries must stand before its
    // entry with "", which would otherwise hide them.
    static const Entry kNames[] = {
        {"en", "US", "ENU"}, {"en", "GB", "ENG"}, {"en", "CA", "ENC"}, {"en", "AU", "ENA"}, {"en", "NZ", "ENZ"},
        {"en", "IE", "ENI"}, {"en", "ZA", "ENS"}, {"en", "", "ENU"},   {"de", "AT", "DEA"}, {"de", "CH", "DES"},
        {"de", "", "DEU"},   {"fr", "BE", "FRB"}, {"fr", "CA", "FRC"}, {"fr", "CH", "FRS"}, {"fr", "", "FRA"},
        {"nl", "BE", "NLB"}, {"nl", "", "NLD"},   {"es", "MX", "ESM"}, {"es", "", "ESN"},   {"it", "CH", "ITS"},
        {"it", "", "ITA"},   {"sv", "", "SVE"},   {"nb", "", "NOR"},   {"no", "", "NOR"},   {"nn", "", "NON"},
        {"da", "", "DAN"},   {"fi", "", "FIN"},   {"pt", "BR", "PTB"}, {"pt", "", "PTG"},   {"pl", "", "PLK"},
        {"cs", "", "CSY"},   {"hu", "", "HUN"},   {"is", "", "ISL"},   {"el", "", "ELL"},   {"tr", "", "TRK"},
    };
    const char* lang = language != nullptr ? language : "";
    const char* ctry = country != nullptr ? country : "";
    for (const Entry& e : kNames) {
        if (std::strcmp(e.language, lang) == 0 && (e.country[0] == '\0' || std::strcmp(e.country, ctry) == 0))
            return CString(e.name);
    }
    // Others: the language letters and the first letter of the country.
    CString name(lang);
    // For example "ro" with "RO" gives "ROR"; without a country the language letters stand alone.
    if (*ctry != '\0')
        name += ctry[0];
    name.MakeUpper();
    return name;
}
