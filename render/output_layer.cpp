#include "render/output_layer.h"

#include "document/collection_kinds.h"
#include "document/document_hooks.h"
#include "document/kn_doc.h"
#include "document/reg_doc.h"
#include "render/bracket_functions.h"
#include "render/cached_image_ref.h"
#include "render/error_and_warnings_dlg.h"
#include "render/image.h"
#include "render/physical_aspect.h"
#include "render/picture_settings.h"
#include "render/printer_config_map_mgr.h"
#include "render/text_print_dlg.h"
#include "render/text_style.h"
#include "render/text_style_map_mgr.h"
#include "render/title_highlight.h"
#include "render/typesetter.h"
#include "storage/reg.h"
#include "ui/settings.h"
#include "ui/toolkit_layers.h"

#include <algorithm>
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

// A button's label typeset in its text style (the standard style when the
// style text does not load), centred in the button and cut with an ellipsis.
void DrawStyledButtonText(CDC* dc, const RECT& rect, const char* style, const char* markup)
{
    CTextStyle check;
    CNamedStringMap styles;
    styles.SetAt("Default", check.LoadFromString(style) ? CString(style) : CTextStyle().SaveToString());
    const CRect area(rect);
    CTypesetter typesetter;
    typesetter.Layout(styles, dc, area.Width(), area.Height(), 2, markup, "Default", -1, -1, TYPESET_KEEP_ON_LINE);
    typesetter.JustifyLines(1, TRUE);
    const int left = area.left + std::max(0, (area.Width() - typesetter.m_nExtentWidth) / 2);
    const int top = area.top + (area.Height() - typesetter.m_nExtentHeight) / 2;
    const CRect target(left, top, left + typesetter.m_nExtentWidth, top + typesetter.m_nExtentHeight);
    typesetter.Draw(dc, target, area, TYPESET_DRAW_ELLIPSIS_IF_CUT);
}

// Titled animals in the record lists of a breeders' database take its highlight colour.
COLORREF DatabaseTitleColour(CRegDocBase* pDoc)
{
    const auto* pDatabase = dynamic_cast<CKnDoc*>(pDoc);
    const auto* pHighlight =
        pDatabase != nullptr ? dynamic_cast<const CTitleHighLight*>(pDatabase->GetTitleHighLight()) : nullptr;
    return pHighlight != nullptr ? pHighlight->m_attrs.m_crColour : DEFAULT_COLOUR;
}

// The toolkit's windows show and draw the program's pictures.
CImage* LoadProgramPicture(const char* path, int resolutionX, int resolutionY, double scale, int modeA, BOOL modeB,
                           int pageIndex, COLORREF colour, double fade, BOOL transparent)
{
    auto image = std::make_unique<CImage>();
    if (!image->Load(path, resolutionX, resolutionY, scale, modeA, modeB, pageIndex, colour, fade, transparent))
        return nullptr;
    return image.release();
}

void DrawImageAligned(CImage* image, CDC* dc, const RECT& rect, int anchor, int tiling, BOOL fit)
{
    // the picture's natural size on the device, fitted into the area when asked
    CRect area(rect);
    CSize size = image->GetScaledSize(dc->GetDeviceCaps(LOGPIXELSX), dc->GetDeviceCaps(LOGPIXELSY));
    image->DrawAligned(dc, area, area, CPoint(0, 0), size, anchor, tiling, fit, CPoint(0, 0));
}

CSize FitImageSize(CImage* image, CDC* dc, SIZE box)
{
    return FitSizeToPhysicalAspect(dc, box, image->GetNaturalWidth(), image->GetNaturalHeight());
}

// What this layer does for the documents layer.
class CDatabaseOutputLayer : public CDocumentOutputLayer {
public:
    CConfigObject* CreateTitleHighLight() override { return CreateDatabaseTitleHighLight(); }
    CString TitleHighLightStyleText(const CConfigObject& highlight) override { return TitleHighLightCodes(highlight); }
    COLORREF TitleColour(CRegDocBase* pDoc) override { return DatabaseTitleColour(pDoc); }
    // Reports and lists are shown in the text display and print dialog, and printed
    // through its print job.
    void ShowTextReport(CWnd* pParent, LPCTSTR pszCaption, LPCTSTR pszTitle, const CString& strText,
                        UINT nHelpId) override
    {
        ::ShowTextReport(pParent, pszCaption, pszTitle, strText, nHelpId);
    }
    void ShowPlainText(const CString& strCaption, const CString& strText, UINT nHelpId) override
    {
        ::ShowTextReport(nullptr, strCaption, strCaption, strText, nHelpId);
    }
    // A repair's and an import's findings are listed as errors and warnings.
    BOOL ShowErrorsAndWarnings(CRegDoc* pDoc, LPCTSTR pszTitle, UINT nHelpId, const CStringArray& lines) override
    {
        ShowDocumentErrorsAndWarnings(pDoc, pszTitle, nHelpId, lines);
        return TRUE;
    }
};

// What this layer does for the toolkit: the program's pictures, styled labels and the
// plain-text print job.
class CToolkitOutput : public CToolkitOutputLayer {
public:
    CImage* LoadPicture(const char* path, int resolutionX, int resolutionY, double scale, int modeA, BOOL modeB,
                        int pageIndex, COLORREF colour, double fade, BOOL transparent) override
    {
        return LoadProgramPicture(path, resolutionX, resolutionY, scale, modeA, modeB, pageIndex, colour, fade,
                                  transparent);
    }
    void DeletePicture(CImage* image) override { delete image; }
    // Kept to the end of the process: the progress windows of every long job show it.
    CImage* BuiltInPicture() override
    {
        static CImage* s_pPicture = [] {
            auto picture = std::make_unique<CImage>();
            return picture->LoadBuiltInPicture() ? picture.release() : nullptr;
        }();
        return s_pPicture;
    }
    void DrawPicture(CImage* image, CDC* pDC, const RECT& rect) override { image->Draw(pDC, rect); }
    void DrawPictureAligned(CImage* image, CDC* pDC, const RECT& rect, int anchor, int tiling, BOOL fit) override
    {
        DrawImageAligned(image, pDC, rect, anchor, tiling, fit);
    }
    CSize FitPictureSize(CImage* image, CDC* pDC, SIZE box) override { return FitImageSize(image, pDC, box); }
    BOOL DrawStyledText(CDC* pDC, const RECT& rect, const char* style, const char* markup) override
    {
        DrawStyledButtonText(pDC, rect, style, markup);
        return TRUE;
    }
    BOOL PrintPlainText(CDocument* document, const char* title, const char* text) override
    {
        return ::PrintPlainText(document, title, text);
    }
};

} // namespace

void InstallOutputLayer()
{
    CCollectionKinds::SetDocCreator(DOC_COLLECTION_PRINTER_CONFIGS, &CreatePrinterConfigs);
    CCollectionKinds::SetDocCreator(DOC_COLLECTION_TEXT_STYLES, &CreateTextStyles);
    static CDatabaseOutputLayer s_documentOutput;
    InstallDocumentOutputLayer(&s_documentOutput);
    static CToolkitOutput s_toolkitOutput;
    InstallToolkitOutputLayer(&s_toolkitOutput);

    static bool s_settingsAdded = false;
    if (!s_settingsAdded)
        AddSettingsCallback(&PictureFileKeySettings);
    s_settingsAdded = true;
    SetPictureCacheBudget();
    // Record names are made from name templates whose bracket functions this layer reads.
    CReg::s_pfnExpandBracketFunctions = &ExpandBracketFunctions;
}
