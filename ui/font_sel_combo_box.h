// A combo box listing the installed TrueType fonts, each drawn in its own face.
#pragma once

#include "platform/gui/gdi_types.h"
#include "ui/my_combo_box.h"

#include <vector>

#ifndef TRUETYPE_FONTTYPE
#define TRUETYPE_FONTTYPE 0x0004
#endif

// One font as the font enumeration reports it.
struct ENUMERATEDFONT {
    LOGFONT lf;
    DWORD fontType;       // TRUETYPE_FONTTYPE for TrueType fonts
    BYTE pitchAndFamily;  // TMPF_FIXED_PITCH set for variable-pitch fonts
};

// The fonts of the system (installed by the platform's font module; unset:
// no fonts are listed).
typedef void (*EnumerateFontsFunc)(CDC* pDC, std::vector<ENUMERATEDFONT>& fonts);
extern EnumerateFontsFunc g_pfnEnumerateFonts;

class CFontSelComboBox : public CMyComboBox {
    DECLARE_DYNAMIC(CFontSelComboBox)
public:
    CFontSelComboBox();

    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;
    void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct) override;

    void FillFonts();
    // The LOGFONT of the selected item, or NULL.
    const LOGFONT* GetSelectedFont() const;
    CString GetSelectedFaceName() const;

    std::vector<LOGFONT> m_fonts;
    BOOL m_bFixedPitchOnly;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    DECLARE_MESSAGE_MAP()
};
