// One interface over the toolkit's list box and combo box, so that filling,
// finding, selecting and moving items is written once.
#pragma once

#include "foundation/named_string_map.h"
#include "ui/list_box_or_combo_box_mixin.h"

class CListOrComboRef {
public:
    explicit CListOrComboRef(CMyListBox* list) : m_pList(list), m_pCombo(nullptr) {}
    explicit CListOrComboRef(CMyComboBox* combo) : m_pList(nullptr), m_pCombo(combo) {}

    CWnd* GetWnd() const;
    CListBoxOrComboBoxMixin* GetMixin() const;
    BOOL IsOwnItems() const;
    BOOL IsMultiSelect() const;

    int AddString(const char* text, int image);
    int InsertString(int index, const char* text, int image);
    int AddItem(const char* text, int image, DWORD_PTR data);
    int InsertItem(int index, const char* text, int image, DWORD_PTR data);
    int DeleteString(int index);
    void ResetContent();
    int GetCount() const;
    int GetCurSel() const;
    int SetCurSel(int index);
    DWORD_PTR GetItemData(int index) const;
    int SetItemData(int index, DWORD_PTR data);
    CString GetItemText(int index) const;
    int GetItemTextLength(int index) const;
    int GetItemImage(int index) const;
    int FindString(int start, const char* text) const;
    int FindStringExact(int start, const char* text) const;
    int SelectString(int start, const char* text);
    int FindItemData(int start, DWORD_PTR value) const;
    int SelectByData(int start, DWORD_PTR value);
    DWORD_PTR GetSelectedData(DWORD_PTR defaultValue) const;
    CString GetSelectedText() const;
    int GetSelCount() const;
    std::vector<int> GetSelItems() const;
    void Select(int index);
    void Deselect(int index);
    int MoveItem(int index, int offset, BOOL select);
    // With at least one selected item: whether the first and the last items are selected.
    BOOL GetEndsSelected(BOOL* firstSelected, BOOL* lastSelected) const;
    BOOL HasStrings() const;
    void SetHorizontalExtent(int width);
    BOOL Fill(const CStringArray* texts, const CUIntArray* images, const CNamedStringMap* map,
              const CNamedIntMap* imageLookup, const CUIntArray* indexes, const CDWordArray* data, CFont* font);
    void FitTabStops();
    // The tab stops, in quarters of the average character width unit, that start each column just after the widest
    // text of the column before (widths in pixels), and the horizontal extent in pixels that shows the last column.
    struct CTabStops {
        std::vector<int> stops;
        int extent;
    };
    static CTabStops TabStopsForWidths(const std::vector<int>& widths, int unit);
    int GetItemHeight(int index) const;
    int GetTopIndex() const;
    int SetTopIndex(int index);

    // The own item of a box index (NULL when invalid or without own items).
    CListBoxOrComboBoxMixin::CItem* GetOwnItem(int index) const;

    CMyListBox* m_pList;
    CMyComboBox* m_pCombo;

private:
    LRESULT Send(UINT listMessage, UINT comboMessage, WPARAM wParam = 0, LPARAM lParam = 0) const;
    int FindText(int start, const char* text, BOOL exact) const;
};
