#include "forms/forms_layer.h"

#include "boxes/style_config_info.h"
#include "document/document_hooks.h"
#include "forms/associated_animals.h"
#include "forms/associated_animals_doc_form_template.h"
#include "forms/cover_sheet_doc_form_template.h"
#include "forms/doc_form_map_mgr.h"
#include "forms/ent_details_doc_form_template.h"
#include "forms/form_template_library.h"
#include "forms/pedigree_built_in_forms.h"
#include "forms/special_field_codes.h"
#include "records/contact_animal_lists.h"
#include "records/contact_ent.h"

namespace {

// What this layer (with the boxes) does for the documents layer.
class CDatabaseFormsLayer : public CDocumentFormsLayer {
public:
    CString ExpandSpecialFieldCode(LPCTSTR pszName, const CStringArray& params, int nMode) override
    {
        return GetSpecialFieldText(pszName, params, nMode);
    }
    void ReloadStyleConfigs(CReg* pRegister) override { ReloadAnimalStyleConfigs(pRegister); }
    void AddAnimalBuiltInForms(CEntConfig& config) override { ::AddAnimalBuiltInForms(config); }
    void AddContactBuiltInForms(CEntConfig& config) override { RegisterAssociatedAnimalsTemplate(config); }
};

// A contact's lists of its animals, for the record types.
class CFormsContactAnimalLists : public CContactAnimalLists {
public:
    BOOL AssociatedAnimalsText(const CContactEnt& contact, LPCTSTR pszKey, CString& strText) override
    {
        return GetAssociatedAnimalsFieldText(contact, pszKey, strText);
    }
    CString AssociatedAnimalsTitle(LPCTSTR pszNameFieldCode, int nStyle) override
    {
        return MakeAssociatedAnimalsText(pszNameFieldCode, nStyle);
    }
};

} // namespace

void InstallFormsLayer()
{
    static CDatabaseFormsLayer s_documentForms;
    InstallDocumentFormsLayer(&s_documentForms);
    static CFormsContactAnimalLists s_contactAnimalLists;
    InstallContactAnimalLists(&s_contactAnimalLists);
    InstallFormCollectionKinds();
}

void AddAnimalBuiltInForms(CEntConfig& config)
{
    AddPedigreeBuiltInForms(config);
    AddRecordDetailsForms(config);
    // The library comes after the pedigree template's layouts, so that its default
    // form (the copperplate certificate) is the one that stands.
    SetAnimalBuiltInFormTemplates(config);
    AddCoverSheetForms(config);
}
