/*
 * Moves values between a dialog's variables and its controls, in the direction given by
 * m_bSaveAndValidate. The attaching functions act while the control object has no window yet, so
 * repeated exchanges do not attach twice. Most of the value functions then find the toolkit object
 * by its dialog id and leave the variable alone or fall back to a plain control if there is none,
 * so attaching must come first in DoDataExchange. Colour buttons and spin controls have no id
 * here: they are the window directly after their field in the template's order.
 */
#include "ui/my_data_exchange.h"

#include "foundation/named_colours.h"
#include "foundation/string_splitting.h"
#include "platform/gui/combo_box.h"
#include "platform/gui/common_controls.h"
#include "platform/gui/data_exchange.h"
#include "platform/gui/image_list.h"
#include "platform/gui/list_box.h"
#include "platform/gui/window_api.h"
#include "platform/gui/window_styles.h"
#include "ui/colour_button.h"
#include "ui/date_button.h"
#include "ui/font_sel_combo_box.h"
#include "ui/list_or_combo_ref.h"
#include "ui/message_box.h"
#include "ui/my_combo_box.h"
#include "ui/my_edit.h"
#include "ui/my_list_box.h"
#include "ui/my_tree_ctrl.h"
#include "ui/ui_globals.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Looks just among objects attached for good. A temporary wrapper would have the plain CWnd type,
// so the callers' dynamic_cast could not tell a toolkit control from it.
CWnd* DialogItem(CDataExchange* pDX, int id)
{
    HWND item = ::GetDlgItem(pDX->m_pDlgWnd->GetSafeHwnd(), id);
    return item != nullptr ? CWnd::FromHandlePermanent(item) : nullptr;
}

void SetControlFont(CWnd& control)
{
    if (g_pDialogFont != nullptr)
        control.SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(g_pDialogFont->GetSafeHandle()), TRUE);
}

// Selection of a text after loading: the exact item, else the editable
// combo's edit part, else the fallback item.
void SelectLoadedText(CDataExchange* pDX, HWND box, CListOrComboRef ref, const CString& text, int fallback, BOOL combo)
{
    // Starting at -1 searches the whole list from its first item.
    int index = ref.FindStringExact(-1, text);
    if (index >= 0) {
        ref.SetCurSel(index);
        return;
    }
    // A drop-down list has no edit part to hold a text missing from its items, so it goes on to
    // the fallback.
    if (combo && (::GetWindowLong(box, GWL_STYLE) & 0x3) != CBS_DROPDOWNLIST) {
        HWND edit = ::GetDlgItem(box, 1001);
        ::SetWindowText(edit != nullptr ? edit : box, text);
        return;
    }
    // With a fallback of -1, or an empty list, the selection stays as it is.
    if (fallback >= 0 && fallback < ref.GetCount())
        ref.SetCurSel(0);
    (void)pDX;
}

} // namespace

void DDX_MyControl(CDataExchange* pDX, int id, CWnd& control)
{
    if (control.GetSafeHwnd() == nullptr)
        DDX_Control(pDX, id, control);
}

void DDX_MyListBox(CDataExchange* pDX, int id, CMyListBox& box)
{
    // Must be read before attaching; afterwards the handle no longer tells a first exchange from a
    // later one.
    BOOL attaching = box.GetSafeHwnd() == nullptr;
    DDX_MyControl(pDX, id, box);
    if (attaching && box.GetSafeHwnd() != nullptr)
        SetControlFont(box);
}

namespace {

// A combo of the dialog template with own items is created again as a
// variable owner-drawn combo, tall enough for its dropped list to show
// its items; it keeps its place in the tab order.
void RecreateOwnItemsCombo(CMyComboBox& box, int id)
{
    // Whatever the new window takes over has to be read before DestroyWindow. Items already in the
    // template's combo are lost with it, so the box must be filled after it is attached.
    DWORD style = box.GetStyle();
    // The previous sibling marks the place in the tab order; without one the new combo goes to the
    // front.
    CWnd* before = box.GetWindow(GW_HWNDPREV);
    HWND hBefore = before != nullptr ? before->GetSafeHwnd() : nullptr;
    CWnd* parent = box.GetParent();
    CRect rect;
    box.GetWindowRect(&rect);
    parent->ScreenToClient(&rect);
    int itemHeight = MeasureOwnItemHeight(&box);
    // A combo's creation height includes its dropped list: 25 items of 16 pixels ask for 400, cut
    // to the work area's height if that is smaller.
    int visible = box.m_nMaxVisibleItems > 0 ? box.m_nMaxVisibleItems : 25;
    // Destroying the window frees the C++ object from its handle, so the same object can take the
    // new one.
    box.DestroyWindow();
    // No taller than the desktop's work area: the list never reaches under a panel.
    rect.bottom = rect.top + min(itemHeight * visible, GetDesktopWorkArea().Height());
    // Fixed and variable owner drawing exclude each other, so the fixed bit has to go.
    style = (style & ~static_cast<DWORD>(CBS_OWNERDRAWFIXED)) | CBS_OWNERDRAWVARIABLE | WS_VSCROLL;
    if (!box.Create(style, rect, parent, static_cast<UINT>(id)))
        return;
    ::SetWindowPos(box.GetSafeHwnd(), hBefore != nullptr ? hBefore : HWND_TOP, rect.left, rect.top, rect.Width(),
                   rect.Height(), SWP_SHOWWINDOW);
}

} // namespace

void DDX_MyComboBox(CDataExchange* pDX, int id, CMyComboBox& box)
{
    BOOL attaching = box.GetSafeHwnd() == nullptr;
    DDX_MyControl(pDX, id, box);
    // Later exchanges stop here and keep the window and items made the first time.
    if (!attaching || box.GetSafeHwnd() == nullptr)
        return;
    SetControlFont(box);
    if (box.m_bOwnItems)
        RecreateOwnItemsCombo(box, id);
}

void DDX_FontSelCombo(CDataExchange* pDX, int id, CFontSelComboBox& box, CString& faceName, BOOL fixedPitchOnly)
{
    DDX_MyComboBox(pDX, id, box);
    if (pDX->m_bSaveAndValidate) {
        faceName = box.GetSelectedFaceName();
        return;
    }
    // The list is filled just while it is empty, so a different fixedPitchOnly in a later exchange
    // has no effect.
    if (box.GetCount() == 0) {
        box.m_bFixedPitchOnly = fixedPitchOnly;
        box.FillFonts();
    }
    // A face name that is not in the list selects the first font instead.
    box.SelectStringOrFirst(faceName);
}

void DDX_ListSelText(CDataExchange* pDX, int id, CString& text, int fallback)
{
    HWND box = pDX->PrepareCtrl(id);
    CMyListBox* own = dynamic_cast<CMyListBox*>(DialogItem(pDX, id));
    // An own list is read here but loaded further down; a plain one goes through DDX_LBString in
    // both directions.
    if (own != nullptr && pDX->m_bSaveAndValidate) {
        int selected = own->GetCurSel();
        text.Empty();
        if (selected >= 0)
            own->GetItemText(selected, text);
    } else if (own == nullptr) {
        DDX_LBString(pDX, id, text);
    }
    // On loading, this trims the caller's variable too, so that the exact search is not defeated
    // by blanks around the text.
    text.Trim();
    if (pDX->m_bSaveAndValidate)
        return;
    if (own != nullptr)
        SelectLoadedText(pDX, box, CListOrComboRef(own), text, fallback, FALSE);
    else {
        CListBox* plain = static_cast<CListBox*>(CWnd::FromHandle(box));
        // DDX_LBString selects by prefix, so "Red" could have picked "Reddish"; the exact search
        // corrects that when "Red" itself is in the list.
        int index = plain->FindStringExact(-1, text);
        if (index >= 0)
            plain->SetCurSel(index);
        else if (fallback >= 0 && fallback < plain->GetCount())
            plain->SetCurSel(0);
    }
}

void DDX_ComboSelText(CDataExchange* pDX, int id, CString& text, int fallback)
{
    HWND box = pDX->PrepareCtrl(id);
    CMyComboBox* own = dynamic_cast<CMyComboBox*>(DialogItem(pDX, id));
    // A toolkit combo without own items still keeps its strings in Windows, so the standard
    // exchange serves it; just own items need their text fetched by index.
    BOOL ownItems = own != nullptr && own->m_bOwnItems;
    if (ownItems && pDX->m_bSaveAndValidate) {
        int selected = own->GetCurSel();
        text.Empty();
        if (selected >= 0)
            own->GetItemText(selected, text);
    } else if (!ownItems) {
        DDX_CBString(pDX, id, text);
    }
    text.Trim();
    if (pDX->m_bSaveAndValidate)
        return;
    if (own != nullptr) {
        SelectLoadedText(pDX, box, CListOrComboRef(own), text, fallback, TRUE);
        return;
    }
    CComboBox* plain = static_cast<CComboBox*>(CWnd::FromHandle(box));
    int index = plain->FindStringExact(-1, text);
    if (index >= 0)
        plain->SetCurSel(index);
    else if ((::GetWindowLong(box, GWL_STYLE) & 0x3) != CBS_DROPDOWNLIST)
        plain->SetWindowText(text);
    else if (fallback >= 0 && fallback < plain->GetCount())
        plain->SetCurSel(0);
}

void DDX_TreeSelText(CDataExchange* pDX, int id, CMyTreeCtrl& tree, CString& text, const char* label, BOOL required)
{
    pDX->PrepareCtrl(id);
    if (!pDX->m_bSaveAndValidate) {
        tree.SelectItemByText(text, 0);
        return;
    }
    HTREEITEM selected = tree.GetSelectedItem();
    if (required) {
        // A required choice must be a leaf: a selected branch with children counts as no choice.
        // The text is emptied before the check, so a failed exchange does not keep the old one.
        text.Empty();
        if (selected != nullptr && tree.GetChildItem(selected) == nullptr)
            text = tree.GetSelectedItemText();
        if (text.IsEmpty()) {
            ShowWarning(nullptr, 0, "Please select %s.", label != nullptr ? label : "");
            // Fail normally leaves by an exception, which makes UpdateData return FALSE.
            pDX->Fail();
        }
        return;
    }
    text = tree.GetSelectedItemText();
}

// Each item carries its offset from minimum as data, so the result does not depend on the item's
// place in the list. With a range of 5 to 8 the items carry 0 to 3: value 7 selects the item with
// 2, and saving that item gives 5 + 2 = 7.
void DDX_ComboIndexInRange(CDataExchange* pDX, int minimum, int maximum, int id, int& value, const CStringArray& texts,
                           const CUIntArray* images)
{
    HWND box = pDX->PrepareCtrl(id);
    CMyComboBox* own = dynamic_cast<CMyComboBox*>(DialogItem(pDX, id));
    if (own == nullptr)
        return;
    CListOrComboRef ref(own);
    BOOL valid = maximum >= minimum;
    if (pDX->m_bSaveAndValidate) {
        // A maximum below the minimum means there is nothing to choose: saving gives -1 and
        // loading selects nothing.
        if (!valid) {
            value = -1;
            return;
        }
        int selected = ref.GetCurSel();
        // With no selection the result is the minimum, not an error.
        value = selected < 0 ? minimum : minimum + static_cast<int>(ref.GetItemData(selected));
        return;
    }
    if (ref.GetCount() == 0) {
        CDWordArray data;
        for (int i = 0; i <= maximum - minimum; ++i)
            data.Add(static_cast<DWORD>(i));
        ref.Fill(&texts, images, nullptr, nullptr, nullptr, &data, nullptr);
    }
    // std::clamp requires its bounds in order, hence the test. A value outside the range shows the
    // nearest end, while the variable itself changes just on saving.
    if (valid)
        ref.SelectByData(-1, static_cast<DWORD_PTR>(std::clamp(value, minimum, maximum) - minimum));
    (void)box;
}

// The texts stand for consecutive values from minimum on: with minimum 1, "Left,Right" offers 1
// and 2.
void DDX_ComboChoice(CDataExchange* pDX, int minimum, int maximum, int id, int& value, const char* texts,
                     const char* images)
{
    CStringArray parts;
    SplitString(texts, &parts, ",", SPLIT_TRIM, 0, '(', ')');
    CUIntArray numbers;
    if (images != nullptr) {
        CStringArray imageParts;
        SplitString(images, &imageParts, ",", SPLIT_TRIM, 0, '(', ')');
        // An image entry that is not a number becomes 0.
        for (int i = 0; i < imageParts.GetSize(); ++i)
            numbers.Add(static_cast<UINT>(atoi(imageParts[i])));
    }
    DDX_ComboIndexInRange(pDX, minimum, maximum, id, value, parts, images != nullptr ? &numbers : nullptr);
}

void DDX_ComboValue(CDataExchange* pDX, int id, int& value, const CDWordArray& values, const CStringArray& texts,
                    const CUIntArray* images)
{
    pDX->PrepareCtrl(id);
    CMyComboBox* own = dynamic_cast<CMyComboBox*>(DialogItem(pDX, id));
    if (own == nullptr)
        return;
    CListOrComboRef ref(own);
    if (pDX->m_bSaveAndValidate) {
        int selected = ref.GetCurSel();
        // Without a selection the first value is taken; if there are no values either, the
        // variable keeps what it had.
        if (selected >= 0)
            value = static_cast<int>(ref.GetItemData(selected));
        else if (values.GetSize() > 0)
            value = static_cast<int>(values[0]);
        return;
    }
    if (ref.GetCount() == 0)
        ref.Fill(&texts, images, nullptr, nullptr, nullptr, &values, nullptr);
    // The data was stored as a DWORD, so the value is cut to one before widening. Otherwise -1
    // would become a 64-bit value of all ones and never match the stored 0xFFFFFFFF.
    ref.SelectByData(-1, static_cast<DWORD_PTR>(static_cast<DWORD>(value)));
}

void DDX_ColourButton(CDataExchange* pDX, int editId, CColourButton& button, const char* helpText,
                      const char* defaultText)
{
    if (button.GetSafeHwnd() != nullptr)
        return;
    HWND edit = ::GetDlgItem(pDX->m_pDlgWnd->GetSafeHwnd(), editId);
    // The control that becomes the button must directly follow the edit in the template, or
    // another window is taken over.
    HWND next = edit != nullptr ? ::GetWindow(edit, GW_HWNDNEXT) : nullptr;
    if (next != nullptr)
        button.Attach(GetWindowToolTips(pDX->m_pDlgWnd), helpText, next, g_aCustomColours, defaultText);
}

void DDX_ColourValue(CDataExchange* pDX, int editId, COLORREF& colour)
{
    CWnd* edit = DialogItem(pDX, editId);
    // Both the edit and the button after it must already be attached as toolkit objects, so
    // DDX_ColourButton has to run earlier; otherwise the colour stays untouched.
    if (dynamic_cast<CMyEdit*>(edit) == nullptr)
        return;
    HWND next = ::GetWindow(edit->GetSafeHwnd(), GW_HWNDNEXT);
    CColourButton* button = next != nullptr ? dynamic_cast<CColourButton*>(CWnd::FromHandlePermanent(next)) : nullptr;
    if (button == nullptr)
        return;
    if (pDX->m_bSaveAndValidate)
        colour = button->GetColour();
    else
        button->SetColour(colour);
}

void DDX_RadioRange(CDataExchange* pDX, int minimum, int maximum, int id, int& value)
{
    // DDX_Radio counts buttons from 0. With a range of 3 to 5, value 4 checks button 1, and on
    // saving button 2 gives 5. When saving, DDX_Radio overwrites the position computed here.
    int position = std::clamp(value, minimum, maximum) - minimum;
    DDX_Radio(pDX, id, position);
    // DDX_Radio reports -1 when no button is checked, which becomes minimum - 1, a value outside
    // the range that callers can recognise.
    if (pDX->m_bSaveAndValidate)
        value = position < 0 ? minimum - 1 : minimum + position;
}

void DDX_TreeCtrlWithImageList(CDataExchange* pDX, int id, CMyTreeCtrl& tree)
{
    BOOL attaching = tree.GetSafeHwnd() == nullptr;
    DDX_MyControl(pDX, id, tree);
    CImageList* images = GetCommandImageList(FALSE);
    if (attaching && tree.GetSafeHwnd() != nullptr && tree.m_bUseImages && images != nullptr)
        tree.SetImageList(images->GetSafeHandle(), TVSIL_NORMAL);
}

// The spin control must directly follow the field in the template. The 32-bit message is used
// because UDM_SETRANGE holds just 16-bit limits.
LRESULT SetBuddySpinRange(CWnd* dialog, int id, int minimum, int maximum)
{
    HWND control = ::GetDlgItem(dialog->GetSafeHwnd(), id);
    HWND spin = control != nullptr ? ::GetWindow(control, GW_HWNDNEXT) : nullptr;
    if (spin == nullptr)
        return 0;
    return ::SendMessage(spin, UDM_SETRANGE32, static_cast<WPARAM>(minimum), static_cast<LPARAM>(maximum));
}

// Gives the zero-based position of the checked button in the group, or -1 if none is checked;
// labels between the buttons are not counted.
int GetCheckedRadioIndex(CWnd* firstRadio)
{
    if (firstRadio == nullptr)
        return -1;
    int position = 0;
    for (HWND window = firstRadio->GetSafeHwnd(); window != nullptr; window = ::GetWindow(window, GW_HWNDNEXT)) {
        // The next window with WS_GROUP starts another group. The first button usually has that
        // style itself, so it is exempt.
        if (window != firstRadio->GetSafeHwnd() && (::GetWindowLong(window, GWL_STYLE) & WS_GROUP))
            break;
        if (!(::SendMessage(window, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON))
            continue;
        if (::SendMessage(window, BM_GETCHECK, 0, 0) == BST_CHECKED)
            return position;
        ++position;
    }
    return -1;
}
