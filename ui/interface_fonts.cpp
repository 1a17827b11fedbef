/*
 * Builds bold fonts once and shares them, so callers must not delete them and later changes to
 * g_pDialogFont do not reach them.
 */
#include "ui/interface_fonts.h"

#include "platform/gui/gdi_api.h"
#include "platform/gui/gdi_object.h"
#include "ui/ui_globals.h"

namespace {

CFont* MakeBold(int heightPercent)
{
    LOGFONT lf = {};
    if (g_pDialogFont != nullptr)
        g_pDialogFont->GetLogFont(&lf);
    else
        ::GetObject(::GetStockObject(DEFAULT_GUI_FONT), sizeof(lf), &lf);
    // Integer division drops the fraction: -11 at 120 percent gives -13.
    lf.lfHeight = lf.lfHeight * heightPercent / 100;
    lf.lfWeight = FW_BOLD;
    CFont* font = new CFont;
    font->CreateFontIndirect(&lf);
    return font;
}

} // namespace

CFont* GetBoldInterfaceFont()
{
    static CFont* font = MakeBold(100);
    return font;
}

CFont* GetLargeBoldInterfaceFont()
{
    static CFont* font = MakeBold(120);
    return font;
}
