// A grid of text cells shown in a column list window: CGridElt is one row of
// cell texts, CGridBase the columns, the list window and the drawing of a
// cell, and CGrid holds its rows in the order of the row class.
#pragma once

#include "foundation/sorted_array_ex.h"
#include "ui/column_list_wnd.h"

class CGridElt : public CObject {
public:
    CGridElt() = default;
    CGridElt(const CGridElt& other) : CObject(other), m_cells(other.m_cells) {}
    CGridElt& operator=(const CGridElt& other)
    {
        m_cells = other.m_cells;
        return *this;
    }
    // Rows are the same when their first cells are.
    bool operator==(const CGridElt& other) const;
    void AddCell(const char* pszText) { m_cells.Add(pszText); }

    CArrayEx<CString, const CString&> m_cells;
};

class CGridBase {
public:
    CGridBase();
    virtual ~CGridBase() = default;

    // The "LISTWND" control of this id in a dialog becomes the grid's window.
    BOOL Attach(int nCtrlId);
    // Names the grid's columns in the stored column widths ("<name>_<key>").
    void SetSettingsName(const char* pszName) { m_strSettingsName = pszName; }
    // A column of `nWidthChars` average characters (0: as wide as its title).
    void AddColumn(const char* pszTitle, DWORD dwValue, int nWidthChars, const char* pszKey);
    void ResetRows();
    // Measures the columns, each as wide as its title and its values, and shows the
    // grid's rows.
    void Refresh();
    // Draws the cell a list window asks for, cut with an ellipsis to fit.
    void DrawCell(const NMLISTWNDDRAWCELL* pDraw);

    virtual int GetRowCount() const = 0;
    virtual CString GetCellText(int nRow, int nColumn) const = 0;

    CColumnListWnd m_wndList;
    int m_nCtrlId;
    CString m_strSettingsName;
    CStringArray m_titles;
    CStringArray m_keys;
    CDWordArray m_values;
    int m_nRows;
};

// The rows kept sorted by the row class's operator<.
template <class ROW>
class CGrid : public CGridBase {
public:
    int GetRowCount() const override { return static_cast<int>(m_rows.GetSize()); }
    CString GetCellText(int nRow, int nColumn) const override
    {
        if (nRow < 0 || nRow >= m_rows.GetSize() || nColumn < 0 || nColumn >= m_rows[nRow].m_cells.GetSize())
            return CString();
        return m_rows[nRow].m_cells[nColumn];
    }
    BOOL SetCellText(int nRow, int nColumn, const char* pszText)
    {
        if (nRow < 0 || nRow >= m_rows.GetSize() || nColumn < 0 || nColumn >= m_rows[nRow].m_cells.GetSize())
            return FALSE;
        m_rows[nRow].m_cells[nColumn] = pszText;
        return TRUE;
    }

    CSortedArrayEx<ROW> m_rows;
};
