#include "forms/new_user_form_sheet.h"

#include "forms/doc_form_map_mgr.h"
#include "forms/form_hierarchy.h"
#include "forms/form_template.h"
#include "forms/form_template_dlg.h"
#include "platform/gui/data_exchange.h"
#include "storage/reg.h"
#include "ui/dialog_units.h"
#include "ui/message_box.h"
#include "ui/my_data_exchange.h"

#include <cstring>

char FindCharNotAllowedInFormName(const char* pszName)
{
    for (const char* pszChar = pszName; *pszChar != '\0'; ++pszChar)
        if (std::strchr(NEW_USER_FORM_NAME_CHARS, *pszChar) == nullptr)
            return *pszChar;
    return '\0';
}

// ---- the pages

CNewUserFormBasePage::CNewUserFormBasePage(UINT nTemplateId) : CMyPropertyPage(nTemplateId) {}

CNewUserFormSheet* CNewUserFormBasePage::GetWizard() const { return dynamic_cast<CNewUserFormSheet*>(m_pSheet); }

CNewUserFormNamePage::CNewUserFormNamePage() : CNewUserFormBasePage(IDD_NEW_USER_FORM_NAME) { m_bHasPrevious = FALSE; }

BOOL CNewUserFormNamePage::OnInitDialog()
{
    CNewUserFormBasePage::OnInitDialog();
    if (CWnd* pEdit = GetDlgItem(IDC_NEW_USER_FORM_NAME))
        pEdit->SetFocus();
    return FALSE;
}

void CNewUserFormNamePage::DoDataExchange(CDataExchange* pDX)
{
    CNewUserFormBasePage::DoDataExchange(pDX);
    CNewUserFormSheet* pWizard = GetWizard();
    if (pWizard == nullptr)
        return;
    DDX_TextWithLength(pDX, IDC_NEW_USER_FORM_NAME, pWizard->m_strNewFormName, 1, 255, FALSE, FALSE);
    pWizard->m_nTemplateKind = 0;
    if (!pDX->m_bSaveAndValidate)
        return;
    if (const char chBad = FindCharNotAllowedInFormName(pWizard->m_strNewFormName)) {
        ShowWarning(nullptr, 0, "You may not use the %c character here", chBad);
        pDX->Fail();
    }
    CString strText;
    if (pWizard->m_pExistingNames != nullptr && pWizard->m_pExistingNames->Lookup(pWizard->m_strNewFormName, strText)) {
        ShowWarning(nullptr, 0, "%s", "There is already a form with this name. Please choose a different name.");
        pDX->Fail();
    }
}

BEGIN_MESSAGE_MAP(CNewUserFormContentPage, CNewUserFormBasePage)
    ON_BN_CLICKED(IDC_NEW_USER_FORM_CREATE, &CNewUserFormContentPage::OnChoiceClicked)
    ON_BN_CLICKED(IDC_NEW_USER_FORM_COPY, &CNewUserFormContentPage::OnChoiceClicked)
    ON_LBN_DBLCLK(IDC_NEW_USER_FORM_TYPES, &CNewUserFormContentPage::OnTypesDblClk)
    ON_LBN_SELCHANGE(IDC_NEW_USER_FORM_TYPES, &CNewUserFormContentPage::OnTypesSelChange)
    ON_NOTIFY(TVN_SELCHANGED, IDC_NEW_USER_FORM_TEMPLATES, &CNewUserFormContentPage::OnTemplateSelChanged)
END_MESSAGE_MAP()

CNewUserFormContentPage::CNewUserFormContentPage() : CNewUserFormBasePage(IDD_NEW_USER_FORM_CONTENT), m_nShownKind(-1)
{
    m_bHasNext = FALSE;
}

CNewUserFormContentPage::~CNewUserFormContentPage() = default;

BOOL CNewUserFormContentPage::OnInitDialog()
{
    const BOOL bResult = CNewUserFormBasePage::OnInitDialog();
    CNewUserFormSheet* pWizard = GetWizard();
    CReg* pReg = pWizard != nullptr ? pWizard->m_pOwner : nullptr;
    m_sample.CreateInPlaceOf(this, IDC_FORM_TEMPLATE_SAMPLE_PLACE, IDC_FORM_TEMPLATE_SAMPLE,
                             IDC_FORM_TEMPLATE_SAMPLE_STATUS, pReg, GetShownRecord(pReg));
    return bResult;
}

BOOL CNewUserFormContentPage::OnSetActive()
{
    CNewUserFormSheet* pWizard = GetWizard();
    if (pWizard != nullptr && pWizard->m_nTemplateKind != m_nShownKind) {
        m_nShownKind = pWizard->m_nTemplateKind;
        CReg* pReg = pWizard->m_pOwner;
        const CEntConfig* pConfig = pReg != nullptr ? pReg->GetConfig() : nullptr;
        // the template types of the kind, the chosen one selected (else the first)
        m_types.ResetContent();
        m_typeNames.RemoveAll();
        CPtrArray templates;
        GetFormTemplates(pConfig, m_nShownKind, templates);
        int nChosen = 0;
        for (INT_PTR i = 0; i < templates.GetSize(); ++i) {
            const auto* pTemplate = static_cast<const CFormTemplate*>(templates[i]);
            m_typeNames.Add(pTemplate->m_strName);
            m_types.AddString(pTemplate->m_strDisplayName.IsEmpty() ? pTemplate->m_strName
                                                                    : pTemplate->m_strDisplayName);
            if (pTemplate->m_strName == pWizard->m_strTemplateType)
                nChosen = int(i);
        }
        if (m_types.GetCount() > 0) {
            m_types.SetCurSel(nChosen);
            pWizard->m_strTemplateType = m_typeNames[nChosen];
        }
        // the user's and the built-in templates of the kind, grouped
        m_pTree = std::make_unique<CFormHierarchy>();
        if (CDocFormMapMgr* pTemplates = GetDocFormCollection(pReg, FALSE)) {
            pTemplates->AddBuiltInObjects(pReg);
            m_pTree->AddForms(*pTemplates, m_nShownKind);
        }
        m_pTree->BuildTree(pConfig);
        RefillTreeFromHierarchy(*m_pTree, &m_templates);
        const BOOL bHasTemplates = m_templates.GetRootItem() != nullptr;
        if (CWnd* pCopy = GetDlgItem(IDC_NEW_USER_FORM_COPY))
            pCopy->EnableWindow(bHasTemplates);
        const BOOL bCreateNew = pWizard->m_nCreateNew != 0 || !bHasTemplates;
        CheckRadioButton(IDC_NEW_USER_FORM_COPY, IDC_NEW_USER_FORM_CREATE,
                         bCreateNew ? IDC_NEW_USER_FORM_CREATE : IDC_NEW_USER_FORM_COPY);
    }
    const BOOL bResult = CNewUserFormBasePage::OnSetActive();
    UpdateChoiceControls();
    return bResult;
}

void CNewUserFormContentPage::UpdateChoiceControls()
{
    const BOOL bCreateNew = IsDlgButtonChecked(IDC_NEW_USER_FORM_CREATE) != 0;
    m_types.EnableWindow(bCreateNew);
    m_templates.EnableWindow(!bCreateNew);
    if (CMyPropertySheet* pSheet = GetSheet())
        pSheet->SetFinishText(bCreateNew ? "Continue" : "Finish");
    RefreshSample();
}

void CNewUserFormContentPage::RefreshSample()
{
    CNewUserFormSheet* pWizard = GetWizard();
    if (m_sample.GetSafeHwnd() == nullptr || pWizard == nullptr)
        return;
    CReg* pReg = pWizard->m_pOwner;
    CString strText;
    if (IsDlgButtonChecked(IDC_NEW_USER_FORM_CREATE) != 0) {
        const int nType = m_types.GetCurSel();
        CFormTemplate* pTemplate = nType >= 0 && nType < m_typeNames.GetSize() && pReg != nullptr
                                       ? FindFormTemplate(pReg->GetConfig(), m_nShownKind, m_typeNames[nType])
                                       : nullptr;
        // what Finish builds when the template's dialog is accepted as it opens; asking for
        // the names first fills a template that makes its layouts on first use
        int nImageIndex = -1;
        if (pTemplate != nullptr && pTemplate->GetLayoutNames().GetSize() > 0)
            strText = BuildFormAsOffered(*pTemplate, pReg, TRUE, nImageIndex);
    } else {
        HTREEITEM selected = m_templates.GetSelectedItem();
        if (selected != nullptr && m_templates.GetChildItem(selected) == nullptr)
            strText = GetRegisterFormText(pReg, FALSE, m_templates.GetSelectedItemText());
    }
    m_sample.ShowForm(strText, nullptr);
}

void CNewUserFormContentPage::OnTemplateSelChanged(NMHDR*, LRESULT* pResult)
{
    RefreshSample();
    if (pResult != nullptr)
        *pResult = 0;
}

void CNewUserFormContentPage::DoDataExchange(CDataExchange* pDX)
{
    CNewUserFormBasePage::DoDataExchange(pDX);
    DDX_MyListBox(pDX, IDC_NEW_USER_FORM_TYPES, m_types);
    DDX_TreeCtrlWithImageList(pDX, IDC_NEW_USER_FORM_TEMPLATES, m_templates);
    CNewUserFormSheet* pWizard = GetWizard();
    if (pWizard == nullptr || !pDX->m_bSaveAndValidate)
        return;
    pWizard->m_nCreateNew = IsDlgButtonChecked(IDC_NEW_USER_FORM_CREATE) != 0 ? 1 : 0;
    const int nType = m_types.GetCurSel();
    if (nType >= 0 && nType < m_typeNames.GetSize())
        pWizard->m_strTemplateType = m_typeNames[nType];
    DDX_TreeSelText(pDX, IDC_NEW_USER_FORM_TEMPLATES, m_templates, pWizard->m_strTemplate, "a form template",
                    pWizard->m_nCreateNew == 0);
}

void CNewUserFormContentPage::OnChoiceClicked() { UpdateChoiceControls(); }

void CNewUserFormContentPage::OnTypesDblClk()
{
    if (CMyPropertySheet* pSheet = GetSheet())
        pSheet->PressWizardFinish();
}

// ---- the wizard

CNewUserFormSheet::CNewUserFormSheet(CReg* pReg, const CNamedStringMap* pExistingNames, CWnd* pParent)
    : CMyPropertySheet(UINT(IDS_NEW_USER_FORM), pParent), m_pOwner(pReg), m_pExistingNames(pExistingNames),
      m_nTemplateKind(0), m_nCreateNew(1)
{
    m_bOwnPages = FALSE;
    AddPage(&m_namePage);
    AddPage(&m_contentPage);
    SetWizardMode();
}
