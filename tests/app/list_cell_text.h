// The texts a record list draws in one of its cells, read from the drawing itself.
#pragma once

#include "platform/gui/dc.h"
#include "record_ui/reg_index_column_list_wnd.h"
#include "tests/support/memory_canvas.h"

#include <string>

// A device context that keeps every text drawn on it, whichever call draws it.
class CDrawnTexts : public CDC {
public:
    int DrawText(LPCTSTR text, int count, LPRECT rect, UINT format) override
    {
        m_strAll += count < 0 ? CString(text) : CString(text, count);
        return CDC::DrawText(text, count, rect, format);
    }
    BOOL ExtTextOut(int x, int y, UINT options, LPCRECT rect, LPCTSTR text, UINT count, LPINT dx) override
    {
        m_strAll += CString(text, int(count));
        return CDC::ExtTextOut(x, y, options, rect, text, count, dx);
    }
    BOOL TextOut(int x, int y, LPCTSTR text, int count) override
    {
        m_strAll += CString(text, count);
        return CDC::TextOut(x, y, text, count);
    }

    CString m_strAll;
};

// The texts the list draws in one cell.
inline std::string CellText(CRegIndexColumnListWnd& list, int row, int column)
{
    CMemoryCanvas canvas(400, 24);
    CDrawnTexts drawn;
    drawn.Attach(canvas.dc.GetSafeHdc());
    list.DrawCell(&drawn, CRect(0, 0, 400, 24), FALSE, RGB(0, 0, 0), RGB(255, 255, 255), row, column, 0);
    drawn.Detach();
    return std::string(LPCTSTR(drawn.m_strAll));
}
