/*
 * Turns a layout's short parameter such as "t4" into chart settings, puts such settings into a
 * form's chart box and registers the built-in layouts. The layout name ties the two halves
 * together: registration stores each parameter under the name it builds, and ApplyToForm looks it
 * up under the name chosen in the dialog. Settings are built up in layers, first the template's
 * own, then the overall style's defaults, then the parameter, so a later layer overrides an
 * earlier one.
 */
#include "forms/rect_anc_doc_form_template.h"

#include "boxes/details_box.h"
#include "boxes/rect_anc_box.h"
#include "boxes/style_option_presets.h"
#include "forms/doc_form.h"

#include <cstdlib>
#include <cstring>

IMPLEMENT_DYNAMIC(CRectAncDocFormTemplate, CDocFormTemplate)

namespace {

// By grid style: the layout's letter and word.
const char s_szLayoutLetters[] = "xtvk";
// The grid style is the index into both the letters and the words, so the two tables must keep the
// same order: index 1 is "t" and "Table".
const char* const s_apszLayoutWords[] = {"Boxed", "Table", "Variable Table", "Bracketed"};
// The order the layouts are listed in.
const int s_anLayoutGrids[] = {RECT_ANC_TABLE, RECT_ANC_BOXES, RECT_ANC_BRACKETED, RECT_ANC_VARIABLE_TABLE};

} // namespace

// The layout texts are compared with the names MakePedigreeLayoutName builds, so they must match
// to the letter, spaces included. The first number is the family's preset, 3 + 8 being preset 11.
const CPedigreeSpecialLayout g_aPedigreeSpecialLayouts[6] = {
    {3 + 8, "Bracketed, Logo+Details - 5 G", "5 G Bracketed, Logo, Inbreeding", FALSE},
    {3 + 8, "Table, Logo+Details - 4 G", "4 G Grid, Logo, Inbreeding", TRUE},
    {3, "Boxed, Logo+Details+Picture - 4 G", "4 G Boxed, Logo, Picture", FALSE},
    {3, "Table, Logo+Details+ByLine - 4 G", "4 G Grid, Logo, Printed By Line", FALSE},
    {3 + 4, "Table, Logo+Details+Signature - 4 G", "4 G Grid, Logo, Signature, Reg. No.s", FALSE},
    {3 + 4, "Table, Logo+Details+Signature - 5 G", "5 G Grid, Logo, Signature, Reg. No.s", FALSE},
};

void CRectAncDocFormTemplateData::SetTemplateDefaults()
{
    SetAllDefaults();
    // The count replaces the one from SetAllDefaults and must be set before the widths, which are
    // made for the current count.
    m_nGenerations = 4;
    m_headingDetails.Clear();
    SetDefaultWidths();
}

// "k5" sets grid 3 and five generations; "k" alone, or "k5b", sets the grid and leaves count,
// widths and styles as they were.
void ApplyPedigreeLayoutParameter(const char* parameter, int preset, CRectAncBoxData& settings)
{
    // The empty string must stop here: strchr also finds the terminating zero and would give grid
    // 4, past the last style.
    if (parameter == nullptr || *parameter == '\0')
        return;
    const char* letter = std::strchr(s_szLayoutLetters, parameter[0]);
    if (letter != nullptr)
        settings.m_nGridStyle = static_cast<int>(letter - s_szLayoutLetters);
    const char* count = parameter + 1;
    char* end = nullptr;
    const long generations = std::strtol(count, &end, 10);
    // strtol accepts leading spaces and a sign, so the check for a first digit is what refuses "t
    // 4" and "t+4"; the check on the end refuses trailing text.
    if (*count < '0' || *count > '9' || end == nullptr || *end != '\0' || !IsChartGenerationCount(generations))
        return;
    settings.m_nGenerations = static_cast<int>(generations);
    settings.SetDefaultWidths();
    settings.ApplyDefaultStyles(preset);
}

BOOL ApplyPedigreeSettingsToForm(CDocForm& form, const CRectAncBoxData& settings)
{
    // The cast gives null both for a missing box and for a box of another type, so both cases
    // answer FALSE.
    auto* chart = dynamic_cast<CRectAncBox*>(form.GetBoxByName("Ancestors"));
    if (chart == nullptr)
        return FALSE;
    chart->m_settings.Copy(settings);
    chart->DiscardLayout();
    return TRUE;
}

CRectAncDocFormTemplate::CRectAncDocFormTemplate(int variant)
    : m_nVariant(variant), m_nOverallStyle(GetDefaultDetailsPreset())
{
    if (variant == 1 || variant == 2)
        m_strWizardCaption = "Pedigree %sWizard";
}

void CRectAncDocFormTemplate::ApplyToForm(UINT nFlags, CReg* pReg, CForm& form, CMyDlgOrSheetMixin* pDialog,
                                          LPCTSTR pszExtra)
{
    // The base runs first, because the boxes looked up below belong to the form it sets up.
    CDocFormTemplate::ApplyToForm(nFlags, pReg, form, pDialog, pszExtra);
    auto* docForm = dynamic_cast<CDocForm*>(&form);
    if ((nFlags & 1) != 0 || docForm == nullptr)
        return;
    CString layoutName = m_defaultOptions.m_strLayoutName;
    int preset = m_nOverallStyle;
    GetDialogChoices(pDialog, layoutName, preset);
    // A negative preset means that no registered style was chosen.
    if (preset < 0)
        preset = m_nOverallStyle;
    // Works on a copy, so the template's own settings stay as they are for the next form.
    CRectAncDocFormTemplateData settings(m_settings);
    // A form starts from its overall style's defaults, as the wizard does.
    settings.ApplyDefaultStyles(preset);
    MakeDefaultDetailsOptions(m_nVariant, preset, settings.m_headingDetails);
    CString parameter = pszExtra != nullptr ? pszExtra : "";
    // A parameter given by the caller wins over the registered one. If both are empty, the style
    // defaults stand unchanged.
    if (parameter.IsEmpty())
        m_layoutParameters.Lookup(layoutName, parameter);
    ApplyPedigreeLayoutParameter(parameter, preset, settings);
    ApplyPedigreeSettingsToForm(*docForm, settings);
    auto* details = dynamic_cast<CDetailsBox*>(docForm->GetBoxByName(DETAILS_BOX_NAME));
    if (details != nullptr) {
        details->m_details.m_bCustomText = 0;
        details->m_details.m_styleOptions = settings.m_headingDetails;
    }
}

// Grid 1, "Logo+Details" and 4 give "Table, Logo+Details - 4 G". A grid outside the table of words
// gives an empty name.
CString MakePedigreeLayoutName(int grid, const char* arrangement, int generations)
{
    CString name;
    if (grid >= RECT_ANC_BOXES && grid <= RECT_ANC_BRACKETED)
        name.Format("%s, %s - %d G", s_apszLayoutWords[grid], arrangement, generations);
    return name;
}

void RegisterPedigreeLayouts(CEntConfig& config, CRectAncDocFormTemplate* pTemplate, const int* counts,
                             int defaultCount, const char* baseName, const CArray<int, int>& presets,
                             const CStringArray& familyNames, const CArray<int, int>& familyMarks,
                             const CStringArray& arrangements, const CArray<int, int>& arrangementMarks,
                             const CPedigreeSpecialLayout* specials, int specialCount)
{
    if (pTemplate == nullptr || counts == nullptr)
        return;
    for (INT_PTR family = 0; family < presets.GetSize() && family < familyNames.GetSize(); ++family) {
        const int preset = presets[family];
        // The mark lists may be shorter than the name lists; a missing mark counts as not
        // standard.
        const BOOL familyStandard = family < familyMarks.GetSize() && familyMarks[family] != 0;
        CStringArray entries;
        for (INT_PTR arrangement = 0; arrangement < arrangements.GetSize(); ++arrangement) {
            const BOOL arrangementStandard =
                arrangement < arrangementMarks.GetSize() && arrangementMarks[arrangement] != 0;
            for (const int grid : s_anLayoutGrids)
                for (const int* count = counts; *count != 0; ++count) {
                    const CString name = MakePedigreeLayoutName(grid, arrangements[arrangement], *count);
                    // Only one combination of grid and count can be standard for an arrangement.
                    // The loop below looks for a special layout only while nothing has matched, so
                    // a layout that is both is entered once.
                    BOOL wanted =
                        familyStandard && arrangementStandard && grid == RECT_ANC_TABLE && *count == defaultCount;
                    for (int special = 0; special < specialCount && !wanted; ++special)
                        wanted = specials[special].nPreset == preset && name == specials[special].pszLayout;
                    if (!wanted)
                        continue;
                    CString parameter;
                    // Grid 3 with 5 generations gives "k5", the form ApplyPedigreeLayoutParameter
                    // reads back.
                    parameter.Format("%c%d", s_szLayoutLetters[grid], *count);
                    entries.Add(CEntConfig::MakeFieldSpec(name, name, parameter, 0, "", ""));
                    // The name alone is enough as the key, even when several families share a
                    // layout, because it fixes both the grid and the count.
                    pTemplate->m_layoutParameters.SetAt(name, parameter);
                    const CString arrangementText = pTemplate->GetLayoutText(arrangements[arrangement]);
                    // Without a form for the arrangement, the entry and its parameter are still
                    // registered, but no layout is added.
                    if (!arrangementText.IsEmpty())
                        pTemplate->AddLayout(name, arrangementText, -1, 0, 0);
                }
        }
        // A family gets one entry holding all its layouts, and none when nothing matched. The " -
        // " added here is taken off again by the wizard's Layout page.
        if (entries.GetSize() > 0)
            config.AddFormTemplate(pTemplate, static_cast<DWORD>(preset), familyNames[family] + " - ",
                                   CEntConfig::JoinStrings(entries));
    }
    // This second pass runs after every family is registered, since its titles are put together
    // from the same family prefixes and layout names.
    for (int special = 0; special < specialCount; ++special) {
        for (INT_PTR family = 0; family < presets.GetSize() && family < familyNames.GetSize(); ++family) {
            if (presets[family] != specials[special].nPreset)
                continue;
            const CString title = CString(baseName) + " - " + familyNames[family] + " - " + specials[special].pszLayout;
            config.SetEntryFormName(pTemplate, title, specials[special].pszDescription, specials[special].bDefault);
        }
    }
}
