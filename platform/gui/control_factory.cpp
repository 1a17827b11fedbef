#include "platform/gui/controls_qt.h"

#include "platform/gui/dc_qt.h"
#include "platform/gui/sys_colors.h"

#include <QPainter>

#include <cstring>

ControlImpl* AfxCreateControlImpl(const std::string& className, WindowRecord& rec)
{
    if (className == "BUTTON")
        return AfxCreateButtonImpl(rec);
    if (className == "EDIT")
        return AfxCreateEditImpl(rec);
    if (className == "STATIC")
        return AfxCreateStaticImpl(rec);
    if (className == "LISTBOX")
        return AfxCreateListBoxImpl(rec);
    if (className == "COMBOBOX")
        return AfxCreateComboBoxImpl(rec);
    if (className == "SCROLLBAR")
        return AfxCreateScrollBarImpl(rec);
    return AfxCreateCommonControlImpl(className, rec);
}

QColor AfxSysQColor(int index)
{
    COLORREF colour = ::GetSysColor(index);
    return QColor(GetRValue(colour), GetGValue(colour), GetBValue(colour));
}

QString AfxMnemonicText(const CString& text, bool noPrefix)
{
    QString s = AfxToQString(text);
    if (noPrefix)
        s.replace("&", "&&");
    return s;
}

LRESULT AfxCopyText(const CString& text, WPARAM cchMax, LPARAM buffer)
{
    if (cchMax == 0 || buffer == 0)
        return 0;
    auto* buf = reinterpret_cast<LPTSTR>(buffer);
    int n = std::min<int>(text.GetLength(), static_cast<int>(cchMax) - 1);
    std::memcpy(buf, static_cast<LPCTSTR>(text), static_cast<size_t>(n));
    buf[n] = '\0';
    return n;
}

void AfxNotifyParent(WindowRecord& rec, UINT code)
{
    if (rec.parent == nullptr)
        return;
    ::SendMessage(rec.parent, WM_COMMAND, MAKEWPARAM(rec.id, code), reinterpret_cast<LPARAM>(rec.hwnd));
}

LRESULT AfxNotifyParentNM(WindowRecord& rec, NMHDR* hdr)
{
    if (rec.parent == nullptr)
        return 0;
    hdr->hwndFrom = rec.hwnd;
    hdr->idFrom = rec.id;
    return ::SendMessage(rec.parent, WM_NOTIFY, rec.id, reinterpret_cast<LPARAM>(hdr));
}

// ---------------------------------------------------------------- owner-drawn items
int OwnerDrawDelegate::FixedHeight() const
{
    if (m_fixedHeight > 0)
        return m_fixedHeight;
    WindowRecord* rec = AfxFindWindowRecord(m_hWnd);
    if (rec == nullptr)
        return 16;
    MEASUREITEMSTRUCT mis{m_ctlType, rec->id, 0, 0, 16, 0};
    ::SendMessage(rec->parent, WM_MEASUREITEM, rec->id, reinterpret_cast<LPARAM>(&mis));
    const_cast<OwnerDrawDelegate*>(this)->m_fixedHeight = static_cast<int>(mis.itemHeight);
    return m_fixedHeight;
}

QSize OwnerDrawDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    int row = index.row();
    int width = option.rect.width();
    if (!m_variable)
        return QSize(width, FixedHeight());
    WindowRecord* rec = AfxFindWindowRecord(m_hWnd);
    if (rec == nullptr || row < 0 || row >= static_cast<int>(m_items->size()))
        return QSize(width, 16);
    ListItem& it = (*m_items)[static_cast<size_t>(row)];
    if (it.height <= 0) {
        MEASUREITEMSTRUCT mis{m_ctlType, rec->id, static_cast<UINT>(row), 0, 16, it.data};
        ::SendMessage(rec->parent, WM_MEASUREITEM, rec->id, reinterpret_cast<LPARAM>(&mis));
        it.height = static_cast<int>(mis.itemHeight);
    }
    return QSize(width, it.height);
}

void OwnerDrawDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    WindowRecord* rec = AfxFindWindowRecord(m_hWnd);
    if (rec == nullptr)
        return;
    UINT state = ((option.state & QStyle::State_Selected) ? ODS_SELECTED : 0) |
                 ((option.state & QStyle::State_HasFocus) ? ODS_FOCUS : 0) |
                 ((rec->style & WS_DISABLED) ? ODS_DISABLED : 0);
    // the widget painted: a combo box's dropped list, not the combo box, whose height
    // would cut off the text of every item below the first
    QWidget* painted = const_cast<QWidget*>(option.widget);
    DrawItem(painter, painted != nullptr ? painted : qobject_cast<QWidget*>(parent()), option.rect, index.row(), state);
}

void OwnerDrawDelegate::DrawItem(QPainter* painter, QWidget* widget, const QRect& rect, int row, UINT state) const
{
    WindowRecord* rec = AfxFindWindowRecord(m_hWnd);
    if (rec == nullptr || row < -1 || row >= static_cast<int>(m_items->size()))
        return;
    painter->save();
    HDC hdc = QtCreateHdcForControl(painter, widget, m_hWnd);
    DRAWITEMSTRUCT dis{};
    dis.CtlType = m_ctlType;
    dis.CtlID = rec->id;
    dis.itemID = static_cast<UINT>(row);
    dis.itemAction = ODA_DRAWENTIRE;
    dis.itemState = state;
    dis.hwndItem = rec->hwnd;
    dis.hDC = hdc;
    dis.rcItem = RECT{rect.left(), rect.top(), rect.left() + rect.width(), rect.top() + rect.height()};
    dis.itemData = row >= 0 ? (*m_items)[static_cast<size_t>(row)].data : 0;
    ::SendMessage(rec->parent, WM_DRAWITEM, rec->id, reinterpret_cast<LPARAM>(&dis));
    QtReleaseHdc(hdc);
    painter->restore();
}
