/*
 * Runs a list box whose items may be kept in the program's own item records instead of in the
 * window. Item calls are forwarded to CListOrComboRef, while drawing, sorting and keyboard search
 * read the records' text and image. Notifications reflected from the parent enter through
 * OnChildNotify, which updates the dependent controls in m_depCtrls and decides whether the parent
 * still sees the message. m_bOwnItems has to be set before Create, because the window style
 * depends on it.
 */
#include "ui/my_list_box.h"

#include "ui/button_image_layout.h"
#include "ui/system_colours.h"
#include "ui/ui_globals.h"

IMPLEMENT_DYNAMIC(CMyListBox, CListBox)

void DrawOwnListItem(CDC* pDC, const RECT& rect, const CListBoxOrComboBoxMixin::CItem* item, const char* suffix,
                     COLORREF text, COLORREF background, BOOL disabledImage)
{
    // The background is filled before the null check, so a row without a record is still erased.
    pDC->FillSolidRect(&rect, background);
    if (item == nullptr)
        return;
    CButtonImageLayout layout;
    layout.m_nPlacement = IMAGEPOS_LEFT;
    layout.m_nImageMarginX = 4;
    layout.m_nImageMarginY = 0;
    layout.m_nImageAlign = 0;
    layout.m_nTextAlign = 4;
    layout.m_nTextMarginX = 8;
    layout.m_nTextMarginY = 0;
    // The image index goes into the bits above the low byte, so image 2 becomes 512. A negative
    // index means no image and gives resource 0 with number -1.
    int number = item->m_nImage >= 0 ? item->m_nImage << 8 : -1;
    layout.SetImage(item->m_nImage >= 0 ? 1351 : 0, 16, 15, number, number);
    CString label = item->m_strText;
    if (suffix != nullptr)
        label += suffix;
    layout.Draw(pDC, rect, 0, 0, BIL_NOPREFIX | (disabledImage ? BIL_DISABLED : 0), label, text, background, NO_COLOUR);
}

// m_depCtrls gets its list box here, before OnChildNotify can call it for a selection change or
// double-click.
CMyListBox::CMyListBox() : m_bAutoDelete(FALSE) { m_depCtrls.m_pListBox = this; }

CMyListBox::~CMyListBox() = default;

BOOL CMyListBox::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    // Without LBS_HASSTRINGS the window keeps one value per item instead of a string. Windows then
    // asks for comparisons in a sorted list and for drawing, which the methods below answer from
    // the own items.
    if (m_bOwnItems) {
        dwStyle |= LBS_OWNERDRAWFIXED;
        dwStyle &= ~static_cast<DWORD>(LBS_HASSTRINGS);
    }
    if (!CListBox::Create(dwStyle, rect, pParentWnd, nID))
        return FALSE;
    ApplyControlFont(this);
    return TRUE;
}

void CMyListBox::PostNcDestroy()
{
    CListBox::PostNcDestroy();
    if (m_bAutoDelete)
        delete this;
}

void CMyListBox::DrawItem(LPDRAWITEMSTRUCT lpDIS)
{
    // An empty list box that gets the focus asks for drawing with item -1, which arrives as a
    // large unsigned number. The cast makes it negative again.
    if (static_cast<int>(lpDIS->itemID) < 0)
        return;
    CDC* pDC = CDC::FromHandle(lpDIS->hDC);
    BOOL disabled = !IsWindowEnabled();
    BOOL selected = (lpDIS->itemState & ODS_SELECTED) != 0;
    // Disabled wins over selected, so a disabled list shows its selected row like the others.
    COLORREF background = GetSystemColour(disabled ? COLOR_BTNFACE : selected ? COLOR_HIGHLIGHT : COLOR_WINDOW);
    COLORREF text = GetSystemColour(disabled ? COLOR_GRAYTEXT : selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT);
    DrawOwnListItem(pDC, lpDIS->rcItem, CListOrComboRef(this).GetOwnItem(static_cast<int>(lpDIS->itemID)), nullptr,
                    text, background, FALSE);
    // The focus rectangle is drawn by inverting pixels, so it must come after the row has been
    // filled.
    if (lpDIS->itemState & ODS_FOCUS)
        pDC->DrawFocusRect(&lpDIS->rcItem);
}

void CMyListBox::MeasureItem(LPMEASUREITEMSTRUCT lpMIS)
{
    lpMIS->itemHeight = static_cast<UINT>(MeasureOwnItemHeight(this));
}

namespace {

// The text of a compared item: the one being inserted is passed itself.
const CListBoxOrComboBoxMixin::CItem* ComparedItem(const CListBoxOrComboBoxMixin& mixin, CListOrComboRef box, UINT id,
                                                   ULONG_PTR data)
{
    // The data is first matched against the record pointers, because an item being inserted may
    // not have a position yet. Otherwise a value below the item count is taken as a position, so
    // with five items 3 means the fourth record. Failing both, the item id is looked up.
    for (const auto* item : mixin.m_ownItems) {
        if (reinterpret_cast<ULONG_PTR>(item) == data)
            return item;
    }
    if (data < mixin.m_ownItems.size())
        return mixin.m_ownItems[data];
    return box.GetOwnItem(static_cast<int>(id));
}

} // namespace

// Compares without regard to case and reduces the result to -1, 0 or 1, the values WM_COMPAREITEM
// expects. If either record is missing, the two count as equal.
int CompareOwnItems(const CListBoxOrComboBoxMixin& mixin, CListOrComboRef box, LPCOMPAREITEMSTRUCT lpCIS)
{
    const auto* a = ComparedItem(mixin, box, lpCIS->itemID1, lpCIS->itemData1);
    const auto* b = ComparedItem(mixin, box, lpCIS->itemID2, lpCIS->itemData2);
    if (a == nullptr || b == nullptr)
        return 0;
    int result = a->m_strText.CompareNoCase(b->m_strText);
    return result < 0 ? -1 : result > 0 ? 1 : 0;
}

int CMyListBox::CompareItem(LPCOMPAREITEMSTRUCT lpCIS) { return CompareOwnItems(*this, CListOrComboRef(this), lpCIS); }

int CMyListBox::VKeyToItem(UINT nKey, UINT nIndex)
{
    UNUSED(nKey);
    UNUSED(nIndex);
    // -1 tells the list box to carry out its default action for the key.
    return -1;
}

// Looks for the next item starting with the typed character, ignoring case. With the caret on 4 in
// a list of ten, items 5 to 9 are tried. A found index makes the list box act on that item, and -2
// tells it that the key is dealt with, so the selection stays.
int CMyListBox::CharToItem(UINT nKey, UINT nIndex)
{
    UNUSED(nIndex);
    CListOrComboRef box(this);
    char wanted = CharLower1252(static_cast<char>(nKey));
    int count = box.GetCount();
    for (int i = GetCaretIndex() + 1; i < count; ++i) {
        const CListBoxOrComboBoxMixin::CItem* item = box.GetOwnItem(i);
        if (item == nullptr || item->m_strText.IsEmpty())
            continue;
        if (CharLower1252(item->m_strText[0]) == wanted)
            return i;
    }
    return -2;
}

BOOL CMyListBox::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    // DrawItem paints just the rows. This gives the area below the last row of a disabled list the
    // same button-face colour.
    if (message == WM_CTLCOLORLISTBOX && (GetStyle() & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE)) &&
        !IsWindowEnabled()) {
        CDC* pDC = CDC::FromHandle(reinterpret_cast<HDC>(wParam));
        pDC->SetTextColor(GetSystemColour(COLOR_GRAYTEXT));
        pDC->SetBkColor(GetSystemColour(COLOR_BTNFACE));
        if (pResult != nullptr)
            *pResult = reinterpret_cast<LRESULT>(GetColourBrush(COLOR_BTNFACE));
        return TRUE;
    }
    if (message == WM_CHARTOITEM || message == WM_VKEYTOITEM) {
        // CharToItem searches the own items, so a list without them leaves its keys to the base
        // class.
        if (!m_bOwnItems)
            return CListBox::OnChildNotify(message, wParam, lParam, pResult);
        int answer = message == WM_CHARTOITEM ? CharToItem(LOWORD(wParam), HIWORD(wParam))
                                              : VKeyToItem(LOWORD(wParam), HIWORD(wParam));
        if (pResult != nullptr)
            *pResult = answer;
        return TRUE;
    }
    if (message == WM_COMMAND) {
        UINT code = HIWORD(wParam);
        if (code == LBN_SELCHANGE) {
            // FALSE lets the parent receive the selection change too, after the dependent controls
            // have been updated. For a double-click the handler's own result decides that.
            m_depCtrls.Update();
            return FALSE;
        }
        if (code == LBN_DBLCLK)
            return m_depCtrls.RunDoubleClickHandler();
    }
    UNUSED(lParam);
    return CListBox::OnChildNotify(message, wParam, lParam, pResult);
}

int CMyListBox::AddString(const char* text, int image) { return CListOrComboRef(this).AddString(text, image); }

int CMyListBox::InsertString(int index, const char* text, int image)
{
    return CListOrComboRef(this).InsertString(index, text, image);
}

DWORD_PTR CMyListBox::GetItemData(int index) const
{
    return CListOrComboRef(const_cast<CMyListBox*>(this)).GetItemData(index);
}

int CMyListBox::SetItemData(int index, DWORD_PTR data) { return CListOrComboRef(this).SetItemData(index, data); }

// The text is fetched through CListOrComboRef because a window created without LBS_HASSTRINGS has
// no strings to return.
void CMyListBox::GetItemText(int index, CString& text) const
{
    text = CListOrComboRef(const_cast<CMyListBox*>(this)).GetItemText(index);
}

int CMyListBox::GetItemTextLength(int index) const
{
    return CListOrComboRef(const_cast<CMyListBox*>(this)).GetItemTextLength(index);
}

int CMyListBox::FindString(int start, const char* text) const
{
    return CListOrComboRef(const_cast<CMyListBox*>(this)).FindString(start, text);
}

int CMyListBox::FindStringExact(int start, const char* text) const
{
    return CListOrComboRef(const_cast<CMyListBox*>(this)).FindStringExact(start, text);
}

int CMyListBox::SelectString(int start, const char* text) { return CListOrComboRef(this).SelectString(start, text); }

void CMyListBox::ResetContent() { CListOrComboRef(this).ResetContent(); }

CString CMyListBox::GetSelectedText() const { return CListOrComboRef(const_cast<CMyListBox*>(this)).GetSelectedText(); }

void CMyListBox::EnsureVisible(int index) { EnsureListBoxItemVisible(this, index); }

// Scrolls no further than needed. With a client height of 100 and rows of 16, six whole rows fit.
// From top row 2, rows 2 to 7 are visible, so index 7 changes nothing and index 10 sets the top to
// 5. An index above the top becomes the first row. The item's height is taken for all rows, so the
// count is exact when the rows are equally high.
void EnsureListBoxItemVisible(CWnd* listBox, int index)
{
    if (listBox == nullptr || index < 0)
        return;
    // A failed query returns -1, and the lower limit of 1 keeps the division below valid. The same
    // limit on the row count makes a list shorter than one row scroll the item itself to the top.
    int height = max(1, static_cast<int>(listBox->SendMessage(LB_GETITEMHEIGHT, static_cast<WPARAM>(index))));
    CRect client;
    listBox->GetClientRect(&client);
    int visible = max(1, client.Height() / height);
    int top = static_cast<int>(listBox->SendMessage(LB_GETTOPINDEX));
    if (index < top)
        listBox->SendMessage(LB_SETTOPINDEX, static_cast<WPARAM>(index));
    else if (index >= top + visible)
        listBox->SendMessage(LB_SETTOPINDEX, static_cast<WPARAM>(index - visible + 1));
}
