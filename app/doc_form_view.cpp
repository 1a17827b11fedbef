/*
 * Shows a database form filled in with the current record, and carries the commands for zooming,
 * printing, exporting and designing it. ChooseForm decides which form is shown and hands it to the
 * form window m_wndForm, which reports mouse and link events back through OnFormWndEvent. In
 * design mode the edits are made to m_designCopy and pushed to the form window as text; the
 * collection is written when LeaveDesignMode is told to keep them. A design change runs
 * TakeSnapshot, then the edit, then CheckDesignChange, which can restore the snapshot.
 */
#include "app/doc_form_view.h"

#include "app/doc_form_view_cmds.h"

#include "app/app_command_ids.h"

#include "app/ent_view_manager.h"
#include "boxes/box.h"
#include "document/document_command_ids.h"
#include "document/reg_doc.h"
#include "document/reg_doc_config_object_map_mgr.h"
#include "forms/doc_form_map_mgr.h"
#include "forms/doc_form_print_dlg.h"
#include "forms/doc_form_save_dlg.h"
#include "forms/form_hierarchy.h"
#include "foundation/file_kinds.h"
#include "foundation/term_expansion.h"
#include "platform/gui/cmd_ui.h"
#include "platform/gui/data_exchange.h"
#include "platform/gui/win_app.h"
#include "record_ui/record_context_menu.h"
#include "render/printer_config.h"
#include "storage/ent.h"
#include "storage/follow_link_text.h"
#include "storage/reg.h"
#include "ui/disable_cmds_in_doc_form_design_mode_cmd.h"
#include "ui/drop_down_menu_host.h"
#include "ui/file_chooser.h"
#include "ui/keyboard_letters.h"
#include "ui/message_box.h"
#include "ui/my_menu.h"
#include "ui/recently_used_items.h"

#include <algorithm>
#include <memory>

IMPLEMENT_DYNCREATE(CDocFormView, CStatusBarView)

BEGIN_MESSAGE_MAP(CDocFormView, CStatusBarView)
    ON_CBN_SELCHANGE(IDC_DOC_FORM_ZOOM, &CDocFormView::OnZoomChange)
    ON_WM_SETFOCUS()
    ON_MESSAGE(WM_DOCFORMWND_EVENT, &CDocFormView::OnFormWndEvent)
    ON_UPDATE_COMMAND_UI(ID_FORM_SAVE_AS, &CDocFormView::OnUpdateFormMenuList)
    DOCFORMVIEW_COMMAND_ENTRIES
END_MESSAGE_MAP()

namespace {

const char kZoomTip[] =
    "Click here to zoom in and out of the displayed form. TIP: if you can't see all of a form on screen, try "
    "'dragging' the form: press and HOLD DOWN the left mouse button anywhere on the displayed form, then move the "
    "mouse.";

// Null for a null register and also when the register's document is not a CRegDoc, so callers have
// one result to test.
CRegDoc* RegDocOf(CReg* pRegister)
{
    return pRegister != nullptr ? dynamic_cast<CRegDoc*>(pRegister->GetDocument()) : nullptr;
}

const char kExportFormQuestion[] =
    "The 'Export Form' feature is used to export the layout of a form by creating a small database file containing "
    "the displayed form, with no other data. This can then be imported into another database.\n\nThe purpose of this "
    "feature is to make it easy for you to export and transfer (or email) a form layout to somebody else who has "
    "~AppName~, so they may then import the form into their database.\n\nDo you want to continue?";

// The image of a form: the collection's, else the built-in form's of that name.
int FormImageIndex(CDocFormMapMgr& forms, const CString& strName)
{
    int nImageIndex = -1;
    if (!forms.GetValues().Lookup(strName, nImageIndex)) {
        CString strBuiltIn;
        forms.GetBuiltInFormTextByName(1, strName, nImageIndex, strBuiltIn);
    }
    return nImageIndex;
}

} // namespace

CDocFormView::CDocFormView() : CStatusBarView(IDD_DOC_FORM_VIEW), m_wndForm(TRUE), m_bZoomGuard(FALSE)
{
    m_bHasStatusBar = TRUE;
}

CDocFormView::~CDocFormView() = default;

// Works on a separate CDocForm loaded from the stored text and writes it back once the dialog is
// accepted, so cancelling leaves the collection and the document's modified flag untouched. Bit 0
// of nFlags is also passed to the dialog as a separate argument.
BOOL CDocFormView::EditFormProperties(UINT nFlags)
{
    CReg* pReg = m_pStatusRegister;
    CDocFormMapMgr* pForms = GetDocFormCollection(pReg, TRUE);
    CRegDoc* pDoc = RegDocOf(pReg);
    if (pForms == nullptr || pDoc == nullptr || m_strFormName.IsEmpty())
        return FALSE;
    CDocForm form;
    if (!form.LoadFromString(pForms->GetFormText(m_strFormName)))
        return FALSE;
    // The image index is kept beside the form's text in the collection, not taken from it, so it
    // is set before editing and stored again separately.
    form.SetImageIndex(FormImageIndex(*pForms, m_strFormName));
    if (!form.EditProperties(AfxGetMainWnd(), "", pReg, (nFlags & 1) != 0, nFlags))
        return FALSE;
    pForms->SetObject(m_strFormName, form.SaveToString(), form.GetImageIndex());
    pDoc->SetModifiedFlag(TRUE);
    // Hint 1 makes OnUpdate choose and redraw the form without resetting the register's form tree.
    OnUpdate(nullptr, 1, nullptr);
    return TRUE;
}

// Follows a chain: the displayed form's text names a printer configuration, and that name finds
// the configuration's text. A break at any link shows a warning naming the form or configuration
// and changes nothing.
BOOL CDocFormView::EditPrinterProperties()
{
    CRegDoc* pDoc = RegDocOf(m_pStatusRegister);
    CRegDocConfigObjectMapMgr* pConfigs = pDoc != nullptr ? pDoc->GetPrinterConfigs() : nullptr;
    if (pConfigs == nullptr)
        return FALSE;
    const CString strText = GetRegisterFormText(m_pStatusRegister, TRUE, m_strFormName);
    if (strText.IsEmpty()) {
        ShowWarning(nullptr, 0, "Unknown form '%s'", LPCTSTR(m_strFormName));
        return FALSE;
    }
    CDocForm form;
    if (!form.LoadFromString(strText)) {
        ShowWarning(nullptr, 0, "Invalid form '%s'", LPCTSTR(m_strFormName));
        return FALSE;
    }
    const CString strConfigName = form.m_data.m_strPrinterConfigName;
    CString strConfigText;
    if (!pConfigs->GetTexts().Lookup(strConfigName, strConfigText)) {
        ShowWarning(nullptr, 0, "Unknown printer/paper configuration '%s'", LPCTSTR(strConfigName));
        return FALSE;
    }
    CPrinterConfig config;
    if (!config.LoadFromString(strConfigText)) {
        ShowWarning(nullptr, 0, "Invalid printer/paper configuration '%s'", LPCTSTR(strConfigName));
        return FALSE;
    }
    // as the collection's own editing names it: no blank before the quoted name
    const CString strCaption = "'" + strConfigName + "' Printer/Paper Configuration Properties";
    if (!config.Edit(AfxGetMainWnd(), strCaption, FALSE, pDoc, 0))
        return FALSE;
    pConfigs->SetObject(strConfigName, config.SaveToString(), config.m_nObjectValue);
    pDoc->SetModifiedFlag(TRUE);
    pDoc->UpdateAllViewsAndRecordHistory();
    return TRUE;
}

BOOL CDocFormView::ExportForm()
{
    if (!AskYesNo(nullptr, 0, "%s", LPCTSTR(ExpandTermsText(kExportFormQuestion))))
        return FALSE;
    CReg* pReg = m_pStatusRegister;
    CRegDoc* pDoc = RegDocOf(pReg);
    CDocFormMapMgr* pForms = GetDocFormCollection(pReg, TRUE);
    if (pDoc == nullptr || pForms == nullptr)
        return FALSE;
    // The register's position is used twice: to read this document's settings, and later to find
    // the matching register in the new document.
    const int nPosition = pReg->GetRegisterPosition();
    // The form remembered in the document's settings for this position and kind comes first; the
    // displayed one serves when none is remembered.
    CString strName = pDoc->GetDocSettings().GetFormName(nPosition, GetFormKind());
    if (strName.IsEmpty())
        strName = m_strFormName;
    const CString strText = pForms->GetFormText(strName);
    if (strText.IsEmpty()) {
        ShowWarning(nullptr, 0, "Invalid form name '%s'", LPCTSTR(strName));
        return FALSE;
    }
    const int nImageIndex = FormImageIndex(*pForms, strName);

    CBrowseFileDlg dialog(FALSE, "Export Form", nullptr, nullptr, FILEKIND_DATABASE, "Export", 0,
                          OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, AfxGetMainWnd());
    if (dialog.DoModal() != IDOK)
        return FALSE;
    const CString strPath = dialog.GetPathName();

    // A new database of the same kind, empty but for the one form; the ordinary save
    // writes it (whole, beside the target, never over a file another copy has open).
    std::unique_ptr<CObject> pMade(pDoc->GetRuntimeClass()->CreateObject());
    // pMade keeps ownership and pExport is a typed view of the same object, so the new document is
    // deleted on each way out, including a failed cast or save.
    auto* pExport = dynamic_cast<CRegDoc*>(pMade.get());
    CDocFormMapMgr* pExportForms =
        pExport != nullptr ? GetDocFormCollection(pExport->GetReg(nPosition), TRUE) : nullptr;
    if (pExportForms == nullptr)
        return FALSE;
    pExportForms->SetObject(strName, strText, nImageIndex);
    pExport->SetModifiedFlag(TRUE);
    return pExport->DoSave(strPath, FALSE);
}

void CDocFormView::DoDataExchange(CDataExchange* pDX)
{
    CStatusBarView::DoDataExchange(pDX);
    // The form window is created at the end of the first exchange, so its presence means the
    // controls are attached and the zoom list filled. Without this test a later exchange would add
    // the zoom texts again and create a second window.
    if (m_wndForm.GetSafeHwnd() != nullptr)
        return;
    DDX_Control(pDX, IDC_DOC_FORM_ZOOM_LABEL, m_zoomLabel);
    DDX_Control(pDX, IDC_DOC_FORM_ZOOM, m_zoomCombo);
    DDX_Control(pDX, IDC_DOC_FORM_INFO, m_infoText);
    DDX_Control(pDX, IDC_DOC_FORM_OPTION_LABEL, m_optionLabel);
    DDX_Control(pDX, IDC_DOC_FORM_OPTION, m_optionCombo);
    // no form offers an output option until one is shown
    m_optionLabel.ShowWindow(SW_HIDE);
    m_optionCombo.ShowWindow(SW_HIDE);
    CRect rect;
    GetClientRect(&rect);
    m_wndForm.Create(nullptr, "docform", WS_CHILD | WS_VISIBLE | WS_BORDER, rect, this, IDC_DOC_FORM_WND);
    m_wndForm.SetScrollSizes(1, 1, CSize(0, 0), CSize(0, 0));
    {
        // While the guard is set, OnZoomChange still applies a zoom but does not store it, so
        // filling the list cannot overwrite the zoom remembered in the document. The old value is
        // restored afterwards, not simply cleared, so that nested use works.
        const BOOL bSavedGuard = m_bZoomGuard;
        m_bZoomGuard = TRUE;
        const CString strTexts = FORM_ZOOM_TEXTS;
        int nSetting = 0;
        // Splits the texts at commas, numbering the settings from 0. For a text such as "a,b" the
        // starts are 0 and 2; the next would be 4, past the length of 3, which ends the loop.
        for (int nStart = 0; nStart <= strTexts.GetLength() && nSetting < FORM_ZOOM_COUNT; ++nSetting) {
            int nEnd = strTexts.Find(',', nStart);
            if (nEnd < 0)
                nEnd = strTexts.GetLength();
            const int nItem = m_zoomCombo.AddString(strTexts.Mid(nStart, nEnd - nStart));
            // The setting's number travels as item data, so the code does not depend on where the
            // combo box placed the item.
            m_zoomCombo.SetItemData(nItem, DWORD_PTR(nSetting));
            nStart = nEnd + 1;
        }
        SelectZoom(FORM_ZOOM_PAGE_WIDTH);
        m_bZoomGuard = bSavedGuard;
    }
    m_wndForm.AttachOptionControls(&m_optionLabel, &m_optionCombo);
    m_wndForm.AttachInfoText(&m_infoText, FALSE, TRUE);
    m_toolTip.SetToolText(&m_zoomCombo, kZoomTip);
    // The zoom's help is for "What's This?"; the form shows no hover hints.
    m_toolTip.Deactivate();
}

// Lays the top row out from right to left, each control placed against the one before it: zoom
// box, its label, option box, its label, and the information text in what remains. With a right
// edge of 600 and a zoom box 100 wide, the box starts at 500 and its label ends at 496. The form
// window takes the area below the row.
BOOL CDocFormView::LayoutControls(LPRECT layout)
{
    if (m_zoomCombo.GetSafeHwnd() == nullptr || m_wndForm.GetSafeHwnd() == nullptr)
        return FALSE;
    auto placed = [this](CWnd& control) {
        CRect rect;
        control.GetWindowRect(&rect);
        ScreenToClient(&rect);
        return rect;
    };
    CRect rectZoom = placed(m_zoomCombo);
    rectZoom.OffsetRect(layout->right - rectZoom.right, layout->top - rectZoom.top);
    m_zoomCombo.MoveWindow(&rectZoom);
    CRect rectLabel = placed(m_zoomLabel);
    rectLabel.OffsetRect(rectZoom.left - 4 - rectLabel.right, layout->top + 2 - rectLabel.top);
    m_zoomLabel.MoveWindow(&rectLabel);
    CRect rectOption = placed(m_optionCombo);
    rectOption.OffsetRect(rectLabel.left - 15 - rectOption.right, layout->top - rectOption.top);
    m_optionCombo.MoveWindow(&rectOption);
    CRect rectOptionLabel = placed(m_optionLabel);
    rectOptionLabel.OffsetRect(rectOption.left - 4 - rectOptionLabel.right, rectLabel.top - rectOptionLabel.top);
    m_optionLabel.MoveWindow(&rectOptionLabel);
    // The information text starts to the right of the layout's edge or of the record display's
    // caption position, whichever is further in. On a narrow view its width is held at 0, since
    // the difference could be negative.
    const int nInfoLeft = std::max<int>(layout->left, CaptionLeft());
    m_infoText.MoveWindow(nInfoLeft, rectOptionLabel.top, std::max(0, rectOptionLabel.left - 8 - nInfoLeft),
                          rectOptionLabel.Height());
    const int nTop = std::max(rectLabel.bottom, rectZoom.bottom) + 2;
    m_wndForm.MoveWindow(layout->left, nTop, layout->right - layout->left, std::max<LONG>(0, layout->bottom - nTop));
    return TRUE;
}

// A setting outside the list leaves both the combo box and the form window as they are. A valid
// one is applied to the form window directly, without relying on a selection message from the
// combo box.
void CDocFormView::SelectZoom(int nSetting)
{
    if (nSetting < 0 || nSetting >= FORM_ZOOM_COUNT || m_zoomCombo.GetSafeHwnd() == nullptr)
        return;
    for (int i = 0; i < m_zoomCombo.GetCount(); ++i)
        if (int(m_zoomCombo.GetItemData(i)) == nSetting) {
            m_zoomCombo.SetCurSel(i);
            break;
        }
    m_wndForm.SetZoom(nSetting);
}

void CDocFormView::OnZoomChange()
{
    const int nItem = m_zoomCombo.GetCurSel();
    // No selection, or item data outside the known settings, falls back to page width.
    const int nData = nItem >= 0 ? int(m_zoomCombo.GetItemData(nItem)) : FORM_ZOOM_PAGE_WIDTH;
    const int nSetting = nData >= 0 && nData < FORM_ZOOM_COUNT ? nData : FORM_ZOOM_PAGE_WIDTH;
    m_wndForm.SetZoom(nSetting);
    // The form has its zoom by now; what follows merely remembers it. That is skipped when the
    // code itself changes the zoom, and when there is no register whose position could be used.
    if (m_bZoomGuard || m_pStatusRegister == nullptr)
        return;
    if (CRegDoc* pDoc = RegDocOf(m_pStatusRegister))
        pDoc->GetDocSettings().SetZoom(m_pStatusRegister->GetRegisterPosition(), DWORD(nSetting));
}

void CDocFormView::ShowRememberedZoom()
{
    CRegDoc* pDoc = RegDocOf(m_pStatusRegister);
    if (pDoc == nullptr)
        return;
    const DWORD nZoom = pDoc->GetDocSettings().GetZoom(m_pStatusRegister->GetRegisterPosition());
    // Guarded so that showing the remembered zoom does not count as a choice by the user and get
    // written back.
    const BOOL bSavedGuard = m_bZoomGuard;
    m_bZoomGuard = TRUE;
    SelectZoom(int(nZoom)); // 20: nothing remembered
    m_bZoomGuard = bSavedGuard;
}

void CDocFormView::ChooseForm(BOOL bKeepFormTree)
{
    // A register emptied with its document (the program ending) holds neither records
    // nor forms until the next database is read: it shows no form, and the form the
    // database remembers stays the user's choice, not the default a choice now would give.
    const CDocFormMapMgr* pForms = GetDocFormCollection(m_pStatusRegister, TRUE);
    if (pForms != nullptr && pForms->GetCount() == 0 && m_pStatusRegister->GetAllocationMap().GetCount() == 0) {
        m_strFormName.Empty();
        SetFormName("");
        UpdateRecordDisplayCaption();
        return;
    }
    if (m_pStatusRegister != nullptr && !bKeepFormTree)
        ResetRegisterFormHierarchy(m_pStatusRegister);
    const CString strName =
        m_pStatusRegister != nullptr ? ChooseRegisterFormName(m_pStatusRegister, GetFormKind()) : CString();
    m_strFormName = strName;
    SetFormName(strName);
    UpdateRecordDisplayCaption();
}

// An empty name clears the form window. During design the working copy's text is shown in place of
// the stored form, so an update of the view does not throw away edits that have not been kept yet.
void CDocFormView::SetFormName(LPCTSTR pszName)
{
    if (pszName == nullptr || *pszName == '\0')
        m_wndForm.SetFormText("", TRUE);
    else if (IsDesigning())
        m_wndForm.SetFormText(m_designCopy.SaveToString(), TRUE);
    else
        m_wndForm.SetFormName(pszName, TRUE);
    RefreshStatus();
}

// ---- design mode

void CDocFormView::ToggleDesignMode()
{
    if (g_bDocFormDesignMode)
        LeaveDesignMode();
    else
        EnterDesignMode();
}

void CDocFormView::EnterDesignMode()
{
    const CString strName = m_wndForm.GetFormName();
    const CString strText = GetRegisterFormText(m_pStatusRegister, TRUE, strName);
    // The text must exist and load before any state changes; otherwise there is a beep and the
    // view stays in record mode.
    if (strText.IsEmpty() || !m_designCopy.LoadFromString(strText)) {
        MessageBeep(MB_OK);
        return;
    }
    // LeaveDesignMode compares the form window's text with this one to decide whether there is
    // anything to ask about.
    m_strDesignStartText = strText;
    g_bDocFormDesignMode = TRUE;
    m_wndForm.SetFormText(strText, FALSE);
    m_wndForm.SetMode(FORM_MODE_DESIGN, TRUE);
    // Selects the first box, so that the box commands have something to work on straight away.
    if (m_designCopy.GetBoxCount() > 0)
        m_wndForm.SelectBox(m_designCopy.GetBox(0)->m_data.m_strName);
    RefreshStatus();
}

void CDocFormView::LeaveDesignMode()
{
    const CString strName = m_wndForm.GetFormName();
    if (m_wndForm.m_strFormText != m_strDesignStartText) {
        const int nAnswer =
            AskYesNoCancel(nullptr, 0, "%s", "Do you want to keep the changes that have been made to the active form?");
        // Cancel returns before anything is reset, so design mode goes on with the edits intact.
        if (nAnswer == IDCANCEL)
            return;
        if (nAnswer == IDYES) {
            if (CDocFormMapMgr* pForms = GetDocFormCollection(m_pStatusRegister, TRUE)) {
                // SetObject takes the image index along with the text, so the current one is
                // looked up first to keep it. It stays -1 when the collection has no entry of this
                // name.
                int nImage = -1;
                pForms->GetValues().Lookup(strName, nImage);
                pForms->SetObject(strName, m_wndForm.m_strFormText, nImage);
            }
            if (CRegDoc* pDoc = RegDocOf(m_pStatusRegister))
                pDoc->SetModifiedFlag(TRUE);
        }
    }
    m_wndForm.SetMode(FORM_MODE_RECORD, FALSE);
    m_wndForm.ClearSelection();
    // Showing the form by name goes back to its stored text: the new layout after Yes, the former
    // one after No.
    m_wndForm.SetFormName(strName, TRUE);
    g_bDocFormDesignMode = FALSE;
    m_strDesignStartText.Empty();
    m_strSnapshot.Empty();
    // the rulers go with the design state
    m_wndForm.Invalidate(FALSE);
    RefreshStatus();
}

// Must run before m_designCopy is changed, because CheckDesignChange goes back to whatever text
// was saved last.
void CDocFormView::TakeSnapshot() { m_strSnapshot = m_designCopy.SaveToString(); }

// Completes a change already made to m_designCopy: shows it in the form window, has the layout
// checked there, and asks the user if the check reports errors. TRUE means the change stands. When
// bAccepted is FALSE neither the window nor the copy is touched.
BOOL CDocFormView::CheckDesignChange(BOOL bAccepted)
{
    if (!bAccepted)
        return FALSE;
    m_wndForm.SetFormText(m_designCopy.SaveToString(), TRUE);
    const CString strReport = m_wndForm.CheckLayout();
    if (strReport.IsEmpty())
        return TRUE;
    if (AskYesNoDefaultNo(nullptr, 0,
                          "The following errors have been detected in the form layout:\n\n%s\n\nDo you wish to keep "
                          "the changes you just made?",
                          LPCTSTR(strReport)))
        return TRUE;
    // The form window and the working copy are put back together; restoring one alone would leave
    // the screen and the next edit working from different layouts.
    m_wndForm.SetFormText(m_strSnapshot, TRUE);
    m_designCopy.LoadFromString(m_strSnapshot);
    return FALSE;
}

// The pointer refers to a box inside m_designCopy, so it should not be kept across a reload of
// that copy.
CBox* CDocFormView::GetSelectedDesignBox() const
{
    if (!g_bDocFormDesignMode || !IsDesigning() || m_wndForm.m_strSelectedBox.IsEmpty())
        return nullptr;
    return m_designCopy.GetBoxByName(m_wndForm.m_strSelectedBox);
}

BOOL CDocFormView::EditSelectedBox()
{
    CBox* pBox = GetSelectedDesignBox();
    if (pBox == nullptr)
        return FALSE;
    // Two parallel lists covering the boxes of the form, the one being edited among them.
    CStringArray names;
    CDWordArray ids;
    for (int i = 0; i < m_designCopy.GetBoxCount(); ++i) {
        names.Add(m_designCopy.GetBox(i)->m_data.m_strName);
        ids.Add(DWORD(m_designCopy.GetBox(i)->m_data.m_nId));
    }
    TakeSnapshot();
    const BOOL bChanged = pBox->EditProperties(&m_designCopy, m_pStatusRegister, m_nStatusRecord, AfxGetMainWnd(),
                                               m_wndForm.GetFormName(), m_strSnapshot, names, ids);
    // Copied out before CheckDesignChange, which may reload m_designCopy and with it the box that
    // pBox points to. Reading it after the dialog also picks up a changed name, so the box can be
    // selected again.
    const CString strName = pBox->m_data.m_strName;
    if (!CheckDesignChange(bChanged))
        return FALSE;
    m_wndForm.SelectBox(strName);
    return TRUE;
}

// Turns a rectangle dragged on screen into placement rules. The same box is looked up twice: the
// form window's copy has been laid out and so can relate the rectangle to the form, while the copy
// in m_designCopy receives the new rules. Nothing happens if either is missing or the form is not
// laid out.
BOOL CDocFormView::PlaceDesignBox(const CString& strName, const CRect& rectPlaced)
{
    if (!g_bDocFormDesignMode || !IsDesigning() || !m_wndForm.IsLaidOut())
        return FALSE;
    CBox* pBox = m_designCopy.GetBoxByName(strName);
    const CBox* pLaidOut = m_wndForm.m_form.GetBoxByName(strName);
    if (pBox == nullptr || pLaidOut == nullptr)
        return FALSE;
    TakeSnapshot();
    if (!CheckDesignChange(pLaidOut->FitRulesToRect(m_wndForm.m_form, rectPlaced, pBox->m_data)))
        return FALSE;
    m_wndForm.SelectBox(strName);
    return TRUE;
}

// ---- events of the form window

LRESULT CDocFormView::OnFormWndEvent(WPARAM, LPARAM lParam)
{
    const auto* pEvent = reinterpret_cast<const CDocFormWndEvent*>(lParam);
    if (pEvent == nullptr)
        return 0;
    // Null outside design mode and when no box is selected, so the cases below need no further
    // test of the mode before using the box.
    CBox* pDesignBox = g_bDocFormDesignMode && IsDesigning() ? GetSelectedDesignBox() : nullptr;
    switch (pEvent->m_nCode) {
        case DOCFORM_EVENT_LBUTTON_DOWN: {
            if (pDesignBox == nullptr)
                return 0;
            // The selected box is asked first; an answer other than 0 means it has dealt with the
            // press, and no dragging of the box begins.
            if (const int nHooked = pDesignBox->HookButtonDown(CPoint(pEvent->m_x, pEvent->m_y)))
                return nHooked;
            // a press on the selected box takes hold of it, to move or size it
            return pEvent->m_pBox != nullptr && pEvent->m_strBoxName == pDesignBox->m_data.m_strName
                       ? DOCFORM_ANSWER_TRACK_BOX
                       : 0;
        }
        case DOCFORM_EVENT_BOX_PLACED: return PlaceDesignBox(pEvent->m_strBoxName, pEvent->m_rectPlaced) ? 1 : 0;
        case DOCFORM_EVENT_LBUTTON_UP:
            return pDesignBox != nullptr ? pDesignBox->HookButtonUp(CPoint(pEvent->m_x, pEvent->m_y)) : 0;
        case DOCFORM_EVENT_RBUTTON_DOWN:
        case DOCFORM_EVENT_CONTEXT_MENU: ShowContextMenu(*pEvent); return 0;
        case DOCFORM_EVENT_OPEN:
            if (IsDesigning()) {
                // A double click opens the properties when the box's own handler answers 0, that
                // is, leaves it unused.
                if (pDesignBox != nullptr && pDesignBox->HookDoubleClick(CPoint(pEvent->m_x, pEvent->m_y)) == 0) {
                    // run as the menu runs it, so that its enabling rule holds here too
                    if (CWnd* pMain = AfxGetMainWnd())
                        pMain->SendMessage(WM_COMMAND, ID_BOX_PROPERTIES);
                    else
                        EditSelectedBox();
                }
            } else {
                // Outside design mode, opening a linked item goes to the record it leads to. A
                // link that leads nowhere is ignored.
                CReg* pLinkedReg = nullptr;
                DWORD nLinked = NO_RECORD;
                CRegDoc* pDoc = RegDocOf(m_pStatusRegister);
                if (pDoc != nullptr && FindLinkedRecord(pEvent->m_strLink, pLinkedReg, nLinked))
                    pDoc->GotoEnt(pLinkedReg->GetRegisterPosition(), nLinked);
            }
            return 0;
        // Uses the same lookup as the open event, so what the form window learns here agrees with
        // what opening the link would do.
        case DOCFORM_EVENT_LINK_QUERY: {
            CReg* pLinkedReg = nullptr;
            DWORD nLinked = NO_RECORD;
            return FindLinkedRecord(pEvent->m_strLink, pLinkedReg, nLinked) ? 1 : 0;
        }
        default: return 0;
    }
}

void CDocFormView::AddContextMenuItems(CMyMenu* pMenu)
{
    // The menu already holds an entry if the click was on a link to a record; the separator is
    // left out when these items come first.
    if (pMenu->GetItemCount() > 0)
        pMenu->AppendSeparator();
    pMenu->AddItem(MF_STRING, ID_FORM_PRINT, 0, "Print...");
    pMenu->AddItem(MF_STRING, ID_FORM_SAVE_AS, 0, "Save Form As...");
    pMenu->AppendSeparator();
    pMenu->AddItem(MF_STRING, ID_FORM_PRINTER_PAPER, 0, "Printer/Paper...");
    pMenu->AddItem(MF_STRING, ID_FORM_WATERMARK, 0, "Watermark...");
    pMenu->AddItem(MF_STRING, ID_FORM_PAGE_BORDER, 0, "Page Border...");
    pMenu->AddItem(MF_STRING, ID_FORM_DESIGN_MODE, 0, "Design Mode");
    if (CBox* pBox = GetSelectedDesignBox()) {
        // Position 0 puts this above everything else, including a linked record's submenu added
        // earlier.
        pMenu->InsertCommandItem(0, MF_BYPOSITION | MF_STRING, ID_BOX_PROPERTIES, 0, "Box Properties...");
        pBox->AddContextMenuItems(pMenu, m_nStatusRecord);
    }
}

void CDocFormView::ShowContextMenu(const CDocFormWndEvent& event)
{
    CPoint point(event.m_x, event.m_y);
    if (point.x < 0 || point.y < 0) {
        // asked from the keyboard: the middle of the form window
        CRect rectClient;
        m_wndForm.GetClientRect(&rectClient);
        point = rectClient.CenterPoint();
        m_wndForm.ClientToScreen(&point);
    } else if (event.m_nCode == DOCFORM_EVENT_RBUTTON_DOWN) {
        // A right-button event carries client coordinates of the form window, and the menu needs
        // screen coordinates. The position of a context-menu event is used as it comes.
        m_wndForm.ClientToScreen(&point);
    }
    CWnd* pOwner = AfxGetMainWnd() != nullptr ? AfxGetMainWnd() : this;
    CMyPopupMenu menu;
    menu.m_bRelativePos = FALSE;
    menu.SetOwnerAndPos(pOwner, point.x, point.y);
    // Clears the commands of an earlier menu before AddLinkedRecordMenu registers new ones. The
    // second reset, after the chosen command has run, stops OnCmdMsg from routing later commands
    // to this record.
    m_dynamicCmds.Reset();
    AddLinkedRecordMenu(&menu, event.m_strLink);
    AddContextMenuItems(&menu);
    // Runs once the menu is complete, so that the linked record's items are covered by the update
    // too.
    UpdatePopupMenuCommands(&menu, pOwner);
    const UINT nChosen = menu.TrackReturnCmd(TPM_RIGHTBUTTON);
    // sent, not posted: the linked record's commands are still in the table
    if (nChosen != 0)
        pOwner->SendMessage(WM_COMMAND, nChosen);
    m_dynamicCmds.Reset();
}

// Without a valid record there is no starting point for the link, and the outputs keep what the
// caller put in them; the callers here begin with null and NO_RECORD.
BOOL CDocFormView::FindLinkedRecord(const CString& strLink, CReg*& pRegister, DWORD& nRecord) const
{
    if (!HasValidRecord())
        return FALSE;
    return FollowLinkPath(m_pStatusRegister, m_nStatusRecord, strLink, pRegister, nRecord);
}

BOOL CDocFormView::AddLinkedRecordMenu(CMyMenu* pMenu, const CString& strLink)
{
    CReg* pLinkedReg = nullptr;
    DWORD nLinked = NO_RECORD;
    if (!FindLinkedRecord(strLink, pLinkedReg, nLinked))
        return FALSE;
    CEnt* pEnt = pLinkedReg->GetEnt(nLinked);
    if (pEnt == nullptr)
        return FALSE;
    // The command table is given the linked record's document before AddLinkCommands fills it.
    m_dynamicCmds.SetDocument(pLinkedReg->GetDocument());
    auto* pPopup = new CMyMenu;
    pPopup->CreatePopupMenu();
    AddLinkCommands(*pEnt, pPopup, &m_dynamicCmds, LINKCMDS_GOTO);
    // an ampersand in the name is shown, not taken for a mnemonic
    CString strTitle = pLinkedReg->GetRecordName(nLinked);
    strTitle.Replace("&", "&&");
    // going to another record is locked while a form is designed, as command 33220 is
    const BOOL bGreyed = pPopup->GetItemCount() == 0 || g_bDocFormDesignMode;
    return pMenu->AppendPopup(MF_STRING | (bGreyed ? MF_GRAYED : 0), pPopup, strTitle, -1, ID_RECORD_GOTO);
}

// The linked record's temporary commands get the first chance; whatever they do not take goes the
// usual way through the view.
BOOL CDocFormView::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    if (m_dynamicCmds.RouteCmd(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    return CStatusBarView::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

void CDocFormView::RefreshStatus()
{
    // The short name is a temporary string, and the pointer to it lasts until the end of this
    // statement. Keeping the pointer in a variable for use afterwards would leave it dangling.
    SetStatusText(HasValidRecord() ? LPCTSTR(m_pStatusRegister->GetRecordShortName(m_nStatusRecord)) : "");
}

// Climbs the chain of parent windows, however many lie between. Null when the view is not inside a
// record display, which both callers allow for.
CEntViewManager* CDocFormView::GetRecordDisplay() const
{
    for (CWnd* pParent = GetParent(); pParent != nullptr; pParent = pParent->GetParent())
        if (auto* pManager = dynamic_cast<CEntViewManager*>(pParent))
            return pManager;
    return nullptr;
}

void CDocFormView::UpdateRecordDisplayCaption()
{
    if (CEntViewManager* pManager = GetRecordDisplay())
        pManager->UpdateCaption();
}

// The caption's left edge in this view's coordinates. If it stands at 150 in the record display
// and this view begins 10 pixels in, the result is 140. Without a record display, or with an empty
// caption rectangle, the answer is 0 and LayoutControls uses the layout's own edge.
int CDocFormView::CaptionLeft() const
{
    CEntViewManager* pManager = GetRecordDisplay();
    if (pManager == nullptr)
        return 0;
    CRect rectCaption;
    pManager->GetCaptionRect(&rectCaption);
    if (rectCaption == CRect(0, 0, 0, 0))
        return 0;
    // from the record display's client area into this view's
    CPoint point(rectCaption.left, rectCaption.top);
    pManager->ClientToScreen(&point);
    ScreenToClient(&point);
    return point.x;
}

void CDocFormView::OnAttach()
{
    ChooseForm(FALSE);
    ShowRememberedZoom();
}

void CDocFormView::OnRecordChanged()
{
    RefreshStatus();
    UpdateRecordDisplayCaption();
    // Passed on before the controls below are shown or hidden, because the form window is attached
    // to the option box and may change its choices.
    m_wndForm.SetRecord(m_pStatusRegister, HasValidRecord() ? m_nStatusRecord : NO_RECORD);
    if (m_zoomCombo.GetSafeHwnd() != nullptr) {
        CDocFormMapMgr* pForms = GetDocFormCollection(m_pStatusRegister, TRUE);
        // Zooming needs both a record and at least one form. The option box needs these and
        // choices of its own besides.
        const BOOL bShowZoom = HasValidRecord() && pForms != nullptr && pForms->GetCount() > 0;
        m_zoomCombo.ShowWindow(bShowZoom ? SW_SHOW : SW_HIDE);
        m_zoomLabel.ShowWindow(bShowZoom ? SW_SHOW : SW_HIDE);
        const BOOL bShowOption = bShowZoom && m_optionCombo.HasChoices();
        m_optionCombo.ShowWindow(bShowOption ? SW_SHOW : SW_HIDE);
        m_optionLabel.ShowWindow(bShowOption ? SW_SHOW : SW_HIDE);
    }
}

void CDocFormView::OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint)
{
    CStatusBarView::OnUpdate(pSender, lHint, pHint);
    if (m_pStatusRegister == nullptr)
        return;
    // Bit 0 of the hint keeps the register's form tree; EditFormProperties sends 1 for this. A
    // hint of 0 resets the tree.
    ChooseForm((lHint & 1) != 0);
    ShowRememberedZoom();
    m_wndForm.Refresh();
}

void CDocFormView::OnSetFocus(CWnd* pOldWnd)
{
    CStatusBarView::OnSetFocus(pOldWnd);
    // Passes the focus on to the form window, so that keys go there and not to the surrounding
    // view.
    if (m_wndForm.GetSafeHwnd() != nullptr)
        m_wndForm.SetFocus();
}

void CDocFormView::OnUpdateFormMenuList(CCmdUI* pCmdUI)
{
    // The Save Form As item also stands for the list of forms; its own state first.
    CDocFormViewSaveAsCmd saveAs(this, ID_FORM_SAVE_AS, CMDKIND_PLAIN);
    saveAs.UpdateCmdUI(pCmdUI);
    CMyMenu* pMenu = pCmdUI->m_pMenu != nullptr ? CMyMenu::FromSubmenuHandle(pCmdUI->m_pMenu->GetSafeHmenu()) : nullptr;
    // Save Form As also appears in the context menu, which has neither of these two commands. Such
    // a menu is left as it is; the list of forms goes into a menu that holds both.
    if (pMenu == nullptr || pMenu->FindItemById(ID_FORM_ORGANISE) < 0 || pMenu->FindItemById(ID_FORM_NEW) < 0)
        return;
    int nFirstSeparator = -1;
    // A separator is recognised by its command id of 0.
    for (int i = 0; i < int(pMenu->GetMenuItemCount()) && nFirstSeparator < 0; ++i)
        if (pMenu->GetMenuItemID(i) == 0)
            nFirstSeparator = i;
    if (nFirstSeparator < 0)
        return;
    // Removes the entries put in by an earlier update, which would otherwise pile up. With the
    // separator at 3 and the New command at 8, position 4 is removed four times; the New command
    // then stands at 4 and the loop ends.
    while (nFirstSeparator + 1 < pMenu->FindItemById(ID_FORM_NEW))
        pMenu->RemoveItem(UINT(nFirstSeparator + 1), MF_BYPOSITION);
    CFormHierarchy* pTree = GetRegisterFormHierarchy(m_pStatusRegister);
    if (pTree == nullptr)
        return;
    // Marked before the tree is put into the menu, so that the entries are made with the current
    // form known.
    pTree->MarkFormInUse(GetFormKind(), m_strFormName);
    if (pTree->InsertIntoMenu(pMenu, ID_FORM_NEW) > 0)
        pMenu->InsertSeparator(ID_FORM_NEW, MF_BYCOMMAND);
    // The forms' names get letters the menu leaves free.
    GiveMenuLetters(pMenu);
}

// While designing, this is the working copy, so a print shows edits that have not been kept yet.
// An empty result tells PrintForm that there is no form to print.
CString CDocFormView::GetPrintFormText() const
{
    if (IsDesigning())
        return m_designCopy.SaveToString();
    const CDocFormMapMgr* pForms = GetDocFormCollection(m_pStatusRegister, TRUE);
    return pForms != nullptr && !m_strFormName.IsEmpty() ? pForms->GetFormText(m_strFormName) : CString();
}

void CDocFormView::PrintForm(BOOL bSaveToFiles)
{
    const CString strText = GetPrintFormText();
    if (strText.IsEmpty()) {
        ShowWarning(nullptr, 0, "Invalid form name '%s'", LPCTSTR(m_strFormName));
        return;
    }
    CRegDoc* pDoc = RegDocOf(m_pStatusRegister);
    if (bSaveToFiles) {
        CDocFormSaveDlg dialog(pDoc, m_strFormName, strText, m_pStatusIndex, m_nStatusRecord,
                               FORM_PRINT_DISPLAYED_RECORD, this);
        dialog.DoModal();
    } else {
        // The dialog receives the form's text as well as its name, since during design the text
        // may differ from what the collection holds under that name.
        CDocFormPrintDlg dialog(IDD_PRINT_FORM, pDoc, m_strFormName, strText, m_pStatusIndex, m_nStatusRecord,
                                FORM_PRINT_DISPLAYED_RECORD, this);
        dialog.DoModal();
    }
}

void CDocFormView::PrintRecentForm()
{
    CRegDoc* pDoc = RegDocOf(m_pStatusRegister);
    CDocFormMapMgr* pForms = GetDocFormCollection(m_pStatusRegister, TRUE);
    auto* pHost = dynamic_cast<CDropDownMenuHost*>(AfxGetMainWnd());
    CStringArray names;
    if (pDoc != nullptr && pForms != nullptr) {
        const CRecentlyUsedItems recent =
            pDoc->GetDocSettings().GetRecentItemsList(m_pStatusRegister->GetRegisterPosition());
        // Names of forms that the collection no longer has are dropped, so the menu does not offer
        // them.
        for (int i = 0; i < recent.GetCount(); ++i)
            if (pForms->HasObject(recent.GetAt(i)))
                names.Add(recent.GetAt(i));
    }
    // With no recent form to offer, or a main window that cannot show drop-down menus, the
    // ordinary print dialog for the displayed form opens instead.
    if (names.GetSize() == 0 || pHost == nullptr) {
        PrintForm(FALSE);
        return;
    }
    CMyPopupMenu menu;
    pHost->PrepareDropDownMenu(&menu);
    for (INT_PTR i = 0; i < names.GetSize(); ++i) {
        int nImageIndex = -1;
        const UINT nImageCommand =
            pForms->GetValues().Lookup(names[i], nImageIndex) ? CommandIdForImageIndex(nImageIndex) : 0;
        CString strItem = names[i];
        strItem.Replace("&", "&&");
        // The ids run on from ID_DROP_DOWN_ITEM_FIRST in the order of names, so that the host's
        // answer can serve as an index into that list.
        menu.AppendItem(MF_STRING, ID_DROP_DOWN_ITEM_FIRST + UINT(i), strItem, -1,
                        nImageCommand != 0 ? int(nImageCommand) : -1);
    }
    const int nChosen = pHost->TrackDropDownMenu(&menu);
    if (nChosen < 0 || nChosen >= names.GetSize())
        return;
    // Taken from the list and not from the menu entry, whose text has its ampersands doubled.
    const CString strName = names[nChosen];
    const CString strText = pForms->GetFormText(strName);
    if (strText.IsEmpty()) {
        ShowWarning(nullptr, 0, "Invalid form name '%s'", LPCTSTR(strName));
        return;
    }
    CDocFormPrintDlg dialog(IDD_PRINT_FORM, pDoc, strName, strText, m_pStatusIndex, m_nStatusRecord,
                            FORM_PRINT_DISPLAYED_RECORD, this);
    // The dialog object is used without being opened: it sets up the printer and prints at once.
    // The form joins the recent ones only if both steps succeed.
    if (dialog.SetUpPrinter() && dialog.RunPrint())
        dialog.AddToRecentForms();
}
