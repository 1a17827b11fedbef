// The toolkit's owner-drawn push button: a glyph (arrow, dots, star,
// cross) or an image and a text laid out together, flat buttons with a hover
// frame, click and list handlers, popup results, and enabling together with
// the field it belongs to.
#pragma once

#include "ui/button_image_layout.h"
#include "ui/list_box_or_combo_box_mixin.h"

class CMyToolTipCtrl;

#define WM_POPUP_VALUE (WM_USER + 14)
#define WM_POPUP_CLOSED (WM_USER + 15)

// Glyphs.
#define GLYPH_NONE 0
#define GLYPH_DOWN 1
#define GLYPH_RIGHT 2
#define GLYPH_DOTS 3
#define GLYPH_STAR 4
#define GLYPH_CROSS 5

class CMyButton;

class CMyButtonClickHandler {
public:
    virtual ~CMyButtonClickHandler() = default;
    virtual BOOL HandleClick(CMyButton* button) = 0;
};

class CMyButton : public CButton {
    DECLARE_DYNAMIC(CMyButton)
public:
    CMyButton();
    ~CMyButton() override;

    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;
    virtual void OnPopupValue(WPARAM wParam, LPARAM lParam);
    virtual void OnPopupClosed(WPARAM wParam, LPARAM lParam);

    void SetImage(UINT bitmapId, COLORREF transparent, int width, int height, int imageNumber, int disabledNumber);
    void SetImagePosition(int placement);
    void SetAlignmentA(int imageAlign);
    void SetAlignmentB(int textAlign);
    void SetImageMargins(int x, int y);
    BOOL SetBlackFrame(BOOL flag);
    // Whether the button is the dialog's default (told by the dialog base).
    void SetDefault(BOOL isDefault);
    CPoint GetPopupPos() const;
    CPoint GetPopupAltPos() const;
    void EnableWithField(BOOL enable);
    void SetHelpTexts(CMyToolTipCtrl* toolTip, BOOL set, const char* fieldText, const char* buttonText);

    CListBoxOrComboBoxHandler* m_pListHandler;
    CMyListBox* m_pHandlerListBox;
    CMyComboBox* m_pHandlerComboBox;
    int m_nGlyph;
    BOOL m_bCornerMark;
    COLORREF m_crCornerMark;
    BOOL m_bBlackFrame;
    UINT m_nLastItemAction;
    UINT m_nLastItemState;
    CButtonImageLayout m_layout;
    CMyButtonClickHandler* m_pClickHandler;
    BOOL m_bMouseDown;
    BOOL m_bFlat;
    BOOL m_bHot;
    BOOL m_bAutoDelete;
    BOOL m_bDefault;

protected:
    void PostNcDestroy() override;
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg BOOL OnClicked();
    afx_msg LRESULT OnPopupValueMessage(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnPopupClosedMessage(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

    void DrawGlyph(CDC* pDC, const CRect& inner, int d, BOOL disabled);
};

// Binds the button to a box and a handler, and makes it depend on the box's selection.
void MakeControlDependOnList(CMyButton* button, CMyListBox* listBox, CListBoxOrComboBoxHandler* handler, DWORD flags,
                             int minCount);
