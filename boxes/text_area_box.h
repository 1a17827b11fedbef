// CTextAreaBox: the base of the boxes whose content is a text area (the
// text box, the simple text box, and the details, logo and picture boxes):
// it keeps the prepared texts and typesetters of the current output and
// turns measuring, preparing, drawing, resetting and discarding into the text
// area's operations.
#pragma once

#include "boxes/box.h"
#include "boxes/box_text_slots.h"

class CTextAreaBox : public CBox {
    DECLARE_DYNAMIC(CTextAreaBox)
public:
    CTextAreaBox() = default;
    // The box part and the slots with copies of the typesetters.
    CTextAreaBox(const CTextAreaBox& other) = default;
    ~CTextAreaBox() override = default;

    void Reset() override;
    // The layout cleared and the typesetters dropped (the prepared texts stay).
    void DiscardLayout() override;
    void Draw(CReg* context, CDC* dc, int offsetX, int offsetY, const RECT& contentRect, const RECT& clip,
              UINT drawFlags, DWORD recordValue, const RECT& boxRect) override;
    int RealizePalettes(CWnd* window, BOOL background) override;

    CBoxTextSlots m_slots;

protected:
    // The area's texts prepared for the record.
    void PrepareText(CReg* reg, DWORD record, const CTextArea& area);
    // The prepared texts laid out with the text styles of the register's
    // database.
    CSize MeasureText(CReg* context, CDC* dc, int width, int maxHeight, int heightLeftOnPage, int pageHeight,
                      const CTextArea& area, int layoutFlags, BOOL fill);
};
