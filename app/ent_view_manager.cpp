/*
 * Runs the pane that shows a record through a form: a header with a button and a caption, and the
 * form view below it. Choosing a form, whether from the menu, by making a new one or in the
 * organising dialog, ends in ShowForm, which stores the choice in the document's settings and then
 * updates the view. Code that changes the register's forms marks the document modified and resets
 * the form tree before it calls ShowForm. The layout methods use the header sizes that
 * CreateHeaderControls measures.
 */
#include "app/ent_view_manager.h"

#include "app/app_command_ids.h"
#include "app/doc_form_view.h"
#include "document/reg_doc.h"
#include "document/reg_doc_settings.h"
#include "forms/doc_form_map_mgr.h"
#include "forms/form_hierarchy.h"
#include "forms/user_forms_dlg.h"
#include "foundation/term_expansion.h"
#include "platform/gui/dc.h"
#include "platform/gui/paint_dc.h"
#include "platform/gui/win_app.h"
#include "storage/reg.h"
#include "ui/disable_cmds_in_doc_form_design_mode_cmd.h"
#include "ui/keyboard_letters.h"
#include "ui/message_box.h"
#include "ui/my_menu.h"
#include "ui/ui_globals.h"

#include <algorithm>

IMPLEMENT_DYNCREATE(CEntViewManager, CViewManager)

BEGIN_MESSAGE_MAP(CEntViewManager, CViewManager)
    ON_BN_CLICKED(IDC_ENT_VIEW_FORM_BUTTON, &CEntViewManager::OnFormButton)
    ON_CMD(ID_FORM_NEW, CEntViewManagerNewUserFormCmd, CMDKIND_PLAIN)
    ON_CMD(ID_FORM_ORGANISE, CEntViewManagerOrganizeUserFormsCmd, CMDKIND_PLAIN)
END_MESSAGE_MAP()

namespace {

// The spaces at both ends are measured with the word, so they widen the button.
const char kFormButtonText[] = " Display ";
// The tildes mark words for ExpandTermsText, so this text and the hint below must pass through it
// before they are shown.
const char kFormButtonTip[] =
    "Click here to display a different form. To ~customise~ the displayed form, use 'Update Form Properties' on the "
    "Form menu and/or 'Design Mode' on the Configure menu. Or to add a completely new form, select 'New Form' on the "
    "Form menu.";
const char kDesignModeHint[] =
    "To make further ~customisations~ to this form, use the Design Mode feature:\r\n\r\n1. Select 'Design Mode' "
    "from the Configure menu.\r\n2. Point at the part of the form you want to ~customise~, double-click and make "
    "changes. Repeat as necessary.\r\n3. When finished, select 'Design Mode' again from the Configure menu.\r\n\r\n"
    "NOTES:\r\n1. If this is a 'merge' form, you should first open the 'Form Properties' window (use the Form menu) "
    "and then select the name of the image file that contains the form layout. When doing this you should also:\r\n"
    "- (a) switch to the 'Default-Landscape' printer layout if the form is landscape oriented;\r\n- (b) set the "
    "alignment to North-West;\r\n- (c) turn OFF the 'Stretch' option;\r\n- (d) turn ON the 'Bleed' option\r\n2. "
    "If this is not a 'merge' form, but you would like to use a 'watermark' image as a background, select 'Update "
    "Form Properties' (also on the Form menu) and enter the image file name.";
// The button's picture.
constexpr int kImageWidth = 16;
constexpr int kImageHeight = 15;

} // namespace

// With a header height of zero, GetViewRect leaves the whole client area to the view until
// CreateHeaderControls has measured the text.
CEntViewManager::CEntViewManager() : m_nButtonWidth(0), m_nHeaderHeight(0) {}

CEntViewManager::~CEntViewManager() = default;

BOOL CEntViewManager::CreateHeaderControls()
{
    // The 10 by 10 rectangles here and below are placeholders; RecalcLayout gives both controls
    // their real places.
    if (!m_formButton.Create(kFormButtonText, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, CRect(0, 0, 10, 10),
                             this, IDC_ENT_VIEW_FORM_BUTTON))
        return FALSE;
    if (!m_caption.Create("", WS_CHILD | WS_VISIBLE | SS_NOPREFIX, CRect(0, 0, 10, 10), this, IDC_ENT_VIEW_CAPTION))
        return FALSE;
    if (g_pDialogFont != nullptr) {
        m_formButton.SetFont(g_pDialogFont);
        m_caption.SetFont(g_pDialogFont);
    }
    m_toolTip.SetToolText(&m_formButton, ExpandTermsText(kFormButtonTip));
    // The button's help is for "What's This?"; the record display shows no hover hints.
    m_toolTip.Deactivate();
    CClientDC dc(this);
    // The text is measured in the font the button was given, or the sizes below would not fit it.
    CFont* pOldFont = g_pDialogFont != nullptr ? dc.SelectObject(g_pDialogFont) : nullptr;
    const CSize sizeText = dc.GetTextExtent(kFormButtonText);
    if (pOldFont != nullptr)
        dc.SelectObject(pOldFont);
    // A text 60 wide and 16 high gives a button 60 + 16 + 20 = 96 wide and a header 16 + 15 + 8 =
    // 39 high; a text lower than 15 counts as 15.
    m_nButtonWidth = sizeText.cx + kImageWidth + 20;
    m_nHeaderHeight = std::max<int>(sizeText.cy, 15) + kImageHeight + 8;
    return TRUE;
}

void CEntViewManager::GetViewRect(LPRECT rect)
{
    GetClientRect(rect);
    // In a pane lower than the header the top stops at the bottom: a header of 39 in a pane of 30
    // gives top 30, an empty rectangle and not an inverted one.
    rect->top = std::min<int>(rect->bottom, rect->top + m_nHeaderHeight);
}

void CEntViewManager::RecalcLayout()
{
    if (m_formButton.GetSafeHwnd() != nullptr) {
        CRect rectClient;
        GetClientRect(&rectClient);
        m_formButton.MoveWindow(0, 0, m_nButtonWidth, m_nHeaderHeight);
        CClientDC dc(this);
        CFont* pOldFont = g_pDialogFont != nullptr ? dc.SelectObject(g_pDialogFont) : nullptr;
        // A capital and a descender give the full line height, whatever the caption says at the
        // moment.
        const int nLine = dc.GetTextExtent("Xg").cy;
        if (pOldFont != nullptr)
            dc.SelectObject(pOldFont);
        const int nLeft = m_nButtonWidth + 4;
        // Centres the line in the header: a height of 39 and a line of 16 put it 11 from the top.
        // The limits at 0 keep the width from going negative in a narrow pane.
        m_caption.MoveWindow(nLeft, std::max(0, (m_nHeaderHeight - nLine) / 2),
                             std::max(0, rectClient.Width() - nLeft - 4), nLine);
    }
    CViewManager::RecalcLayout();
}

void CEntViewManager::OnCreateViews(CCreateContext* context)
{
    // ShowForm activates view 0 and stores that number, so the form view has to stay the first one
    // added.
    if (CViewManagerItem* pItem = AddView(-1, "Document", RUNTIME_CLASS(CDocFormView), context))
        pItem->m_strText = "Click here to display 'Document' forms, suitable for high quality printout.";
    RecalcLayout();
}

void CEntViewManager::SetFocusTarget(int oldIndex, int newIndex)
{
    CViewManager::SetFocusTarget(oldIndex, newIndex);
    // The caption is built from the active view, so it is renewed after the base has handled the
    // change.
    UpdateCaption();
}

// A missing view and a view of another class both come out as null, which the callers must test
// for.
CDocFormView* CEntViewManager::GetCurrentView() const { return dynamic_cast<CDocFormView*>(GetView(GetActiveIndex())); }

CReg* CEntViewManager::GetCurrentRegister() const
{
    const CDocFormView* pView = GetCurrentView();
    return pView != nullptr ? pView->m_pStatusRegister : nullptr;
}

CString CEntViewManager::GetCaptionText() const
{
    const CDocFormView* pView = GetCurrentView();
    if (pView == nullptr)
        return CString();
    CString strText = pView->GetCurrentFormName();
    // Damage is tested first, because a damaged record also fails HasValidRecord and would be
    // reported as no record at all.
    if (pView->HasDamagedRecord())
        strText += " (the record is damaged: see Repair Database)";
    else if (!pView->HasValidRecord())
        strText += " (no record to display)";
    return strText;
}

LPRECT CEntViewManager::GetCaptionRect(LPRECT rect) const
{
    ::SetRectEmpty(rect);
    CWnd* pParent = m_caption.GetSafeHwnd() != nullptr ? m_caption.GetParent() : nullptr;
    if (pParent == nullptr)
        return rect;
    m_caption.GetWindowRect(rect);
    // The client area's origin in screen coordinates is subtracted from the caption's: a caption
    // at 300,220 in a client area starting at 200,200 ends up at 100,20.
    CPoint origin(0, 0);
    pParent->ClientToScreen(&origin);
    ::OffsetRect(rect, -origin.x, -origin.y);
    return rect;
}

void CEntViewManager::UpdateCaption()
{
    if (m_caption.GetSafeHwnd() != nullptr && GetCurrentView() != nullptr)
        m_caption.SetWindowText(GetCaptionText());
}

void CEntViewManager::ShowForm(int nFormKind, LPCTSTR pszName)
{
    CReg* pReg = GetCurrentRegister();
    if (pReg == nullptr)
        return;
    auto* pDoc = dynamic_cast<CRegDoc*>(pReg->GetDocument());
    const int nPosition = pReg->GetRegisterPosition();
    // The update below hands the view neither kind nor name, so both must be in the settings
    // before it.
    if (pDoc != nullptr)
        pDoc->GetDocSettings().SetFormName(nPosition, nFormKind, pszName);
    // A form is shown by the form view, and the register remembers that view.
    ActivateView(0);
    if (pDoc != nullptr)
        pDoc->GetDocSettings().SetDataView(nPosition, 0);
    // hint bit 0: the tree of forms stays as it is
    if (CDocFormView* pView = GetCurrentView())
        pView->OnUpdate(nullptr, 1, nullptr);
}

int CEntViewManager::FillFormsMenu(CMyMenu& menu)
{
    const CDocFormView* pView = GetCurrentView();
    CFormHierarchy* pTree = pView != nullptr ? GetRegisterFormHierarchy(GetCurrentRegister()) : nullptr;
    if (pTree == nullptr || pTree->m_nodes.empty())
        return 0;
    // The view cannot be null here, since a tree is looked up only when there is one. The mark is
    // set before the menu is filled from the tree.
    pTree->MarkFormInUse(pView->GetFormKind(), pView->GetCurrentFormName());
    const int nAdded = pTree->FillPopupMenu(&menu);
    menu.AppendSeparator();
    // The items read, and answer their letters, as in the Form menu; the forms' names take
    // the letters left.
    menu.AppendItem(MF_STRING, ID_FORM_NEW, "&New Form...");
    menu.AppendItem(MF_STRING, ID_FORM_ORGANISE, ExpandTermsText("&~Organise~ Forms..."));
    GiveMenuLetters(&menu);
    return nAdded;
}

void CEntViewManager::NewUserForm()
{
    CReg* pReg = GetCurrentRegister();
    auto* pDoc = pReg != nullptr ? dynamic_cast<CRegDoc*>(pReg->GetDocument()) : nullptr;
    CDocFormMapMgr* pForms = GetDocFormCollection(pReg, TRUE);
    if (pDoc == nullptr || pForms == nullptr)
        return;
    CUserFormsDlg dialog(pReg, AfxGetMainWnd());
    // The dialog works on its own copy, so leaving MakeNewForm without a form changes nothing in
    // the register's collection.
    dialog.CopyFromCollection();
    int nKind = 0;
    CString strName;
    if (!dialog.MakeNewForm(nKind, strName))
        return;
    pForms->GetTexts() = dialog.m_texts[0];
    pForms->GetValues() = dialog.m_imageIndexes[0];
    pDoc->SetModifiedFlag(TRUE);
    // ShowForm tells the view to leave the tree alone, so the tree is reset here for the new form
    // to appear in the menu.
    ResetRegisterFormHierarchy(pReg);
    ShowForm(nKind, strName);
    if (nKind == 0)
        ShowInfo("DesignModePrompt", 0, "%s", LPCTSTR(ExpandTermsText(kDesignModeHint)));
}

void CEntViewManager::OrganiseForms()
{
    CReg* pReg = GetCurrentRegister();
    auto* pDoc = pReg != nullptr ? dynamic_cast<CRegDoc*>(pReg->GetDocument()) : nullptr;
    if (pDoc == nullptr)
        return;
    // An empty collection takes the built-in forms first, as the display does.
    const CString strShown = ChooseRegisterFormName(pReg, 0);
    CUserFormsDlg dialog(pReg, AfxGetMainWnd());
    // Copied after ChooseRegisterFormName, so that built-in forms added by that call are in the
    // dialog too.
    dialog.CopyFromCollection();
    dialog.m_strInitialName = strShown;
    if (dialog.DoModal() != IDOK)
        return;
    // A false result leaves the document unmodified and the tree as it was, but the form chosen in
    // the dialog is still shown.
    if (dialog.StoreIntoCollection()) {
        pDoc->SetModifiedFlag(TRUE);
        ResetRegisterFormHierarchy(pReg);
    }
    ShowForm(dialog.m_nChosenKind, dialog.m_strChosenName);
}

void CEntViewManager::OnFormButton()
{
    if (g_bDocFormDesignMode) {
        ShowInfo(nullptr, 0, "%s", "Forms button not available in Design Mode.");
        return;
    }
    CMyMenu menu;
    menu.CreatePopupMenu();
    if (FillFormsMenu(menu) <= 0)
        return;
    CRect rectButton;
    m_formButton.GetWindowRect(&rectButton);
    // The main window owns the menu as it owns its other menus: it measures and draws
    // the items, answers their letters and knows which commands are available.
    CWnd* pMain = AfxGetMainWnd();
    // With TPM_RETURNCMD the call returns the chosen command's number, or 0 when the menu is
    // dismissed, and sends no command itself.
    const UINT nChosen = UINT(menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_RETURNCMD, rectButton.left, rectButton.bottom,
                                                  pMain != nullptr ? pMain : this));
    // Posted and not sent, so the command runs after this handler has returned and the menu is
    // gone.
    if (nChosen != 0 && pMain != nullptr)
        pMain->PostMessage(WM_COMMAND, nChosen, 0);
}

BOOL CEntViewManager::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    // the register's forms, while no form is designed
    if (!g_bDocFormDesignMode && nID >= ID_FORM_TREE_FIRST && nID <= ID_FORM_TREE_LAST &&
        (nCode == CN_COMMAND || nCode == CN_UPDATE_COMMAND_UI)) {
        CString strName, strCaption, strText;
        int nKind = 0;
        CFormHierarchy* pTree = GetRegisterFormHierarchy(GetCurrentRegister());
        if (pTree != nullptr && pTree->GetCommandInfo(nID, strName, nKind, strCaption, strText)) {
            // A caller that passes handler info only asks whether the command has a handler, so
            // nothing is carried out.
            if (pHandlerInfo != nullptr)
                return TRUE;
            if (nCode == CN_UPDATE_COMMAND_UI) {
                static_cast<CCmdUI*>(pExtra)->Enable(TRUE);
            } else if (!strName.IsEmpty()) {
                ShowForm(nKind, strName);
            } else {
                // An entry without a form name has only a text to tell, which is shown in place of
                // a form.
                ShowInfoSystemModalWithCaption(nullptr, strCaption, "%s", LPCTSTR(strText));
            }
            return TRUE;
        }
    }
    // Form numbers also come here in design mode, or when the tree does not know them, and take
    // the base's normal route.
    return CViewManager::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}
