/*
 * Keeps a register's document forms and its templates as two collections of one class, told apart
 * by the flag given when they are made. InstallFormCollectionKinds registers a creator for each of
 * the two collection numbers, and GetDocFormCollection later finds the collections under those
 * same numbers. The lookups of a form's text and of the form to show both start from that
 * function. A missing register or collection gives null or an empty string instead of an error, so
 * callers have to test the result.
 */
#include "forms/doc_form_map_mgr.h"

#include "document/collection_kinds.h"
#include "document/config_object_kind.h"
#include "document/reg_doc.h"
#include "document/reg_doc_settings.h"
#include "fields/ent_config.h"
#include "forms/doc_form.h"
#include "forms/doc_forms_dlg.h"
#include "forms/form_hierarchy.h"
#include "foundation/term_expansion.h"
#include "storage/reg.h"


IMPLEMENT_DYNAMIC(CDocFormMapMgr, CFormMapMgr)

namespace {

// The text of an unchanged built-in form, for editing it.
CString BuiltInFormText(LPCTSTR pszName, CObject* pOwner, int nExtra)
{
    // Bit 0 of nExtra chooses forms (1) or templates (0). An owner that is not a register casts to
    // null, which ends as an empty text.
    return GetRegisterFormText(dynamic_cast<CReg*>(pOwner), (nExtra & 1) != 0, pszName);
}

CRegConfigObjectMapMgr* CreateForms(int) { return new CDocFormMapMgr(TRUE); }
CRegConfigObjectMapMgr* CreateFormTemplates(int) { return new CDocFormMapMgr(FALSE); }

} // namespace

CDocFormMapMgr::CDocFormMapMgr(BOOL bIsForms)
    : CFormMapMgr(0, bIsForms, bIsForms ? FORMS_HASH_SIZE : TEMPLATES_HASH_SIZE)
{
    m_strKindName = bIsForms ? "Form" : "Template";
    m_strKindNamePlural = bIsForms ? "Forms" : "Templates";
    m_strHelpText = bIsForms ? "A document form is a print layout intended for use for high quality printing such as "
                               "pedigree certificates, cover sheets, etc."
                             : "A document form template is a standard 'pattern' or style from which document forms "
                               "may be created.";
    m_pfnDefaultText = &BuiltInFormText;
    InstallConfigObjectKind<CDocForm>(*this);
}

CDocFormMapMgr::~CDocFormMapMgr() = default;

CString CDocFormMapMgr::GetOrganiseCaption() const { return CString(IsForms() ? "~Organise~ %s" : "Document Form %s"); }

CConfigObjectsDlg* CDocFormMapMgr::CreateObjectsDlg(CWnd* pParent, CObject* pOwner)
{
    // The owner may be some other object; the collection's own register then serves the dialog.
    CReg* pReg = dynamic_cast<CReg*>(pOwner);
    if (pReg == nullptr)
        pReg = GetRegister();
    // The caller receives the new dialog; no pointer to it is kept here.
    auto* pDialog = new CDocFormsDlg(pReg, pParent, IsForms());
    pDialog->m_strKindName = m_strKindName;
    pDialog->m_strKindNamePlural = m_strKindNamePlural;
    pDialog->m_strHelpText = m_strHelpText;
    pDialog->m_strCaptionFormat = ExpandTermsText(GetOrganiseCaption());
    pDialog->m_pfnDefaultText = m_pfnDefaultText;
    return pDialog;
}

CForm* CDocFormMapMgr::CreateObject() const { return new CDocForm; }

CDocFormMapMgr* GetDocFormCollection(CReg* pReg, BOOL bIsForms)
{
    const int nCollection = bIsForms ? REG_COLLECTION_FORMS : REG_COLLECTION_FORM_TEMPLATES;
    // The count is tested first because the collection number is used as an index.
    if (pReg == nullptr || nCollection >= pReg->GetCollectionCount())
        return nullptr;
    return dynamic_cast<CDocFormMapMgr*>(pReg->GetCollection(nCollection));
}

CString GetRegisterFormText(CReg* pReg, BOOL bIsForms, LPCTSTR pszName)
{
    const CDocFormMapMgr* pCollection = GetDocFormCollection(pReg, bIsForms);
    return pCollection != nullptr ? pCollection->GetFormText(pszName) : CString();
}

CString ChooseRegisterFormName(CReg* pReg, int nFormKind)
{
    CDocFormMapMgr* pForms = GetDocFormCollection(pReg, TRUE);
    auto* pDoc = pReg != nullptr ? dynamic_cast<CRegDoc*>(pReg->GetDocument()) : nullptr;
    if (pForms == nullptr || pDoc == nullptr)
        return CString();
    CRegDocSettings& settings = pDoc->GetDocSettings();
    const int nPosition = pReg->GetRegisterPosition();
    const CString strDefault =
        pReg->GetConfig() != nullptr ? pReg->GetConfig()->GetDefaultFormName(nFormKind) : CString();
    if (pForms->GetCount() == 0) {
        pForms->AddBuiltInObjects(pReg);
        // Replaces whatever was remembered for this position and kind, so the read below gives the
        // default back.
        settings.SetFormName(nPosition, nFormKind, strDefault);
    }
    if (pForms->GetCount() == 0)
        return CString();
    CString strName = settings.GetFormName(nPosition, nFormKind);
    if (strName.IsEmpty() || !pForms->HasObject(strName)) {
        if (!strDefault.IsEmpty() && pForms->HasObject(strDefault)) {
            strName = strDefault;
        } else {
            // Takes whichever entry the map's iteration starts with, which need not be the first
            // by alphabet. The second test for an empty collection ensures that there is one.
            CString strText;
            POSITION pos = pForms->GetTexts().GetStartPosition();
            pForms->GetTexts().GetNextAssoc(pos, strName, strText);
        }
    }
    // Stored even when unchanged, so that a remembered name the collection no longer has gives way
    // to the one chosen.
    settings.SetFormName(nPosition, nFormKind, strName);
    return strName;
}

void InstallFormCollectionKinds()
{
    CCollectionKinds::SetRegCreator(REG_COLLECTION_FORMS, &CreateForms);
    CCollectionKinds::SetRegCreator(REG_COLLECTION_FORM_TEMPLATES, &CreateFormTemplates);
}
