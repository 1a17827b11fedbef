#include "render/output_layer.h"

#include "document/collection_kinds.h"
#include "document/document_hooks.h"
#include "records/similarity_check.h"
#include "render/bracket_functions.h"
#include "render/cached_image_ref.h"
#include "render/image.h"
#include "render/physical_aspect.h"
#include "render/picture_settings.h"
#include "render/printer_config_map_mgr.h"
#include "render/text_print_dlg.h"
#include "render/text_style_map_mgr.h"
#include "render/title_highlight.h"
#include "storage/reg.h"
#include "ui/picture_hooks.h"
#include "ui/settings.h"
#include "ui/text_print_no_ui_dlg.h"

#include <memory>

namespace {

CRegDocConfigObjectMapMgr* CreatePrinterConfigs() { return new CPrinterConfigMapMgr; }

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

// The toolkit's windows show and draw the program's pictures.
CImage* LoadPicture(const char* path, int resolutionX, int resolutionY, double scale, int modeA, BOOL modeB,
                    int pageIndex, COLORREF colour, double fade, BOOL transparent)
{
    auto image = std::make_unique<CImage>();
    if (!image->Load(path, resolutionX, resolutionY, scale, modeA, modeB, pageIndex, colour, fade, transparent))
        return nullptr;
    return image.release();
}

void DeletePicture(CImage* image) { delete image; }

void DrawPicture(CImage* image, CDC* dc, const RECT& rect) { image->Draw(dc, rect); }

void DrawPictureAligned(CImage* image, CDC* dc, const RECT& rect, int anchor, int tiling, BOOL fit)
{
    // the picture's natural size on the device, fitted into the area when asked
    CRect area(rect);
    CSize size = image->GetScaledSize(dc->GetDeviceCaps(LOGPIXELSX), dc->GetDeviceCaps(LOGPIXELSY));
    image->DrawAligned(dc, area, area, CPoint(0, 0), size, anchor, tiling, fit, CPoint(0, 0));
}

CSize FitPictureSize(CImage* image, CDC* dc, SIZE box)
{
    return FitSizeToPhysicalAspect(dc, box, image->GetNaturalWidth(), image->GetNaturalHeight());
}

void ShowPlainText(const CString& caption, const CString& text, UINT helpId)
{
    ShowTextReport(nullptr, caption, caption, text, helpId);
}

} // namespace

void InstallOutputLayer()
{
    CCollectionKinds::SetDocCreator(DOC_COLLECTION_PRINTER_CONFIGS, &CreatePrinterConfigs);
    CCollectionKinds::SetDocCreator(DOC_COLLECTION_TEXT_STYLES, &CreateTextStyles);
    CDocumentHooks& hooks = GetDocumentHooks();
    hooks.pfnCreateTitleHighLight = &CreateDatabaseTitleHighLight;
    hooks.pfnTitleHighLightStyleText = &TitleHighLightCodes;
    // Reports and lists are shown in the text display and print dialog, and
    // printed through its print job.
    hooks.pfnShowTextReport = &ShowTextReport;
    g_pfnShowPlainText = &ShowPlainText;
    g_pfnPlainTextPrintJob = &PrintPlainText;

    static bool s_settingsAdded = false;
    if (!s_settingsAdded)
        AddSettingsCallback(&PictureFileKeySettings);
    s_settingsAdded = true;
    SetPictureCacheBudget();
    PICTURE_HOOKS& pictures = GetPictureHooks();
    pictures.pfnLoad = &LoadPicture;
    pictures.pfnDelete = &DeletePicture;
    pictures.pfnDraw = &DrawPicture;
    pictures.pfnDrawAligned = &DrawPictureAligned;
    pictures.pfnFitSize = &FitPictureSize;
    // Record names are made from name templates whose bracket functions this layer reads.
    CReg::s_pfnExpandBracketFunctions = &ExpandBracketFunctions;
}
