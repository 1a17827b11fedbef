#include "forms/user_forms_dlg.h"

#include "document/config_object_operations.h"
#include "forms/doc_form.h"
#include "forms/doc_form_map_mgr.h"
#include "forms/form_template.h"
#include "forms/new_user_form_sheet.h"
#include "foundation/term_expansion.h"
#include "platform/gui/dc.h"
#include "platform/gui/paint_dc.h"
#include "storage/reg.h"
#include "ui/get_text_dlg.h"
#include "ui/message_box.h"
#include "ui/my_menu.h"
#include "ui/ui_globals.h"

#include <algorithm>

BEGIN_MESSAGE_MAP(CUserFormsDlg, CMyDialog)
    ON_CMD(IDC_USER_FORMS_NEW, CUserFormsDlgNewCmd, CMDKIND_PLAIN)
    ON_CMD(IDC_USER_FORMS_DUPLICATE, CUserFormsDlgCloneCmd, CMDKIND_PLAIN)
    ON_CMD(IDC_USER_FORMS_PROPERTIES, CUserFormsDlgEditCmd, CMDKIND_PLAIN)
    ON_CMD(IDC_USER_FORMS_DELETE, CUserFormsDlgDeleteCmd, CMDKIND_PLAIN)
    ON_CMD(IDC_USER_FORMS_RENAME, CUserFormsDlgRenameCmd, CMDKIND_PLAIN)
    ON_CMD(IDC_USER_FORMS_PREVIEW, CUserFormsDlgMenuPreviewCmd, CMDKIND_PLAIN)
    ON_LBN_SELCHANGE(IDC_USER_FORMS_LIST, &CUserFormsDlg::OnListSelChange)
    ON_LBN_DBLCLK(IDC_USER_FORMS_LIST, &CUserFormsDlg::OnListDblClk)
END_MESSAGE_MAP()

CUserFormsDlg::CUserFormsDlg(CReg* pReg, CWnd* pParent)
    : CMyDialog(IDD_USER_FORMS, pParent), m_nInitialKind(0), m_nChosenKind(0), m_pReg(pReg), m_nBusy(0)
{}

CUserFormsDlg::~CUserFormsDlg() = default;

namespace {

// The text a built-in form of that name has; empty for a form of the user's own.
CString BuiltInFormText(const CDocFormMapMgr& forms, LPCTSTR pszName)
{
    int nImageIndex = -1;
    CString strText;
    if (forms.GetBuiltInFormTextByName(0, pszName, nImageIndex, strText))
        return strText;
    CString strStored;
    if (const_cast<CDocFormMapMgr&>(forms).GetTexts().Lookup(pszName, strStored) && strStored.IsEmpty())
        return forms.GetFormText(pszName);
    return CString();
}

} // namespace

void CUserFormsDlg::CopyFromCollection()
{
    if (CDocFormMapMgr* pForms = GetDocFormCollection(m_pReg, TRUE)) {
        m_texts[0] = pForms->GetTexts();
        m_imageIndexes[0] = pForms->GetValues();
    }
}

BOOL CUserFormsDlg::StoreIntoCollection()
{
    CDocFormMapMgr* pForms = GetDocFormCollection(m_pReg, TRUE);
    if (pForms == nullptr)
        return FALSE;
    CNamedStringMap texts = m_texts[0];
    POSITION pos = texts.GetStartPosition();
    while (pos != nullptr) {
        CString strName, strText;
        texts.GetNextAssoc(pos, strName, strText);
        // An unchanged built-in form is kept by its name alone.
        if (!strText.IsEmpty() && strText == BuiltInFormText(*pForms, strName))
            texts.SetAt(strName, CString());
    }
    BOOL bReplaced = FALSE;
    if (!(texts == pForms->GetTexts())) {
        pForms->GetTexts() = texts;
        bReplaced = TRUE;
    }
    if (!(m_imageIndexes[0] == pForms->GetValues())) {
        pForms->GetValues() = m_imageIndexes[0];
        bReplaced = TRUE;
    }
    return bReplaced;
}

void CUserFormsDlg::CollectFormNames()
{
    for (int nKind = 0; nKind < FORM_KINDS; ++nKind) {
        m_texts[nKind].RemoveAll();
        m_imageIndexes[nKind].RemoveAll();
    }
    const int nCount = GetItemCount();
    for (int nItem = 0; nItem < nCount; ++nItem) {
        const auto* pElt = reinterpret_cast<const CElt*>(m_list.GetItemData(nItem));
        if (pElt == nullptr || pElt->m_nKind < 0 || pElt->m_nKind >= FORM_KINDS)
            continue;
        m_texts[pElt->m_nKind].SetAt(pElt->m_strName, pElt->m_strText);
        m_imageIndexes[pElt->m_nKind].SetAt(pElt->m_strName, pElt->m_nImageIndex);
    }
}

// ---- opening and closing

BOOL CUserFormsDlg::OnInitDialog()
{
    ++m_nBusy;
    m_list.m_bOwnItems = TRUE;
    CMyDialog::OnInitDialog();
    CString strCaption;
    GetWindowText(strCaption);
    SetWindowText(ExpandTermsText(strCaption));
    const CDocFormMapMgr* pForms = GetDocFormCollection(m_pReg, TRUE);
    for (int nKind = 0; nKind < FORM_KINDS; ++nKind) {
        POSITION pos = m_texts[nKind].GetStartPosition();
        while (pos != nullptr) {
            CString strName, strText;
            m_texts[nKind].GetNextAssoc(pos, strName, strText);
            if (strText.IsEmpty() && pForms != nullptr)
                strText = pForms->GetFormText(strName);
            int nImageIndex = -1;
            m_imageIndexes[nKind].Lookup(strName, nImageIndex);
            AddElt(std::make_unique<CElt>(strName, nKind, strText, nImageIndex));
        }
    }
    int nSelect = GetItemCount() > 0 ? 0 : -1;
    for (int nItem = 0; nItem < GetItemCount(); ++nItem) {
        const auto* pElt = reinterpret_cast<const CElt*>(m_list.GetItemData(nItem));
        if (pElt != nullptr && pElt->m_nKind == m_nInitialKind && pElt->m_strName == m_strInitialName)
            nSelect = nItem;
    }
    SelectItem(nSelect);
    m_list.SetFocus();
    --m_nBusy;
    return FALSE;
}

void CUserFormsDlg::DoDataExchange(CDataExchange* pDX)
{
    CMyDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_USER_FORMS_LIST, m_list);
    if (pDX->m_bSaveAndValidate) {
        if (const CElt* pElt = GetSelectedElt()) {
            m_strChosenName = pElt->m_strName;
            m_nChosenKind = pElt->m_nKind;
        }
        CollectFormNames();
    }
}

// ---- the list

int CUserFormsDlg::InsertSorted(CElt* pElt)
{
    int nItem = 0;
    while (nItem < GetItemCount()) {
        const auto* pListed = reinterpret_cast<const CElt*>(m_list.GetItemData(nItem));
        if (pListed != nullptr && pListed->m_strName.CompareNoCase(pElt->m_strName) > 0)
            break;
        ++nItem;
    }
    nItem = m_list.InsertString(nItem, pElt->m_strName, pElt->m_nImageIndex);
    if (nItem >= 0) {
        m_list.SetItemData(nItem, reinterpret_cast<DWORD_PTR>(pElt));
        WidenForName(pElt->m_strName);
    }
    return nItem;
}

void CUserFormsDlg::WidenForName(LPCTSTR pszName)
{
    if (m_list.GetSafeHwnd() == nullptr)
        return;
    CClientDC dc(&m_list);
    CFont* pOldFont = dc.SelectObject(m_list.GetFont());
    const int nTextWidth = dc.GetTextExtent(pszName).cx;
    dc.SelectObject(pOldFont);
    // A row draws the form's picture, then the name after a gap; the scroll bar and the
    // list's edges take their share of the width.
    constexpr int kTextLeft = 4 + 16 + 8, kTextRightGap = 8;
    CRect rcList;
    m_list.GetWindowRect(&rcList);
    const int nAvailable = rcList.Width() - ::GetSystemMetrics(SM_CXVSCROLL) - 2 * ::GetSystemMetrics(SM_CXEDGE);
    int nShort = kTextLeft + nTextWidth + kTextRightGap - nAvailable;
    CRect rcDialog;
    GetWindowRect(&rcDialog);
    const CRect rcWork = GetDesktopWorkArea();
    nShort = std::min(nShort, rcWork.Width() - rcDialog.Width());
    if (nShort <= 0)
        return;
    // The buttons beside the list move right by what the list grows, the dialog grows
    // with them and stays centred where it stood, within the work area.
    ScreenToClient(&rcList);
    for (CWnd* pChild = GetWindow(GW_CHILD); pChild != nullptr; pChild = pChild->GetWindow(GW_HWNDNEXT)) {
        CRect rc;
        pChild->GetWindowRect(&rc);
        ScreenToClient(&rc);
        if (rc.left >= rcList.right)
            pChild->SetWindowPos(nullptr, rc.left + nShort, rc.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    m_list.SetWindowPos(nullptr, 0, 0, rcList.Width() + nShort, rcList.Height(),
                        SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    const int nWidth = rcDialog.Width() + nShort;
    const int nLeft = std::max(static_cast<int>(rcWork.left), std::min(static_cast<int>(rcDialog.left) - nShort / 2,
                                                                       static_cast<int>(rcWork.right) - nWidth));
    SetWindowPos(nullptr, nLeft, rcDialog.top, nWidth, rcDialog.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
}

int CUserFormsDlg::AddElt(std::unique_ptr<CElt> pElt)
{
    const int nItem = InsertSorted(pElt.get());
    m_elements.push_back(std::move(pElt));
    return nItem;
}

void CUserFormsDlg::SelectItem(int nIndex)
{
    m_list.SetCurSel(nIndex);
    if (nIndex >= 0)
        m_list.EnsureVisible(nIndex);
    RefreshControls();
}

BOOL CUserFormsDlg::HasSelection() const { return m_list.GetSafeHwnd() != nullptr && m_list.GetCurSel() >= 0; }

int CUserFormsDlg::GetItemCount() const { return m_list.GetSafeHwnd() != nullptr ? m_list.GetCount() : 0; }

CUserFormsDlg::CElt* CUserFormsDlg::GetSelectedElt() const
{
    return HasSelection() ? reinterpret_cast<CElt*>(m_list.GetItemData(m_list.GetCurSel())) : nullptr;
}

BOOL CUserFormsDlg::NameExists(LPCTSTR pszName) const
{
    for (int nItem = 0; nItem < GetItemCount(); ++nItem) {
        const auto* pElt = reinterpret_cast<const CElt*>(m_list.GetItemData(nItem));
        if (pElt != nullptr && pElt->m_strName == pszName)
            return TRUE;
    }
    return FALSE;
}

CString CUserFormsDlg::AskName(LPCTSTR pszCaption, LPCTSTR pszPrompt, LPCTSTR pszInitial, LPCTSTR pszOldName)
{
    CString strInitial(pszInitial);
    for (;;) {
        CGetTextDlg dialog(IDD_GET_TEXT, this);
        dialog.m_strCaption = pszCaption;
        dialog.m_strPrompt = pszPrompt;
        dialog.m_strInitial = strInitial;
        dialog.SetAllowedChars(CONFIG_OBJECT_NAME_CHARS);
        dialog.m_bAllowEmpty = FALSE;
        if (dialog.DoModal() != IDOK)
            return CString();
        if (pszOldName != nullptr && dialog.m_strText == pszOldName)
            return CString();
        if (!NameExists(dialog.m_strText))
            return dialog.m_strText;
        ShowWarning(nullptr, 0, "There is already a form named '%s'.\n\nPlease choose a different name.",
                    LPCTSTR(dialog.m_strText));
        strInitial = dialog.m_strText;
    }
}

// ---- the commands

BOOL CUserFormsDlg::MakeNewForm(int& nKind, CString& strName)
{
    CNewUserFormSheet wizard(m_pReg, &m_texts[0], this);
    if (wizard.DoModal() != IDOK)
        return FALSE;
    const int nWizardKind = wizard.m_nTemplateKind;
    if (nWizardKind < 0 || nWizardKind >= FORM_KINDS || m_pReg == nullptr)
        return FALSE;
    CString strText;
    int nImageIndex = -1;
    if (wizard.m_nCreateNew != 0) {
        CFormTemplate* pTemplate = FindFormTemplate(m_pReg->GetConfig(), nWizardKind, wizard.m_strTemplateType);
        if (pTemplate == nullptr)
            return FALSE;
        std::unique_ptr<CMyDlgOrSheetMixin> pDialog(pTemplate->CreateTemplateDlg(m_pReg, "", -1, this, TRUE));
        if (pDialog != nullptr && !pDialog->DoModalIsOK())
            return FALSE;
        pTemplate->BuildForm(0, m_pReg, pDialog.get(), strText, nImageIndex, "");
    } else {
        // a template of the user's own, else the built-in one of that name
        strText = GetRegisterFormText(m_pReg, FALSE, wizard.m_strTemplate);
        CDocFormMapMgr* pTemplates = GetDocFormCollection(m_pReg, FALSE);
        if (pTemplates != nullptr && !pTemplates->GetValues().Lookup(wizard.m_strTemplate, nImageIndex)) {
            CString strBuiltIn;
            pTemplates->GetBuiltInFormTextByName(1, wizard.m_strTemplate, nImageIndex, strBuiltIn);
        }
    }
    if (strText.IsEmpty())
        return FALSE;
    m_texts[nWizardKind].SetAt(wizard.m_strNewFormName, strText);
    m_imageIndexes[nWizardKind].SetAt(wizard.m_strNewFormName, nImageIndex);
    nKind = nWizardKind;
    strName = wizard.m_strNewFormName;
    return TRUE;
}

void CUserFormsDlg::NewForm()
{
    if (m_nBusy > 0)
        return;
    CollectFormNames();
    int nKind = 0;
    CString strName;
    if (!MakeNewForm(nKind, strName))
        return;
    CString strText;
    m_texts[nKind].Lookup(strName, strText);
    int nImageIndex = -1;
    m_imageIndexes[nKind].Lookup(strName, nImageIndex);
    SelectItem(AddElt(std::make_unique<CElt>(strName, nKind, strText, nImageIndex)));
    if (nKind == 0)
        ShowInfo(
            "DesignModePrompt", 0, "%s",
            LPCTSTR(ExpandTermsText(
                "It is possible to make other ~customisations~ to your new form by use of the Design Mode "
                "feature:\r\n\r\n1. First, close the ~Organise~ Forms window that you're currently using.\r\n2. "
                "Check that your new form is displayed in the main window. If not, click the 'Display' button, "
                "locate your new form and select it.\r\n3. Now select 'Design Mode' from the Configure menu.\r\n4. "
                "Point at the part of the form you want to ~customise~ and double-click to make changes. Repeat "
                "as necessary.\r\n5. When finished, select 'Design Mode' again from the Configure menu.")));
}

void CUserFormsDlg::DuplicateForm()
{
    const CElt* pElt = GetSelectedElt();
    if (m_nBusy > 0 || pElt == nullptr)
        return;
    const CString strName =
        AskName("Duplicate Form", "Enter a name for the new form:", "Copy of " + pElt->m_strName, nullptr);
    if (strName.IsEmpty())
        return;
    SelectItem(AddElt(std::make_unique<CElt>(strName, pElt->m_nKind, pElt->m_strText, pElt->m_nImageIndex)));
}

void CUserFormsDlg::EditForm()
{
    CElt* pElt = GetSelectedElt();
    if (m_nBusy > 0 || pElt == nullptr || pElt->m_nKind != 0)
        return;
    CDocForm form;
    if (!form.LoadFromString(pElt->m_strText))
        return;
    form.SetImageIndex(pElt->m_nImageIndex);
    if (!form.EditProperties(this, "Form Properties", m_pReg, TRUE))
        return;
    pElt->m_strText = form.SaveToString();
    pElt->m_nImageIndex = form.GetImageIndex();
}

void CUserFormsDlg::DeleteForm()
{
    const int nItem = m_list.GetCurSel();
    if (m_nBusy > 0 || nItem < 0)
        return;
    const auto* pElt = reinterpret_cast<const CElt*>(m_list.GetItemData(nItem));
    m_list.DeleteString(nItem);
    std::erase_if(m_elements, [pElt](const std::unique_ptr<CElt>& pOwned) { return pOwned.get() == pElt; });
    SelectItem(std::min(nItem, GetItemCount() - 1));
}

void CUserFormsDlg::RenameForm()
{
    CElt* pElt = GetSelectedElt();
    if (m_nBusy > 0 || pElt == nullptr)
        return;
    CString strPrompt;
    strPrompt.Format("Enter the new name for the form currently named '%s':", LPCTSTR(pElt->m_strName));
    const CString strName = AskName("Rename Form", strPrompt, pElt->m_strName, pElt->m_strName);
    if (strName.IsEmpty())
        return;
    m_list.DeleteString(m_list.GetCurSel());
    pElt->m_strName = strName;
    SelectItem(InsertSorted(pElt));
}

void CUserFormsDlg::PreviewMenu()
{
    if (m_nBusy > 0)
        return;
    CDocFormMapMgr preview(TRUE);
    preview.SetRegister(m_pReg);
    for (int nItem = 0; nItem < GetItemCount(); ++nItem) {
        const auto* pElt = reinterpret_cast<const CElt*>(m_list.GetItemData(nItem));
        if (pElt == nullptr || pElt->m_nKind != 0)
            continue;
        preview.GetTexts().SetAt(pElt->m_strName, pElt->m_strText);
        preview.GetValues().SetAt(pElt->m_strName, pElt->m_nImageIndex);
    }
    CFormHierarchy tree;
    tree.AddForms(preview);
    tree.BuildTree(preview.GetConfig());
    CMyMenu menu;
    menu.CreatePopupMenu();
    if (tree.FillPopupMenu(&menu) <= 0) {
        MessageBeep(MB_OK);
        return;
    }
    CRect button;
    if (CWnd* pButton = GetDlgItem(IDC_USER_FORMS_PREVIEW))
        pButton->GetWindowRect(&button);
    // The chosen item does nothing: the preview only shows the menu.
    menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_RETURNCMD, button.left, button.bottom, this);
}

void CUserFormsDlg::OnListSelChange() { RefreshControls(); }

void CUserFormsDlg::OnListDblClk()
{
    if (HasSelection())
        EditForm();
}
