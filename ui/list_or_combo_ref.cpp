#include "ui/list_or_combo_ref.h"

#include "foundation/named_string_map.h"
#include "ui/my_combo_box.h"
#include "ui/my_list_box.h"
#include "ui/ui_globals.h"

#include <algorithm>
#include <cstdint>
#include <limits>

CListBoxOrComboBoxMixin::~CListBoxOrComboBoxMixin() { DeleteOwnItems(); }

void CListBoxOrComboBoxMixin::DeleteOwnItems()
{
    for (CItem* item : m_ownItems)
        delete item;
    m_ownItems.clear();
}

int MeasureOwnItemHeight(CWnd* box)
{
    int height = 15;
    CDC* dc = box->GetDC();
    CFont* font = g_pDialogFont != nullptr ? g_pDialogFont : box->GetFont();
    CFont* old = font != nullptr ? dc->SelectObject(font) : nullptr;
    TEXTMETRIC tm;
    if (dc->GetTextMetrics(&tm))
        height = max(height, static_cast<int>(tm.tmHeight));
    if (old != nullptr)
        dc->SelectObject(old);
    box->ReleaseDC(dc);
    return height;
}

void ApplyControlFont(CWnd* box)
{
    if (g_pDialogFont != nullptr)
        box->SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(g_pDialogFont->GetSafeHandle()), TRUE);
}

CWnd* CListOrComboRef::GetWnd() const
{
    return m_pList != nullptr ? static_cast<CWnd*>(m_pList) : static_cast<CWnd*>(m_pCombo);
}

CListBoxOrComboBoxMixin* CListOrComboRef::GetMixin() const
{
    return m_pList != nullptr ? static_cast<CListBoxOrComboBoxMixin*>(m_pList)
                              : static_cast<CListBoxOrComboBoxMixin*>(m_pCombo);
}

BOOL CListOrComboRef::IsOwnItems() const { return GetMixin()->m_bOwnItems; }

BOOL CListOrComboRef::IsMultiSelect() const
{
    return m_pList != nullptr && (m_pList->GetStyle() & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL)) != 0;
}

LRESULT CListOrComboRef::Send(UINT listMessage, UINT comboMessage, WPARAM wParam, LPARAM lParam) const
{
    return GetWnd()->SendMessage(m_pList != nullptr ? listMessage : comboMessage, wParam, lParam);
}

CListBoxOrComboBoxMixin::CItem* CListOrComboRef::GetOwnItem(int index) const
{
    CListBoxOrComboBoxMixin* mixin = GetMixin();
    if (!mixin->m_bOwnItems || index < 0 || index >= GetCount())
        return nullptr;
    LRESULT data = Send(LB_GETITEMDATA, CB_GETITEMDATA, static_cast<WPARAM>(index));
    if (data < 0 || data >= static_cast<LRESULT>(mixin->m_ownItems.size()))
        return nullptr;
    return mixin->m_ownItems[static_cast<size_t>(data)];
}

int CListOrComboRef::InsertString(int index, const char* text, int image)
{
    CListBoxOrComboBoxMixin* mixin = GetMixin();
    if (!mixin->m_bOwnItems) {
        if (index < 0)
            return static_cast<int>(Send(LB_ADDSTRING, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text)));
        return static_cast<int>(
            Send(LB_INSERTSTRING, CB_INSERTSTRING, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text)));
    }
    auto* item = new CListBoxOrComboBoxMixin::CItem;
    item->m_nImage = image;
    item->m_strText = text != nullptr ? text : "";
    mixin->m_ownItems.push_back(item);
    LRESULT position =
        index < 0 ? Send(LB_ADDSTRING, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item))
                  : Send(LB_INSERTSTRING, CB_INSERTSTRING, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(item));
    if (position < 0 || Send(LB_SETITEMDATA, CB_SETITEMDATA, static_cast<WPARAM>(position),
                             static_cast<LPARAM>(mixin->m_ownItems.size() - 1)) < 0) {
        if (position >= 0)
            Send(LB_DELETESTRING, CB_DELETESTRING, static_cast<WPARAM>(position));
        delete item;
        mixin->m_ownItems.pop_back();
        return -1;
    }
    return static_cast<int>(position);
}

int CListOrComboRef::AddString(const char* text, int image) { return InsertString(-1, text, image); }

int CListOrComboRef::InsertItem(int index, const char* text, int image, DWORD_PTR data)
{
    int position = InsertString(index, text, image);
    if (position < 0)
        return -1;
    if (SetItemData(position, data) < 0) {
        DeleteString(position);
        return -1;
    }
    return position;
}

int CListOrComboRef::AddItem(const char* text, int image, DWORD_PTR data) { return InsertItem(-1, text, image, data); }

int CListOrComboRef::DeleteString(int index)
{
    return static_cast<int>(Send(LB_DELETESTRING, CB_DELETESTRING, static_cast<WPARAM>(index)));
}

void CListOrComboRef::ResetContent()
{
    Send(LB_RESETCONTENT, CB_RESETCONTENT);
    GetMixin()->DeleteOwnItems();
}

int CListOrComboRef::GetCount() const { return static_cast<int>(Send(LB_GETCOUNT, CB_GETCOUNT)); }

int CListOrComboRef::GetCurSel() const { return static_cast<int>(Send(LB_GETCURSEL, CB_GETCURSEL)); }

int CListOrComboRef::SetCurSel(int index)
{
    return static_cast<int>(Send(LB_SETCURSEL, CB_SETCURSEL, static_cast<WPARAM>(index)));
}

DWORD_PTR CListOrComboRef::GetItemData(int index) const
{
    if (IsOwnItems()) {
        CListBoxOrComboBoxMixin::CItem* item = GetOwnItem(index);
        return item != nullptr ? item->m_nData : static_cast<DWORD_PTR>(-1);
    }
    return static_cast<DWORD_PTR>(Send(LB_GETITEMDATA, CB_GETITEMDATA, static_cast<WPARAM>(index)));
}

int CListOrComboRef::SetItemData(int index, DWORD_PTR data)
{
    if (IsOwnItems()) {
        CListBoxOrComboBoxMixin::CItem* item = GetOwnItem(index);
        if (item == nullptr)
            return -1;
        item->m_nData = data;
        return index;
    }
    return Send(LB_SETITEMDATA, CB_SETITEMDATA, static_cast<WPARAM>(index), static_cast<LPARAM>(data)) < 0 ? -1 : index;
}

CString CListOrComboRef::GetItemText(int index) const
{
    if (IsOwnItems()) {
        CListBoxOrComboBoxMixin::CItem* item = GetOwnItem(index);
        return item != nullptr ? item->m_strText : CString();
    }
    int length = static_cast<int>(Send(LB_GETTEXTLEN, CB_GETLBTEXTLEN, static_cast<WPARAM>(index)));
    if (length < 0)
        return CString();
    CString text;
    Send(LB_GETTEXT, CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.GetBuffer(length + 1)));
    text.ReleaseBuffer();
    return text;
}

int CListOrComboRef::GetItemTextLength(int index) const
{
    if (IsOwnItems()) {
        CListBoxOrComboBoxMixin::CItem* item = GetOwnItem(index);
        return item != nullptr ? item->m_strText.GetLength() : -1;
    }
    return static_cast<int>(Send(LB_GETTEXTLEN, CB_GETLBTEXTLEN, static_cast<WPARAM>(index)));
}

int CListOrComboRef::GetItemImage(int index) const
{
    CListBoxOrComboBoxMixin::CItem* item = GetOwnItem(index);
    return item != nullptr ? item->m_nImage : -1;
}

int CListOrComboRef::FindText(int start, const char* text, BOOL exact) const
{
    if (text == nullptr || *text == '\0')
        return -1;
    int count = GetCount();
    CString wanted(text);
    auto matches = [&](int index, bool& invalid) {
        if (IsOwnItems() && GetOwnItem(index) == nullptr) {
            invalid = true;
            return false;
        }
        CString itemText = GetItemText(index);
        if (exact)
            return itemText.CompareNoCase(wanted) == 0;
        return itemText.GetLength() >= wanted.GetLength() &&
               itemText.Left(wanted.GetLength()).CompareNoCase(wanted) == 0;
    };
    bool invalid = false;
    for (int i = start + 1; i < count; ++i) {
        if (matches(i, invalid))
            return i;
        if (invalid)
            return -1;
    }
    if (start >= 0) {
        for (int i = 0; i <= start && i < count; ++i) {
            if (matches(i, invalid))
                return i;
            if (invalid)
                return -1;
        }
    }
    return -1;
}

int CListOrComboRef::FindString(int start, const char* text) const { return FindText(start, text, FALSE); }

int CListOrComboRef::FindStringExact(int start, const char* text) const { return FindText(start, text, TRUE); }

int CListOrComboRef::SelectString(int start, const char* text)
{
    int index = FindString(start, text);
    if (index >= 0)
        SetCurSel(index);
    return index;
}

int CListOrComboRef::FindItemData(int start, DWORD_PTR value) const
{
    int count = GetCount();
    for (int i = start + 1; i < count; ++i) {
        if (GetItemData(i) == value)
            return i;
    }
    for (int i = 0; i <= start && i < count; ++i) {
        if (GetItemData(i) == value)
            return i;
    }
    return -1;
}

int CListOrComboRef::SelectByData(int start, DWORD_PTR value)
{
    int index = FindItemData(start, value);
    if (index >= 0)
        SetCurSel(index);
    return index;
}

DWORD_PTR CListOrComboRef::GetSelectedData(DWORD_PTR defaultValue) const
{
    int selection = GetCurSel();
    return selection >= 0 ? GetItemData(selection) : defaultValue;
}

CString CListOrComboRef::GetSelectedText() const
{
    int selection = GetCurSel();
    return selection >= 0 ? GetItemText(selection) : CString();
}

int CListOrComboRef::GetSelCount() const
{
    if (IsMultiSelect())
        return static_cast<int>(m_pList->SendMessage(LB_GETSELCOUNT));
    return GetCurSel() >= 0 ? 1 : 0;
}

std::vector<int> CListOrComboRef::GetSelItems() const
{
    std::vector<int> items;
    if (IsMultiSelect()) {
        int count = static_cast<int>(m_pList->SendMessage(LB_GETSELCOUNT));
        if (count > 0) {
            items.resize(static_cast<size_t>(count));
            int got = static_cast<int>(m_pList->SendMessage(LB_GETSELITEMS, static_cast<WPARAM>(count),
                                                            reinterpret_cast<LPARAM>(items.data())));
            items.resize(static_cast<size_t>(max(0, got)));
        }
    } else if (GetCurSel() >= 0) {
        items.push_back(GetCurSel());
    }
    return items;
}

void CListOrComboRef::Select(int index)
{
    if (IsMultiSelect())
        m_pList->SendMessage(LB_SETSEL, TRUE, static_cast<LPARAM>(index));
    else if (index >= 0)
        SetCurSel(index);
}

void CListOrComboRef::Deselect(int index)
{
    if (IsMultiSelect())
        m_pList->SendMessage(LB_SETSEL, FALSE, static_cast<LPARAM>(index));
    else if (index < 0 || index == GetCurSel())
        SetCurSel(-1);
}

BOOL CListOrComboRef::GetEndsSelected(BOOL* firstSelected, BOOL* lastSelected) const
{
    std::vector<int> selected = GetSelItems();
    *firstSelected = FALSE;
    *lastSelected = FALSE;
    if (selected.empty())
        return FALSE;
    *firstSelected = selected.front() == 0;
    *lastSelected = selected.back() == GetCount() - 1;
    return TRUE;
}

BOOL CListOrComboRef::HasStrings() const
{
    if (IsOwnItems())
        return TRUE;
    DWORD style = GetWnd()->GetStyle();
    if (m_pList != nullptr)
        return !(style & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE)) || (style & LBS_HASSTRINGS);
    return !(style & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE)) || (style & CBS_HASSTRINGS);
}

void CListOrComboRef::SetHorizontalExtent(int width)
{
    if (IsOwnItems())
        width = static_cast<int>(std::min<int64_t>(int64_t(width) + 20, std::numeric_limits<int>::max()));
    // A combo box's dropped list has no horizontal extent of its own here.
    if (m_pList != nullptr)
        m_pList->SendMessage(LB_SETHORIZONTALEXTENT, static_cast<WPARAM>(width));
}

int CListOrComboRef::MoveItem(int index, int offset, BOOL select)
{
    int count = GetCount();
    int target = index + offset;
    if (index < 0 || index >= count || target < 0 || target >= count)
        return -1;
    CString text = HasStrings() ? GetItemText(index) : CString();
    int image = IsOwnItems() ? GetItemImage(index) : -1;
    DWORD_PTR data = GetItemData(index);
    DeleteString(index);
    int position = InsertItem(target, text, image, data);
    if (position >= 0 && select)
        Select(position);
    return position;
}

BOOL CListOrComboRef::Fill(const CStringArray* texts, const CUIntArray* images, const CNamedStringMap* map,
                           const CNamedIntMap* imageLookup, const CUIntArray* indexes, const CDWordArray* data,
                           CFont* font)
{
    CWnd* box = GetWnd();
    int selection = GetCurSel();
    ResetContent();
    box->SetRedraw(FALSE);
    CDC* dc = box->GetDC();
    CFont* oldFont = font != nullptr ? dc->SelectObject(font) : nullptr;
    int widest = 0;
    auto finish = [&](BOOL ok) {
        if (oldFont != nullptr)
            dc->SelectObject(oldFont);
        box->ReleaseDC(dc);
        if (!ok) {
            ResetContent();
            box->SetRedraw(TRUE);
            return FALSE;
        }
        SetHorizontalExtent(widest + 4);
        box->Invalidate();
        int count = GetCount();
        if (selection >= count)
            selection = count - 1;
        if (selection >= 0)
            SetCurSel(selection);
        box->SetRedraw(TRUE);
        return TRUE;
    };
    if (texts != nullptr) {
        for (INT_PTR i = 0; i < texts->GetSize(); ++i) {
            int image = images != nullptr && i < images->GetSize() ? static_cast<int>((*images)[i]) : -1;
            widest = max(widest, static_cast<int>(dc->GetTextExtent((*texts)[i]).cx));
            int position = AddString((*texts)[i], image);
            if (position < 0)
                return finish(FALSE);
            DWORD_PTR value = data != nullptr && i < data->GetSize()         ? static_cast<DWORD_PTR>((*data)[i])
                              : indexes != nullptr && i < indexes->GetSize() ? static_cast<DWORD_PTR>((*indexes)[i])
                                                                             : static_cast<DWORD_PTR>(i);
            SetItemData(position, value);
        }
    } else if (map != nullptr) {
        POSITION pos = map->GetStartPosition();
        while (pos != nullptr) {
            CString key, value;
            map->GetNextAssoc(pos, key, value);
            int image = -1;
            if (imageLookup == nullptr || !imageLookup->Lookup(key, image))
                image = -1;
            widest = max(widest, static_cast<int>(dc->GetTextExtent(key).cx));
            if (AddString(key, image) < 0)
                return finish(FALSE);
        }
    }
    return finish(TRUE);
}

void CListOrComboRef::FitTabStops()
{
    CWnd* box = GetWnd();
    CFont* font = box->GetFont();
    CDC* dc = box->GetDC();
    CFont* oldFont = font != nullptr ? dc->SelectObject(font) : nullptr;
    int unit;
    if (font != nullptr) {
        const char* sample = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
        unit = max(1, static_cast<int>(dc->GetTextExtent(sample, 52).cx) / 52);
    } else {
        unit = max(1, static_cast<int>(LOWORD(::GetDialogBaseUnits())));
    }
    std::vector<int> widths;
    int count = GetCount();
    for (int i = 0; i < count; ++i) {
        CString text = GetItemText(i);
        // Columns are split at tabs outside parentheses; empty parts are dropped.
        std::vector<CString> parts;
        CString part;
        int depth = 0;
        for (int c = 0; c <= text.GetLength(); ++c) {
            char ch = c < text.GetLength() ? text[c] : '\t';
            if (ch == '(')
                ++depth;
            else if (ch == ')' && depth > 0)
                --depth;
            if (ch == '\t' && (depth == 0 || c == text.GetLength())) {
                part.Trim();
                if (!part.IsEmpty())
                    parts.push_back(part);
                part.Empty();
            } else {
                part += ch;
            }
        }
        for (size_t column = 0; column < parts.size(); ++column) {
            int width = static_cast<int>(dc->GetTextExtent(parts[column]).cx);
            if (column >= widths.size())
                widths.push_back(width);
            else
                widths[column] = max(widths[column], width);
        }
    }
    if (oldFont != nullptr)
        dc->SelectObject(oldFont);
    box->ReleaseDC(dc);
    const CTabStops tabs = TabStopsForWidths(widths, unit);
    if (m_pList != nullptr && !IsOwnItems() && !tabs.stops.empty())
        m_pList->SendMessage(LB_SETTABSTOPS, static_cast<WPARAM>(tabs.stops.size()),
                             reinterpret_cast<LPARAM>(tabs.stops.data()));
    SetHorizontalExtent(tabs.extent);
}

CListOrComboRef::CTabStops CListOrComboRef::TabStopsForWidths(const std::vector<int>& widths, int unit)
{
    // A text can be wider than an int holds in quarters of a character (a CSV value
    // 100 million characters long): sum in 64 bits and hand the box the nearest int.
    const auto clamped = [](int64_t value) {
        return static_cast<int>(std::min<int64_t>(value, std::numeric_limits<int>::max()));
    };
    CTabStops tabs;
    int64_t previous = 0;
    for (int width : widths) {
        previous += int64_t(width) * 4 / unit + 4;
        tabs.stops.push_back(clamped(previous));
    }
    tabs.extent = clamped(previous * unit / 4 + 2);
    return tabs;
}

int CListOrComboRef::GetItemHeight(int index) const
{
    return static_cast<int>(Send(LB_GETITEMHEIGHT, CB_GETITEMHEIGHT, static_cast<WPARAM>(index)));
}

int CListOrComboRef::GetTopIndex() const
{
    return m_pList != nullptr ? static_cast<int>(m_pList->SendMessage(LB_GETTOPINDEX)) : 0;
}

int CListOrComboRef::SetTopIndex(int index)
{
    return m_pList != nullptr ? static_cast<int>(m_pList->SendMessage(LB_SETTOPINDEX, static_cast<WPARAM>(index))) : -1;
}

// ------------------------------------------------------------------ dependent controls

void CListBoxOrComboBoxDepCtrls::Add(HWND hWnd, DWORD flags, int minCount)
{
    m_entries.push_back(CDatum{minCount, flags, hWnd});
}

void CListBoxOrComboBoxDepCtrls::AddAndUpdate(HWND hWnd, DWORD flags, int minCount)
{
    if (!::IsWindow(hWnd))
        return;
    Add(hWnd, flags, minCount);
    Update();
}

void CListBoxOrComboBoxDepCtrls::Update()
{
    if (m_pListBox == nullptr && m_pComboBox == nullptr)
        return;
    CListOrComboRef box = m_pListBox != nullptr ? CListOrComboRef(m_pListBox) : CListOrComboRef(m_pComboBox);
    if (box.GetWnd()->GetSafeHwnd() == nullptr)
        return;
    int count = box.GetCount();
    int selected = box.GetSelCount();
    BOOL first = FALSE, last = FALSE;
    box.GetEndsSelected(&first, &last);
    for (const CDatum& entry : m_entries) {
        if (!::IsWindow(entry.hWnd))
            continue;
        DWORD f = entry.flags;
        BOOL bySelection =
            f == LBD_ALWAYS || ((f & LBD_ONE_SELECTED) && selected == 1) || ((f & LBD_MANY_SELECTED) && selected > 1);
        BOOL enable =
            count >= entry.minCount && bySelection && !((f & LBD_NOT_FIRST) && first) && !((f & LBD_NOT_LAST) && last);
        ::EnableWindow(entry.hWnd, enable);
    }
}

void CListBoxOrComboBoxDepCtrls::RunHandler(CListBoxOrComboBoxHandler* handler)
{
    if (handler == nullptr || (m_pListBox == nullptr && m_pComboBox == nullptr))
        return;
    CListOrComboRef box = m_pListBox != nullptr ? CListOrComboRef(m_pListBox) : CListOrComboRef(m_pComboBox);
    std::vector<int> selected = box.GetSelItems();
    if (selected.empty())
        return;
    std::vector<int> actions;
    for (int index : selected) {
        CString text = box.HasStrings() ? box.GetItemText(index) : CString();
        actions.push_back(
            handler->HandleItem(index, text, box.IsOwnItems() ? box.GetItemImage(index) : -1, box.GetItemData(index)));
    }
    for (int i = static_cast<int>(selected.size()) - 1; i >= 0; --i) {
        int index = selected[static_cast<size_t>(i)];
        int action = actions[static_cast<size_t>(i)];
        if (action == LBH_DELETE) {
            box.DeleteString(index);
        } else if (action == LBH_DELETE_SELECT_NEXT) {
            box.DeleteString(index);
            int count = box.GetCount();
            if (count > 0)
                box.Select(min(index, count - 1));
        } else if (action == LBH_DESELECT) {
            box.Deselect(index);
        } else if (action & LBH_MOVE_DOWN) {
            box.MoveItem(index, 1, !(action & LBH_DESELECT));
        }
    }
    for (size_t i = 0; i < selected.size(); ++i) {
        if ((actions[i] & LBH_MOVE_UP) && !(actions[i] & LBH_MOVE_DOWN))
            box.MoveItem(selected[i], -1, !(actions[i] & LBH_DESELECT));
    }
    box.FitTabStops();
    Update();
}

BOOL CListBoxOrComboBoxDepCtrls::RunDoubleClickHandler()
{
    if (m_pDoubleClickHandler == nullptr)
        return FALSE;
    RunHandler(m_pDoubleClickHandler);
    return TRUE;
}

BOOL UpdateDependentCtrlsHandler(CListBoxOrComboBoxDepCtrls* depCtrls)
{
    if (depCtrls != nullptr)
        depCtrls->Update();
    return FALSE;
}
