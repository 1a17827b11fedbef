/*
 * Fills a record-details form with mark-up written by the register's prototype record, and
 * registers the template with one built-in form for each style. The style number ties the two
 * together: it picks the name from kStyleNames when the forms are registered, and BuildContent
 * passes it on to the record unchanged.
 */
#include "forms/ent_details_doc_form_template.h"

#include "forms/doc_form.h"
#include "storage/ent.h"
#include "storage/reg.h"

IMPLEMENT_DYNAMIC(CEntDetailsDocFormTemplate, CDocFormTemplate)

namespace {

const char* const kStyleNames[CEntDetailsDocFormTemplate::STYLE_COUNT] = {"General", "Admin", "All Details", "Notes",
                                                                          "User Defined Fields"};

} // namespace

LPCTSTR GetRecordDetailsStyleName(int nStyle)
{
    return nStyle >= 0 && nStyle < CEntDetailsDocFormTemplate::STYLE_COUNT ? kStyleNames[nStyle] : "";
}

CEntDetailsDocFormTemplate::CEntDetailsDocFormTemplate()
{
    SetName("Record Details");
    m_nDefaultImageIndex = IMAGE_INDEX;
    m_strWizardCaption = "Record Details %sWizard";
    m_nTemplateFlag = 0;
    AddSimpleTextLayout("Fixed", "", "Default", IMAGE_INDEX, "Default-Portrait");
}

void CEntDetailsDocFormTemplate::BuildContent(CReg* pReg, CForm& form, int nStyle, LPCTSTR)
{
    auto* pDocForm = dynamic_cast<CDocForm*>(&form);
    const CEnt* pPrototype = pReg != nullptr ? pReg->GetPrototype() : nullptr;
    // Without a document form or a prototype record the form is left as it came.
    if (pDocForm == nullptr || pPrototype == nullptr)
        return;
    // Only document forms (kind 0) take the text; the record writes it for the style.
    pDocForm->SetTextBoxText(pPrototype->GetDetailsMarkup(form.GetTemplateKind() != 0, nStyle));
    pDocForm->MarkTextBox();
}

void AddRecordDetailsForms(CEntConfig& config)
{
    auto* pTemplate = new CEntDetailsDocFormTemplate;
    config.AddTemplate(pTemplate);
    // The index is stored as the entry's style and also picks its name, so kStyleNames must stay
    // in the order of the style numbers; index 3 gives "Record Details - Notes".
    for (int nStyle = 0; nStyle < CEntDetailsDocFormTemplate::STYLE_COUNT; ++nStyle) {
        const CString strFormName = CString("Record Details - ") + kStyleNames[nStyle];
        config.AddFormTemplate(pTemplate, static_cast<DWORD>(nStyle), kStyleNames[nStyle],
                               "Fixed::Default-Portrait:0::" + strFormName);
    }
}
