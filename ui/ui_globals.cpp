#include "ui/ui_globals.h"

#include "platform/gui/gdi_api.h"
#include "platform/gui/gdi_object.h"
#include "platform/gui/sys_colors.h"
#include "platform/gui/win_app.h"
#include "platform/gui/wnd.h"
#include "platform/gui/work_area.h"
#include "ui/command_images.h"
#include "ui/help_failure.h"
#include "ui/image_strip.h"
#include "ui/message_box.h"
#include "ui/system_colours.h"

#include <cstdlib>
#include <initializer_list>

int g_nScreenBitsPerPixel = 24;
CFont* g_pDialogFont = nullptr;
CFont* g_pSmallFont = nullptr;
CFont* g_pMenuFont = nullptr;

namespace {

CImageStrip* g_pCommandImages = nullptr;
CImageStrip* g_pDisabledCommandImages = nullptr;

CImageStrip* MakeImageList(int row)
{
    CImageStrip* list = new CImageStrip;
    list->CreateFromDib(GetCommandImagesBitmap().data(), row, COMMAND_IMAGE_WIDTH, COMMAND_IMAGE_HEIGHT,
                        RGB(255, 0, 255));
    return list;
}

// The fonts and image lists made by InitUiGlobals go when the program ends, so
// that a leak check sees only what was really lost.
void ReleaseUiGlobals()
{
    for (CFont** font : {&g_pDialogFont, &g_pSmallFont, &g_pMenuFont}) {
        delete *font;
        *font = nullptr;
    }
    for (CImageStrip** strip : {&g_pCommandImages, &g_pDisabledCommandImages}) {
        delete *strip;
        *strip = nullptr;
    }
}

} // namespace

CImageList* GetCommandImageList(BOOL disabled)
{
    CImageStrip* strip = disabled ? g_pDisabledCommandImages : g_pCommandImages;
    return strip != nullptr ? strip->GetImageList() : nullptr;
}

void InitUiGlobals()
{
    if (g_pDialogFont == nullptr) {
        g_pDialogFont = new CFont;
        LOGFONT lf = {};
        ::GetObject(::GetStockObject(DEFAULT_GUI_FONT), sizeof(lf), &lf);
        g_pDialogFont->CreateFontIndirect(&lf);
        g_pSmallFont = new CFont;
        lf.lfHeight = lf.lfHeight * 9 / 10;
        g_pSmallFont->CreateFontIndirect(&lf);
    }
    if (g_pMenuFont == nullptr) {
        // The menu font of the system's metrics; here the standard interface font.
        g_pMenuFont = new CFont;
        LOGFONT lf = {};
        ::GetObject(::GetStockObject(DEFAULT_GUI_FONT), sizeof(lf), &lf);
        g_pMenuFont->CreateFontIndirect(&lf);
    }
    if (g_pCommandImages == nullptr) {
        g_pCommandImages = MakeImageList(0);
        g_pDisabledCommandImages = MakeImageList(1);
    }
    // Registered after the first lists exist, so that it runs before the
    // platform's table of image lists goes at exit.
    static const bool s_releasedAtExit = std::atexit(&ReleaseUiGlobals) == 0;
    (void)s_releasedAtExit;
    RefreshSystemColours();
    // what the user is told when a help request fails is the program's own
    AfxSetHelpFailureReport(ReportHelpEngineFailure);
    // errors reported by the class library reach the user in the program's message box
    AfxSetReportErrorHook(ReportErrorInMessageBox);
}

CRect GetDesktopWorkArea()
{
    // The screen less the desktop's panels.
    CRect area(0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN));
    ::SystemParametersInfo(SPI_GETWORKAREA, 0, &area, 0);
    return area;
}
