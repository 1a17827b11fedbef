/*
 * Defines the forms that list a contact's animals and enters them in a dictionary configuration.
 * Registration gives the styles numbers that pack sort and association; when a form is built,
 * BuildContent hands such a number to the prototype record of the register, and the text it
 * returns goes into the form's text box. The form is left as it was when it is not a CDocForm or
 * there is no prototype.
 */
#include "forms/associated_animals_doc_form_template.h"

#include "fields/ent_config.h"
#include "forms/associated_animals.h"
#include "forms/doc_form.h"
#include "foundation/term_expansion.h"
#include "storage/ent.h"
#include "storage/reg.h"

IMPLEMENT_DYNAMIC(CAssociatedAnimalsDocFormTemplate, CDocFormTemplate)

CAssociatedAnimalsDocFormTemplate::CAssociatedAnimalsDocFormTemplate()
{
    SetName(ExpandTermsText("~Animals~"));
    m_strDisplayName = m_strName + " - Document Forms";
    m_nDefaultImageIndex = IMAGE_INDEX;
    AddSimpleTextLayout("Fixed", "", "Default", IMAGE_INDEX, "Default-Landscape");
    // The doubled percent sign leaves a %s in the caption, so the result is itself a format
    // string.
    m_strWizardCaption.Format("%s %%sWizard", LPCTSTR(m_strName));
}

void CAssociatedAnimalsDocFormTemplate::BuildContent(CReg* pReg, CForm& form, int nStyle, LPCTSTR pszExtra)
{
    auto* pDocForm = dynamic_cast<CDocForm*>(&form);
    const CEnt* pPrototype = pReg != nullptr ? pReg->GetPrototype() : nullptr;
    // The register's record type writes the list's heading: only contacts have one.
    if (pDocForm == nullptr || pPrototype == nullptr)
        return;
    pDocForm->SetTextBoxText(pPrototype->GetAssociatedAnimalsTitle(form.GetTemplateKind(), nStyle, pszExtra));
}

void RegisterAssociatedAnimalsTemplate(CEntConfig& config)
{
    auto* pTemplate = new CAssociatedAnimalsDocFormTemplate;
    config.AddTemplate(pTemplate);
    const char* const kAssociations[] = {"Owned By", "Bred By"};
    const char* const kSorts[] = {"Name", "~DateOfBirth~", "~Father~", "~Mother~", "~Breed~"};
    const CString strDefinition = CEntConfig::MakeFieldSpec("", "", "Default-Landscape", 0, "", "");
    for (int nAssociation = 0; nAssociation < 2; ++nAssociation)
        for (int nSort = 0; nSort < 5; ++nSort) {
            CString strStyle;
            strStyle.Format("%s - By %s", kAssociations[nAssociation], kSorts[nSort]);
            // The number must agree with DecodeAssociatedAnimalsStyle, so the order of both arrays
            // matters: Bred By with ~Father~ is 2 * 2 + 1 = 5, which decodes to association 1 and
            // sort 2.
            config.AddFormTemplate(pTemplate, static_cast<DWORD>(2 * nSort + nAssociation), strStyle, strDefinition);
        }
    for (const char* pszAssociation : kAssociations) {
        const CString strTitle = CString("~Animals~ - ") + pszAssociation + " - By Name";
        config.SetEntryFormName(pTemplate, strTitle, CString("~Animals~ ") + pszAssociation, FALSE);
    }
}
