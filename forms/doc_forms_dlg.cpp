#include "forms/doc_forms_dlg.h"

#include "forms/doc_form.h"

CDocFormsDlg::CDocFormsDlg(CReg* pReg, CWnd* pParent, BOOL bIsForms)
    : CRegConfigObjectsDlg(pReg, IDD_DOC_FORMS, pParent, bIsForms ? 1 : 0)
{
    m_pKindClass = RUNTIME_CLASS(CDocForm);
    m_bExtendedNames = TRUE;
    // A form's own editor is its properties sheet, which the form window opens; here a
    // form is neither updated nor duplicated through it.
    m_bNoEditing = TRUE;
}
