#include "forms/forms_layer.h"

#include "boxes/style_config_info.h"
#include "document/document_hooks.h"
#include "forms/doc_form_map_mgr.h"
#include "forms/form_hierarchy.h"
#include "forms/special_field_codes.h"
#include "storage/reg.h"

void InstallFormsLayer()
{
    CDocumentHooks& hooks = GetDocumentHooks();
    hooks.pfnExpandSpecialFieldCode = &GetSpecialFieldText;
    hooks.pfnReloadStyleConfigs = &ReloadAnimalStyleConfigs;
    InstallFormCollectionKinds();
    CReg::s_pfnCreateFormHierarchy = &CreateRegisterFormHierarchy;
}
