/*
 * Shows hierarchy objects as a tree: the pointer kept in an item's data leads to the
 * CMyTreeCtrlItem that holds its text and images. Selection by text asks the root's object for a
 * match and hands the match's item handle to SelectTreeItem, which opens the parents and then
 * selects. Expansion notices are reflected back to the control, which swaps the item's image.
 */
#include "ui/my_tree_ctrl.h"

#include "platform/gui/image_list.h"
#include "platform/gui/message_map.h"
#include "ui/hierarchy_node.h"
#include "ui/ui_globals.h"

BEGIN_MESSAGE_MAP(CMyTreeCtrl, CTreeCtrl)
    ON_NOTIFY_REFLECT_EX(TVN_ITEMEXPANDED, &CMyTreeCtrl::OnItemExpanded)
END_MESSAGE_MAP()

namespace {

CMyTreeCtrlItem* ItemObject(const CTreeCtrl* tree, HTREEITEM item)
{
    // An item without data also gives null, so callers test the object as well as the item.
    return item != nullptr ? reinterpret_cast<CMyTreeCtrlItem*>(tree->GetItemData(item)) : nullptr;
}

} // namespace

BOOL CMyTreeCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    if (!CTreeCtrl::Create(style, rect, parent, id))
        return FALSE;
    CImageList* images = GetCommandImageList(FALSE);
    if (m_bUseImages && images != nullptr)
        SetImageList(images->GetSafeHandle(), TVSIL_NORMAL);
    return TRUE;
}

CString CMyTreeCtrl::GetSelectedItemText() const
{
    CMyTreeCtrlItem* object = ItemObject(this, GetSelectedItem());
    CMyTreeCtrlItem* leaf = object != nullptr ? object->GetFirstLeaf() : nullptr;
    return leaf != nullptr ? leaf->GetText() : CString();
}

void CMyTreeCtrl::SelectItemByText(const char* text, UINT flags)
{
    HTREEITEM root = GetRootItem();
    if (root == nullptr)
        return;
    if (!(flags & 1))
        CollapseTopLevel();
    CMyTreeCtrlItem* top = ItemObject(this, root);
    CMyTreeCtrlItem* found = top != nullptr ? top->FindByText(text) : nullptr;
    if (found != nullptr)
        SelectTreeItem(found->m_hItem, flags & ~1u);
}

BOOL CMyTreeCtrl::SelectTreeItem(HTREEITEM item, UINT flags)
{
    if (!(flags & 1))
        CollapseTopLevel();
    if (item == nullptr)
        return FALSE;
    // Bit 1 ends here with TRUE: the tree is collapsed, and nothing is opened or selected.
    if (flags & 2)
        return TRUE;
    ExpandParents(item);
    if (!(flags & 4))
        SelectItem(item);
    return TRUE;
}

void CMyTreeCtrl::CollapseTopLevel()
{
    HTREEITEM root = GetRootItem();
    if (root == nullptr)
        return;
    // Starts at the root's children, so the root itself stays as it is.
    for (HTREEITEM child = GetChildItem(root); child != nullptr; child = GetNextSiblingItem(child))
        Expand(child, TVE_COLLAPSE);
}

void CMyTreeCtrl::ExpandParents(HTREEITEM item)
{
    HTREEITEM root = GetRootItem();
    HTREEITEM parent = GetParentItem(item);
    if (parent == nullptr || parent == root)
        return;
    // Opens the outer levels first. For root > A > B > item this expands A, then B; the root is
    // left alone.
    ExpandParents(parent);
    Expand(parent, TVE_EXPAND);
}

BOOL CMyTreeCtrl::OnItemExpanded(NMHDR* header, LRESULT* result)
{
    *result = 0;
    if (!m_bUseImages)
        return FALSE;
    const NMTREEVIEW* view = reinterpret_cast<const NMTREEVIEW*>(header);
    CMyTreeCtrlItem* object = ItemObject(this, view->itemNew.hItem);
    if (object == nullptr)
        return FALSE;
    int image = (view->itemNew.state & TVIS_EXPANDED) ? object->m_nExpandedImage : object->m_nCollapsedImage;
    SetItemImage(view->itemNew.hItem, image, image);
    // FALSE lets the notice go on to the parent window as well.
    return FALSE;
}

void CMyTreeCtrl::PostNcDestroy()
{
    CTreeCtrl::PostNcDestroy();
    if (m_bAutoDelete)
        delete this;
}
