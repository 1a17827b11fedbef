// The values' cell drawing: text, counts and times draw their display text, amounts in
// the colour their list pattern names, flags their image when the field has images.
#include "fields_ui/field_cell_drawing.h"

#include "fields/bool_field_val.h"
#include "fields/currency_field_val.h"
#include "fields/ent_config.h"
#include "fields/field_family_support.h"
#include "foundation/currency_amount.h"
#include "foundation/drawing_utils.h"
#include "platform/gui/dc.h"
#include "platform/gui/image_list.h"
#include "ui/ui_globals.h"

namespace {

// Used to centre a flag's image vertically in its cell.
constexpr int kImageHeight = 15;

} // namespace

// The background mode and text colour are put back afterwards because the list goes on using the
// same device context for other cells.
void DrawCellText(CDC* pDC, const RECT& rcCell, const CString& strText, COLORREF crText)
{
    if (pDC == nullptr || strText.IsEmpty())
        return;
    CRect rc(rcCell);
    const int nOldMode = pDC->SetBkMode(TRANSPARENT);
    // CLR_INVALID in crOld means that no colour was changed, either because none was asked for or
    // because the call failed, so there is none to restore.
    const COLORREF crOld = crText != CLR_INVALID ? pDC->SetTextColor(crText) : CLR_INVALID;
    // DT_NOPREFIX shows an ampersand in the data as it is instead of underlining the next letter;
    // text too wide for the cell ends in an ellipsis.
    pDC->DrawText(strText, &rc, DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
    if (crOld != CLR_INVALID)
        pDC->SetTextColor(crOld);
    pDC->SetBkMode(nOldMode);
}

void DrawFieldValTextInCell(const CFieldVal& value, CDC* pDC, const RECT& rcCell, CReg* pContext)
{
    DrawCellText(pDC, rcCell, value.GetTextInContext(pContext));
}

void DrawBackrefFieldValInCell(const CFieldVal& value, CDC* pDC, const RECT& rcCell, CReg*)
{
    DrawCellText(pDC, rcCell, value.GetText());
}

void DrawCurrencyFieldValInCell(const CFieldVal& fieldValue, CDC* pDC, const RECT& rcCell, CReg* pContext)
{
    // The cast relies on this function standing in the table's currency entry, which is chosen by
    // the value's own kind.
    const CCurrencyFieldVal& value = static_cast<const CCurrencyFieldVal&>(fieldValue);
    COLORREF crText = CLR_INVALID;
    if (value.IsSet()) {
        // Any amount that is not negative takes the positive pattern; an unset value skips this
        // and keeps the cell's colours.
        const CString& strPattern =
            value.m_value.IsNegative() ? g_strNegativeListCurrencyFormat : g_strPositiveListCurrencyFormat;
        const COLORREF crNamed = ColourFromHashName(strPattern);
        // 0xFF000000 is the answer for a pattern without a colour. It differs from black, which is
        // 0, so a pattern can still ask for black.
        if (crNamed != 0xFF000000)
            crText = crNamed;
    }
    DrawCellText(pDC, rcCell, value.GetTextInContext(pContext), crText);
}

void DrawBOOLFieldValInCell(const CFieldVal& fieldValue, CDC* pDC, const RECT& rcCell, CReg* pContext)
{
    const CBOOLFieldVal& value = static_cast<const CBOOLFieldVal&>(fieldValue);
    // The -1 entries mean no image, and they stay when the register has no configuration for the
    // field, which leads to the text below.
    int nImages[3] = {-1, -1, -1}; // No, Yes, not set
    if (const CEntConfig* pConfig = FindFieldConfig(pContext, value.m_nField))
        pConfig->GetFlagImages(value.m_nField, &nImages[0], &nImages[1], &nImages[2]);
    // A set value needs both the No and the Yes image, so that a column never mixes images and
    // words for them. With {256, 512, -1}, Yes and No draw images and an unset flag draws its
    // text.
    const BOOL bHasImages = value.IsSet() ? nImages[0] != -1 && nImages[1] != -1 : nImages[2] != -1;
    CImageList* pImages = GetCommandImageList(FALSE);
    if (!bHasImages || pImages == nullptr || pDC == nullptr) {
        DrawCellText(pDC, rcCell, value.GetTextInContext(pContext));
        return;
    }
    // A field names its pictures by image number: the image's place in the list times 256.
    const int nImage = value.IsSet() ? nImages[value.m_value ? 1 : 0] : nImages[2];
    // In a cell 19 high the image starts (19 - 15) / 2 = 2 below the top.
    const CPoint pt(rcCell.left + 1, rcCell.top + (rcCell.bottom - rcCell.top - kImageHeight) / 2);
    // Image number 512 gives 512 / 256 = 2, the third image in the list.
    pImages->Draw(pDC, (nImage / 256) % 256, pt, ILD_TRANSPARENT);
}
