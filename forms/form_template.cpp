/*
 * Keeps named layout texts and turns a chosen one into a form. BuildForm creates an empty form and
 * passes it to the virtual ApplyToForm, which asks the dialog for layout and style, loads the
 * layout's text and lets BuildContent add to it; the result leaves as text plus an image index.
 * Document templates then lay the dialog's page settings over the loaded ones. The functions at
 * the end look templates up in a record type's configuration and run this path with or without
 * showing the dialog.
 */
#include "forms/form_template.h"

#include "boxes/simple_text_box.h"
#include "forms/choose_form_template_dlg.h"
#include "forms/doc_form.h"
#include "forms/doc_form_template_sheet.h"
#include "forms/form_template_dlg.h"
#include "foundation/term_expansion.h"
#include "storage/reg.h"

#include <memory>

IMPLEMENT_DYNAMIC(CFormTemplate, CObject)
IMPLEMENT_DYNAMIC(CDocFormTemplate, CFormTemplate)

// ---- CFormTemplate

CFormTemplate::CFormTemplate()
    : m_nDefaultImageIndex(-1), m_strWizardCaption("%sWizard"), m_strObjectWord("Form"), m_strPluralWord("Forms"),
      m_bHasDefaultStyle(FALSE)
{}

// Overwrites the default style on each call; a caller that wants the first style to stay must ask
// HasData before calling.
void CFormTemplate::CreateData(DWORD nVariant)
{
    m_defaultOptions.m_nStyle = int(nVariant);
    m_bHasDefaultStyle = TRUE;
}

void CFormTemplate::SetName(LPCTSTR pszName)
{
    m_strName = pszName != nullptr ? pszName : "";
    // The display name is filled once: SetName("A") followed by SetName("B") leaves it at "A"
    // while the name becomes "B".
    if (m_strDisplayName.IsEmpty())
        m_strDisplayName = m_strName;
}

void CFormTemplate::AddLayout(LPCTSTR pszName, LPCTSTR pszText, int nImageIndex, int nListed, int nLayoutValue)
{
    const CString strName = ExpandTermsText(pszName != nullptr ? pszName : "");
    CString strExisting;
    // Adding a name again replaces its text and numbers but keeps its place in the order, so the
    // order array holds no duplicates.
    if (!m_layouts.Lookup(strName, strExisting))
        m_layoutOrder.Add(strName);
    m_layouts.SetAt(strName, pszText != nullptr ? pszText : "");
    // The default image index is resolved now, so changing m_nDefaultImageIndex later does not
    // affect layouts already added.
    m_imageIndexes.SetAt(strName, nImageIndex != -1 ? nImageIndex : m_nDefaultImageIndex);
    m_listed.SetAt(strName, nListed);
    m_layoutValues.SetAt(strName, nLayoutValue);
    if (m_layoutOrder.GetSize() == 1)
        m_defaultOptions.m_strLayoutName = strName;
}

void CFormTemplate::EnsureLayoutsFilled()
{
    // An empty map is the sign that EnsureLayouts has not run, so the layout getters come through
    // here first. A template that still has no layouts afterwards is asked again on the next call.
    if (m_layouts.GetCount() == 0)
        EnsureLayouts();
}

void CFormTemplate::GetListedLayouts(CStringArray& names, CDWordArray& values)
{
    EnsureLayoutsFilled();
    names.RemoveAll();
    values.RemoveAll();
    // The two arrays stay parallel: with listed flags 1, 0, 1 the caller gets two names, and
    // values[1] belongs to the third layout.
    for (INT_PTR i = 0; i < m_layoutOrder.GetSize(); ++i) {
        int nListed = 0, nValue = 0;
        m_listed.Lookup(m_layoutOrder[i], nListed);
        if (nListed == 0)
            continue;
        m_layoutValues.Lookup(m_layoutOrder[i], nValue);
        names.Add(m_layoutOrder[i]);
        values.Add(DWORD(nValue));
    }
}

const CStringArray& CFormTemplate::GetLayoutNames()
{
    EnsureLayoutsFilled();
    return m_layoutOrder;
}

// The name is looked up as given, whereas AddLayout stores it term-expanded, so callers must pass
// the expanded name.
CString CFormTemplate::GetLayoutText(LPCTSTR pszName)
{
    EnsureLayoutsFilled();
    CString strText;
    m_layouts.Lookup(pszName != nullptr ? pszName : "", strText);
    return strText;
}

int CFormTemplate::GetLayoutImageIndex(LPCTSTR pszName)
{
    EnsureLayoutsFilled();
    int nImageIndex = m_nDefaultImageIndex;
    m_imageIndexes.Lookup(pszName != nullptr ? pszName : "", nImageIndex);
    return nImageIndex;
}

CString CFormTemplate::GetWizardCaption(BOOL bIsForm) const
{
    // The plain caption needs its own case because formatting it would give just "Wizard" for a
    // form. Other captions are used as format strings with one text argument, so they may hold at
    // most one %s.
    if (m_strWizardCaption == "%sWizard")
        return CString(bIsForm ? "Form Wizard" : "Template Wizard");
    CString strCaption;
    strCaption.Format(m_strWizardCaption, bIsForm ? "" : "Template ");
    return strCaption;
}

void CFormTemplate::BuildForm(UINT nFlags, CReg* pReg, CMyDlgOrSheetMixin* pDialog, CString& strText, int& nImageIndex,
                              LPCTSTR pszExtra)
{
    std::unique_ptr<CForm> pForm(CreateForm());
    // This call is virtual, so a derived template's additions are in the form before it is saved.
    // With bit 0 set the text handed out stays empty and only the image index counts.
    ApplyToForm(nFlags, pReg, *pForm, pDialog, pszExtra);
    strText.Empty();
    if ((nFlags & 1) == 0)
        strText = pForm->SaveToString();
    nImageIndex = pForm->GetImageIndex();
}

void CFormTemplate::ApplyToForm(UINT nFlags, CReg* pReg, CForm& form, CMyDlgOrSheetMixin* pDialog, LPCTSTR pszExtra)
{
    // The defaults are loaded first because GetDialogChoices may find no choices and leave both
    // values untouched.
    CString strLayoutName = m_defaultOptions.m_strLayoutName;
    int nStyle = m_defaultOptions.m_nStyle;
    GetDialogChoices(pDialog, strLayoutName, nStyle);
    form.SetImageIndex(GetLayoutImageIndex(strLayoutName));
    if (nFlags & 1)
        return;
    // A layout the template does not hold reads as an empty text: the form is reset.
    const int nImageIndex = form.GetImageIndex();
    // The image index is read before the load and put back after it, so the chosen layout's index
    // stands whatever the load does to it.
    form.LoadFromString(GetLayoutText(strLayoutName));
    form.SetImageIndex(nImageIndex);
    BuildContent(pReg, form, nStyle, pszExtra);
}

void CFormTemplate::BuildContent(CReg*, CForm&, int, LPCTSTR) {}

// ---- CDocFormTemplate

CDocFormTemplate::CDocFormTemplate() : m_nDialogId(DEFAULT_DIALOG_ID), m_nTemplateFlag(0) {}

void CDocFormTemplate::AddSimpleTextLayout(LPCTSTR pszLayoutName, LPCTSTR pszText, LPCTSTR pszStyleName,
                                           int nImageIndex, LPCTSTR pszPrinterConfigName)
{
    constexpr int TOP_LEFT = 6;
    // The form is only a means to get the layout's text: it is saved into the layout below and
    // then discarded.
    CDocForm form;
    form.m_data.m_strPrinterConfigName = pszPrinterConfigName != nullptr ? pszPrinterConfigName : "";
    auto* pBox = new CSimpleTextBox("Text");
    pBox->m_data.SetToFillPage();
    pBox->m_textData.m_nAnchor = TOP_LEFT;
    // Generated text keeps no blank lines at its ends. It is never turned sideways: a
    // page of record details reads across the page.
    pBox->m_textData.m_bDropBlankLines = 1;
    pBox->m_textData.m_strStyleName = pszStyleName != nullptr ? pszStyleName : "";
    pBox->m_textData.m_strText = ExpandTermsText(pszText != nullptr ? pszText : "");
    form.AddBox(pBox);
    AddLayout(pszLayoutName, form.SaveToString(), nImageIndex, 1, 1);
}

CMyDlgOrSheetMixin* CDocFormTemplate::CreateTemplateDlg(CReg* pReg, LPCTSTR pszLayoutName, int nStyle, CWnd* pParent,
                                                        BOOL bIsForm)
{
    return new CDocFormTemplateDlg(m_nDialogId, this, pReg, pszLayoutName, nStyle, pParent, bIsForm);
}

CForm* CDocFormTemplate::CreateForm() const { return new CDocForm; }

BOOL CDocFormTemplate::GetDialogChoices(CMyDlgOrSheetMixin* pDialog, CString& strLayoutName, int& nStyle) const
{
    const CDocFormTemplateData* pData = FindDocFormTemplateData(pDialog);
    if (pData == nullptr)
        return FALSE;
    strLayoutName = pData->m_strLayoutName;
    nStyle = pData->m_nStyle;
    return TRUE;
}

void CDocFormTemplate::ApplyToForm(UINT nFlags, CReg* pReg, CForm& form, CMyDlgOrSheetMixin* pDialog, LPCTSTR pszExtra)
{
    // Without dialog data the form is left as it came, without even the layout's image index.
    const CDocFormTemplateData* pData = FindDocFormTemplateData(pDialog);
    if (pData == nullptr)
        return;
    CFormTemplate::ApplyToForm(nFlags, pReg, form, pDialog, pszExtra);
    auto* pDocForm = dynamic_cast<CDocForm*>(&form);
    if ((nFlags & 1) != 0 || pDocForm == nullptr)
        return;
    // The dialog's page settings must come after the base's work, which loads the layout text and
    // with it the layout's own settings.
    pDocForm->m_data.CopyFrom(pData->m_formData);
    pDocForm->m_nTemplateFlag = m_nTemplateFlag;
}

// ---- the template table

void GetFormTemplates(const CEntConfig* pConfig, int nKind, CPtrArray& templates)
{
    templates.RemoveAll();
    if (pConfig == nullptr)
        return;
    for (INT_PTR i = 0; i < pConfig->m_templates.GetSize(); ++i) {
        // Entries of other classes fail the cast and are skipped. The array receives plain
        // pointers, so the caller must not delete the templates.
        auto* pTemplate = dynamic_cast<CFormTemplate*>(pConfig->m_templates.GetAt(i));
        if (pTemplate != nullptr && pTemplate->GetKind() == nKind)
            templates.Add(pTemplate);
    }
}

CFormTemplate* FindFormTemplate(const CEntConfig* pConfig, int nKind, LPCTSTR pszName)
{
    return pConfig != nullptr ? dynamic_cast<CFormTemplate*>(pConfig->FindTemplateByName(nKind, pszName)) : nullptr;
}

// The empty layout name and style -1 make the dialog's data keep the template's defaults. For
// document templates this works without a window because the data's constructor already settles
// layout, style and page settings.
CString BuildFormAsOffered(CFormTemplate& formTemplate, CReg* pReg, BOOL bIsForm, int& nImageIndex)
{
    // the dialog is made and never shown: its choices are the ones it opens with
    std::unique_ptr<CMyDlgOrSheetMixin> pDialog(formTemplate.CreateTemplateDlg(pReg, "", -1, nullptr, bIsForm));
    CString strText;
    formTemplate.BuildForm(0, pReg, pDialog.get(), strText, nImageIndex, "");
    return strText;
}

BOOL RebuildFormFromTemplate(CForm& form, CReg* pReg, CWnd* pParent, BOOL bIsForm)
{
    if (pReg == nullptr)
        return FALSE;
    CChooseFormTemplateDlg choose(pReg->GetConfig(), form.GetTemplateKind(), bIsForm, pParent);
    if (choose.GetTypeCount() == 0 || choose.DoModal() != IDOK)
        return FALSE;
    CFormTemplate* pTemplate = FindFormTemplate(pReg->GetConfig(), form.GetTemplateKind(), choose.m_strChosenName);
    if (pTemplate == nullptr)
        return FALSE;
    std::unique_ptr<CMyDlgOrSheetMixin> pDialog(pTemplate->CreateTemplateDlg(pReg, "", -1, pParent, bIsForm));
    // A template without a dialog goes straight on to the build; only a dialog that is shown and
    // not accepted stops it.
    if (pDialog != nullptr && !pDialog->DoModalIsOK())
        return FALSE;
    CString strText;
    int nImageIndex = -1;
    pTemplate->BuildForm(0, pReg, pDialog.get(), strText, nImageIndex, "");
    // The new content is built apart from the caller's form, which is first touched below, so each
    // FALSE return leaves it unchanged.
    if (strText.IsEmpty())
        return FALSE;
    form.LoadFromString(strText);
    form.SetImageIndex(nImageIndex);
    return TRUE;
}
