/*
 * Passes a box's text work on to m_slots, which carries the state between the steps. PrepareText
 * fills the slots for a record, MeasureText lays them out at a width, and Draw then paints from
 * the slots without being given the area again.
 */
#include "boxes/text_area_box.h"

#include "document/config_object_map_mgr.h"
#include "document/reg_doc.h"
#include "document/reg_doc_config_object_map_mgr.h"
#include "foundation/named_string_map.h"
#include "storage/reg.h"

IMPLEMENT_DYNAMIC(CTextAreaBox, CBox)

void CTextAreaBox::Reset()
{
    CBox::Reset();
    m_slots.Clear();
}

void CTextAreaBox::DiscardLayout()
{
    ClearLayout();
    m_slots.DeleteTypesetters();
}

void CTextAreaBox::Draw(CReg*, CDC* dc, int, int, const RECT& contentRect, const RECT& clip, UINT, DWORD, const RECT&)
{
    // The typesetter's own draw flags (black text ...) are not the box's.
    m_slots.Draw(dc, contentRect, clip, m_nDrawWidth, m_nDrawHeight, m_cx, m_cy, 0);
}

int CTextAreaBox::RealizePalettes(CWnd* window, BOOL background) { return m_slots.RealizePalettes(window, background); }

void CTextAreaBox::PrepareText(CReg* reg, DWORD record, const CTextArea& area)
{
    m_slots.Prepare(area, reg, record, "", nullptr);
}

CSize CTextAreaBox::MeasureText(CReg* context, CDC* dc, int width, int maxHeight, int heightLeftOnPage, int pageHeight,
                                const CTextArea& area, int layoutFlags, BOOL fill)
{
    // Gives the reference below something to bind to when there is no context, the document is not
    // a CRegDoc or it has no text styles. Being static, it also outlives the call.
    static const CNamedStringMap s_noStyles;
    const CRegDoc* doc = context != nullptr ? dynamic_cast<const CRegDoc*>(context->GetDocument()) : nullptr;
    const CNamedStringMap& styles =
        doc != nullptr && doc->GetTextStyles() != nullptr ? doc->GetTextStyles()->GetTexts() : s_noStyles;
    return m_slots.Measure(styles, area, dc, width, maxHeight, heightLeftOnPage, pageHeight, layoutFlags, fill);
}
