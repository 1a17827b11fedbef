/*
 * Lists the system's fonts in an owner-drawn combo box and shows each name in its own face.
 * Creating the window fills the box from a replaceable enumeration function, and each item's data
 * holds an index into m_fonts. Selection queries and drawing both go through that index, so items
 * and m_fonts must be rebuilt together.
 */
#include "ui/font_sel_combo_box.h"

#include "platform/gui/dc.h"
#include "platform/gui/gdi_object.h"
#include "platform/gui/sys_colors.h"
#include "ui/system_colours.h"

#include <cstring>

IMPLEMENT_DYNAMIC(CFontSelComboBox, CMyComboBox)

EnumerateFontsFunc g_pfnEnumerateFonts = &EnumerateFonts;

BEGIN_MESSAGE_MAP(CFontSelComboBox, CMyComboBox)
    ON_WM_CREATE()
END_MESSAGE_MAP()

CFontSelComboBox::CFontSelComboBox() : m_bFixedPitchOnly(FALSE) {}

int CFontSelComboBox::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CMyComboBox::OnCreate(lpCreateStruct) == -1)
        return -1;
    FillFonts();
    return 0;
}

// Can be called again to rebuild the list, for example after m_bFixedPitchOnly has changed.
void CFontSelComboBox::FillFonts()
{
    ResetContent();
    m_fonts.clear();
    if (g_pfnEnumerateFonts == nullptr || GetSafeHwnd() == nullptr)
        return;
    std::vector<ENUMERATEDFONT> fonts;
    CDC* dc = GetDC();
    g_pfnEnumerateFonts(dc, fonts);
    ReleaseDC(dc);
    CListOrComboRef box(this);
    for (const ENUMERATEDFONT& font : fonts) {
        if (!(font.fontType & TRUETYPE_FONTTYPE) || font.lf.lfCharSet != 0)
            continue;
        // The "fixed pitch" bit of the text metrics marks variable-pitch fonts.
        if (m_bFixedPitchOnly && (font.pitchAndFamily & TMPF_FIXED_PITCH))
            continue;
        // The index stored is the one the next push_back will fill. The font is pushed only if the
        // item was added, so a failed add leaves no gap.
        if (box.AddItem(font.lf.lfFaceName, -1, static_cast<DWORD_PTR>(m_fonts.size())) >= 0)
            m_fonts.push_back(font.lf);
    }
}

// The pointer leads into m_fonts, so the next FillFonts invalidates it.
const LOGFONT* CFontSelComboBox::GetSelectedFont() const
{
    int selection = GetCurSel();
    if (selection < 0)
        return nullptr;
    DWORD_PTR index = GetItemData(selection);
    // An error value of -1 becomes a huge unsigned index and is rejected here too.
    return index < m_fonts.size() ? &m_fonts[index] : nullptr;
}

CString CFontSelComboBox::GetSelectedFaceName() const
{
    const LOGFONT* font = GetSelectedFont();
    return font != nullptr ? CString(font->lfFaceName) : CString();
}

void CFontSelComboBox::MeasureItem(LPMEASUREITEMSTRUCT)
{
    // The height stays as the box has it.
}

void CFontSelComboBox::DrawItem(LPDRAWITEMSTRUCT lpDIS)
{
    // An empty box can ask for item -1 to be drawn.
    if (static_cast<int>(lpDIS->itemID) < 0)
        return;
    CDC* pDC = CDC::FromHandle(lpDIS->hDC);
    BOOL selected = (lpDIS->itemState & ODS_SELECTED) != 0;
    COLORREF background = GetSystemColour(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW);
    COLORREF text = GetSystemColour(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT);
    int oldMode = pDC->SetBkMode(TRANSPARENT);
    pDC->FillSolidRect(&lpDIS->rcItem, background);
    pDC->SetTextColor(text);
    DWORD_PTR index = GetItemData(static_cast<int>(lpDIS->itemID));
    if (index < m_fonts.size()) {
        LOGFONT lf = m_fonts[index];
        lf.lfHeight = 90; // nine points, for the screen
        // Zero width lets the font mapper choose one that suits the height.
        lf.lfWidth = 0;
        CFont font;
        font.CreatePointFontIndirect(&lf, pDC);
        CFont* old = pDC->SelectObject(&font);
        CRect rect(lpDIS->rcItem);
        CString face;
        GetItemText(static_cast<int>(lpDIS->itemID), face);
        pDC->DrawText(face, &rect, DT_SINGLELINE | DT_VCENTER);
        // The font must leave the DC before its destructor deletes it.
        pDC->SelectObject(old);
    }
    pDC->SetBkMode(oldMode);
}
