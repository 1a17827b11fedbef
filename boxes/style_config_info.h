// CStyleConfigInfo: what each option of a style-options set means: its name
// in the option list, the tab it opens, its printed label, its mark-up
// template and its help tip, one entry per option in table order. Two
// program-wide configurations exist, one for the details text of details
// boxes and one for the ancestor cells of pedigree charts, each built on
// first use from its constant table (style_option_tables.cpp) with the
// animal register's user field names as extra terms.
#pragma once

#include "boxes/style_field_setting.h"
#include "boxes/style_options.h"
#include "foundation/named_string_map.h"
#include "platform/core/core.h"

#include <array>
#include <string>
#include <vector>

class CReg;

// Option flags.
enum : UINT {
    STYLE_OPT_STARTS_TAB = 0x01,
    STYLE_OPT_SEPARATOR = 0x02,
    STYLE_OPT_GATED = 0x08, // enabled only where the caller allows it
    STYLE_OPT_GROUP_FIRST = 0x40,
    STYLE_OPT_GROUP_LAST = 0x80,
};

class CStyleConfigInfo : public CObject {
public:
    CStyleConfigInfo() = default;
    ~CStyleConfigInfo() override;

    // Appends one option; the tab name, separator label and help pass
    // through term expansion; the first option also opens a tab.
    void AddOption(const char* label, const char* tabName, const char* separatorLabel, const ULONGLONG* masks,
                   UINT flags, const char* shortLabel, const char* markup, const char* test1, const char* shortLabel2,
                   const char* markup2, const char* test2, const char* help);
    void Clear();

    int GetOptionCount() const { return static_cast<int>(m_labels.GetSize()); }
    CString GetLabel(int i) const { return m_labels[i]; }
    const CString& GetTabName(int i) const { return m_tabNames[i]; }
    const CString& GetSeparatorLabel(int i) const { return m_separatorLabels[i]; }
    const ULONGLONG* GetMasks(int i) const { return m_masks[static_cast<size_t>(i)].data(); }
    UINT GetFlags(int i) const { return m_flags[i]; }
    const CString& GetShortLabel(int i) const { return m_shortLabels[i]; }
    const CString& GetMarkup(int i) const { return m_markups[i]; }
    const CString& GetTest1(int i) const { return m_tests1[i]; }
    const CString& GetShortLabel2(int i) const { return m_shortLabels2[i]; }
    const CString& GetMarkup2(int i) const { return m_markups2[i]; }
    const CString& GetTest2(int i) const { return m_tests2[i]; }
    const CString& GetHelp(int i) const { return m_helps[i]; }

    int GetOptionKey(int i) const { return OptionKeyOfMasks(GetMasks(i)); }
    // The option index of a key, -1 when the table has none.
    int FindOptionOfKey(int key) const;
    BOOL IsSelected(int i, const CStyleOptions& options) const;
    BOOL StartsTab(int i, CString* name) const;
    BOOL HasSeparatorBefore(int i, CString* label) const;
    BOOL IsOptionEnabled(int i, BOOL gatedAllowed) const;
    // One entry per tab: its option count and its name.
    void GetTabs(CArray<int, int>& counts, CStringArray& names) const;
    // The setting of option i from the settings texts: the first that reads
    // and has the option's key; else `setting` is reset keeping its anchor,
    // and given the key.
    void FindFieldSetting(int i, const CStringArray& fieldSettings, CStyleFieldSetting& setting) const;
    // The labels of the selected options in table order, joined with ", ".
    CString DescribeOptions(const CStyleOptions& options) const;

private:
    CStringArray m_labels;
    CStringArray m_tabNames;
    CStringArray m_separatorLabels;
    std::vector<std::array<ULONGLONG, STYLE_OPTION_MASK_COUNT>> m_masks;
    CArray<UINT, UINT> m_flags;
    CStringArray m_shortLabels;
    CStringArray m_markups;
    CStringArray m_tests1;
    CStringArray m_shortLabels2;
    CStringArray m_markups2;
    CStringArray m_tests2;
    CStringArray m_helps;
};

// The program-wide configurations, built on first use.
CStyleConfigInfo& GetAncestorStyleConfig();
CStyleConfigInfo& GetDetailsStyleConfig();
// The extra terms of each: "AnimalUser1Name" and so on, the animal
// register's short labels of its user fields; empty until the first reload.
CNamedStringMap& GetAncestorStyleTerms();
CNamedStringMap& GetDetailsStyleTerms();

// For the animal register only: both configurations are cleared (rebuilt on
// next use) and their extra terms taken again from the register's user field
// labels. Runs after a database was read or written and after the user
// fields were renamed.
void ReloadAnimalStyleConfigs(CReg* pRegister);

// The help tip of an option: empty for an empty phrase, the rest of a phrase
// that starts with "!", else the standard tip around the phrase, the default
// label `name` and the mark-up that gives the same effect.
CString BuildOptionHelpText(const char* phrase, const char* name, const char* markup);

// One row of an option table: a tab header (flag 1, its label the tab's
// name), a separator (flag 2) or an option (key 0 to 255).
struct SStyleTableRow {
    UINT flags = 0;
    int key = -1; // -1: a header or separator row
    std::string label;
    std::string shortLabel;
    std::string markup;
    std::string help;
    std::string test1;
    std::string shortLabel2;
    std::string markup2;
    std::string test2;
};
std::vector<SStyleTableRow> MakeDetailsStyleTable();
std::vector<SStyleTableRow> MakeAncestorStyleTable();
