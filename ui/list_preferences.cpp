#include "ui/list_preferences.h"

#include "platform/gui/dc.h"
#include "platform/gui/gdi_api.h"
#include "platform/gui/gdi_object.h"

#include <cstring>

COLORREF g_crEntColour = 0;
COLORREF g_crEntBg = LIST_COLOUR_NOT_SET;
COLORREF g_crEntBgAlternate = LIST_COLOUR_NOT_SET;
COLORREF g_crEntBgSelected = LIST_COLOUR_NOT_SET;
BOOL g_bAlternatingIndexBackgroundColours = TRUE;
BOOL g_bMultilineColumnHeadings = TRUE;
int g_nListFontMode = 0;
int g_nListFontPtSize = 14;

static LOGFONT MakeDefaultListLogFont()
{
    LOGFONT lf;
    memset(&lf, 0, sizeof(lf));
    lf.lfHeight = -13;
    lf.lfWeight = FW_NORMAL;
    lf.lfCharSet = ANSI_CHARSET;
    lf.lfPitchAndFamily = VARIABLE_PITCH | FF_SWISS;
    strcpy(lf.lfFaceName, "Arial");
    return lf;
}

LOGFONT g_lfListBase = MakeDefaultListLogFont();

int ListFontHeight(int mode, int ptSize, int vertRes, int vertSizeMm, int logPixelsY)
{
    switch (mode) {
        case 0:
            if (vertSizeMm > 399)
                return vertRes / 80;
            if (vertSizeMm < 250)
                return vertRes / 40;
            return vertRes / 55;
        case 1: return vertRes / 80;
        case 3: return vertRes / 40;
        case 4: return -MulDiv(logPixelsY, ptSize, 72);
        default: return vertRes / 55;
    }
}

namespace {
// Program-wide fonts live until the end of the run; they are not freed by a
// static destructor, which could run after the GDI object tables are gone.
struct ListFont {
    CFont* font = nullptr;
    TEXTMETRIC tm{};
};
ListFont g_listFonts[2];

void MakeListFonts()
{
    HDC hdc = ::GetDC(nullptr);
    int vertRes = ::GetDeviceCaps(hdc, DESKTOPVERTRES);
    if (vertRes <= 0)
        vertRes = ::GetDeviceCaps(hdc, VERTRES);
    LOGFONT lf = g_lfListBase;
    lf.lfHeight = ListFontHeight(g_nListFontMode, g_nListFontPtSize, vertRes, ::GetDeviceCaps(hdc, VERTSIZE),
                                 ::GetDeviceCaps(hdc, LOGPIXELSY));
    if (lf.lfHeight == 0)
        lf.lfHeight = g_lfListBase.lfHeight;
    for (int bold = 0; bold < 2; ++bold) {
        ListFont& f = g_listFonts[bold];
        lf.lfWeight = bold ? FW_BOLD : g_lfListBase.lfWeight;
        f.font = new CFont;
        f.font->CreateFontIndirect(&lf);
        HGDIOBJ old = ::SelectObject(hdc, f.font->GetSafeHandle());
        ::GetTextMetrics(hdc, &f.tm);
        ::SelectObject(hdc, old);
    }
    ::ReleaseDC(nullptr, hdc);
}
} // namespace

CFont* GetListFont(BOOL bold)
{
    if (!g_listFonts[0].font)
        MakeListFonts();
    return g_listFonts[bold ? 1 : 0].font;
}

const TEXTMETRIC& GetListFontMetrics(BOOL bold)
{
    if (!g_listFonts[0].font)
        MakeListFonts();
    return g_listFonts[bold ? 1 : 0].tm;
}

void ResetListFonts()
{
    for (ListFont& f : g_listFonts) {
        delete f.font;
        f.font = nullptr;
    }
}
