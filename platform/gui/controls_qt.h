// Private: pieces shared by the Qt implementations of the standard controls.
#pragma once

#include "platform/gui/window_table_qt.h"

#include <QStyledItemDelegate>

// Each control class has its factory; the table in control_factory.cpp maps
// class names to them.
ControlImpl* AfxCreateButtonImpl(WindowRecord& rec);
ControlImpl* AfxCreateEditImpl(WindowRecord& rec);
ControlImpl* AfxCreateStaticImpl(WindowRecord& rec);
ControlImpl* AfxCreateListBoxImpl(WindowRecord& rec);
ControlImpl* AfxCreateComboBoxImpl(WindowRecord& rec);
ControlImpl* AfxCreateScrollBarImpl(WindowRecord& rec);
// Common controls (progress, up-down, tab, tree, tooltip, toolbar, status
// bar); nullptr for a class name that is none of them (a plain window).
ControlImpl* AfxCreateToolBarImpl(WindowRecord& rec);
ControlImpl* AfxCreateTabImpl(WindowRecord& rec);
ControlImpl* AfxCreateStatusBarImpl(WindowRecord& rec);
ControlImpl* AfxCreateCommonControlImpl(const std::string& className, WindowRecord& rec);

// A system colour (COLOR_...) for Qt painting.
QColor AfxSysQColor(int index);

// Text with "&" mnemonics as Windows shows it, for Qt (which uses "&" too).
QString AfxMnemonicText(const CString& text, bool noPrefix);

// A label's mnemonic key came (through Qt's shortcuts): the focus goes to the
// control after the label in window order, as the dialog's own handling of the
// key (IsDialogMessage) does it.
void AfxActOnLabelMnemonic(HWND hLabel);

// Copies a CString into a caller's buffer of WM_GETTEXT-like messages.
LRESULT AfxCopyText(const CString& text, WPARAM cchMax, LPARAM buffer);

// The owner-draw messages reflected to a list or combo box object: its
// DrawItem, MeasureItem, CompareItem and DeleteItem. FALSE for others.
template <typename T>
BOOL AfxReflectOwnerDraw(T& control, UINT message, LPARAM lParam, LRESULT* pResult)
{
    switch (message) {
        case WM_DRAWITEM: control.DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam)); return TRUE;
        case WM_MEASUREITEM: control.MeasureItem(reinterpret_cast<LPMEASUREITEMSTRUCT>(lParam)); return TRUE;
        case WM_COMPAREITEM:
            if (pResult != nullptr)
                *pResult = control.CompareItem(reinterpret_cast<LPCOMPAREITEMSTRUCT>(lParam));
            return TRUE;
        case WM_DELETEITEM: control.DeleteItem(reinterpret_cast<LPDELETEITEMSTRUCT>(lParam)); return TRUE;
        default: return FALSE;
    }
}

// Items of list and combo boxes, kept beside the Qt model so that item data
// and texts are exactly what the program stored.
struct ListItem {
    CString text;
    ULONG_PTR data = 0;
    int height = 0; // owner-drawn variable items
};

// Paints and measures owner-drawn items of list and combo boxes by sending
// WM_MEASUREITEM and WM_DRAWITEM to the control's parent.
class OwnerDrawDelegate : public QStyledItemDelegate {
public:
    OwnerDrawDelegate(HWND hWnd, UINT ctlType, std::vector<ListItem>* items, QObject* parent)
        : QStyledItemDelegate(parent), m_hWnd(hWnd), m_ctlType(ctlType), m_items(items)
    {}
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    // Has the owner draw one item (-1 for none) into a rectangle of a widget.
    void DrawItem(QPainter* painter, QWidget* widget, const QRect& rect, int row, UINT state) const;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    // Height of fixed items, asked once of the owner.
    int FixedHeight() const;
    int m_fixedHeight = 0;
    bool m_variable = false;

private:
    HWND m_hWnd;
    UINT m_ctlType;
    std::vector<ListItem>* m_items;
};
