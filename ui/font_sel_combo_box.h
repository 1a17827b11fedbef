// A combo box listing the installed TrueType fonts, each drawn in its own face.
#pragma once

#include "platform/gui/font_enum.h"
#include "platform/gui/gdi_types.h"
#include "ui/my_combo_box.h"

#include <vector>

// The fonts of the system: the platform's font enumeration unless replaced
// (tests put fixed lists here; NULL lists no fonts).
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
