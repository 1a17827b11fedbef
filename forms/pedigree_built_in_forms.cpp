#include "forms/pedigree_built_in_forms.h"

#include "boxes/rect_anc_box.h"
#include "boxes/style_option_presets.h"
#include "forms/pedigree_header_styles.h"
#include "forms/rect_anc_doc_form_template.h"

namespace {

// The variant the animal register makes its pedigree template with: the
// heading details are the large heading's.
constexpr int PEDIGREE_TEMPLATE_VARIANT = 2;
// The picture of pedigree forms in the form lists.
constexpr int PEDIGREE_IMAGE_INDEX = 41;

} // namespace

void AddPedigreeBuiltInForms(CEntConfig& config)
{
    auto* pedigreeTemplate = new CRectAncDocFormTemplate(PEDIGREE_TEMPLATE_VARIANT);
    pedigreeTemplate->SetName("Pedigree");
    pedigreeTemplate->m_nDefaultImageIndex = PEDIGREE_IMAGE_INDEX;
    pedigreeTemplate->m_strObjectWord = "Pedigree Layout";
    pedigreeTemplate->m_strPluralWord = "Pedigree Layouts";
    config.AddTemplate(pedigreeTemplate);

    CRectAncBox chart;
    chart.m_settings.Copy(pedigreeTemplate->m_settings);
    AddPedigreeHeaderStyles(*pedigreeTemplate, chart);

    CArray<int, int> presets, familyMarks;
    CStringArray familyNames;
    ListDetailsPresets(presets, familyNames, familyMarks);
    // Every header style is an arrangement; the default one (the first) makes
    // each family's standard layout.
    CStringArray arrangements;
    CArray<int, int> arrangementMarks;
    const CStringArray& styles = pedigreeTemplate->GetLayoutNames();
    for (INT_PTR n = 0; n < styles.GetSize(); ++n) {
        arrangements.Add(styles[n]);
        arrangementMarks.Add(n == 0 ? 1 : 0);
    }
    const int counts[] = {4, 5, 0};
    const CString defaultForm = config.GetDefaultFormName(0);
    RegisterPedigreeLayouts(config, pedigreeTemplate, counts, 4, "Pedigree", presets, familyNames, familyMarks,
                            arrangements, arrangementMarks, g_aPedigreeSpecialLayouts, 6);
    // The family's default named form does not replace the dictionary's own
    // default pedigree form.
    if (!defaultForm.IsEmpty())
        config.SetDefaultFormName(0, defaultForm);
}
