// The drag-and-drop and clipboard side of controls that exchange data (the
// toolkit's edit control): drop-target registration, the drag start, the
// drop feedback, and virtual operations that leave the data to the control.
#pragma once

#include "platform/gui/ole_drag_drop.h"
#include "platform/gui/wnd.h"
#include "ui/drag_data.h"

// Base for a control that exchanges text. HasSelection, FillDataSource, CanAcceptData and
// InsertData are the core to override: their defaults refuse, and the copy, cut, paste and drop
// operations are built on them.
class CDragDropHelper {
public:
    // The drop target of the platform's drag loop; it hands each call to the
    // helper with the dragged data.
    class CTarget : public COleDropTarget {
    public:
        explicit CTarget(CDragDropHelper* helper) : m_pHelper(helper) {}
        DROPEFFECT OnDragEnter(CWnd* pWnd, COleDataObject* pDataObject, DWORD dwKeyState, CPoint point) override;
        DROPEFFECT OnDragOver(CWnd* pWnd, COleDataObject* pDataObject, DWORD dwKeyState, CPoint point) override;
        DROPEFFECT OnDropEx(CWnd* pWnd, COleDataObject* pDataObject, DROPEFFECT dropDefault, DROPEFFECT dropList,
                            CPoint point) override;
        void OnDragLeave(CWnd* pWnd) override;
        DROPEFFECT OnDragScroll(CWnd* pWnd, DWORD dwKeyState, CPoint point) override;
        // Not owned. The helper contains this target as a member and so outlives its use.
        CDragDropHelper* m_pHelper;
        CDragData m_data;
    };

    CDragDropHelper();
    virtual ~CDragDropHelper();
    // Not copyable, because m_target points back to its own helper and a copied target would still
    // call the old one.
    CDragDropHelper(const CDragDropHelper&) = delete;
    CDragDropHelper& operator=(const CDragDropHelper&) = delete;

    BOOL Register(CWnd* window);
    // Starts the drag when one is armed and the pointer moved far enough.
    int OnMouseMove(CWnd* window, UINT flags, CPoint point);

    virtual BOOL IsDropEnabled() { return m_bEnabled; }
    virtual void UpdateEnabled(CWnd* window);
    virtual BOOL CanCopy() { return HasSelection(); }
    virtual BOOL CopyToClipboard();
    // Copying needs just a selection; cutting also needs an enabled control, since it changes the
    // text.
    virtual BOOL CanCut() { return m_bEnabled && HasSelection(); }
    virtual BOOL Cut();
    virtual BOOL CanDelete() { return CanCut(); }
    // Null data stands for deletion, so an override of InsertData must accept nullptr and remove
    // the selection.
    virtual BOOL DeleteSelection() { return InsertData(nullptr); }
    virtual BOOL CanPaste();
    virtual BOOL Paste();
    virtual BOOL HasSelection() { return FALSE; }
    // FALSE means there is nothing to carry: CopyToClipboard fails and DoDragDrop skips the drag
    // loop.
    virtual BOOL FillDataSource(CDragData* source)
    {
        UNUSED(source);
        return FALSE;
    }
    virtual BOOL CanAcceptData(CDragData* data)
    {
        UNUSED(data);
        return FALSE;
    }
    virtual BOOL InsertData(CDragData* data)
    {
        UNUSED(data);
        return FALSE;
    }
    virtual BOOL CanAcceptDrop(CDragData* data, DWORD keyState, CPoint point);
    virtual DROPEFFECT OnDropData(CDragData* data, DROPEFFECT dropDefault, DROPEFFECT dropList, CPoint point);
    // Separate from CanAcceptDrop, so a control can set different rules for pasting and dropping.
    virtual BOOL CanAcceptClipboardData(CDragData* data) { return CanAcceptData(data); }
    virtual BOOL InsertClipboardData(CDragData* data) { return InsertData(data); }
    virtual DROPEFFECT GetDragEffects();
    virtual void OnDragDone(DROPEFFECT effect);
    virtual int DoDragDrop(CWnd* window);
    virtual void ShowDropFeedback(CWnd*, CDragData*, DWORD, CPoint, DROPEFFECT) {}
    // Called when feedback with an effect other than none was shown before; the flag is TRUE when
    // a drop follows.
    virtual void EraseDropFeedback(CWnd*, BOOL) {}
    virtual DROPEFFECT GetDropEffect(CWnd* window, CDragData* data, DWORD keyState, CPoint point);
    virtual DROPEFFECT OnDragEnter(CWnd* window, CDragData* data, DWORD keyState, CPoint point);
    virtual void OnDragLeave(CWnd* window);
    virtual DROPEFFECT OnDragOver(CWnd* window, CDragData* data, DWORD keyState, CPoint point);
    virtual DROPEFFECT OnDragScroll() { return DROPEFFECT_NONE; }
    virtual DROPEFFECT OnDropEx(CWnd* window, CDragData* data, DROPEFFECT dropDefault, DROPEFFECT dropList,
                                CPoint point);

    BOOL m_bRegistered;
    CTarget m_target;
    // Also FALSE while the control's own drag runs, which keeps it from being its own target.
    BOOL m_bEnabled;
    // While TRUE, OnMouseMove measures the distance from m_ptDragStart; DoDragDrop clears it.
    BOOL m_bDragArmed;
    CPoint m_ptDragStart;
    // The effect last passed on for display; DROPEFFECT_NONE means there is nothing to erase.
    DROPEFFECT m_nFeedbackShown;
    BOOL m_bCanDrop;
    // The point where feedback was last drawn, or (-1, -1) right after entry.
    CPoint m_ptLastDragOver;
};
