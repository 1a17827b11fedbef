// The toolkit's list box: own items with images, dependent controls and
// handlers over the selection, tab stops fitted to the item texts.
#pragma once

#include "ui/list_or_combo_ref.h"

class CMyListBox : public CListBox, public CListBoxOrComboBoxMixin {
    DECLARE_DYNAMIC(CMyListBox)
public:
    CMyListBox();
    ~CMyListBox() override;

    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;
    void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct) override;
    int CompareItem(LPCOMPAREITEMSTRUCT lpCompareItemStruct) override;
    // Answers of WM_VKEYTOITEM and WM_CHARTOITEM (reflected from the parent).
    int VKeyToItem(UINT nKey, UINT nIndex);
    int CharToItem(UINT nKey, UINT nIndex);

    int AddString(const char* text, int image = -1);
    int InsertString(int index, const char* text, int image = -1);
    DWORD_PTR GetItemData(int index) const;
    int SetItemData(int index, DWORD_PTR data);
    void GetItemText(int index, CString& text) const;
    int GetItemTextLength(int index) const;
    int FindString(int start, const char* text) const;
    int FindStringExact(int start, const char* text) const;
    int SelectString(int start, const char* text);
    void ResetContent();
    CString GetSelectedText() const;
    void EnsureVisible(int index);

    BOOL m_bAutoDelete;

protected:
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    void PostNcDestroy() override;
};

void EnsureListBoxItemVisible(CWnd* listBox, int index);

// Draws an own item of a list or combo box with its image and text.
void DrawOwnListItem(CDC* pDC, const RECT& rect, const CListBoxOrComboBoxMixin::CItem* item, const char* suffix,
                     COLORREF text, COLORREF background, BOOL disabledImage);
