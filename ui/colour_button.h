// The colour button beside a read-only colour field, and its popup grid of
// the 49 named colours with an optional default entry and "Other
// Colours..." (the standard colour dialog). 0xFF000000 is the default
// colour.
#pragma once

#include "ui/my_button.h"
#include "ui/my_edit.h"
#include "ui/popup_wnd.h"

class CMyToolTipCtrl;

#define COLOUR_DEFAULT 0xFF000000u

// Items of the popup: 0..48 cells, -3 the default entry, -2 "Other
// Colours...", -1 none.
#define COLOUR_ITEM_DEFAULT (-3)
#define COLOUR_ITEM_OTHER (-2)
#define COLOUR_ITEM_NONE (-1)

CString GetNamedColourText(COLORREF colour);
// The hot item after an arrow key.
int NextColourItem(int hot, UINT key, BOOL hasDefault, BOOL hasOther);

class CColourButton : public CMyButton, public CMyButtonClickHandler {
public:
    CColourButton();

    BOOL Attach(CMyToolTipCtrl* toolTip, const char* helpText, HWND button, COLORREF* customColours,
                const char* defaultText);
    void SetColour(COLORREF colour);
    COLORREF GetColour() const { return m_crColour; }
    void UpdateField();
    BOOL HandleClick(CMyButton* button) override;
    void OnPopupValue(WPARAM wParam, LPARAM lParam) override;
    void OnPopupClosed(WPARAM wParam, LPARAM lParam) override;

    CMyEdit m_field;
    CString m_strDefaultText;
    COLORREF m_crColour;
    COLORREF* m_pCustomColours;
};

class CColourPopupWnd : public CPopupWnd {
public:
    CColourPopupWnd(int x, int y, int anchorX, int anchorY, CWnd* owner, COLORREF colour, COLORREF* customColours,
                    const char* defaultText);

    int HitTest(CPoint point) const;
    void SetHotItem(int item);
    CRect GetItemRect(int item) const;
    void CloseAccepted() override;
    void CloseCancelled() override;

    CWnd* m_pOwner;
    int m_nColumns;
    int m_nRows;
    int m_nCellWidth;
    int m_nCellHeight;
    int m_nEdgeWidth;
    int m_nEdgeHeight;
    int m_nHotItem;
    int m_nInitialItem;
    CString m_strDefaultText;
    CString m_strOtherText;
    COLORREF m_crInitial;
    COLORREF m_crCurrent;
    CRect m_rectOther;
    CRect m_rectDefault;
    int m_nCellShift;
    COLORREF* m_pCustomColours;

protected:
    void DrawItem(CDC* dc, int item);
    afx_msg void OnPaint();
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    DECLARE_MESSAGE_MAP()
};
