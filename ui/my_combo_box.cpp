/*
 * Runs a combo box whose items can be the program's own objects, which Windows then neither draws
 * nor compares itself. The item methods wrap the control in a temporary CListOrComboRef, which
 * does the real work for them. Notifications sent to the parent come back through OnChildNotify: a
 * new selection updates the dependent controls, a double click runs their handler, and dropping
 * down a blank editable combo posts a message that selects the default text.
 */
#include "ui/my_combo_box.h"

#include "ui/my_list_box.h"
#include "ui/system_colours.h"
#include "ui/ui_globals.h"

IMPLEMENT_DYNAMIC(CMyComboBox, CComboBox)

int CompareOwnItems(const CListBoxOrComboBoxMixin& mixin, CListOrComboRef box, LPCOMPAREITEMSTRUCT lpCIS);

BEGIN_MESSAGE_MAP(CMyComboBox, CComboBox)
    ON_MESSAGE(WM_SELECT_DEFAULT_TEXT, &CMyComboBox::OnSelectDefaultText)
END_MESSAGE_MAP()

CMyComboBox::CMyComboBox() : m_nMaxVisibleItems(25), m_bAutoDelete(FALSE) { m_depCtrls.m_pComboBox = this; }

CMyComboBox::~CMyComboBox() = default;

BOOL CMyComboBox::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    // Own items need CBS_HASSTRINGS off, so that Windows keeps just a value per item and asks
    // MeasureItem and CompareItem about it. These styles are fixed at creation, so m_bOwnItems
    // must be set before this call.
    if (m_bOwnItems) {
        dwStyle |= CBS_OWNERDRAWVARIABLE;
        dwStyle &= ~static_cast<DWORD>(CBS_HASSTRINGS);
    }
    if (!CComboBox::Create(dwStyle, rect, pParentWnd, nID))
        return FALSE;
    ApplyControlFont(this);
    return TRUE;
}

void CMyComboBox::PostNcDestroy()
{
    // The base cleanup comes first because the object may be gone after the next statement;
    // nothing may touch a member after the delete.
    CComboBox::PostNcDestroy();
    if (m_bAutoDelete)
        delete this;
}

void CMyComboBox::DrawItem(LPDRAWITEMSTRUCT lpDIS)
{
    // Windows passes item -1 when there is no item to draw, as in an empty combo; unsigned itemID
    // shows it as a huge number, hence the cast.
    if (static_cast<int>(lpDIS->itemID) < 0)
        return;
    CDC* pDC = CDC::FromHandle(lpDIS->hDC);
    BOOL disabled = !IsWindowEnabled();
    BOOL selected = (lpDIS->itemState & ODS_SELECTED) != 0;
    COLORREF background = GetSystemColour(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW);
    COLORREF text = GetSystemColour(disabled ? COLOR_GRAYTEXT : selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT);
    DrawOwnListItem(pDC, lpDIS->rcItem, CListOrComboRef(this).GetOwnItem(static_cast<int>(lpDIS->itemID)),
                    m_strDisplaySuffix, text, background, disabled);
    if (lpDIS->itemState & ODS_FOCUS)
        pDC->DrawFocusRect(&lpDIS->rcItem);
}

void CMyComboBox::MeasureItem(LPMEASUREITEMSTRUCT lpMIS)
{
    lpMIS->itemHeight = static_cast<UINT>(MeasureOwnItemHeight(this));
}

int CMyComboBox::CompareItem(LPCOMPAREITEMSTRUCT lpCIS) { return CompareOwnItems(*this, CListOrComboRef(this), lpCIS); }

BOOL CMyComboBox::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    if (message == WM_COMMAND) {
        UINT code = HIWORD(wParam);
        if (code == CBN_SELCHANGE) {
            // FALSE lets the notification travel on, so the parent's own selection handler still
            // runs, after the dependent controls are up to date.
            m_depCtrls.Update();
            return FALSE;
        }
        if (code == CBN_DBLCLK)
            return m_depCtrls.RunDoubleClickHandler();
        if (code == CBN_DROPDOWN) {
            // The low two style bits hold the combo's kind; just CBS_DROPDOWN has both an edit
            // part and a list that drops. Text of blanks alone counts as empty, and the selection
            // is posted so that it happens after this notification has returned.
            if ((GetStyle() & 0x3) == CBS_DROPDOWN && !m_strDefaultText.IsEmpty()) {
                CString text;
                GetWindowText(text);
                text.Trim();
                if (text.IsEmpty())
                    PostMessage(WM_SELECT_DEFAULT_TEXT);
            }
            return TRUE;
        }
    }
    return CComboBox::OnChildNotify(message, wParam, lParam, pResult);
}

LRESULT CMyComboBox::OnSelectDefaultText(WPARAM, LPARAM)
{
    SelectString(-1, m_strDefaultText);
    return 0;
}

int CMyComboBox::AddString(const char* text, int image) { return CListOrComboRef(this).AddString(text, image); }

int CMyComboBox::InsertString(int index, const char* text, int image)
{
    return CListOrComboRef(this).InsertString(index, text, image);
}

DWORD_PTR CMyComboBox::GetItemData(int index) const
{
    return CListOrComboRef(const_cast<CMyComboBox*>(this)).GetItemData(index);
}

int CMyComboBox::SetItemData(int index, DWORD_PTR data) { return CListOrComboRef(this).SetItemData(index, data); }

void CMyComboBox::GetItemText(int index, CString& text) const
{
    text = CListOrComboRef(const_cast<CMyComboBox*>(this)).GetItemText(index);
}

int CMyComboBox::FindString(int start, const char* text) const
{
    return CListOrComboRef(const_cast<CMyComboBox*>(this)).FindString(start, text);
}

int CMyComboBox::FindStringExact(int start, const char* text) const
{
    return CListOrComboRef(const_cast<CMyComboBox*>(this)).FindStringExact(start, text);
}

int CMyComboBox::SelectString(int start, const char* text) { return CListOrComboRef(this).SelectString(start, text); }

// Returns the index now selected, or -1 when the list is empty; an unknown text selects item 0.
int CMyComboBox::SelectStringOrFirst(const char* text)
{
    int index = SelectString(-1, text);
    if (index < 0 && GetCount() > 0) {
        SetCurSel(0);
        index = 0;
    }
    return index;
}

void CMyComboBox::ResetContent() { CListOrComboRef(this).ResetContent(); }

CString CMyComboBox::GetSelectedText() const
{
    return CListOrComboRef(const_cast<CMyComboBox*>(this)).GetSelectedText();
}
