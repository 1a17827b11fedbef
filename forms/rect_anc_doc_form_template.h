// The pedigree form template: it makes pedigree forms whose chart box
// ("Ancestors") takes the template's chart settings, and it names its
// built-in layouts from a grid style, a content arrangement and a generation
// count ("Table, Logo+Details - 4 G", parameter "t4"). The built-in layouts
// of each overall style (a details preset) are registered in the animal
// register's template table: the standard layout of the family and the
// special layouts named for it.
#pragma once

#include "boxes/rect_anc_box_data.h"
#include "forms/form_template.h"

class CDocForm;

// The template's settings: the chart's, and the details of the animal itself
// that the form's heading shows.
class CRectAncDocFormTemplateData : public CRectAncBoxData {
public:
    CRectAncDocFormTemplateData() { SetTemplateDefaults(); }
    // The chart's defaults, 4 generations with their widths, no heading details.
    void SetTemplateDefaults();

    CStyleOptions m_headingDetails;
};

// A layout's parameter into chart settings: its first letter sets the grid
// ("x" Boxes, "t" Table, "v" Variable Table, "k" Bracketed; another letter
// leaves it); a whole count of 3 to 8 after it sets the count with its
// default widths and the preset's default styles.
void ApplyPedigreeLayoutParameter(const char* parameter, int preset, CRectAncBoxData& settings);
// The settings into the form's chart box named "Ancestors" (its custom texts
// stay); FALSE when the form has none.
BOOL ApplyPedigreeSettingsToForm(CDocForm& form, const CRectAncBoxData& settings);

class CRectAncDocFormTemplate : public CDocFormTemplate {
    DECLARE_DYNAMIC(CRectAncDocFormTemplate)
public:
    explicit CRectAncDocFormTemplate(int variant);

    // The base's form, then (unless bit 0 of the flags is set) the settings
    // with the overall style's defaults and the layout's parameter (the one
    // given, else the one registered for the chosen layout) into the chart
    // box, and the heading details into the "Details" box.
    void ApplyToForm(UINT nFlags, CReg* pReg, CForm& form, CMyDlgOrSheetMixin* pDialog, LPCTSTR pszExtra) override;
    // A registered entry's text is the layout's parameter ("t4"): the
    // printer/paper configuration comes with the header style.
    BOOL IsEntryTextLayoutParameter() const override { return TRUE; }

    CRectAncDocFormTemplateData m_settings;
    // The parameter of each built-in layout, by its name.
    CNamedStringMap m_layoutParameters;
    int m_nVariant;
    // The overall style (details preset) the next form is made in.
    int m_nOverallStyle;
};

// A special layout of a family.
struct CPedigreeSpecialLayout {
    int nPreset;
    const char* pszLayout;
    const char* pszDescription;
    BOOL bDefault;
};

// The standard and special layouts.
extern const CPedigreeSpecialLayout g_aPedigreeSpecialLayouts[6];

// The name of a built-in layout: "%s, %s - %d G".
CString MakePedigreeLayoutName(int grid, const char* arrangement, int generations);

// Registers the template's built-in layouts, family by family: for each
// content arrangement, grid (Table, Boxed, Bracketed, Variable Table) and
// count (zero-terminated list), the standard layout (both marked, Table, the
// default count) and the special layouts of the family; then each special
// layout's description, the one marked default becoming its family's
// default form. Each registered layout becomes an unlisted layout of the
// template holding its arrangement's form (when the template has one) with
// its parameter kept.
void RegisterPedigreeLayouts(CEntConfig& config, CRectAncDocFormTemplate* pTemplate, const int* counts,
                             int defaultCount, const char* baseName, const CArray<int, int>& presets,
                             const CStringArray& familyNames, const CArray<int, int>& familyMarks,
                             const CStringArray& arrangements, const CArray<int, int>& arrangementMarks,
                             const CPedigreeSpecialLayout* specials, int specialCount);
