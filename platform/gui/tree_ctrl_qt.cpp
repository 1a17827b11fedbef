// The tree view ("SysTreeView32") over a Qt tree widget; an item handle
// names an entry of the control's own table, never reused.
#include "platform/gui/common_controls.h"
#include "platform/gui/controls_qt.h"
#include "platform/gui/image_list_qt.h"

#include <QHeaderView>
#include <QIcon>
#include <QPixmap>
#include <QTreeWidget>

#include <cstring>
#include <unordered_map>

// Puts the Win32 tree-view message interface on top of a QTreeWidget. CTreeCtrl methods pack their
// arguments into TVM_* messages, and TreeImpl::DefProc answers them by looking the handle up in
// m_items and acting on the Qt item found there. In the other direction, Qt signals become TVN_*
// and NM_* notifications to the parent window. The two directions share m_programmatic: code that
// changes the widget itself raises the counter around the change, so the resulting signals are not
// reported as user actions. An item lives both in the widget and in m_items, so both must be
// updated together.
IMPLEMENT_DYNAMIC(CTreeCtrl, CWnd)

namespace {

// Data role under which each Qt item carries its own handle; HandleOf reads it back, which gives
// the way from widget to table without a second map.
const int kHandleRole = Qt::UserRole + 1;

// Answers the tree messages for one window. Structure, text, font, selection and expansion are
// read live from the Qt items, while m_items adds what Qt does not hold: the owner's lParam and
// the two image indexes.
class TreeImpl : public ControlImpl {
public:
    explicit TreeImpl(WindowRecord& rec) : m_hWnd(rec.hwnd)
    {
        m_tree = new QTreeWidget;
        m_tree->setHeaderHidden(true);
        m_tree->setColumnCount(1);
        // The style bits are read once, here; either root lines or buttons is enough to give
        // top-level items their expand marks.
        m_tree->setRootIsDecorated((rec.style & TVS_LINESATROOT) != 0 || (rec.style & TVS_HASBUTTONS) != 0);
        // StrongFocus accepts both Tab and click, ClickFocus leaves the tree out of the Tab order.
        m_tree->setFocusPolicy((rec.style & WS_TABSTOP) ? Qt::StrongFocus : Qt::ClickFocus);
        m_tree->setSelectionMode(QAbstractItemView::SingleSelection);
        HWND h = rec.hwnd;
        // m_tree is the context object of these connections, so Qt drops them with the widget. The
        // lambdas capture this, so the TreeImpl must still exist whenever the tree can emit a
        // signal.
        QObject::connect(m_tree, &QTreeWidget::currentItemChanged, m_tree,
                         [this, h](QTreeWidgetItem* now, QTreeWidgetItem* before) {
                             // A change made by TVM_SELECTITEM is reported by that case itself;
                             // without this test the owner would get TVN_SELCHANGED twice.
                             if (m_programmatic > 0)
                                 return;
                             Notify(h, TVN_SELCHANGED, before, now, TVC_BYMOUSE);
                         });
        // The signal comes after the branch has opened, so the owner learns of a finished
        // expansion and its answer is ignored.
        QObject::connect(m_tree, &QTreeWidget::itemExpanded, m_tree, [this, h](QTreeWidgetItem* it) {
            if (m_programmatic == 0)
                Notify(h, TVN_ITEMEXPANDED, nullptr, it, TVE_EXPAND);
        });
        QObject::connect(m_tree, &QTreeWidget::itemCollapsed, m_tree, [this, h](QTreeWidgetItem* it) {
            if (m_programmatic == 0)
                Notify(h, TVN_ITEMEXPANDED, nullptr, it, TVE_COLLAPSE);
        });
        QObject::connect(m_tree, &QTreeWidget::itemDoubleClicked, m_tree, [h](QTreeWidgetItem*, int) {
            // The window record is looked up at the time of the event rather than captured, so a
            // double click after the record is gone does nothing. The notification carries no
            // item; the owner has to find it by a hit test or the current selection.
            if (WindowRecord* r = AfxFindWindowRecord(h)) {
                NMHDR hdr{};
                hdr.code = NM_DBLCLK;
                AfxNotifyParentNM(*r, &hdr);
            }
        });
    }
    QWidget* Widget() override { return m_tree; }

    // Table entry for one handle. q is not owned by the entry: the widget item is deleted by
    // TVM_DELETEITEM, after Forget has removed the entry.
    struct Item {
        QTreeWidgetItem* q;
        LPARAM param;
        int image;
        int selImage;
    };

    // Returns null for a null item, so callers can pass the result of a Qt lookup straight
    // through.
    HTREEITEM HandleOf(QTreeWidgetItem* it) const
    {
        return it == nullptr ? nullptr : reinterpret_cast<HTREEITEM>(it->data(0, kHandleRole).value<qulonglong>());
    }
    // Returns null for a handle that is not in the table, including null, TVI_ROOT and handles of
    // deleted items. The pointer stays good while other items are inserted, since unordered_map
    // does not move its elements on a rehash, but not once this entry is erased.
    Item* Find(HTREEITEM h)
    {
        auto it = m_items.find(reinterpret_cast<uintptr_t>(h));
        return it == m_items.end() ? nullptr : &it->second;
    }

    // The item's cells of the tree's image list: the image, and the selected
    // image while the item is selected; no icon without a list.
    void ShowImages(const Item& item)
    {
        QImage normal = AfxImageListCell(m_images, item.image);
        if (normal.isNull()) {
            item.q->setIcon(0, QIcon());
            return;
        }
        QIcon icon(QPixmap::fromImage(normal));
        // A missing selected cell falls back to the normal picture, so the icon does not depend on
        // both indexes being valid.
        QImage selected = AfxImageListCell(m_images, item.selImage);
        icon.addPixmap(QPixmap::fromImage(selected.isNull() ? normal : selected), QIcon::Selected);
        item.q->setIcon(0, icon);
    }

    // Copies into tv just the fields its mask asks for and leaves the others as the caller set
    // them. It serves both TVM_GETITEM and the notifications.
    void Fill(TVITEM& tv, QTreeWidgetItem* q)
    {
        tv.hItem = HandleOf(q);
        Item* item = Find(tv.hItem);
        if (item == nullptr)
            return;
        if (tv.mask & TVIF_PARAM)
            tv.lParam = item->param;
        if (tv.mask & TVIF_IMAGE)
            tv.iImage = item->image;
        if (tv.mask & TVIF_SELECTEDIMAGE)
            tv.iSelectedImage = item->selImage;
        // The state is worked out from the widget at each call and stateMask is not applied here;
        // CTreeCtrl::GetItemState does that masking itself.
        if (tv.mask & TVIF_STATE)
            tv.state = (q->isSelected() ? TVIS_SELECTED : 0) | (q->isExpanded() ? TVIS_EXPANDED : 0) |
                       (q->font(0).bold() ? TVIS_BOLD : 0);
        if (tv.mask & TVIF_CHILDREN)
            tv.cChildren = q->childCount() > 0 ? 1 : 0;
        if ((tv.mask & TVIF_TEXT) && tv.pszText != nullptr && tv.cchTextMax > 0) {
            CString t = AfxFromQString(q->text(0));
            // One place is kept for the terminator: text of 5 characters with cchTextMax 4 gives n
            // = 3, so three characters are copied and the zero goes to index 3.
            int n = std::min(t.GetLength(), tv.cchTextMax - 1);
            std::memcpy(tv.pszText, static_cast<LPCTSTR>(t), static_cast<size_t>(n));
            tv.pszText[n] = '\0';
        }
    }

    // Sends a TVN_* notification to the parent and returns its answer, which matters for
    // TVN_SELCHANGING. A null old or new item leaves that half zeroed apart from its mask, and a
    // missing window record counts as the answer 0.
    LRESULT Notify(HWND h, UINT code, QTreeWidgetItem* oldItem, QTreeWidgetItem* newItem, UINT action)
    {
        WindowRecord* r = AfxFindWindowRecord(h);
        if (r == nullptr)
            return 0;
        NMTREEVIEW nm{};
        nm.hdr.code = code;
        nm.action = action;
        // The mask has no TVIF_TEXT, so Fill leaves pszText null and the owner must ask for the
        // text by handle.
        nm.itemOld.mask = nm.itemNew.mask = TVIF_HANDLE | TVIF_PARAM | TVIF_STATE;
        if (oldItem != nullptr)
            Fill(nm.itemOld, oldItem);
        if (newItem != nullptr)
            Fill(nm.itemNew, newItem);
        return AfxNotifyParentNM(*r, &nm.hdr);
    }

    // Removes q and its whole subtree from the table, children before their parent, but leaves the
    // Qt items alone. It must run before they are deleted, because it walks them and reads their
    // handles.
    void Forget(QTreeWidgetItem* q)
    {
        for (int i = 0; i < q->childCount(); ++i)
            Forget(q->child(i));
        HTREEITEM h = HandleOf(q);
        if (Item* item = Find(h)) {
            // The owner hears of each item going (TVN_DELETEITEM).
            if (WindowRecord* r = AfxFindWindowRecord(m_hWnd)) {
                // The entry is erased only after this call, so the owner can still query the item
                // by its handle while handling the notification, for example to free what lParam
                // points to.
                NMTREEVIEW nm{};
                nm.hdr.code = TVN_DELETEITEM;
                nm.itemOld.hItem = h;
                nm.itemOld.lParam = item->param;
                nm.itemOld.mask = TVIF_HANDLE | TVIF_PARAM;
                AfxNotifyParentNM(*r, &nm.hdr);
            }
        }
        m_items.erase(reinterpret_cast<uintptr_t>(h));
    }

    // Returns true when the message was dealt with and result holds the answer, false to leave it
    // to the caller.
    bool DefProc(WindowRecord&, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) override
    {
        switch (msg) {
            case TVM_INSERTITEM: {
                auto* is = reinterpret_cast<TVINSERTSTRUCT*>(lParam);
                QTreeWidgetItem* parent = nullptr;
                // Null and TVI_ROOT both mean top level and leave parent null. Any other parent
                // must be in the table; an unknown one makes the insertion fail with handle 0
                // before anything is allocated.
                if (is->hParent != nullptr && is->hParent != TVI_ROOT) {
                    Item* p = Find(is->hParent);
                    if (p == nullptr) {
                        result = 0;
                        return true;
                    }
                    parent = p->q;
                }
                auto* q = new QTreeWidgetItem;
                // LPSTR_TEXTCALLBACK is a marker value, not a readable string, so it must be ruled
                // out before the text is converted. Such an item starts with empty text.
                if ((is->item.mask & TVIF_TEXT) && is->item.pszText != nullptr &&
                    is->item.pszText != LPSTR_TEXTCALLBACK)
                    q->setText(0, AfxToQString(is->item.pszText));
                // Handles only count upward: the first item gets 0x50000, the next 0x50004. A
                // handle the owner still holds after a deletion therefore fails in Find instead of
                // naming a newer item.
                uintptr_t handle = m_next;
                m_next += 4;
                q->setData(0, kHandleRole, static_cast<qulonglong>(handle));
                Item item{q, (is->item.mask & TVIF_PARAM) ? is->item.lParam : 0,
                          (is->item.mask & TVIF_IMAGE) ? is->item.iImage : 0,
                          (is->item.mask & TVIF_SELECTEDIMAGE) ? is->item.iSelectedImage : 0};
                m_items[handle] = item;
                ShowImages(item);
                int count = parent != nullptr ? parent->childCount() : m_tree->topLevelItemCount();
                // Appending is the default; it also applies when hInsertAfter is null or a handle
                // that Find does not know.
                int at = count;
                if (is->hInsertAfter == TVI_FIRST) {
                    at = 0;
                } else if (is->hInsertAfter == TVI_SORT) {
                    // Walks past every sibling that compares less than or equal, ignoring case, so
                    // a new item lands after its equals. With "apple" and "Cherry" present,
                    // "Banana" passes the first, stops at the second and goes in at 1. This relies
                    // on the siblings being in order already.
                    at = 0;
                    while (at < count && (parent != nullptr ? parent->child(at) : m_tree->topLevelItem(at))
                                                 ->text(0)
                                                 .compare(q->text(0), Qt::CaseInsensitive) <= 0)
                        ++at;
                } else if (is->hInsertAfter != TVI_LAST && is->hInsertAfter != nullptr) {
                    if (Item* after = Find(is->hInsertAfter))
                        at = (parent != nullptr ? parent->indexOfChild(after->q)
                                                : m_tree->indexOfTopLevelItem(after->q)) +
                             1;
                }
                // Qt may change the current item while the tree is altered; the raised counter
                // keeps that from reaching the owner as a user's selection.
                ++m_programmatic;
                if (parent != nullptr)
                    parent->insertChild(at, q);
                else
                    m_tree->insertTopLevelItem(at, q);
                --m_programmatic;
                result = static_cast<LRESULT>(handle);
                return true;
            }
            case TVM_DELETEITEM: {
                HTREEITEM h = reinterpret_cast<HTREEITEM>(lParam);
                ++m_programmatic;
                if (h == TVI_ROOT || h == nullptr) {
                    // Forget has to visit all top-level items before clear() destroys them, since
                    // both the handles and the lParam notifications depend on them.
                    for (int i = 0; i < m_tree->topLevelItemCount(); ++i)
                        Forget(m_tree->topLevelItem(i));
                    m_tree->clear();
                    result = TRUE;
                } else if (Item* item = Find(h)) {
                    // q is copied out first because Forget erases the entry that item points to.
                    // Deleting q then takes it out of the tree along with its children.
                    QTreeWidgetItem* q = item->q;
                    Forget(q);
                    delete q;
                    result = TRUE;
                } else {
                    result = FALSE;
                }
                --m_programmatic;
                return true;
            }
            case TVM_EXPAND: {
                Item* item = Find(reinterpret_cast<HTREEITEM>(lParam));
                if (item == nullptr) {
                    result = FALSE;
                    return true;
                }
                // The low two bits hold the action: collapse is 1, expand 2, toggle 3. Flags in
                // higher bits are dropped, so TVE_COLLAPSE with TVE_COLLAPSERESET is handled as a
                // plain collapse.
                UINT code = static_cast<UINT>(wParam) & 3;
                bool expand = code == TVE_EXPAND || (code == TVE_TOGGLE && !item->q->isExpanded());
                ++m_programmatic;
                item->q->setExpanded(expand);
                --m_programmatic;
                result = TRUE;
                return true;
            }
            // Counts table entries, so items inside collapsed branches are included.
            case TVM_GETCOUNT: result = static_cast<LRESULT>(m_items.size()); return true;
            // q stays null for a relation that has no item, an unknown starting handle or an
            // unsupported wParam, and HandleOf turns that into a null handle.
            case TVM_GETNEXTITEM: {
                QTreeWidgetItem* q = nullptr;
                Item* item = Find(reinterpret_cast<HTREEITEM>(lParam));
                QTreeWidgetItem* from = item != nullptr ? item->q : nullptr;
                switch (wParam) {
                    case TVGN_ROOT: q = m_tree->topLevelItemCount() > 0 ? m_tree->topLevelItem(0) : nullptr; break;
                    case TVGN_CARET: q = m_tree->currentItem(); break;
                    case TVGN_CHILD:
                        if (lParam == 0 || reinterpret_cast<HTREEITEM>(lParam) == TVI_ROOT)
                            q = m_tree->topLevelItemCount() > 0 ? m_tree->topLevelItem(0) : nullptr;
                        else if (from != nullptr && from->childCount() > 0)
                            q = from->child(0);
                        break;
                    case TVGN_PARENT: q = from != nullptr ? from->parent() : nullptr; break;
                    case TVGN_NEXT:
                    case TVGN_PREVIOUS:
                        if (from != nullptr) {
                            // Top-level items have no parent() in Qt, so their index and sibling
                            // count come from the tree instead. The range test gives null before
                            // the first sibling and after the last.
                            QTreeWidgetItem* p = from->parent();
                            int i = p != nullptr ? p->indexOfChild(from) : m_tree->indexOfTopLevelItem(from);
                            int j = wParam == TVGN_NEXT ? i + 1 : i - 1;
                            int n = p != nullptr ? p->childCount() : m_tree->topLevelItemCount();
                            if (j >= 0 && j < n)
                                q = p != nullptr ? p->child(j) : m_tree->topLevelItem(j);
                        }
                        break;
                    // The topmost visible item is found by probing a point just inside the corner
                    // of the viewport.
                    case TVGN_FIRSTVISIBLE: q = m_tree->itemAt(2, 2); break;
                    case TVGN_NEXTVISIBLE: q = from != nullptr ? m_tree->itemBelow(from) : nullptr; break;
                    case TVGN_PREVIOUSVISIBLE: q = from != nullptr ? m_tree->itemAbove(from) : nullptr; break;
                    default: break;
                }
                result = reinterpret_cast<LRESULT>(HandleOf(q));
                return true;
            }
            // Selects by handle; a null or unknown handle means clearing the selection. The order
            // is ask, change, report: TVN_SELCHANGING goes out while the old item is still
            // current, and TVN_SELCHANGED once the new one is.
            case TVM_SELECTITEM: {
                Item* item = Find(reinterpret_cast<HTREEITEM>(lParam));
                QTreeWidgetItem* before = m_tree->currentItem();
                QTreeWidgetItem* now = item != nullptr ? item->q : nullptr;
                // Choosing the current item again succeeds without any notification.
                if (before == now) {
                    result = TRUE;
                    return true;
                }
                // The owner may refuse the change (TVN_SELCHANGING answers TRUE).
                if (Notify(m_hWnd, TVN_SELCHANGING, before, now, TVC_UNKNOWN) != 0) {
                    result = FALSE;
                    return true;
                }
                // Keeps the currentItemChanged handler quiet, as the explicit Notify below reports
                // the change with TVC_UNKNOWN.
                ++m_programmatic;
                m_tree->setCurrentItem(now);
                if (now == nullptr)
                    m_tree->clearSelection();
                --m_programmatic;
                Notify(m_hWnd, TVN_SELCHANGED, before, now, TVC_UNKNOWN);
                result = TRUE;
                return true;
            }
            case TVM_GETITEM: {
                auto* tv = reinterpret_cast<TVITEM*>(lParam);
                Item* item = Find(tv->hItem);
                if (item == nullptr) {
                    result = FALSE;
                    return true;
                }
                Fill(*tv, item->q);
                result = TRUE;
                return true;
            }
            // Changes just the fields named in the mask. Of the state bits, bold and expanded are
            // acted on, each only if stateMask includes it: TVIS_BOLD in state with a stateMask of
            // 0 leaves the font as it is.
            case TVM_SETITEM: {
                auto* tv = reinterpret_cast<TVITEM*>(lParam);
                Item* item = Find(tv->hItem);
                if (item == nullptr) {
                    result = FALSE;
                    return true;
                }
                if ((tv->mask & TVIF_TEXT) && tv->pszText != nullptr && tv->pszText != LPSTR_TEXTCALLBACK)
                    item->q->setText(0, AfxToQString(tv->pszText));
                if (tv->mask & TVIF_PARAM)
                    item->param = tv->lParam;
                if (tv->mask & TVIF_IMAGE)
                    item->image = tv->iImage;
                if (tv->mask & TVIF_SELECTEDIMAGE)
                    item->selImage = tv->iSelectedImage;
                // The icon is built from the stored indexes, so it must be rebuilt after both have
                // been updated.
                if (tv->mask & (TVIF_IMAGE | TVIF_SELECTEDIMAGE))
                    ShowImages(*item);
                if ((tv->mask & TVIF_STATE) && (tv->stateMask & TVIS_BOLD)) {
                    QFont f = item->q->font(0);
                    f.setBold((tv->state & TVIS_BOLD) != 0);
                    item->q->setFont(0, f);
                }
                if ((tv->mask & TVIF_STATE) && (tv->stateMask & TVIS_EXPANDED)) {
                    ++m_programmatic;
                    item->q->setExpanded((tv->state & TVIS_EXPANDED) != 0);
                    --m_programmatic;
                }
                result = TRUE;
                return true;
            }
            case TVM_GETITEMRECT: {
                auto* r = reinterpret_cast<RECT*>(lParam);
                // On entry the first bytes of the rectangle hold the item handle, so it must be
                // read before the result is written over it.
                Item* item = Find(*reinterpret_cast<HTREEITEM*>(lParam));
                if (item == nullptr) {
                    result = FALSE;
                    return true;
                }
                // visualItemRect works in viewport coordinates; adding the viewport's position
                // gives coordinates of the whole control. With wParam zero the rectangle is
                // stretched to the left edge to cover the row.
                QRect vr = m_tree->visualItemRect(item->q).translated(m_tree->viewport()->pos());
                if (!wParam)
                    vr.setLeft(0);
                *r = RECT{vr.left(), vr.top(), vr.left() + vr.width(), vr.top() + vr.height()};
                // The right and bottom edges are exclusive, as RECT wants: left 20 and width 50
                // give right 70, where QRect::right() would say 69. An item with no visible
                // rectangle, such as one in a collapsed branch, answers FALSE.
                result = vr.isValid();
                return true;
            }
            case TVM_HITTEST: {
                auto* hi = reinterpret_cast<TVHITTESTINFO*>(lParam);
                // The point arrives relative to the control, while itemAt expects viewport
                // coordinates; this is the reverse of the shift in TVM_GETITEMRECT.
                QPoint p = m_tree->viewport()->mapFrom(m_tree, QPoint(hi->pt.x, hi->pt.y));
                QTreeWidgetItem* q = m_tree->itemAt(p);
                hi->hItem = HandleOf(q);
                hi->flags = q != nullptr ? TVHT_ONITEM : TVHT_NOWHERE;
                result = reinterpret_cast<LRESULT>(hi->hItem);
                return true;
            }
            case TVM_SORTCHILDREN: {
                // A handle not in the table, which includes null and TVI_ROOT, sorts from the top
                // of the tree. Handles survive sorting because they travel with the items.
                Item* item = Find(reinterpret_cast<HTREEITEM>(lParam));
                ++m_programmatic;
                if (item != nullptr)
                    item->q->sortChildren(0, Qt::AscendingOrder);
                else
                    m_tree->sortItems(0, Qt::AscendingOrder);
                --m_programmatic;
                result = TRUE;
                return true;
            }
            case TVM_ENSUREVISIBLE:
                if (Item* item = Find(reinterpret_cast<HTREEITEM>(lParam)))
                    m_tree->scrollToItem(item->q);
                result = TRUE;
                return true;
            case TVM_GETINDENT: result = m_tree->indentation(); return true;
            case TVM_SETINDENT:
                m_tree->setIndentation(static_cast<int>(wParam));
                result = 0;
                return true;
            case TVM_SETIMAGELIST: {
                HIMAGELIST old = m_images;
                // Only the normal list is shown; state images are not used.
                if (wParam != TVSIL_NORMAL) {
                    result = 0;
                    return true;
                }
                // The previous list is returned, not destroyed, so it remains the caller's to deal
                // with. The existing items are then redrawn, since their icons are copies of cells
                // from the old list.
                m_images = reinterpret_cast<HIMAGELIST>(lParam);
                int cx = 0, cy = 0;
                if (m_images != nullptr && ImageList_GetIconSize(m_images, &cx, &cy))
                    m_tree->setIconSize(QSize(cx, cy));
                for (const auto& entry : m_items)
                    ShowImages(entry.second);
                result = reinterpret_cast<LRESULT>(old);
                return true;
            }
            case TVM_GETIMAGELIST:
                result = wParam == TVSIL_NORMAL ? reinterpret_cast<LRESULT>(m_images) : 0;
                return true;
            case TVM_EDITLABEL: result = 0; return true;
            // Tells a dialog to leave arrow keys and characters to the tree instead of using them
            // for its own navigation.
            case WM_GETDLGCODE: result = DLGC_WANTARROWS | DLGC_WANTCHARS; return true;
            default: return false;
        }
    }

private:
    HWND m_hWnd;
    QTreeWidget* m_tree;
    // Keyed by the numeric value of the handle; has one entry for each item inserted and not yet
    // forgotten.
    std::unordered_map<uintptr_t, Item> m_items;
    uintptr_t m_next = 0x50000;
    // A counter rather than a flag, so nested changes stay quiet until the outermost one ends.
    // Each increment needs its decrement on every path out, or user actions would no longer be
    // reported.
    int m_programmatic = 0;
    HIMAGELIST m_images = nullptr;
};

} // namespace

ControlImpl* AfxCreateTreeImpl(WindowRecord& rec) { return new TreeImpl(rec); }

BOOL CTreeCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CWnd::Create("SysTreeView32", nullptr, dwStyle, rect, pParentWnd, nID);
}

// The other overloads end up here. Returns null if the parent handle is unknown.
HTREEITEM CTreeCtrl::InsertItem(TVINSERTSTRUCT* lpInsertStruct)
{
    return reinterpret_cast<HTREEITEM>(SendMessage(TVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(lpInsertStruct)));
}

HTREEITEM CTreeCtrl::InsertItem(LPCTSTR lpszItem, HTREEITEM hParent, HTREEITEM hInsertAfter)
{
    TVINSERTSTRUCT is{};
    is.hParent = hParent;
    is.hInsertAfter = hInsertAfter;
    is.item.mask = TVIF_TEXT;
    // The cast only satisfies the non-const field; insertion converts the text to a QString and
    // does not write through the pointer.
    is.item.pszText = const_cast<LPTSTR>(lpszItem);
    return InsertItem(&is);
}

CImageList* CTreeCtrl::GetImageList(int nImageListType) const
{
    auto h = reinterpret_cast<HIMAGELIST>(SendMessage(TVM_GETIMAGELIST, static_cast<WPARAM>(nImageListType), 0));
    return CImageList::FromHandle(h);
}

HTREEITEM CTreeCtrl::InsertItem(LPCTSTR lpszItem, int nImage, int nSelectedImage, HTREEITEM hParent,
                                HTREEITEM hInsertAfter)
{
    TVINSERTSTRUCT is{};
    is.hParent = hParent;
    is.hInsertAfter = hInsertAfter;
    is.item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE;
    is.item.pszText = const_cast<LPTSTR>(lpszItem);
    is.item.iImage = nImage;
    is.item.iSelectedImage = nSelectedImage;
    return InsertItem(&is);
}

// Returns at most 1023 characters, the buffer less its terminator. For an unknown handle nothing
// is filled in, and the zeroed buffer yields an empty string.
CString CTreeCtrl::GetItemText(HTREEITEM hItem) const
{
    char buf[1024] = {};
    TVITEM tv{};
    tv.mask = TVIF_TEXT;
    tv.hItem = hItem;
    tv.pszText = buf;
    tv.cchTextMax = sizeof buf;
    GetItem(&tv);
    return CString(buf);
}

BOOL CTreeCtrl::SetItemText(HTREEITEM hItem, LPCTSTR lpszItem)
{
    TVITEM tv{};
    tv.mask = TVIF_TEXT;
    tv.hItem = hItem;
    tv.pszText = const_cast<LPTSTR>(lpszItem);
    return SetItem(&tv);
}

// An unknown handle gives 0 from the zeroed structure, which looks the same as a stored value of
// 0.
DWORD_PTR CTreeCtrl::GetItemData(HTREEITEM hItem) const
{
    TVITEM tv{};
    tv.mask = TVIF_PARAM;
    tv.hItem = hItem;
    GetItem(&tv);
    return static_cast<DWORD_PTR>(tv.lParam);
}

BOOL CTreeCtrl::SetItemData(HTREEITEM hItem, DWORD_PTR dwData)
{
    TVITEM tv{};
    tv.mask = TVIF_PARAM;
    tv.hItem = hItem;
    tv.lParam = static_cast<LPARAM>(dwData);
    return SetItem(&tv);
}

UINT CTreeCtrl::GetItemState(HTREEITEM hItem, UINT nStateMask) const
{
    TVITEM tv{};
    tv.mask = TVIF_STATE;
    tv.hItem = hItem;
    tv.stateMask = nStateMask;
    GetItem(&tv);
    // The control fills in all the state bits it knows, so the mask is applied here: a selected
    // bold item asked for TVIS_BOLD returns that bit alone.
    return tv.state & nStateMask;
}

BOOL CTreeCtrl::SetItemState(HTREEITEM hItem, UINT nState, UINT nStateMask)
{
    TVITEM tv{};
    tv.mask = TVIF_STATE;
    tv.hItem = hItem;
    tv.state = nState;
    tv.stateMask = nStateMask;
    return SetItem(&tv);
}

// For an unknown handle both outputs are set to 0 and the result is FALSE, so check the result
// before using index 0.
BOOL CTreeCtrl::GetItemImage(HTREEITEM hItem, int& nImage, int& nSelectedImage) const
{
    TVITEM tv{};
    tv.mask = TVIF_IMAGE | TVIF_SELECTEDIMAGE;
    tv.hItem = hItem;
    BOOL ok = GetItem(&tv);
    nImage = tv.iImage;
    nSelectedImage = tv.iSelectedImage;
    return ok;
}

BOOL CTreeCtrl::SetItemImage(HTREEITEM hItem, int nImage, int nSelectedImage)
{
    TVITEM tv{};
    tv.mask = TVIF_IMAGE | TVIF_SELECTEDIMAGE;
    tv.hItem = hItem;
    tv.iImage = nImage;
    tv.iSelectedImage = nSelectedImage;
    return SetItem(&tv);
}

// lpRect is both input and output: the handle is stored in its first bytes for the control to
// read. With an unknown handle the call returns FALSE and those bytes are left there, so the
// rectangle is meaningful only on success.
BOOL CTreeCtrl::GetItemRect(HTREEITEM hItem, LPRECT lpRect, BOOL bTextOnly) const
{
    *reinterpret_cast<HTREEITEM*>(lpRect) = hItem;
    return static_cast<BOOL>(
        SendMessage(TVM_GETITEMRECT, static_cast<WPARAM>(bTextOnly), reinterpret_cast<LPARAM>(lpRect)));
}

// pt is relative to the control. The flags tell only an item from empty space, and pFlags may be
// null.
HTREEITEM CTreeCtrl::HitTest(CPoint pt, UINT* pFlags) const
{
    TVHITTESTINFO hi{};
    hi.pt = pt;
    SendMessage(TVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hi));
    if (pFlags != nullptr)
        *pFlags = hi.flags;
    return hi.hItem;
}
