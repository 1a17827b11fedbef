// Dialogs and pages whose controls are generated at run time from a list of
// items: each item creates its controls from the prototype controls of a
// dialog resource; the mixin lays the items out in rows, columns and framed
// groups, aligns their labels, draws separator lines, exchanges their data
// and tells the dialog when an item changed.
#pragma once

#include "foundation/owning_ob_array.h"
#include "ui/dlg_template.h"
#include "ui/dyn_data_layout_cursor.h"
#include "ui/hwnd_array.h"
#include "ui/my_button.h"

#include <vector>

class CDataExchange;
class CMyToolTipCtrl;

// Item layout flags
#define DYNITEM_NEW_COLUMN 0x00000002
#define DYNITEM_NEW_ROW 0x00000008
#define DYNITEM_GROUP_START 0x00000010
#define DYNITEM_GROUP_END 0x00000020
#define DYNITEM_SEPARATOR 0x00000040
#define DYNITEM_FLOW_ACROSS 0x00008000
#define DYNITEM_DISABLED 0x00080000
#define DYNITEM_WIDEN 0x00400000
#define DYNITEM_NO_LABEL_ALIGN 0x00800000

// The resource of the prototype controls, its group box, and the ids that
// generated controls take from.
#define IDD_DYN_DATA_PROTOTYPES 438
#define IDC_DYN_PROTO_GROUP_BOX 39365
#define IDC_DYN_FIRST_GENERATED 39352
// Posted to the dialog after an item changed.
#define WM_DYN_ITEM_CHANGED (WM_USER + 27)

// The item kind that owns a self-drawing part.
const int DYN_ITEM_SELF_DRAWING = 8;

class CDynDataDlgOrPageMixin {
public:
    class CDynDataDlgOrPageMixinItem : public CObject {
    public:
        CDynDataDlgOrPageMixinItem() = default;
        ~CDynDataDlgOrPageMixinItem() override = default;

        virtual BOOL CreateControls(CWnd* pParent, CDynDataDlgOrPageMixin* pMixin, CWnd* pPrevious);
        virtual void OnLayoutDone(CWnd* pParent, CDynDataDlgOrPageMixin* pMixin);
        virtual void DestroyControls(CWnd* pParent);
        virtual void EnableControls(BOOL enable);
        virtual void SetFocus();
        virtual void DoDataExchange(CDataExchange* pDX);
        // Width and height as laid out; by default the controls' bounding box.
        virtual void GetSize(SIZE* pSize);
        // By default moves the controls so that their bounding box starts at (x, y).
        virtual void MoveTo(int x, int y);
        virtual void SetColumnWidths(int cxLabel, int cxControl);
        virtual BOOL OwnsNotification(UINT nCode, UINT nId);
        virtual void OnChanged(UINT message, WPARAM wParam, LPARAM lParam);
        // Items of kind DYN_ITEM_SELF_DRAWING paint a part of their own (a
        // description or a picture beside their controls) when the dialog
        // paints, and bring it up to date when the dialog is idle. Nothing by
        // default.
        virtual void PaintSelfDrawingPart(CDC* pDC);
        virtual void RefreshSelfDrawingPart();

        // The bounding box of the item's controls in the parent's client area.
        CRect GetControlsRect() const;

        int m_nKind = 0;
        DWORD m_dwFlags = 0;
        CString m_strLabel;
        CHWndArray m_aControls;
        int m_cxLabel = 0;
        BOOL m_bChanged = FALSE;
    };
    typedef CDynDataDlgOrPageMixinItem CItem;

    struct Line {
        CPoint start;
        int length;
    };

    CDynDataDlgOrPageMixin(CWnd* pOwner, BOOL bPage);
    virtual ~CDynDataDlgOrPageMixin();
    CDynDataDlgOrPageMixin(const CDynDataDlgOrPageMixin&) = delete;
    CDynDataDlgOrPageMixin& operator=(const CDynDataDlgOrPageMixin&) = delete;

    // Takes ownership of the item.
    int AddItem(CItem* pItem);
    int GetItemCount() const { return static_cast<int>(m_aItems.GetSize()); }
    CItem* GetItem(int i) const { return static_cast<CItem*>(m_aItems.GetAt(i)); }

    // Creates a prototype control after pAfter with the next control id and
    // the dialog font; nullptr when the prototype is missing or fails.
    HWND CreatePrototype(UINT nPrototypeId, CWnd* pAfter, DWORD dwExtraStyle = 0);
    UINT TakeNextControlId() { return m_nNextControlId++; }

    // Creates the items' controls; FALSE (after destroying what was made)
    // when there are no items or an item failed.
    BOOL CreateItemControls();
    void LayOut();
    // Exchanges every item's data; the first time it also attaches OK and Cancel.
    void ExchangeItems(CDataExchange* pDX);
    // WM_COMMAND from a control: TRUE when an item took it as its change.
    BOOL NoteCommand(WPARAM wParam, LPARAM lParam);
    // Clears the changed items and returns their indexes.
    std::vector<int> TakeChangedItems();
    void PaintSeparators(CDC* pDC);
    // The self-drawing parts of the kind-8 items: painted, or refreshed at idle time.
    void PaintSelfDrawingParts(CDC* pDC);
    void RefreshSelfDrawingParts();
    // Destroys the items' controls, the group boxes and the buttons' windows,
    // empties the lines and re-arms the first exchange; the items stay.
    void Clear();

    COwningObArray m_aItems;
    CWnd* m_pOwner;
    CMyToolTipCtrl* m_pToolTip;
    BOOL m_bPage;
    int m_nUnitX;
    int m_nUnitY;
    CSize m_sizeButton;
    CSize m_sizeLayout;
    CMyButton m_btnOK;
    CMyButton m_btnCancel;
    BOOL m_bFirstExchange;
    CHWndArray m_aGroupBoxes;
    std::vector<Line> m_aVertLines;
    std::vector<Line> m_aHorzLines;
    BOOL m_bSuppressNotifications;
    CDlgTemplate m_prototypes;
    UINT m_nNextControlId;
    CFont* m_pFont;
    BOOL m_bLaidOut;

protected:
    void AlignLabels(int nFrom);
    HWND LastWindowBefore(int nItem) const;
    CRect GroupBoxMargins() const;
};
