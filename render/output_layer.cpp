#include "render/output_layer.h"

#include "document/collection_kinds.h"
#include "document/document_hooks.h"
#include "render/bracket_functions.h"
#include "render/cached_image_ref.h"
#include "render/picture_settings.h"
#include "render/text_style_map_mgr.h"
#include "render/title_highlight.h"
#include "storage/reg.h"
#include "ui/settings.h"

namespace {

CRegDocConfigObjectMapMgr* CreateTextStyles() { return new CTextStyleMapMgr; }

CConfigObject* CreateDatabaseTitleHighLight()
{
    CTitleHighLight* highlight = new CTitleHighLight;
    highlight->Reset();
    highlight->m_attrs.m_crColour = RGB(255, 0, 0);
    return highlight;
}

CString TitleHighLightCodes(const CConfigObject& object)
{
    const CTitleHighLight* highlight = dynamic_cast<const CTitleHighLight*>(&object);
    return highlight != nullptr ? highlight->ToMarkup() : CString();
}

} // namespace

void InstallOutputLayer()
{
    CCollectionKinds::SetDocCreator(DOC_COLLECTION_TEXT_STYLES, &CreateTextStyles);
    CDocumentHooks& hooks = GetDocumentHooks();
    hooks.pfnCreateTitleHighLight = &CreateDatabaseTitleHighLight;
    hooks.pfnTitleHighLightStyleText = &TitleHighLightCodes;

    static bool s_settingsAdded = false;
    if (!s_settingsAdded)
        AddSettingsCallback(&PictureFileKeySettings);
    s_settingsAdded = true;
    SetPictureCacheBudget();
    // Record names are made from name templates whose bracket functions this layer reads.
    CReg::s_pfnExpandBracketFunctions = &ExpandBracketFunctions;
}
