// The toolkit's edit control: own colours, drag and drop of text (Shift and
// the left button start a drag), a multi-line editor on double-click, a
// context menu of the owner's, and change notification also for text set
// by the program.
#pragma once

#include "platform/gui/edit.h"
#include "platform/gui/gdi_object.h"
#include "ui/drag_drop_helper.h"

class CMyMenu;

class CMyEdit : public CEdit, public CDragDropHelper {
    DECLARE_DYNAMIC(CMyEdit)
public:
    CMyEdit();
    ~CMyEdit() override;

    virtual void OnBeforeDropText(BOOL hasSelection) { UNUSED(hasSelection); }
    virtual CMyMenu* BuildContextMenu(CMyMenu* menu, UINT mouseFlags);
    virtual CWnd* GetParentWnd() { return GetParent(); }

    COLORREF SetBkColour(COLORREF colour);
    COLORREF SetTextColour(COLORREF colour);
    BOOL GetSelectionParts(CString* selected, int* start, int* end, CString* before, CString* after) const;
    void UpdateDropAllowed();
    // The edit's whole text (through the text buffer of a multi-line edit).
    CString GetEditText() const;

    BOOL HasSelection() override;
    BOOL FillDataSource(CDragData* source) override;
    BOOL DeleteSelection() override { return InsertData(nullptr); }
    BOOL CanAcceptData(CDragData* data) override;
    BOOL InsertData(CDragData* data) override;
    DROPEFFECT GetDragEffects() override;

    BOOL m_bNotifyOnSetText;
    BOOL m_bCustomColours;
    BOOL m_bOwnsBrush;
    CBrush* m_pBrush;
    COLORREF m_crBackground;
    COLORREF m_crText;
    BOOL m_bDeselectOnFocus;
    UINT m_nMultilineEditorId;
    BOOL m_bAutoDelete;
    // Inside WM_SETTEXT: the control's own change notification is held back.
    BOOL m_bSettingText;


protected:
    void PreSubclassWindow() override;
    void PostNcDestroy() override;
    afx_msg HBRUSH CtlColor(CDC* pDC, UINT nCtlColor);
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnSetFocus(CWnd* pOldWnd);
    afx_msg LRESULT OnSetText(WPARAM wParam, LPARAM lParam);
    afx_msg BOOL OnChange();
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnCancelMode();
    afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
    afx_msg void OnRButtonDown(UINT nFlags, CPoint point);
    afx_msg LRESULT OnSetReadOnly(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnStyleChanged(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()
};

// The colour of ordinary text on a device: the preference when set, else
// the window text colour on screen and black elsewhere.
COLORREF GetTextColourForDC(CDC* pDC);
// The "DefaultPrintTextColour" preference (0xFF000000: not set).
extern COLORREF g_crDefaultPrintTextColour;
