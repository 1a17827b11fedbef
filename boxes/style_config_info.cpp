/*
 * Turns a table of rows into parallel arrays that describe each style option, and answers
 * questions about an option by its index. Header and separator rows are folded into the option
 * that follows them, and texts are expanded with the register's terms while the arrays are filled.
 * The two shared configurations are built when first asked for, an option count of zero meaning
 * not built. A reload empties them and refills the terms, so the next request builds them again
 * with the new field names.
 */
#include "boxes/style_config_info.h"

#include "foundation/term_expansion.h"
#include "storage/reg.h"

namespace {

// The register's terms first, then the program's terminology.
CString ExpandWithTerms(const char* text, const CNamedStringMap& terms)
{
    CString out;
    ExpandTerms(text != nullptr ? text : "", out, &terms, &GetTerminologyMap(), '~', '~');
    return out;
}

CString ExpandPlain(const char* text)
{
    CString out;
    ExpandTerms(text != nullptr ? text : "", out, nullptr, nullptr, '~', '~');
    return out;
}

CString TextOrEmpty(const char* text) { return CString(text != nullptr ? text : ""); }

} // namespace

CStyleConfigInfo::~CStyleConfigInfo() = default;

void CStyleConfigInfo::AddOption(const char* label, const char* tabName, const char* separatorLabel,
                                 const ULONGLONG* masks, UINT flags, const char* shortLabel, const char* markup,
                                 const char* test1, const char* shortLabel2, const char* markup2, const char* test2,
                                 const char* help)
{
    // The first option opens a tab even when its table has no header row, so that every option
    // belongs to some tab.
    if (m_labels.GetSize() == 0)
        flags |= STYLE_OPT_STARTS_TAB;
    // Each array gains exactly one entry per call, which lets one index read the same option from
    // all of them. A new array needs a line both here and in Clear.
    m_labels.Add(TextOrEmpty(label));
    m_tabNames.Add(ExpandPlain(tabName));
    m_separatorLabels.Add(ExpandPlain(separatorLabel));
    // Four masks are read from the caller and copied, so the caller's array may be a local one, as
    // in BuildConfig.
    std::array<ULONGLONG, STYLE_OPTION_MASK_COUNT> optionMasks = {masks[0], masks[1], masks[2], masks[3]};
    m_masks.push_back(optionMasks);
    m_flags.Add(flags);
    m_shortLabels.Add(TextOrEmpty(shortLabel));
    m_markups.Add(TextOrEmpty(markup));
    m_tests1.Add(TextOrEmpty(test1));
    m_shortLabels2.Add(TextOrEmpty(shortLabel2));
    m_markups2.Add(TextOrEmpty(markup2));
    m_tests2.Add(TextOrEmpty(test2));
    m_helps.Add(ExpandPlain(help));
}

void CStyleConfigInfo::Clear()
{
    m_labels.RemoveAll();
    m_tabNames.RemoveAll();
    m_separatorLabels.RemoveAll();
    m_masks.clear();
    m_flags.RemoveAll();
    m_shortLabels.RemoveAll();
    m_markups.RemoveAll();
    m_tests1.RemoveAll();
    m_shortLabels2.RemoveAll();
    m_markups2.RemoveAll();
    m_tests2.RemoveAll();
    m_helps.RemoveAll();
}

int CStyleConfigInfo::FindOptionOfKey(int key) const
{
    for (int i = 0; i < GetOptionCount(); ++i) {
        if (GetOptionKey(i) == key)
            return i;
    }
    return -1;
}

BOOL CStyleConfigInfo::IsSelected(int i, const CStyleOptions& options) const
{
    return options.SharesBitWith(GetMasks(i));
}

BOOL CStyleConfigInfo::StartsTab(int i, CString* name) const
{
    if ((m_flags[i] & STYLE_OPT_STARTS_TAB) == 0)
        return FALSE;
    // The name is written just when the option opens a tab; otherwise the caller's string is left
    // alone.
    if (name != nullptr)
        *name = m_tabNames[i];
    return TRUE;
}

BOOL CStyleConfigInfo::HasSeparatorBefore(int i, CString* label) const
{
    if ((m_flags[i] & STYLE_OPT_SEPARATOR) == 0)
        return FALSE;
    if (label != nullptr)
        *label = m_separatorLabels[i];
    return TRUE;
}

BOOL CStyleConfigInfo::IsOptionEnabled(int i, BOOL gatedAllowed) const
{
    return (m_flags[i] & STYLE_OPT_GATED) == 0 || gatedAllowed;
}

void CStyleConfigInfo::GetTabs(CArray<int, int>& counts, CStringArray& names) const
{
    counts.RemoveAll();
    names.RemoveAll();
    for (int i = 0; i < GetOptionCount(); ++i) {
        // The name is set beforehand so that the first entry has one whatever its flags. With five
        // options where 0 and 3 open tabs, the counts come out as 3 and 2, and adding them up
        // gives the first option of each tab.
        CString name = m_tabNames[i];
        if (StartsTab(i, &name) || counts.GetSize() == 0) {
            counts.Add(1);
            names.Add(name);
        } else {
            counts[counts.GetSize() - 1] += 1;
        }
    }
}

void CStyleConfigInfo::FindFieldSetting(int i, const CStringArray& fieldSettings, CStyleFieldSetting& setting) const
{
    const int key = GetOptionKey(i);
    for (INT_PTR s = 0; s < fieldSettings.GetSize(); ++s) {
        // Each text is read into a fresh candidate, so one that fails to read or has another key
        // leaves the caller's setting, and the anchor in it, untouched.
        CStyleFieldSetting candidate(STYLE_DEFAULT_ANCHOR);
        if (candidate.LoadFromString(fieldSettings[s]) && candidate.m_nKey == key) {
            setting.Copy(candidate);
            return;
        }
    }
    // The anchor is carried over the reset because the caller passes its default area in through
    // it.
    const int anchor = setting.m_nAnchor;
    setting.Reset();
    setting.m_nAnchor = anchor;
    setting.m_nKey = key;
}

CString CStyleConfigInfo::DescribeOptions(const CStyleOptions& options) const
{
    CString text;
    for (int i = 0; i < GetOptionCount(); ++i) {
        // Options without a label are skipped even when selected, which avoids an empty entry
        // between two commas.
        if (!IsSelected(i, options) || m_labels[i].IsEmpty())
            continue;
        if (!text.IsEmpty())
            text += ", ";
        text += m_labels[i];
    }
    return text;
}

CString BuildOptionHelpText(const char* phrase, const char* name, const char* markup)
{
    if (phrase == nullptr || *phrase == '\0')
        return CString();
    if (*phrase == '!')
        return CString(phrase + 1);
    std::string text = phrase;
    std::string main = text;
    std::string tail;
    // The phrase is cut at its first parenthesis so that the remark lands after the verb: "the
    // name (if known)" gives "Causes the name to be included (if known)".
    const size_t bracket = text.find('(');
    if (bracket != std::string::npos) {
        main = text.substr(0, bracket);
        const size_t first = main.find_first_not_of(' ');
        const size_t last = main.find_last_not_of(' ');
        // A phrase with nothing but blanks before the parenthesis gives an empty main part; substr
        // would throw if it were given npos as its start.
        main = first == std::string::npos ? std::string() : main.substr(first, last - first + 1);
        tail.assign(1, ' ').append(text, bracket);
    }
    // Square brackets turn into parentheses after the cut, which lets a phrase show parentheses in
    // its main part without being split there: "a [b]" becomes "a (b)".
    for (std::string* part : {&main, &tail}) {
        for (char& c : *part) {
            if (c == '[')
                c = '(';
            else if (c == ']')
                c = ')';
        }
    }
    std::string defaultPart;
    if (name != nullptr && *name != '\0')
        defaultPart = std::string("; by default this is '") + name + "'";
    std::string advancedPart;
    // Mark-up that contains a square bracket gets no advanced paragraph. In the rest, %s is
    // dropped and %% becomes a single percent sign, so "A%s 5%%" is shown as "A 5%". Looking one
    // character ahead stays inside the string, as the last character is followed by the
    // terminator.
    if (markup != nullptr && *markup != '\0' && strchr(markup, '[') == nullptr) {
        std::string plain;
        for (const char* p = markup; *p != '\0'; ++p) {
            if (p[0] == '%' && p[1] == 's') {
                ++p;
            } else if (p[0] == '%' && p[1] == '%') {
                plain += '%';
                ++p;
            } else {
                plain += *p;
            }
        }
        advancedPart = "\n\nAdvanced ~Customisation~ Mode: you can achieve the same effect as this option by using the "
                       "following formatting instructions:\n" +
                       plain;
    }
    const std::string help = "Causes " + main + " to be included" + tail +
                             ". If the 'Include Field Labels' option (on the 'General' tab) is turned on, this will "
                             "be displayed with a label to the left" +
                             defaultPart +
                             ".\n\nMove to the 'Advanced' tab to alter the label or the positioning of this field." +
                             advancedPart;
    return ExpandPlain(help.c_str());
}

namespace {

void BuildConfig(CStyleConfigInfo& config, const std::vector<SStyleTableRow>& rows, const CNamedStringMap& terms)
{
    // What header and separator rows say is held here until an option row takes it. A tab row
    // followed by a separator row gives the next option both flags, 1 and 2, along with both
    // texts.
    UINT pendingFlags = 0;
    std::string tabName;
    std::string separatorLabel;
    for (const SStyleTableRow& row : rows) {
        if (row.key < 0) {
            pendingFlags |= row.flags;
            if ((row.flags & STYLE_OPT_STARTS_TAB) != 0)
                tabName = row.label;
            if ((row.flags & STYLE_OPT_SEPARATOR) != 0 && !row.label.empty())
                separatorLabel = row.label;
            continue;
        }
        ULONGLONG masks[STYLE_OPTION_MASK_COUNT] = {0, 0, 0, 0};
        // The key picks one bit among the four 64-bit masks: key 70 is bit 6 of the second mask.
        // Keys must stay below 256, or the index runs past the array.
        masks[row.key / 64] = 1ULL << (row.key % 64);
        const CString label = ExpandWithTerms(row.label.c_str(), terms);
        const CString shortLabel = ExpandWithTerms(row.shortLabel.c_str(), terms);
        const CString shortLabel2 = ExpandWithTerms(row.shortLabel2.c_str(), terms);
        // An option with two short labels shows both as its default label in the tip, joined by a
        // slash.
        CString name = shortLabel;
        if (!shortLabel2.IsEmpty())
            name += "/" + shortLabel2;
        // A two-part option passes empty mark-up, so its tip has no advanced paragraph; the first
        // part alone would not give the whole effect.
        const bool twoPart = !row.markup2.empty();
        const CString help =
            ExpandWithTerms(BuildOptionHelpText(row.help.c_str(), name, twoPart ? "" : row.markup.c_str()), terms);
        config.AddOption(label, ExpandWithTerms(tabName.c_str(), terms), ExpandWithTerms(separatorLabel.c_str(), terms),
                         masks, row.flags | pendingFlags, shortLabel, row.markup.c_str(), row.test1.c_str(),
                         shortLabel2, row.markup2.c_str(), row.test2.c_str(), help);
        // Cleared once used, so that the following option does not open the same tab or repeat the
        // separator.
        pendingFlags = 0;
        tabName.clear();
        separatorLabel.clear();
    }
}

// Made before the program starts and destroyed at its end.
CStyleConfigInfo s_ancestorConfig;
CStyleConfigInfo s_detailsConfig;

} // namespace

CNamedStringMap& GetAncestorStyleTerms()
{
    static CNamedStringMap s_terms;
    return s_terms;
}

CNamedStringMap& GetDetailsStyleTerms()
{
    static CNamedStringMap s_terms;
    return s_terms;
}

CStyleConfigInfo& GetAncestorStyleConfig()
{
    // The reference stays good for the whole run, but a reload empties what is behind it. Callers
    // should not keep option indexes or mask pointers across a reload.
    if (s_ancestorConfig.GetOptionCount() == 0)
        BuildConfig(s_ancestorConfig, MakeAncestorStyleTable(), GetAncestorStyleTerms());
    return s_ancestorConfig;
}

CStyleConfigInfo& GetDetailsStyleConfig()
{
    if (s_detailsConfig.GetOptionCount() == 0)
        BuildConfig(s_detailsConfig, MakeDetailsStyleTable(), GetDetailsStyleTerms());
    return s_detailsConfig;
}

namespace {

void FillUserFieldTerms(CNamedStringMap& terms, const CReg& animals)
{
    static const char* const s_apszGroups[5] = {"User", "UserDate", "UserFlag", "UserCurrency", "UserCount"};
    terms.RemoveAll();
    for (int g = 0; g < 5; ++g) {
        for (int n = 1; n <= 5; ++n) {
            CString key;
            key.Format("Animal%s%dName", s_apszGroups[g], n);
            // The fields are numbered in one run from 2 to 26, five to a group. The third UserDate
            // field has g = 1 and n = 3, so it is 2 + 5 + 2 = 9, stored under
            // "AnimalUserDate3Name".
            terms.SetAt(key, animals.GetFieldShortLabel(static_cast<EField>(2 + 5 * g + n - 1)));
        }
    }
}

} // namespace

void ReloadAnimalStyleConfigs(CReg* pRegister)
{
    if (pRegister == nullptr || pRegister->GetRegisterPosition() != 1)
        return;
    // The terms are already expanded into the stored texts, so new field names show up only if the
    // options are dropped and built again.
    s_ancestorConfig.Clear();
    FillUserFieldTerms(GetAncestorStyleTerms(), *pRegister);
    s_detailsConfig.Clear();
    FillUserFieldTerms(GetDetailsStyleTerms(), *pRegister);
}
