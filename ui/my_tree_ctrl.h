// The toolkit's tree control: items are hierarchy objects (their item data),
// selected and read back by the text of their first leaf.
#pragma once

#include "platform/gui/common_controls.h"

class CMyTreeCtrl : public CTreeCtrl {
public:
    CMyTreeCtrl() = default;

    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
    CString GetSelectedItemText() const;
    // Flags: bit 0 keeps the top level expanded as it is; bit 1 only
    // collapses; bit 2 expands to the item without selecting it.
    void SelectItemByText(const char* text, UINT flags);
    BOOL SelectTreeItem(HTREEITEM item, UINT flags);
    void CollapseTopLevel();
    void ExpandParents(HTREEITEM item);

    BOOL m_bUseImages = TRUE;
    BOOL m_bAutoDelete = FALSE;

protected:
    void PostNcDestroy() override;
    afx_msg BOOL OnItemExpanded(NMHDR* header, LRESULT* result);
    DECLARE_MESSAGE_MAP()
};
