/*
 * Creates the upper pane's record view, ties it to a record display in the lower pane and gives it
 * the focus when it is shown. OnCreateViews has to run first, because LinkRecordDisplay looks for
 * the view at position 0. From then on the view itself passes its selection to the display. The
 * derived manager adds what is remembered: the register shown last and the splitter position of
 * each view.
 */
#include "app/reg_doc_view_manager.h"

#include "app/ent_view_manager.h"
#include "app/main_frame.h"
#include "app/reg_view.h"
#include "document/kn_doc.h"
#include "document/kn_doc_settings.h"
#include "document/reg_doc.h"
#include "platform/gui/frame_wnd.h"
#include "platform/gui/view.h"
#include "storage/reg.h"

IMPLEMENT_DYNCREATE(CRegDocViewManager, CNoUIViewManager)
IMPLEMENT_DYNCREATE(CKnDocViewManager, CRegDocViewManager)

BEGIN_MESSAGE_MAP(CRegDocViewManager, CNoUIViewManager)
END_MESSAGE_MAP()

CRegDocViewManager::CRegDocViewManager() : m_pDocument(nullptr) {}

CRuntimeClass* CRegDocViewManager::GetRecordViewClass() const { return RUNTIME_CLASS(CRegView); }

// Returns FALSE without touching the lower pane when the record view does not exist yet.
BOOL CRegDocViewManager::LinkRecordDisplay(CViewManager* pLower, CCreateContext* context)
{
    auto* pView = dynamic_cast<CRegView*>(GetView(0));
    if (pLower == nullptr || pView == nullptr)
        return FALSE;
    // The count before adding is the position the new view will take, so it must be read before
    // AddView.
    const int nItem = pLower->GetItemCount();
    if (pLower->AddView(-1, "", RUNTIME_CLASS(CEntViewManager), context) == nullptr)
        return FALSE;
    // Linked before the refresh, since RefreshListAndRecord hands the record only to a display the
    // view already knows.
    pView->LinkRecordDisplay(pLower, nItem);
    pLower->ActivateView(nItem);
    pView->RefreshListAndRecord();
    return TRUE;
}

void CRegDocViewManager::OnCreateViews(CCreateContext* context)
{
    m_pDocument = context != nullptr ? dynamic_cast<CRegDoc*>(context->m_pCurrentDoc) : nullptr;
    CString caption;
    // Registers count from 0, so number 1 exists only when there are at least two. Otherwise the
    // caption stays empty and the view starts without a register.
    if (m_pDocument != nullptr && m_pDocument->GetRegCount() > RECORD_VIEW_REGISTER)
        caption = m_pDocument->GetReg(RECORD_VIEW_REGISTER)->GetName();
    CViewManagerItem* item = AddView(RECORD_VIEW_REGISTER, caption, GetRecordViewClass(), context);
    auto* view = item != nullptr ? dynamic_cast<CRegView*>(item->m_pView) : nullptr;
    if (view != nullptr && m_pDocument != nullptr && m_pDocument->GetRegCount() > RECORD_VIEW_REGISTER)
        view->SetRegister(m_pDocument->GetReg(RECORD_VIEW_REGISTER));
}

void CRegDocViewManager::SetFocusTarget(int oldIndex, int newIndex)
{
    auto* view = dynamic_cast<CRegView*>(GetView(newIndex));
    // Without a record view that has a window, the base class chooses the focus.
    if (view == nullptr || view->GetSafeHwnd() == nullptr) {
        CNoUIViewManager::SetFocusTarget(oldIndex, newIndex);
        return;
    }
    view->RefreshListAndRecord();
    if (CFrameWnd* frame = GetParentFrame())
        frame->SetActiveView(view);
    view->FocusIndexList();
}

// Refuses every switch, whatever the positions.
BOOL CRegDocViewManager::CanActivate(int, int) { return FALSE; }

BEGIN_MESSAGE_MAP(CKnDocViewManager, CRegDocViewManager)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

void CKnDocViewManager::OnDestroy()
{
    // The pane's height is remembered for the view shown last.
    if (auto* frame = dynamic_cast<CMainFrame*>(GetParentFrame()))
        frame->StoreSplitterPosition(GetActiveIndex());
    CRegDocViewManager::OnDestroy();
}

void CKnDocViewManager::SetFocusTarget(int oldIndex, int newIndex)
{
    // The database remembers the register shown last.
    auto* view = dynamic_cast<CRegView*>(GetView(0));
    auto* database = view != nullptr ? dynamic_cast<CKnDoc*>(view->GetDocument()) : nullptr;
    if (database != nullptr && GetItem(newIndex) != nullptr)
        database->GetKnDocSettings().m_nRecentRegister = static_cast<DWORD>(GetItem(newIndex)->m_nId);
    auto* frame = dynamic_cast<CMainFrame*>(GetParentFrame());
    // The old view's height must be stored before the base class switches the focus, and the new
    // view's is restored after it.
    if (frame != nullptr)
        frame->StoreSplitterPosition(oldIndex);
    CRegDocViewManager::SetFocusTarget(oldIndex, newIndex);
    if (frame != nullptr)
        frame->RestoreSplitterPosition(newIndex);
}

// A result of 0 can mean the first view or no match, so callers cannot tell the two apart.
int CKnDocViewManager::IndexOfRegister(DWORD nRegister) const
{
    for (int i = 0; i < GetItemCount(); ++i)
        if (GetItem(i)->m_nId == static_cast<int>(nRegister))
            return i;
    return 0;
}
