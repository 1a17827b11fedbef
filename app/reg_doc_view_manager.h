// The view manager of the main window's upper pane: the database's record
// view of the animals register, which it never swaps for another view; the
// program's own manager keeps the pane's height per shown view.
#pragma once

#include "app/view_manager.h"

class CRegDoc;

class CRegDocViewManager : public CNoUIViewManager {
    DECLARE_DYNCREATE(CRegDocViewManager)
public:
    // The register the record view shows.
    static const int RECORD_VIEW_REGISTER = 1;

    CRegDocViewManager();

    void OnCreateViews(CCreateContext* context) override;
    BOOL CanActivate(int oldIndex, int newIndex) override;
    // A record view shown: its list and record display refreshed, the view made the
    // frame's active view and its list given the focus.
    void SetFocusTarget(int oldIndex, int newIndex) override;
    CRegDoc* GetDocument() const { return m_pDocument; }
    // Adds the record display to the lower pane's manager and shows it there; the record
    // view then hands it every change of its selection. The registers of a database are
    // made after its windows, so the display takes its register from the first selection.
    BOOL LinkRecordDisplay(CViewManager* pLower, CCreateContext* context);

protected:
    // The class of the record view.
    virtual CRuntimeClass* GetRecordViewClass() const;

    CRegDoc* m_pDocument;
    DECLARE_MESSAGE_MAP()
};

class CKnDocViewManager : public CRegDocViewManager {
    DECLARE_DYNCREATE(CKnDocViewManager)
public:
    // Also remembers the register shown in the database's settings ("MRU_Reg").
    void SetFocusTarget(int oldIndex, int newIndex) override;
    // The position of the view of the register, else of the first view.
    int IndexOfRegister(DWORD nRegister) const;

protected:
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()
};
