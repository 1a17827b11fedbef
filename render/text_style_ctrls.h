// CTextStyleCtrls: the check boxes and colour button that edit a style's
// attributes in a dialog, given their control ids (0 where the dialog has
// no such control). The colour control is a read-only edit followed by its
// colour button in the template.
#pragma once

#include "render/text_style_attrs.h"
#include "ui/colour_button.h"

class CDataExchange;

class CTextStyleCtrls {
public:
    CTextStyleCtrls(UINT boldId, UINT underlineId, UINT italicId, UINT smallCapsId, UINT allCapsId, UINT biggerId,
                    UINT colourId, UINT fixedWidthId);

    // Exchanges the attributes held here with the controls.
    void DoDataExchange(CDataExchange* pDX);

    CTextStyleAttrs m_attrs;
    UINT m_nBoldId, m_nUnderlineId, m_nItalicId, m_nSmallCapsId, m_nAllCapsId, m_nBiggerId, m_nColourId,
        m_nFixedWidthId;
    CColourButton m_colourButton;
};

// Copies the value into the controls before loading them and back after
// saving them (unless the value is the controls' own).
void DDX_TextStyleCtrls(CDataExchange* pDX, CTextStyleCtrls& controls, CTextStyleAttrs& value);
