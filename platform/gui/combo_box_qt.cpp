/*
 * Implements the combo box window class on a Qt QComboBox. Messages such as those sent by
 * CComboBox end in ComboBoxImpl::DefProc, which keeps the items in m_items and repeats each
 * insertion and removal in the Qt widget, so the two lists must keep the same length and order.
 * What the user does travels the other way: Qt signals and the popup overrides of NotifyingCombo
 * become CBN_ notifications to the parent. A handler there may destroy the window, so its
 * existence is tested again before a further step.
 */
#include "platform/gui/combo_box.h"
#include "platform/gui/controls_qt.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QProxyStyle>
#include <QStyleOptionComboBox>
#include <QStylePainter>

#include <algorithm>
#include <cstring>

IMPLEMENT_DYNAMIC(CComboBox, CWnd)

namespace {

// A drop-down list opens below its field (above it where the screen has no room below),
// as high as the window was made, as on Windows; not over the field, as high as the
// screen, as some styles open it.
class DropBelowFieldStyle : public QProxyStyle {
public:
    // With the hint at 0 Qt also honours the limit set by setMaxVisibleItems, which
    // FitRowsToDroppedHeight relies on; with a nonzero hint Qt ignores it for a box that is not
    // editable.
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override
    {
        if (hint == SH_ComboBox_Popup)
            return 0;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

// One for every combo box, kept for the program's life: a combo box whose window goes
// after the application object still has its style.
QStyle* DropBelowField()
{
    // QWidget::setStyle takes no ownership, so a combo box that is destroyed leaves the shared
    // style in place for the others.
    static QStyle* const style = new DropBelowFieldStyle;
    return style;
}

// Tells the parent when the list opens and closes. The selection field of
// an owner-drawn drop-down list is drawn by the owner, as its rows are.
class NotifyingCombo : public QComboBox {
public:
    explicit NotifyingCombo(HWND h) : m_hWnd(h) {}
    // Set only for an owner-drawn box; while it is null Qt paints the field.
    OwnerDrawDelegate* m_ownerDraw = nullptr;
    // The height the window was given, the dropped list included (0: not given yet).
    int m_droppedHeight = 0;
    // The parent hears of the opening first, so a handler that fills the list at that moment has
    // its items counted when the rows are fitted. If the handler destroyed the window, nothing is
    // opened.
    void showPopup() override
    {
        Notify(CBN_DROPDOWN);
        if (AfxFindWindowRecord(m_hWnd) == nullptr)
            return;
        FitRowsToDroppedHeight();
        QComboBox::showPopup();
    }
    // The list is closed before the parent is told, so a CBN_CLOSEUP handler finds it already
    // hidden.
    void hidePopup() override
    {
        QComboBox::hidePopup();
        Notify(CBN_CLOSEUP);
    }

protected:
    void paintEvent(QPaintEvent* e) override
    {
        // An editable box shows a line edit in its field, so even an owner-drawn one is painted by
        // Qt there.
        if (m_ownerDraw == nullptr || isEditable()) {
            QComboBox::paintEvent(e);
            return;
        }
        QStylePainter painter(this);
        QStyleOptionComboBox option;
        initStyleOption(&option);
        // Text and icon are removed so that the style draws only the frame and the arrow, and the
        // owner's drawing does not land on top of Qt's.
        option.currentText.clear();
        option.currentIcon = QIcon();
        painter.drawComplexControl(QStyle::CC_ComboBox, option);
        QRect field = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
        // The field is marked selected while the box has the focus. The index passed on is -1 when
        // nothing is chosen.
        UINT state = ODS_COMBOBOXEDIT | (hasFocus() ? ODS_SELECTED | ODS_FOCUS : 0) | (!isEnabled() ? ODS_DISABLED : 0);
        m_ownerDraw->DrawItem(&painter, this, field, currentIndex(), state);
    }

private:
    void Notify(UINT code)
    {
        // Until the record is marked as created nothing is sent, so setting up the control does
        // not reach the parent's handlers.
        if (WindowRecord* rec = AfxFindWindowRecord(m_hWnd))
            if (rec->created)
                AfxNotifyParent(*rec, code);
    }
    // The list shows the rows that fit in the height the window was given below its
    // field; a combo box given no room for a list keeps the toolkit's usual number.
    void FitRowsToDroppedHeight()
    {
        // The room is the given height less the field. A box made 120 high with a field of 20 has
        // room for 100; rows of 30 add up to 30, 60, 90 and 120, so three rows are shown and the
        // rest are scrolled to.
        const int room = m_droppedHeight - height();
        if (room <= 0 || count() == 0)
            return;
        int rows = 0;
        int used = 0;
        while (rows < count()) {
            // The minimum of 1 covers a row for which the view gives no height (-1). The first row
            // counts even when it is taller than the room, so the limit is at least one row.
            used += std::max(1, view()->sizeHintForRow(rows));
            if (used > room && rows > 0)
                break;
            ++rows;
        }
        setMaxVisibleItems(rows);
    }
    // Held as a handle and not as a pointer to the record, so each use can find out whether the
    // window still exists.
    HWND m_hWnd;
};

class ComboBoxImpl : public ControlImpl {
public:
    explicit ComboBoxImpl(WindowRecord& rec) : m_style(rec.style)
    {
        m_combo = new NotifyingCombo(rec.hwnd);
        m_combo->setStyle(DropBelowField());
        // The low two bits hold the kind: 1 simple, 2 drop-down, 3 drop-down list. Only the first
        // two get an edit part; for a drop-down list lineEdit() stays null, which the code below
        // tests throughout.
        DWORD kind = rec.style & 3;
        m_combo->setEditable(kind == CBS_SIMPLE || kind == CBS_DROPDOWN);
        // By default Qt would add a typed text to its own list on Enter, and m_items would then
        // lack that row.
        m_combo->setInsertPolicy(QComboBox::NoInsert);
        m_combo->setFocusPolicy((rec.style & WS_TABSTOP) ? Qt::StrongFocus : Qt::ClickFocus);
        if (rec.style & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE)) {
            m_delegate = new OwnerDrawDelegate(rec.hwnd, ODT_COMBOBOX, &m_items, m_combo);
            m_delegate->m_variable = (rec.style & CBS_OWNERDRAWVARIABLE) != 0;
            m_combo->setItemDelegate(m_delegate);
            m_combo->m_ownerDraw = m_delegate;
        }
        HWND h = rec.hwnd;
        // Qt emits activated for a choice made by the user, even of the same item again, but not
        // for setCurrentIndex, so a selection made by the program sends no notification. The
        // lambda captures the handle and looks the record up when it runs.
        QObject::connect(m_combo, qOverload<int>(&QComboBox::activated), m_combo, [h](int) {
            WindowRecord* r = AfxFindWindowRecord(h);
            if (r == nullptr)
                return;
            AfxNotifyParent(*r, CBN_SELENDOK);
            if (::IsWindow(h))
                AfxNotifyParent(*r, CBN_SELCHANGE);
        });
        if (m_combo->lineEdit() != nullptr) {
            // The edit part keeps what was typed: a drop-down combo box completes nothing,
            // so a title typed as "Mr" is never stored as "Mrs".
            m_combo->setCompleter(nullptr);
            // Unlike textChanged, textEdited is not emitted by setText, so WM_SETTEXT and the
            // texts put back below do not notify the parent.
            QObject::connect(m_combo->lineEdit(), &QLineEdit::textEdited, m_combo, [h](const QString&) {
                WindowRecord* r = AfxFindWindowRecord(h);
                if (r == nullptr)
                    return;
                AfxNotifyParent(*r, CBN_EDITUPDATE);
                if (::IsWindow(h))
                    AfxNotifyParent(*r, CBN_EDITCHANGE);
            });
        }
    }

    QWidget* Widget() override { return m_combo; }

    bool OwnerDraw() const { return (m_style & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE)) != 0; }
    // An owner-drawn box without CBS_HASSTRINGS stores the caller's value in ListItem::data, and
    // the text of its items stays empty.
    bool HasStrings() const { return !OwnerDraw() || (m_style & CBS_HASSTRINGS); }
    int Count() const { return static_cast<int>(m_items.size()); }

    // Puts the item at the same place in m_items and in the widget and returns that place. An
    // index out of range appends: with 3 items, both -1 and 7 give 3.
    int InsertAt(int index, const ListItem& it)
    {
        if (index < 0 || index > Count())
            index = Count();
        // Qt selects the first item put into an empty combo box (and shows
        // it in the edit part); the combo box keeps having no selection, and
        // the edit part its text, until the program or the user chooses.
        bool hadSelection = CurSel() >= 0;
        QString typed = m_combo->lineEdit() != nullptr ? m_combo->lineEdit()->text() : QString();
        m_items.insert(m_items.begin() + index, it);
        ++m_programmatic;
        m_combo->insertItem(index, OwnerDraw() && !HasStrings() ? QString() : AfxToQString(it.text));
        if (!hadSelection && m_combo->currentIndex() >= 0) {
            m_combo->setCurrentIndex(-1);
            if (m_combo->lineEdit() != nullptr)
                m_combo->lineEdit()->setText(typed);
        }
        --m_programmatic;
        return index;
    }

    // The search wraps round and tries the item at startAfter last: with 4 items and startAfter 2
    // the order is 3, 0, 1, 2. A start out of range counts as -1, which begins at item 0. In the
    // prefix form an empty text matches the first item tried.
    int Find(int startAfter, const CString& text, bool exact) const
    {
        int n = Count();
        if (n == 0)
            return CB_ERR;
        int start = (startAfter < -1 || startAfter >= n) ? -1 : startAfter;
        for (int k = 1; k <= n; ++k) {
            int i = (start + k) % n;
            const CString& t = m_items[static_cast<size_t>(i)].text;
            if (exact ? t.CompareNoCase(text) == 0
                      : t.GetLength() >= text.GetLength() && t.Left(text.GetLength()).CompareNoCase(text) == 0)
                return i;
        }
        return CB_ERR;
    }

    int CurSel() const
    {
        // Qt keeps its current index while the user types over the text, so in an editable box the
        // index counts as a selection only while the field still shows that item.
        int i = m_combo->currentIndex();
        if (m_combo->isEditable() && i >= 0 && m_combo->currentText() != m_combo->itemText(i))
            return CB_ERR;
        return i;
    }

    // A negative index also empties the edit part. InsertAt and CB_DELETESTRING set the index to
    // -1 themselves instead, because they have to keep what was typed.
    void Select(int i)
    {
        ++m_programmatic;
        m_combo->setCurrentIndex(i);
        if (i < 0 && m_combo->lineEdit() != nullptr)
            m_combo->lineEdit()->clear();
        --m_programmatic;
    }

    // Returns true when the message is dealt with and its reply is in result; false leaves it to
    // the caller.
    bool DefProc(WindowRecord& rec, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) override
    {
        // The signed casts bring an index of -1 back as -1, which the range tests and Find depend
        // on.
        int idx = static_cast<int>(static_cast<INT_PTR>(wParam));
        switch (msg) {
            case CB_ADDSTRING:
            case CB_INSERTSTRING: {
                ListItem it;
                // The same lParam is a string pointer or a bare value, depending on the style, and
                // must not be read as a string in the second case.
                if (HasStrings())
                    it.text = lParam != 0 ? CString(reinterpret_cast<LPCTSTR>(lParam)) : CString();
                else
                    it.data = static_cast<ULONG_PTR>(lParam);
                int at = Count();
                if (msg == CB_INSERTSTRING) {
                    // An index equal to the count is allowed and appends.
                    if (idx > Count()) {
                        result = CB_ERR;
                        return true;
                    }
                    at = idx;
                } else if (rec.style & CBS_SORT) {
                    // The new item goes after those that are less or equal, so equal texts keep
                    // the order in which they were added: "b" added to "a", "b", "c" gets index 2.
                    // This expects the items to be in order already.
                    at = 0;
                    while (at < Count() && m_items[static_cast<size_t>(at)].text.CompareNoCase(it.text) <= 0)
                        ++at;
                }
                int cur = CurSel();
                result = InsertAt(at, it);
                if (cur >= at)
                    Select(cur + 1);
                else if (cur < 0 && !m_combo->isEditable())
                    Select(-1);
                return true;
            }
            case CB_DELETESTRING:
                if (idx < 0 || idx >= Count()) {
                    result = CB_ERR;
                    return true;
                }
                {
                    // Both values are read before removeItem, which can change Qt's current index
                    // and with it the edit text.
                    bool wasChosen = CurSel() == idx;
                    QString typed = m_combo->lineEdit() != nullptr ? m_combo->lineEdit()->text() : QString();
                    m_items.erase(m_items.begin() + idx);
                    ++m_programmatic;
                    m_combo->removeItem(idx);
                    // Qt chooses a neighbour of a removed chosen item; the combo box
                    // is left without a selection, its edit part as it was.
                    if (wasChosen) {
                        m_combo->setCurrentIndex(-1);
                        if (m_combo->lineEdit() != nullptr)
                            m_combo->lineEdit()->setText(typed);
                    }
                    --m_programmatic;
                    result = Count();
                    return true;
                }
            case CB_RESETCONTENT:
                m_items.clear();
                ++m_programmatic;
                m_combo->clear();
                if (m_combo->lineEdit() != nullptr)
                    m_combo->lineEdit()->clear();
                --m_programmatic;
                result = 0;
                return true;
            case CB_GETCOUNT: result = Count(); return true;
            case CB_GETCURSEL: result = CurSel(); return true;
            case CB_SETCURSEL:
                if (idx < 0 || idx >= Count()) {
                    Select(-1);
                    result = CB_ERR;
                } else {
                    Select(idx);
                    result = idx;
                }
                return true;
            case CB_GETLBTEXT:
                if (idx < 0 || idx >= Count()) {
                    result = CB_ERR;
                    return true;
                }
                // Without strings the stored value itself is written to the buffer, and the reply
                // is its size in bytes.
                if (!HasStrings()) {
                    *reinterpret_cast<ULONG_PTR*>(lParam) = m_items[static_cast<size_t>(idx)].data;
                    result = sizeof(ULONG_PTR);
                    return true;
                }
                std::strcpy(reinterpret_cast<LPTSTR>(lParam), m_items[static_cast<size_t>(idx)].text);
                result = m_items[static_cast<size_t>(idx)].text.GetLength();
                return true;
            case CB_GETLBTEXTLEN:
                result = (idx < 0 || idx >= Count()) ? CB_ERR : m_items[static_cast<size_t>(idx)].text.GetLength();
                return true;
            case CB_GETITEMDATA:
                result =
                    (idx < 0 || idx >= Count()) ? CB_ERR : static_cast<LRESULT>(m_items[static_cast<size_t>(idx)].data);
                return true;
            case CB_SETITEMDATA:
                if (idx < 0 || idx >= Count()) {
                    result = CB_ERR;
                    return true;
                }
                m_items[static_cast<size_t>(idx)].data = static_cast<ULONG_PTR>(lParam);
                result = 0;
                return true;
            case CB_FINDSTRING:
            case CB_FINDSTRINGEXACT:
                result = Find(idx, CString(reinterpret_cast<LPCTSTR>(lParam)), msg == CB_FINDSTRINGEXACT);
                return true;
            case CB_SELECTSTRING: {
                int i = Find(idx, CString(reinterpret_cast<LPCTSTR>(lParam)), false);
                // Without a match the present selection is kept, and the reply is CB_ERR.
                if (i != CB_ERR)
                    Select(i);
                result = i;
                return true;
            }
            case CB_LIMITTEXT:
                // A limit of 0 restores 32767, the default of QLineEdit. Without an edit part
                // there is nothing to limit, but the reply is still TRUE.
                if (m_combo->lineEdit() != nullptr)
                    m_combo->lineEdit()->setMaxLength(wParam > 0 ? static_cast<int>(wParam) : 32767);
                result = TRUE;
                return true;
            case CB_SETEDITSEL:
                if (m_combo->lineEdit() != nullptr) {
                    // The words are read as signed, so 0xFFFF means -1. In a text of 5 characters,
                    // 0 and -1 select all from 0 to 5, while -1 and -1 give 5 and 5, an empty
                    // selection with the cursor at the end.
                    int s = static_cast<short>(LOWORD(lParam)), e = static_cast<short>(HIWORD(lParam));
                    int len = static_cast<int>(m_combo->lineEdit()->text().size());
                    if (e < 0 || e > len)
                        e = len;
                    if (s < 0)
                        s = e;
                    m_combo->lineEdit()->setSelection(s, e - s);
                }
                result = TRUE;
                return true;
            case CB_GETEDITSEL: {
                int s = 0, e = 0;
                if (QLineEdit* le = m_combo->lineEdit()) {
                    // Without a selection both start and end are the cursor position.
                    s = le->hasSelectedText() ? static_cast<int>(le->selectionStart())
                                              : static_cast<int>(le->cursorPosition());
                    e = s + static_cast<int>(le->selectedText().size());
                }
                result = MAKELRESULT(s, e);
                return true;
            }
            case CB_SHOWDROPDOWN:
                if (wParam)
                    m_combo->showPopup();
                else
                    m_combo->hidePopup();
                result = TRUE;
                return true;
            case CB_GETDROPPEDSTATE: result = m_combo->view()->isVisible() ? TRUE : FALSE; return true;
            case CB_GETDROPPEDCONTROLRECT:
                // The window's rectangle on the screen as high as it was made, its list included.
                if (auto* rect = reinterpret_cast<RECT*>(lParam)) {
                    // The right and bottom of a RECT lie one past the last pixel, while
                    // QRect::right() is the last pixel itself, so the edges are computed from
                    // width and height.
                    const QRect field(m_combo->mapToGlobal(QPoint(0, 0)), m_combo->size());
                    *rect = RECT{field.left(), field.top(), field.left() + field.width(),
                                 field.top() + std::max(field.height(), m_combo->m_droppedHeight)};
                }
                result = lParam != 0 ? TRUE : CB_ERR;
                return true;
            case CB_SETITEMHEIGHT:
                // One height serves all rows, whichever index is named. A negative index and a box
                // that is not owner-drawn change nothing.
                if (m_delegate != nullptr && idx >= 0)
                    m_delegate->m_fixedHeight = LOWORD(lParam);
                result = 0;
                return true;
            case CB_GETITEMHEIGHT:
                result = m_delegate != nullptr ? m_delegate->FixedHeight() : m_combo->fontMetrics().height();
                return true;
            case CB_SETDROPPEDWIDTH:
                m_combo->view()->setMinimumWidth(static_cast<int>(wParam));
                result = static_cast<LRESULT>(wParam);
                return true;
            case WM_SETTEXT: {
                CString t = lParam != 0 ? CString(reinterpret_cast<LPCTSTR>(lParam)) : CString();
                // An edit part takes any text. A drop-down list can only show one of its items, so
                // the item equal to the text, case aside, is chosen; if there is none the
                // selection stays and the reply is CB_ERR.
                if (m_combo->lineEdit() != nullptr) {
                    ++m_programmatic;
                    m_combo->lineEdit()->setText(AfxToQString(t));
                    --m_programmatic;
                    result = TRUE;
                } else {
                    int i = Find(-1, t, true);
                    if (i != CB_ERR)
                        Select(i);
                    result = i != CB_ERR ? TRUE : CB_ERR;
                }
                return true;
            }
            case WM_GETTEXT:
            case WM_GETTEXTLENGTH: {
                CString t;
                // The typed text comes first, as it need not belong to an item; a drop-down list
                // gives its chosen item's text, or an empty one without a selection.
                if (m_combo->lineEdit() != nullptr)
                    t = AfxFromQString(m_combo->lineEdit()->text());
                else if (CurSel() >= 0)
                    t = m_items[static_cast<size_t>(CurSel())].text;
                result = msg == WM_GETTEXT ? AfxCopyText(t, wParam, lParam) : t.GetLength();
                return true;
            }
            case WM_GETDLGCODE:
                // Asking for the arrow keys keeps a dialog from using them to move between
                // controls. DLGC_HASSETSEL is reported only with an edit part, where CB_SETEDITSEL
                // has an effect.
                result = DLGC_WANTCHARS | DLGC_WANTARROWS | (m_combo->isEditable() ? DLGC_HASSETSEL : 0);
                return true;
            default: return false;
        }
    }

    void FocusChanged(WindowRecord& rec, bool in) override { AfxNotifyParent(rec, in ? CBN_SETFOCUS : CBN_KILLFOCUS); }

    // A drop-down combo box shows its field only; the height it was given is its
    // dropped list's.
    void AdjustHeight(int& cy) const override
    {
        if ((m_style & 3) == CBS_SIMPLE)
            return;
        // The full height is saved before cy is cut down, since FitRowsToDroppedHeight and
        // CB_GETDROPPEDCONTROLRECT need it later. A box made 200 high whose field needs 24 keeps
        // 200 here and becomes 24 high; a height below 24 is left as it is.
        m_combo->m_droppedHeight = cy;
        cy = std::min(cy, m_combo->sizeHint().height());
    }

private:
    // A copy taken at construction: a later change of the record's style does not alter the kind
    // or the owner-draw mode used here.
    DWORD m_style;
    NotifyingCombo* m_combo;
    OwnerDrawDelegate* m_delegate = nullptr;
    // Has one entry for each row of m_combo, in the same order. The owner-draw delegate was given
    // the address of this vector.
    std::vector<ListItem> m_items;
    int m_programmatic = 0;
};

} // namespace

ControlImpl* AfxCreateComboBoxImpl(WindowRecord& rec) { return new ComboBoxImpl(rec); }

BOOL CComboBox::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CWnd::Create("COMBOBOX", nullptr, dwStyle, rect, pParentWnd, nID);
}

// Asks for the length first, so a bad index gives an empty string and no text is requested.
void CComboBox::GetLBText(int nIndex, CString& rString) const
{
    int n = GetLBTextLen(nIndex);
    if (n == CB_ERR) {
        rString.Empty();
        return;
    }
    // A box without strings reports a length of 0 yet writes a ULONG_PTR, so the buffer has room
    // for one besides the text and its terminator.
    std::vector<char> buf(static_cast<size_t>(n) + 1 + sizeof(ULONG_PTR), '\0');
    SendMessage(CB_GETLBTEXT, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(buf.data()));
    rString = buf.data();
}

// The base versions do nothing, so a derived class overrides just the ones its style needs;
// CompareItem answers 0, which means equal.
void CComboBox::DrawItem(LPDRAWITEMSTRUCT) {}
void CComboBox::MeasureItem(LPMEASUREITEMSTRUCT) {}
int CComboBox::CompareItem(LPCOMPAREITEMSTRUCT) { return 0; }
void CComboBox::DeleteItem(LPDELETEITEMSTRUCT) {}

BOOL CComboBox::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    // Owner-draw messages are offered to the virtual methods above first; what AfxReflectOwnerDraw
    // does not take goes on to CWnd.
    if (AfxReflectOwnerDraw(*this, message, lParam, pResult))
        return TRUE;
    return CWnd::OnChildNotify(message, wParam, lParam, pResult);
}
