/*
 * Moves a style's attributes between a CTextStyleAttrs and the check boxes and colour button of a
 * dialog. DDX_TextStyleCtrls wraps the member exchange with a copy in before loading and a copy
 * out after saving, so a dialog can keep the value elsewhere.
 */
#include "render/text_style_ctrls.h"

#include "foundation/window_utils.h"
#include "platform/gui/data_exchange.h"
#include "ui/my_data_exchange.h"

CTextStyleCtrls::CTextStyleCtrls(UINT boldId, UINT underlineId, UINT italicId, UINT smallCapsId, UINT allCapsId,
                                 UINT biggerId, UINT colourId, UINT fixedWidthId)
    : m_nBoldId(boldId), m_nUnderlineId(underlineId), m_nItalicId(italicId), m_nSmallCapsId(smallCapsId),
      m_nAllCapsId(allCapsId), m_nBiggerId(biggerId), m_nColourId(colourId), m_nFixedWidthId(fixedWidthId)
{}

void CTextStyleCtrls::DoDataExchange(CDataExchange* pDX)
{
    const struct {
        UINT id;
        WORD flag;
    } checks[] = {
        {m_nBoldId, CTextStyleAttrs::BOLD},
        {m_nUnderlineId, CTextStyleAttrs::UNDERLINE},
        {m_nItalicId, CTextStyleAttrs::ITALIC},
        {m_nSmallCapsId, CTextStyleAttrs::SMALL_CAPS},
        {m_nAllCapsId, CTextStyleAttrs::ALL_CAPS},
        {m_nBiggerId, CTextStyleAttrs::BIGGER},
        {m_nFixedWidthId, CTextStyleAttrs::FIXED_WIDTH},
    };
    // A control id of 0 leaves its flag out of the exchange, so a flag the dialog does not show
    // keeps its value through loading and saving.
    for (const auto& check : checks)
        if (check.id != 0)
            DDX_CheckBitWord(pDX, static_cast<int>(check.id), m_attrs.m_wFlags, check.flag);
    if (m_nColourId != 0) {
        DDX_ColourButton(pDX, static_cast<int>(m_nColourId), m_colourButton, "This is the text ~colour~.", "Default");
        DDX_ColourValue(pDX, static_cast<int>(m_nColourId), m_attrs.m_crColour);
    }
}

void DDX_TextStyleCtrls(CDataExchange* pDX, CTextStyleCtrls& controls, CTextStyleAttrs& value)
{
    // Compared by address: when the caller passes the controls' own m_attrs, both copies would be
    // self-assignments and are left out.
    bool own = &value == &controls.m_attrs;
    if (!pDX->m_bSaveAndValidate && !own)
        controls.m_attrs = value;
    controls.DoDataExchange(pDX);
    if (pDX->m_bSaveAndValidate && !own)
        value = controls.m_attrs;
}
