/*
 * Answers the list box messages with a Qt QListWidget. ListBoxImpl::DefProc takes a message,
 * changes m_items and the widget together, so that row i is the same item in both, and leaves the
 * answer in `result`. m_items holds the texts and data, while the widget holds the selection, the
 * current row and the scrolling. Rows are drawn by OwnerDrawDelegate in owner-drawn lists and by
 * RowHeightDelegate in the others. User actions go the other way: Qt signals become LBN_
 * notifications to the parent, unless m_programmatic shows that the program itself is making the
 * change.
 */
#include "platform/gui/controls_qt.h"
#include "platform/gui/list_box.h"

#include "platform/gui/dialog.h"
#include "platform/gui/gdi_api.h"

#include <QApplication>
#include <QListWidget>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>

#include <algorithm>
#include <cstring>
#include <functional>

IMPLEMENT_DYNAMIC(CListBox, CWnd)

namespace {

// Rows of a list box of texts are as high as the font's character cell, as
// on Windows (LB_GETITEMHEIGHT answers the same height). With tab stops
// (LBS_USETABSTOPS) each part of a text after a tab starts at the next stop.
class RowHeightDelegate : public QStyledItemDelegate {
public:
    // nextStop: the offset in pixels of the first tab stop beyond an offset from
    // the text's start; none for a list without tab stops. extent: the width the
    // program gave the rows (LB_SETHORIZONTALEXTENT), 0 when it gave none.
    RowHeightDelegate(std::function<int()> height, std::function<int(int)> nextStop, std::function<int()> extent,
                      QObject* parent)
        : QStyledItemDelegate(parent), m_height(std::move(height)), m_nextStop(std::move(nextStop)),
          m_extent(std::move(extent))
    {}
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // Every row is as wide as the extent the program set, so that the horizontal
        // scroll bar reaches the end of the widest text however wide the first row is.
        const int nExtent = m_extent();
        // Without an extent the width is that of the displayed text, in which InsertAt's Shown()
        // has put four blanks for each tab when tab stops are in use.
        return QSize(nExtent > 0 ? nExtent : QStyledItemDelegate::sizeHint(option, index).width(), m_height());
    }
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // The user role holds the text with its tabs; the display role has blanks in their place,
        // so the columns could not be found from it.
        const QString text = index.data(Qt::UserRole).toString();
        if (!m_nextStop || !text.contains('\t')) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        QStyleOptionViewItem row = option;
        // The style first gets the row with its text, because the text's rectangle is worked out
        // from it. The text is then cleared, so that drawControl paints only the background and
        // selection and the parts are not drawn over a second copy.
        initStyleOption(&row, index);
        const QWidget* widget = option.widget;
        QStyle* style = widget != nullptr ? widget->style() : QApplication::style();
        // Where the text starts, to the row's right end.
        QRect area = style->subElementRect(QStyle::SE_ItemViewItemText, &row, widget);
        area.setRight(option.rect.right());
        row.text.clear();
        style->drawControl(QStyle::CE_ItemViewItem, &row, painter, widget);
        const bool selected = (option.state & QStyle::State_Selected) != 0;
        const QPalette::ColorGroup group =
            (option.state & QStyle::State_Enabled) ? QPalette::Normal : QPalette::Disabled;
        // The painter is shared with the other rows, so the font and pen set here are put back at
        // the end.
        painter->save();
        painter->setFont(row.font);
        painter->setPen(option.palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text));
        const QFontMetrics metrics(row.font);
        int offset = 0;
        const QStringList parts = text.split('\t');
        // With stops every 64 pixels, "a\tb" and an "a" 10 wide: "a" is drawn at 0, the offset
        // becomes 10, the next stop is 64 and "b" starts there. Two tabs in a row give an empty
        // part of width 0, so the second tab moves on from 64 to 128.
        for (qsizetype i = 0; i < parts.size(); ++i) {
            if (i > 0)
                offset = m_nextStop(offset);
            // A part that starts beyond the right end gets width 0 instead of a negative one.
            const QRect place(area.left() + offset, area.top(), std::max(0, area.width() - offset), area.height());
            painter->drawText(place, int(Qt::AlignLeft | Qt::AlignVCenter) | Qt::TextSingleLine, parts[i]);
            offset += metrics.horizontalAdvance(parts[i]);
        }
        painter->restore();
    }

private:
    std::function<int()> m_height;
    // Empty when the list has no tab stops; paint tests this before calling it.
    std::function<int(int)> m_nextStop;
    std::function<int()> m_extent;
};

// Keeps two parallel lists, m_items and the widget's rows; whoever adds or removes a row must do
// so in both, at the same index. Changes to the widget that can move the selection belong between
// ++m_programmatic and --m_programmatic.
class ListBoxImpl : public ControlImpl {
public:
    explicit ListBoxImpl(WindowRecord& rec) : m_hWnd(rec.hwnd), m_style(rec.style)
    {
        m_list = new QListWidget;
        m_list->setFocusPolicy((rec.style & WS_TABSTOP) ? Qt::StrongFocus : Qt::ClickFocus);
        // The order decides when several bits are set: LBS_NOSEL wins over LBS_EXTENDEDSEL, which
        // wins over LBS_MULTIPLESEL. Single() is true only for the last branch, so a list with
        // LBS_NOSEL is refused by the single-selection messages too.
        if (rec.style & LBS_NOSEL)
            m_list->setSelectionMode(QAbstractItemView::NoSelection);
        else if (rec.style & LBS_EXTENDEDSEL)
            m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
        else if (rec.style & LBS_MULTIPLESEL)
            m_list->setSelectionMode(QAbstractItemView::MultiSelection);
        else
            m_list->setSelectionMode(QAbstractItemView::SingleSelection);
        m_list->setVerticalScrollBarPolicy((rec.style & WS_VSCROLL) ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
        m_list->setHorizontalScrollBarPolicy((rec.style & WS_HSCROLL) ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
        m_list->setFrameShape((rec.style & WS_BORDER) || (rec.exStyle & WS_EX_CLIENTEDGE) ? QFrame::StyledPanel
                                                                                          : QFrame::NoFrame);
        // With uniform sizes Qt measures one row and uses its size for all; rows of varying height
        // must each be asked for theirs.
        m_list->setUniformItemSizes(!(rec.style & LBS_OWNERDRAWVARIABLE));
        if (rec.style & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE)) {
            // The delegate is given the address of m_items, so that vector must stay a member that
            // is changed in place and never be replaced by another object.
            m_delegate = new OwnerDrawDelegate(rec.hwnd, ODT_LISTBOX, &m_items, m_list);
            m_delegate->m_variable = (rec.style & LBS_OWNERDRAWVARIABLE) != 0;
            m_list->setItemDelegate(m_delegate);
        } else {
            // Left empty without LBS_USETABSTOPS, which makes the delegate draw texts the ordinary
            // way. The functions capture `this`, so they read the current height, stops and extent
            // at each call, and this object must outlive the delegate's use of them.
            std::function<int(int)> nextStop;
            if (rec.style & LBS_USETABSTOPS)
                nextStop = [this](int nOffset) { return NextTabStop(nOffset); };
            m_list->setItemDelegate(new RowHeightDelegate([this]() { return RowHeight(); }, nextStop,
                                                          [this]() { return m_hExtent; }, m_list));
        }
        HWND h = rec.hwnd;
        // Only the user's own changes are told to the parent. Qt raises this signal inside the
        // call that changes the selection, so the counter is still above zero when a message
        // handler caused it.
        QObject::connect(m_list, &QListWidget::itemSelectionChanged, m_list, [this, h]() {
            if (m_programmatic > 0)
                return;
            // The record is looked up by handle at each signal instead of being captured, so a
            // window that is gone gives null here and not a stale pointer.
            WindowRecord* r = AfxFindWindowRecord(h);
            if (r != nullptr && (r->style & LBS_NOTIFY))
                AfxNotifyParent(*r, LBN_SELCHANGE);
        });
        QObject::connect(m_list, &QListWidget::itemDoubleClicked, m_list, [h](QListWidgetItem*) {
            WindowRecord* r = AfxFindWindowRecord(h);
            if (r != nullptr && (r->style & LBS_NOTIFY))
                AfxNotifyParent(*r, LBN_DBLCLK);
        });
    }

    QWidget* Widget() override { return m_list; }

    // The height of a row: the owner's for owner-drawn lists, else the
    // character cell of the list's font (or the height the program set).
    int RowHeight() const
    {
        if (m_delegate != nullptr)
            return m_delegate->FixedHeight();
        // A height of 0 set by the program counts as none and brings the font's height back.
        if (m_rowHeight > 0)
            return m_rowHeight;
        if (m_fontRowHeight == 0) {
            WindowRecord* rec = AfxFindWindowRecord(m_hWnd);
            // The font is measured in a memory device context, which needs no shown window. The
            // old font is selected back before the context is deleted, so that the list's font is
            // not in use there any more.
            HDC hdc = ::CreateCompatibleDC(nullptr);
            HGDIOBJ font = rec != nullptr && rec->font != nullptr ? rec->font : ::GetStockObject(DEFAULT_GUI_FONT);
            HGDIOBJ old = ::SelectObject(hdc, font);
            TEXTMETRIC tm{};
            ::GetTextMetrics(hdc, &tm);
            ::SelectObject(hdc, old);
            ::DeleteDC(hdc);
            // At least 1, because AdjustHeight divides by this; it also keeps a failed measurement
            // from being stored as 0, which stands for "not measured yet".
            m_fontRowHeight = std::max(1, static_cast<int>(tm.tmHeight));
        }
        return m_fontRowHeight;
    }

    // The first tab stop beyond an offset, in pixels: the stops set, in dialog
    // units of the parent dialog (one stop: every so many; none: every 32); past
    // the last stop set, a tab moves one blank on.
    int NextTabStop(int nOffset) const
    {
        WindowRecord* rec = AfxFindWindowRecord(m_hWnd);
        int nBaseX = 0;
        int nBaseY = 0;
        AfxGetDialogBaseUnits(rec != nullptr ? rec->parent : nullptr, &nBaseX, &nBaseY);
        // A dialog unit is a quarter of the base width: with a base of 8 pixels, 32 units are 32 *
        // 8 / 4 = 64 pixels.
        auto pixels = [nBaseX](int nUnits) { return nUnits * nBaseX / 4; };
        if (m_tabStops.size() <= 1) {
            const int nEvery = std::max(1, pixels(m_tabStops.empty() ? 32 : m_tabStops[0]));
            // The result lies strictly beyond the offset, so a tab always moves on: with stops
            // every 64, offset 10 gives 64, 64 gives 128 and 70 gives 128.
            return (nOffset / nEvery + 1) * nEvery;
        }
        // The first match in array order is taken, so the stops should ascend. Stops 20 and 60
        // with a base of 8 are 40 and 120 pixels: offset 50 goes to 120, and offset 130 has no
        // stop left and goes to 138.
        for (int nStop : m_tabStops)
            if (pixels(nStop) > nOffset)
                return pixels(nStop);
        return nOffset + std::max(1, nBaseX);
    }

    // Without LBS_NOINTEGRALHEIGHT a list box is as high as a whole number
    // of rows, so that no row shows in part.
    bool IntegralHeight() const { return !(m_style & (LBS_NOINTEGRALHEIGHT | LBS_OWNERDRAWVARIABLE)); }

    void AdjustHeight(int& cy) const override
    {
        // Kept before rounding, even when no rounding follows: FontChanged starts again from this
        // height, so repeated font changes do not shrink the list step by step.
        m_requestedHeight = cy;
        WindowRecord* rec = AfxFindWindowRecord(m_hWnd);
        // Owner-drawn rows are measured by the owner once the list exists.
        if (!IntegralHeight() || (m_delegate != nullptr && (rec == nullptr || !rec->created)))
            return;
        int frame = 2 * m_list->frameWidth();
        int row = RowHeight();
        // Rounds down to whole rows inside the frame, but to one row at least. With a frame of 2
        // and rows of 16, 100 becomes 98 / 16 = 6 rows, 6 * 16 + 2 = 98; a height of 10 becomes
        // 18.
        cy = std::max(1, (cy - frame) / row) * row + frame;
    }

    void FontChanged(WindowRecord& rec) override
    {
        // Clearing the stored height must come first, since the new layout asks RowHeight() for it
        // and would otherwise get the old font's.
        m_fontRowHeight = 0;
        m_list->doItemsLayout();
        if (IntegralHeight() && rec.created && m_requestedHeight > 0)
            ::SetWindowPos(rec.hwnd, nullptr, 0, 0, rec.outer->width(), m_requestedHeight,
                           SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }

    bool OwnerDraw() const { return (m_style & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE)) != 0; }
    // An owner-drawn list without LBS_HASSTRINGS keeps only a number per row. This decides how the
    // text argument of a message is read, how rows are compared and what LB_GETTEXT copies out.
    bool HasStrings() const { return !OwnerDraw() || (m_style & LBS_HASSTRINGS); }
    int Count() const { return static_cast<int>(m_items.size()); }

    // An owner-drawn row gets no text in the widget, even when m_items has one, as the owner
    // paints it.
    QString Shown(const ListItem& it) const
    {
        if (OwnerDraw())
            return QString();
        QString s = AfxToQString(it.text);
        if (m_style & LBS_USETABSTOPS)
            s.replace('\t', "    ");
        return s;
    }

    // An index below 0 or past the end appends. m_items grows first, so that the row already has
    // its item if the widget asks the delegate about it while inserting. Returns the index
    // actually used.
    int InsertAt(int index, const ListItem& it)
    {
        if (index < 0 || index > Count())
            index = Count();
        m_items.insert(m_items.begin() + index, it);
        ++m_programmatic;
        m_list->insertItem(index, Shown(it));
        if (HasStrings())
            m_list->item(index)->setData(Qt::UserRole, AfxToQString(it.text));
        --m_programmatic;
        return index;
    }

    // Finds the first row that the new item sorts before, so an equal item goes behind those
    // already there: adding "pear" to "Apple", "Pear", "Plum" compares greater, equal, then less,
    // and gives 2. The search is linear and relies on the rows being in order already.
    int SortedIndex(const ListItem& it)
    {
        for (int i = 0; i < Count(); ++i) {
            int cmp;
            if (HasStrings()) {
                cmp = it.text.CompareNoCase(m_items[static_cast<size_t>(i)].text);
            } else {
                WindowRecord* rec = AfxFindWindowRecord(m_hWnd);
                // The new item has no row yet, hence the index -1 for it. The owner's answer is
                // read like CompareNoCase: negative when the new item comes before row i.
                COMPAREITEMSTRUCT cis{ODT_LISTBOX,
                                      rec->id,
                                      m_hWnd,
                                      static_cast<UINT>(-1),
                                      it.data,
                                      static_cast<UINT>(i),
                                      m_items[static_cast<size_t>(i)].data,
                                      0};
                cmp = static_cast<int>(
                    ::SendMessage(rec->parent, WM_COMPAREITEM, rec->id, reinterpret_cast<LPARAM>(&cis)));
            }
            if (cmp < 0)
                return i;
        }
        return Count();
    }

    ListItem ItemFromParam(LPARAM lParam) const
    {
        ListItem it;
        // A null text becomes an empty one. Without strings the argument itself is the item's data
        // and is not followed as a pointer.
        if (HasStrings())
            it.text = lParam != 0 ? CString(reinterpret_cast<LPCTSTR>(lParam)) : CString();
        else
            it.data = static_cast<ULONG_PTR>(lParam);
        return it;
    }

    int Find(int startAfter, const CString& text, bool exact) const
    {
        int n = Count();
        if (n == 0)
            return LB_ERR;
        // A start outside the rows counts as -1. With 4 rows and start 1, the remainder below
        // visits 2, 3, 0 and finally 1, so the starting row is looked at last and each row once.
        int start = (startAfter < -1 || startAfter >= n) ? -1 : startAfter;
        for (int k = 1; k <= n; ++k) {
            int i = (start + k) % n;
            const ListItem& it = m_items[static_cast<size_t>(i)];
            if (!HasStrings()) {
                if (static_cast<ULONG_PTR>(reinterpret_cast<uintptr_t>(static_cast<LPCTSTR>(text))) == it.data)
                    return i;
                continue;
            }
            // Both kinds of search ignore case; the inexact one accepts a row that begins with the
            // text.
            if (exact ? it.text.CompareNoCase(text) == 0
                      : it.text.GetLength() >= text.GetLength() &&
                            it.text.Left(text.GetLength()).CompareNoCase(text) == 0)
                return i;
        }
        return LB_ERR;
    }

    // Tells the parent that the data of a row is about to go, so that it can free what the data
    // refers to. It must run while m_items still has the row, and only lists without strings send
    // it.
    void DeleteNotify(int i)
    {
        if (!OwnerDraw() || HasStrings())
            return;
        WindowRecord* rec = AfxFindWindowRecord(m_hWnd);
        DELETEITEMSTRUCT dis{ODT_LISTBOX, rec->id, static_cast<UINT>(i), m_hWnd, m_items[static_cast<size_t>(i)].data};
        ::SendMessage(rec->parent, WM_DELETEITEM, rec->id, reinterpret_cast<LPARAM>(&dis));
    }

    bool Single() const { return m_list->selectionMode() == QAbstractItemView::SingleSelection; }

    bool DefProc(WindowRecord& rec, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) override
    {
        // Row numbers arrive unsigned; going through the signed type turns the caller's -1 back
        // into -1.
        int idx = static_cast<int>(static_cast<INT_PTR>(wParam));
        switch (msg) {
            case LB_ADDSTRING: {
                ListItem it = ItemFromParam(lParam);
                int at = (rec.style & LBS_SORT) ? SortedIndex(it) : Count();
                result = InsertAt(at, it);
                return true;
            }
            case LB_INSERTSTRING:
                // Only an index past the end is refused; a negative one passes and InsertAt
                // appends.
                if (idx > Count()) {
                    result = LB_ERR;
                    return true;
                }
                result = InsertAt(idx, ItemFromParam(lParam));
                return true;
            case LB_DELETESTRING:
                if (idx < 0 || idx >= Count()) {
                    result = LB_ERR;
                    return true;
                }
                {
                    DeleteNotify(idx);
                    // Read before the row is taken out, since afterwards the widget has a
                    // different item at this index.
                    bool wasChosen = Single() && m_list->item(idx)->isSelected();
                    m_items.erase(m_items.begin() + idx);
                    ++m_programmatic;
                    // takeItem hands the item over to the caller, so it has to be deleted here.
                    delete m_list->takeItem(idx);
                    // Qt passes the selection on to the next item; the list box is
                    // left without one.
                    if (wasChosen)
                        m_list->clearSelection();
                    --m_programmatic;
                    result = Count();
                    return true;
                }
            case LB_RESETCONTENT:
                // All rows are announced while m_items is still complete, then both lists are
                // emptied.
                for (int i = 0; i < Count(); ++i)
                    DeleteNotify(i);
                m_items.clear();
                ++m_programmatic;
                m_list->clear();
                --m_programmatic;
                result = 0;
                return true;
            case LB_GETCOUNT: result = Count(); return true;
            case LB_GETTEXT:
                if (idx < 0 || idx >= Count()) {
                    result = LB_ERR;
                    return true;
                }
                if (!HasStrings()) {
                    *reinterpret_cast<ULONG_PTR*>(lParam) = m_items[static_cast<size_t>(idx)].data;
                    result = sizeof(ULONG_PTR);
                    return true;
                }
                // Copies the closing zero as well; the caller's buffer must have room for the
                // length given by LB_GETTEXTLEN and one more.
                std::strcpy(reinterpret_cast<LPTSTR>(lParam), m_items[static_cast<size_t>(idx)].text);
                result = m_items[static_cast<size_t>(idx)].text.GetLength();
                return true;
            case LB_GETTEXTLEN:
                result = (idx < 0 || idx >= Count()) ? LB_ERR
                         : HasStrings()              ? m_items[static_cast<size_t>(idx)].text.GetLength()
                                                     : static_cast<int>(sizeof(ULONG_PTR));
                return true;
            case LB_GETITEMDATA:
                result =
                    (idx < 0 || idx >= Count()) ? LB_ERR : static_cast<LRESULT>(m_items[static_cast<size_t>(idx)].data);
                return true;
            case LB_SETITEMDATA:
                if (idx < 0 || idx >= Count()) {
                    result = LB_ERR;
                    return true;
                }
                m_items[static_cast<size_t>(idx)].data = static_cast<ULONG_PTR>(lParam);
                result = 0;
                return true;
            case LB_GETCURSEL:
                if (Single()) {
                    // The selected row is asked for, not the current one: after the selection is
                    // cleared Qt can still have a current row. Lists of the other kinds answer
                    // with the current row below.
                    QList<QListWidgetItem*> sel = m_list->selectedItems();
                    result = sel.isEmpty() ? LB_ERR : m_list->row(sel.front());
                } else {
                    result = m_list->currentRow() >= 0 ? m_list->currentRow() : LB_ERR;
                }
                return true;
            case LB_SETCURSEL:
                if (!Single()) {
                    result = LB_ERR;
                    return true;
                }
                ++m_programmatic;
                if (idx < 0 || idx >= Count()) {
                    m_list->clearSelection();
                    // NoUpdate moves only the current row, leaving the selection just cleared as
                    // it is.
                    m_list->setCurrentRow(-1, QItemSelectionModel::NoUpdate);
                    result = idx == -1 ? 0 : LB_ERR;
                    if (idx != -1)
                        result = LB_ERR;
                } else {
                    m_list->setCurrentRow(idx, QItemSelectionModel::ClearAndSelect);
                    m_list->scrollToItem(m_list->item(idx));
                    result = idx;
                }
                --m_programmatic;
                return true;
            case LB_GETSEL:
                result = (idx < 0 || idx >= Count()) ? LB_ERR : (m_list->item(idx)->isSelected() ? 1 : 0);
                return true;
            case LB_SETSEL: {
                if (Single()) {
                    result = LB_ERR;
                    return true;
                }
                int which = static_cast<int>(lParam);
                ++m_programmatic;
                if (which == -1) {
                    for (int i = 0; i < Count(); ++i)
                        m_list->item(i)->setSelected(wParam != 0);
                } else if (which >= 0 && which < Count()) {
                    m_list->item(which)->setSelected(wParam != 0);
                }
                --m_programmatic;
                result = (which < -1 || which >= Count()) ? LB_ERR : 0;
                return true;
            }
            case LB_SELITEMRANGE:
            case LB_SELITEMRANGEEX: {
                // The first message packs both rows into lParam, 16 bits each; the other gives
                // each its own argument at full size.
                int first = msg == LB_SELITEMRANGE ? LOWORD(lParam) : static_cast<int>(wParam);
                int last = msg == LB_SELITEMRANGE ? HIWORD(lParam) : static_cast<int>(lParam);
                bool select = msg == LB_SELITEMRANGE ? wParam != 0 : true;
                ++m_programmatic;
                // The ends may come in either order, and rows beyond the last are skipped: 5 and 2
                // in a list of 4 rows touch only rows 2 and 3.
                for (int i = std::min(first, last); i <= std::max(first, last) && i < Count(); ++i)
                    if (i >= 0)
                        m_list->item(i)->setSelected(select);
                --m_programmatic;
                result = 0;
                return true;
            }
            case LB_GETSELCOUNT: result = Single() ? LB_ERR : m_list->selectedItems().size(); return true;
            case LB_GETSELITEMS: {
                if (Single()) {
                    result = LB_ERR;
                    return true;
                }
                auto* out = reinterpret_cast<int*>(lParam);
                int n = 0;
                // Here wParam is the room in the caller's array, not a row. Rows are written in
                // ascending order until it is full, and `result` counts those written.
                for (int i = 0; i < Count() && n < idx; ++i)
                    if (m_list->item(i)->isSelected())
                        out[n++] = i;
                result = n;
                return true;
            }
            case LB_FINDSTRING:
            case LB_FINDSTRINGEXACT:
                result = Find(idx,
                              HasStrings() ? CString(reinterpret_cast<LPCTSTR>(lParam))
                                           : CString(reinterpret_cast<LPCTSTR>(lParam)),
                              msg == LB_FINDSTRINGEXACT);
                return true;
            case LB_SELECTSTRING: {
                int i = HasStrings() ? Find(idx, CString(reinterpret_cast<LPCTSTR>(lParam)), false) : LB_ERR;
                // Other kinds of list only get the row reported, without a change of selection.
                if (i != LB_ERR && Single()) {
                    ++m_programmatic;
                    m_list->setCurrentRow(i, QItemSelectionModel::ClearAndSelect);
                    --m_programmatic;
                }
                result = i;
                return true;
            }
            case LB_GETTOPINDEX: {
                // The row found just inside the viewport's corner is the top one; an empty list
                // answers 0.
                QListWidgetItem* top = m_list->itemAt(2, 2);
                result = top != nullptr ? m_list->row(top) : 0;
                return true;
            }
            case LB_SETTOPINDEX:
                if (idx >= 0 && idx < Count())
                    m_list->scrollToItem(m_list->item(idx), QAbstractItemView::PositionAtTop);
                result = (idx >= 0 && idx < Count()) ? 0 : LB_ERR;
                return true;
            case LB_GETCARETINDEX: result = m_list->currentRow(); return true;
            case LB_SETCARETINDEX:
                ++m_programmatic;
                // NoUpdate moves the caret without selecting the row.
                if (idx >= 0 && idx < Count())
                    m_list->setCurrentRow(idx, QItemSelectionModel::NoUpdate);
                --m_programmatic;
                result = 0;
                return true;
            case LB_GETITEMRECT: {
                if (idx < 0 || idx >= Count()) {
                    result = LB_ERR;
                    return true;
                }
                QRect r = m_list->visualItemRect(m_list->item(idx));
                // Qt gives the row's place within the viewport, while the caller counts from the
                // list's own corner, which lies outside the frame.
                QPoint o = m_list->viewport()->mapTo(m_list, QPoint(0, 0));
                r.translate(o);
                *reinterpret_cast<RECT*>(lParam) = RECT{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
                result = 0;
                return true;
            }
            case LB_GETITEMHEIGHT:
                if (m_delegate != nullptr && m_delegate->m_variable && idx >= 0 && idx < Count())
                    result = m_items[static_cast<size_t>(idx)].height;
                else
                    result = RowHeight();
                return true;
            case LB_SETITEMHEIGHT:
                // The height goes to one of three places: the row itself in a variable-height
                // list, the delegate's common height in other owner-drawn lists, or m_rowHeight,
                // which overrides the font. A variable-height list with an index outside its rows
                // sets the common height.
                if (m_delegate != nullptr) {
                    if (m_delegate->m_variable && idx >= 0 && idx < Count())
                        m_items[static_cast<size_t>(idx)].height = LOWORD(lParam);
                    else
                        m_delegate->m_fixedHeight = LOWORD(lParam);
                } else {
                    m_rowHeight = LOWORD(lParam);
                }
                m_list->doItemsLayout();
                result = 0;
                return true;
            case LB_ITEMFROMPOINT: {
                QPoint p(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
                QListWidgetItem* it = m_list->itemAt(m_list->viewport()->mapFrom(m_list, p));
                // A point on no row answers the last row and sets the high word to 1: below a list
                // of 5 rows that is row 4, outside. An empty list gives row 0, outside.
                int row = it != nullptr ? m_list->row(it) : std::max(0, Count() - 1);
                result = MAKELRESULT(row, it == nullptr ? 1 : 0);
                return true;
            }
            case LB_SETTABSTOPS: {
                // The stops are copied, so the caller's array need not last. A count of 0 or a
                // null array leaves none, which brings back the default stop every 32 units. Row
                // sizes do not depend on the stops, so repainting is enough.
                m_tabStops.clear();
                const int* pStops = reinterpret_cast<const int*>(lParam);
                for (WPARAM i = 0; pStops != nullptr && i < wParam; ++i)
                    m_tabStops.push_back(pStops[i]);
                m_list->viewport()->update();
                result = (m_style & LBS_USETABSTOPS) != 0;
                return true;
            }
            case LB_SETHORIZONTALEXTENT:
                // With WS_HSCROLL the list scrolls across this width when it is wider than the list.
                m_hExtent = std::max(0, idx);
                // The extent is part of each row's size hint, so the rows must be laid out again
                // for the scroll bar to follow.
                m_list->doItemsLayout();
                result = 0;
                return true;
            case LB_GETHORIZONTALEXTENT: result = m_hExtent; return true;
            // Asks the dialog to leave arrow keys and typed characters to the list instead of
            // using them to move between controls.
            case WM_GETDLGCODE: result = DLGC_WANTARROWS | DLGC_WANTCHARS; return true;
            default: return false;
        }
    }

    // Tests made through m_style follow the new style from here on; the selection mode, scroll
    // bars and delegate were chosen in the constructor and are not touched.
    void StyleChanged(WindowRecord& rec) override { m_style = rec.style; }
    void FocusChanged(WindowRecord& rec, bool in) override
    {
        if (rec.style & LBS_NOTIFY)
            AfxNotifyParent(rec, in ? LBN_SETFOCUS : LBN_KILLFOCUS);
    }

private:
    HWND m_hWnd;
    DWORD m_style;
    QListWidget* m_list;
    // Null unless the list was created owner-drawn; several handlers use this to tell the two
    // kinds apart.
    OwnerDrawDelegate* m_delegate = nullptr;
    std::vector<ListItem> m_items;
    // Above zero while a handler changes the widget. It is a count, not a flag, so that nested
    // changes do not switch notifications back on too early.
    int m_programmatic = 0;
    int m_hExtent = 0;
    int m_rowHeight = 0;               // set by LB_SETITEMHEIGHT
    std::vector<int> m_tabStops;       // set by LB_SETTABSTOPS, in dialog units
    mutable int m_fontRowHeight = 0;   // the font's cell, measured when first needed
    mutable int m_requestedHeight = 0; // the height asked for, before rounding to whole rows
};

} // namespace

ControlImpl* AfxCreateListBoxImpl(WindowRecord& rec) { return new ListBoxImpl(rec); }

BOOL CListBox::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CWnd::Create("LISTBOX", nullptr, dwStyle, rect, pParentWnd, nID);
}

void CListBox::GetText(int nIndex, CString& rString) const
{
    int n = GetTextLen(nIndex);
    if (n == LB_ERR) {
        rString.Empty();
        return;
    }
    // Filled with zeros and larger than the text: a list without strings writes a ULONG_PTR here
    // instead of characters, and the spare bytes keep the buffer terminated in that case too.
    std::vector<char> buf(static_cast<size_t>(n) + 1 + sizeof(ULONG_PTR), '\0');
    SendMessage(LB_GETTEXT, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(buf.data()));
    rString = buf.data();
}

UINT CListBox::ItemFromPoint(CPoint pt, BOOL& bOutside) const
{
    // Each coordinate is cut to 16 bits and read back with its sign, so points left of or above
    // the list stay negative. The answer packs the row in the low word and "outside" in the high
    // word.
    DWORD r = static_cast<DWORD>(SendMessage(LB_ITEMFROMPOINT, 0, MAKELPARAM(pt.x, pt.y)));
    bOutside = HIWORD(r);
    return LOWORD(r);
}

void CListBox::DrawItem(LPDRAWITEMSTRUCT) {}
void CListBox::MeasureItem(LPMEASUREITEMSTRUCT) {}
// 0 means equal, so in a sorted list without strings a new item goes to the end unless a derived
// class compares.
int CListBox::CompareItem(LPCOMPAREITEMSTRUCT) { return 0; }
void CListBox::DeleteItem(LPDELETEITEMSTRUCT) {}

BOOL CListBox::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    // The owner-draw messages are tried first; what is not one of them goes on to the base class.
    if (AfxReflectOwnerDraw(*this, message, lParam, pResult))
        return TRUE;
    return CWnd::OnChildNotify(message, wParam, lParam, pResult);
}
