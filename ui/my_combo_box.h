// The toolkit's combo box: own items with images, a default text offered
// when an empty editable combo drops down, and a display suffix.
#pragma once

#include "ui/list_or_combo_ref.h"

// Posted by the combo to itself during CBN_DROPDOWN and answered by OnSelectDefaultText.
#define WM_SELECT_DEFAULT_TEXT (WM_USER + 25)

class CMyComboBox : public CComboBox, public CListBoxOrComboBoxMixin {
    DECLARE_DYNAMIC(CMyComboBox)
public:
    CMyComboBox();
    ~CMyComboBox() override;

    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;
    void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct) override;
    int CompareItem(LPCOMPAREITEMSTRUCT lpCompareItemStruct) override;

    int AddString(const char* text, int image = -1);
    int InsertString(int index, const char* text, int image = -1);
    DWORD_PTR GetItemData(int index) const;
    int SetItemData(int index, DWORD_PTR data);
    void GetItemText(int index, CString& text) const;
    int FindString(int start, const char* text) const;
    int FindStringExact(int start, const char* text) const;
    int SelectString(int start, const char* text);
    int SelectStringOrFirst(const char* text);
    void ResetContent();
    CString GetSelectedText() const;

    // Looked up in the list when a blank editable combo drops down; while it is empty nothing is
    // offered.
    CString m_strDefaultText;
    // Sets the height of the dropped list when DDX_MyComboBox creates an own-items combo again;
    // zero or less counts as 25.
    int m_nMaxVisibleItems;
    CString m_strDisplaySuffix;
    // Deletes the object as soon as its window is gone, so it fits just objects made with new, and
    // must stay FALSE while DDX_MyComboBox replaces the window of an own-items combo.
    BOOL m_bAutoDelete;

protected:
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    void PostNcDestroy() override;
    afx_msg LRESULT OnSelectDefaultText(WPARAM, LPARAM);
    DECLARE_MESSAGE_MAP()
};
