// What a column list cuts: its columns measured against the widths of their titles and
// values, as the list draws them.
#pragma once

#include "platform/gui/dc.h"
#include "ui/column_list_wnd.h"
#include "ui/list_preferences.h"

#include <functional>
#include <string>
#include <vector>

// The titles (in the bold list font) and values (in the normal one, 2 pixels in from the
// column's left edge) wider than their columns, as "<column title>: <text>".
inline std::vector<std::string> ColumnTextsCut(const CColumnListWnd& list, int nRows,
                                               const std::function<CString(int nRow, int nColumn)>& cellText)
{
    std::vector<std::string> cut;
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CFont* pOld = dc.SelectObject(GetListFont(TRUE));
    for (INT_PTR j = 0; j < list.m_aColumns.GetSize(); ++j) {
        const CColumnListWndElt& column = list.m_aColumns[j];
        if (dc.GetTextExtent(column.m_strTitle).cx > column.m_cx)
            cut.push_back(std::string(column.m_strTitle) + ": the title");
    }
    dc.SelectObject(GetListFont(FALSE));
    for (int row = 0; row < nRows; ++row)
        for (INT_PTR j = 0; j < list.m_aColumns.GetSize(); ++j) {
            const CString text = cellText(row, int(j));
            if (dc.GetTextExtent(text).cx > list.m_aColumns[j].m_cx - 2)
                cut.push_back(std::string(list.m_aColumns[j].m_strTitle) + ": " + std::string(text));
        }
    dc.SelectObject(pOld);
    return cut;
}
