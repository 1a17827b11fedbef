// CImageThumbnailsWnd: the picture files of one folder as a scrolling grid of
// cells, each with its picture scaled in and the file's name below, one of
// which the user selects with the mouse or the keys. The decorative-text
// browser shows a wording's styles in it.
//
// Pictures come from the shared picture cache while a cell is drawn. They
// are read in small chunks between messages (cells on screen first), so a
// folder of many large pictures never holds the window up: a cell whose
// picture is not read yet shows its frame and name until it is.
#pragma once

#include "ui/my_wnd.h"

#include <vector>

class CImageThumbnailsWnd : public CMyWnd {
public:
    CImageThumbnailsWnd();
    ~CImageThumbnailsWnd() override;

    // A child window of its own class at the rectangle, laid out at once.
    BOOL CreateChild(const RECT& rect, CWnd* parent, UINT id);
    // The cell size settings: "<key>_x" and "<key>_y" in the section; both
    // present give the cell size (each at least 30), else 120 by 120.
    void SetCellSizeSetting(const char* section, const char* key);
    // The folder's files by name; the name to preselect (any case); columns
    // wanted (0 none) with the cell's width over height.
    void SetContents(const char* folder, const CStringArray& names, const char* preselect, int columnsWanted,
                     double aspect);
    void SetItemCount(int count);
    void Select(int index);
    CString GetSelectedName() const;
    // The text under a cell's picture: the file's name without its extension.
    CString GetCaption(int index) const;
    int GetSelection() const { return m_nSelection; }

    int HitTest(CPoint point) const;
    CRect GetCellRect(int index) const;
    BOOL IsItemVisible(int index) const;
    void InvalidateItem(int index);
    void EnsureVisible(int index, BOOL partlyVisibleCounts);
    void RecalcLayout();

    // Reads pictures of cells not read yet, those on screen first, for about
    // the time given; the number of cells on screen still waiting.
    int LoadPendingPictures(int budgetMilliseconds);
    // Cells on screen whose picture is not read yet.
    int CountVisiblePending() const;

    int m_nCellWidth = 120, m_nCellHeight = 120;
    int m_nColumns = 0;
    int m_nTopRow = 0;
    int m_nVisibleRows = 0;
    int m_nRowsTouched = 0;
    int m_nItemCount = 0;
    int m_nSelection = -1;
    CString m_strFolder;
    CStringArray m_names;
    CString m_strSettingsSection = "Preferences", m_strSettingsKey = "ThumbnailCellSize";
    int m_nColumnsWanted = 0;
    double m_dAspect = 1.0;

protected:
    void DrawCell(CDC* dc, int index, const CRect& cell);
    int ScrollMaximum() const;
    void SetTopRow(int row);
    void ScheduleLoading();
    CString ItemPath(int index) const;

    afx_msg void OnPaint();
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg UINT OnGetDlgCode();
    afx_msg void OnKeyDown(UINT key, UINT repeats, UINT flags);
    afx_msg void OnKeyUp(UINT key, UINT repeats, UINT flags);
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnRButtonDown(UINT flags, CPoint point);
    afx_msg void OnLButtonDblClk(UINT flags, CPoint point);
    afx_msg void OnSetFocus(CWnd* oldWindow);
    afx_msg void OnKillFocus(CWnd* newWindow);
    afx_msg void OnVScroll(UINT code, UINT position, CScrollBar* scrollBar);
    afx_msg void OnTimer(UINT_PTR id);
    DECLARE_MESSAGE_MAP()

private:
    void PressAt(CPoint point);

    std::vector<bool> m_loaded; // per item: its picture has been read once
    int m_nResolution = 96;
    BOOL m_bLoadingScheduled = FALSE;
};
