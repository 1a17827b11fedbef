// CRegIndexPopupWnd: the drop-down record list that a record link's button opens to
// pick the linked record. Letters typed find a record; Enter or a click on a row takes
// it, Esc, Ctrl+C or the focus going elsewhere close it without one. The owner hears of
// the outcome by WM_USER+14 (the record number in lParam) or WM_USER+15, then the popup
// destroys itself.
#pragma once

#include "record_ui/reg_index_list_wnd.h"
#include "ui/popup_wnd.h"

class CRegIndexPopupWnd : public CRegIndexListWnd, public CPopupMixin {
public:
    explicit CRegIndexPopupWnd(CWnd* pOwner);
    ~CRegIndexPopupWnd() override;

    // Opens below the anchor (above it when there is no room) with as many rows as fit
    // in the height, up to the index's count; a character typed on the button starts the
    // search. Give the index with SetIndex first. FALSE when the window cannot be made
    // (the object is then the caller's to delete).
    BOOL CreatePopup(const RECT& rcAnchor, int cxWidth, int cyMaxHeight, UINT nTypedChar, BOOL bFirstColumnOnly);

    void NotifyActivate(UINT nFlags, int nRow) override;

protected:
    void Accept();
    void Cancel();
    void PostNcDestroy() override;
    afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnKillFocus(CWnd* pNewWnd);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnNcDestroy();
    DECLARE_MESSAGE_MAP()

    CWnd* m_pOwner;
    int m_nPressedRow;
};
