// CDocFormMapMgr: a register's collection of document forms - the user's forms ("Form",
// hash size 103) or the user's templates ("Template", hash size 10007) - with the
// editing operations of the configuration-object framework working on a scratch
// CDocForm, its organise dialog (CDocFormsDlg) and the text of an unchanged built-in
// form supplied when it is edited.
#pragma once

#include "forms/form_map_mgr.h"

#include <memory>

class CFormHierarchy;
class CReg;

class CDocFormMapMgr : public CFormMapMgr {
    DECLARE_DYNAMIC(CDocFormMapMgr)
public:
    static constexpr UINT FORMS_HASH_SIZE = 103;
    static constexpr UINT TEMPLATES_HASH_SIZE = 10007;

    explicit CDocFormMapMgr(BOOL bIsForms);
    ~CDocFormMapMgr() override;

    CConfigObjectsDlg* CreateObjectsDlg(CWnd* pParent, CObject* pOwner) override;
    CForm* CreateObject() const override;
    // The organise dialog's caption format: "~Organise~ %s" or "Document Form %s".
    CString GetOrganiseCaption() const;
    // The tree of the forms for the menus, made on first use (forms/form_hierarchy.h).
    std::unique_ptr<CFormHierarchy>& GetFormTree() { return m_pFormTree; }

private:
    std::unique_ptr<CFormHierarchy> m_pFormTree;
};

// The register's collection of document forms (bIsForms) or of document form templates;
// null when the register keeps a collection of another class there.
CDocFormMapMgr* GetDocFormCollection(CReg* pReg, BOOL bIsForms);
// The text of the register's form (or template) of that name: the stored text, else the
// built-in form's of that name; empty when there is none.
CString GetRegisterFormText(CReg* pReg, BOOL bIsForms, LPCTSTR pszName);
// The form a register shows for a form kind, as the document settings remember it: an
// empty collection is first filled with the built-in forms and the dictionary's default
// form remembered; then the remembered name while the collection has it, else the
// default form while it has that, else the collection's first name. The name chosen is
// remembered; empty when the register has no forms.
CString ChooseRegisterFormName(CReg* pReg, int nFormKind);

// The classes of the registers' form and form template collections, for the document.
void InstallFormCollectionKinds();
