#include "ui/toolkit_layers.h"

#include "ui/text_print_no_ui_dlg.h"

namespace {

CToolkitOutputLayer* g_pOutputLayer = nullptr;
CToolkitProgram* g_pProgram = nullptr;

} // namespace

BOOL CToolkitOutputLayer::PrintPlainText(CDocument* document, const char* title, const char* text)
{
    return PrintPlainTextOnDefaultPrinter(document, title, text);
}

void InstallToolkitOutputLayer(CToolkitOutputLayer* pLayer) { g_pOutputLayer = pLayer; }
void InstallToolkitProgram(CToolkitProgram* pProgram) { g_pProgram = pProgram; }

CToolkitOutputLayer& GetToolkitOutputLayer()
{
    static CToolkitOutputLayer s_standIn;
    return g_pOutputLayer != nullptr ? *g_pOutputLayer : s_standIn;
}

CToolkitProgram& GetToolkitProgram()
{
    static CToolkitProgram s_standIn;
    return g_pProgram != nullptr ? *g_pProgram : s_standIn;
}

BOOL IsToolkitOutputLayerInstalled() { return g_pOutputLayer != nullptr; }
BOOL IsToolkitProgramInstalled() { return g_pProgram != nullptr; }
