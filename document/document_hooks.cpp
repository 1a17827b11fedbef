/*
 * Keeps one pointer for each layer interface and sends calls on to the object it points to.
 * Install stores the pointer and Get reads it on each call, so a later Install takes effect at the
 * next Get, while a reference already handed out still names the old object.
 */
#include "document/document_hooks.h"

#include "ui/message_box.h"

namespace {

template <class TLayer>
TLayer*& Installed()
{
    // Each layer type has its own copy of this static, so installing one layer leaves the others
    // alone.
    static TLayer* pLayer = nullptr;
    return pLayer;
}

template <class TLayer>
TLayer& InstalledOrStandIn()
{
    static TLayer standIn;
    TLayer* pLayer = Installed<TLayer>();
    return pLayer != nullptr ? *pLayer : standIn;
}

} // namespace

void CDocumentOutputLayer::ShowTextReport(CWnd* /*pParent*/, LPCTSTR pszCaption, LPCTSTR /*pszTitle*/,
                                          const CString& strText, UINT /*nHelpId*/)
{
    // The text passes through "%s" so that a percent sign in a report is not read as a format
    // code.
    ShowInfoWithCaption(nullptr, pszCaption, "%s", LPCTSTR(strText));
}

void InstallDocumentOutputLayer(CDocumentOutputLayer* pLayer) { Installed<CDocumentOutputLayer>() = pLayer; }
void InstallDocumentFormsLayer(CDocumentFormsLayer* pLayer) { Installed<CDocumentFormsLayer>() = pLayer; }
void InstallDocumentInterchangeLayer(CDocumentInterchangeLayer* pLayer)
{
    Installed<CDocumentInterchangeLayer>() = pLayer;
}
CDocumentOutputLayer& GetDocumentOutputLayer() { return InstalledOrStandIn<CDocumentOutputLayer>(); }
CDocumentFormsLayer& GetDocumentFormsLayer() { return InstalledOrStandIn<CDocumentFormsLayer>(); }
CDocumentInterchangeLayer& GetDocumentInterchangeLayer() { return InstalledOrStandIn<CDocumentInterchangeLayer>(); }
BOOL IsDocumentOutputLayerInstalled() { return Installed<CDocumentOutputLayer>() != nullptr; }
BOOL IsDocumentFormsLayerInstalled() { return Installed<CDocumentFormsLayer>() != nullptr; }
BOOL IsDocumentInterchangeLayerInstalled() { return Installed<CDocumentInterchangeLayer>() != nullptr; }

void ReloadStyleConfigs(CReg* pRegister) { GetDocumentFormsLayer().ReloadStyleConfigs(pRegister); }
