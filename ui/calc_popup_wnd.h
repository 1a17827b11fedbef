// CCalcPopupWnd: a pocket calculator that opens as a popup beside a value
// field: a one-line display over a grid of owner-drawn keys, worked with the
// mouse, typed characters and keys. Accepting hands the result, a double, to
// the owner (WM_USER+14 with the high and low words of its bits).
#pragma once

#include "foundation/owning_ob_array.h"
#include "platform/gui/gdi_object.h"
#include "ui/calc_engine.h"
#include "ui/popup_wnd.h"

class CDC;

// One key of the calculator.
class CCalcBtn : public CObject {
public:
    CCalcBtn() = default;
    virtual void Draw(CDC* pDC);

    CFont* m_pFont = nullptr;
    COLORREF m_crText = 0;
    CString m_strCaption;
    CString m_strKeys;
    UINT m_nVirtKey = 0;
    int m_nSpan = 1;
    CRect m_rect;
    UINT m_nFlags = 0; // bit 0: drawn pressed; bit 1: starts a new row
    int m_nId = 0;
};

class CCalcPopupWnd : public CPopupWnd {
public:
    CCalcPopupWnd(int left, int top, int anchorLeft, int anchorTop, CWnd* pOwner, double value);
    ~CCalcPopupWnd() override;

    virtual void CreateKeys(CWnd* pOwner);
    virtual void CreateDisplayFont(CWnd* pOwner);
    virtual CBitmap* GetKeyBitmap() { return nullptr; }
    virtual void DrawContents(CDC* pDC);

    void SetValue(double value);
    void CloseAccepted() override;
    void CloseCancelled() override;
    // Runs a key's command.
    void RunCommand(int nId);
    // The key under a client point, or -1.
    int HitTestKey(CPoint point) const;
    CCalcBtn* GetKey(int i) const { return static_cast<CCalcBtn*>(m_aKeys.GetAt(i)); }
    int GetKeyCount() const { return static_cast<int>(m_aKeys.GetSize()); }
    int FindKeyById(int nId) const;

    CWnd* m_pOwner;
    CCalcEngine m_calc;
    CRect m_rcDisplay;
    CFont m_fontKeys;
    CFont m_fontDisplay;
    int m_cxKey, m_cyKey;
    int m_cyMarginTop, m_cxMarginLeft, m_cyGap, m_cxGap;
    int m_nTrackKey;
    COwningObArray m_aKeys;
    BOOL m_bTracking;
    BOOL m_bValueSetEarly;

protected:
    using CPopupWnd::Create;
    BOOL Create(int left, int top, int anchorTop);
    CSize LayOut();
    void RedrawKey(int i);
    void PressKey(int i);

    BOOL PreTranslateMessage(MSG* pMsg) override;
    afx_msg void OnPaint();
    afx_msg UINT OnGetDlgCode();
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnCancelMode();
    afx_msg void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    DECLARE_MESSAGE_MAP()
};
