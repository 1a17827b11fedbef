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
#include "records/contact_ent.h"
#include "records/record_types.h"

void InstallFormsLayer()
{
    CDocumentHooks& hooks = GetDocumentHooks();
    hooks.pfnExpandSpecialFieldCode = &GetSpecialFieldText;
    hooks.pfnReloadStyleConfigs = &ReloadAnimalStyleConfigs;
    InstallFormCollectionKinds();
    g_pfnAddAnimalBuiltInForms = &AddAnimalBuiltInForms;
    g_pfnAddContactBuiltInForms = &RegisterAssociatedAnimalsTemplate;
    CContactEnt::s_pfnAssociatedAnimalsText = &GetAssociatedAnimalsFieldText;
    CContactEnt::s_pfnAssociatedAnimalsTitle = &MakeAssociatedAnimalsText;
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
