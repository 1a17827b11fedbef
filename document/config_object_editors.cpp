/*
 * Constructors that hand the template, caption and parent to the dialog, page or sheet base and
 * store the owner pointer without taking ownership of it. The scoped classes pass one pointer both
 * ways, as a CObject to the base and typed to their own member, so the two always start out naming
 * the same object. That conversion needs the full classes of the document and the register, hence
 * their headers.
 */
#include "document/config_object_editors.h"

#include "document/reg_doc.h"
#include "storage/reg.h"

CConfigObjectDlg::CConfigObjectDlg(CObject* pOwner, UINT nTemplateId, CWnd* pParent)
    : CMyDialog(nTemplateId, pParent), m_pOwner(pOwner)
{}

CConfigObjectPage::CConfigObjectPage(CObject* pOwner, UINT nTemplateId) : CMyPropertyPage(nTemplateId), m_pOwner(pOwner)
{}

CConfigObjectSheet::CConfigObjectSheet(CObject* pOwner, const char* pszCaption, CWnd* pParent, UINT nFirstPage)
    : CMyPropertySheet(pszCaption, pParent, nFirstPage), m_pOwner(pOwner)
{}

CRegDocConfigObjectDlg::CRegDocConfigObjectDlg(CRegDoc* pDoc, UINT nTemplateId, CWnd* pParent)
    : CConfigObjectDlg(pDoc, nTemplateId, pParent), m_pDoc(pDoc)
{}

CRegConfigObjectDlg::CRegConfigObjectDlg(CReg* pRegister, UINT nTemplateId, CWnd* pParent)
    : CConfigObjectDlg(pRegister, nTemplateId, pParent), m_pRegister(pRegister)
{}

CRegConfigObjectPage::CRegConfigObjectPage(CReg* pRegister, UINT nTemplateId)
    : CConfigObjectPage(pRegister, nTemplateId), m_pRegister(pRegister)
{}

CRegConfigObjectSheet::CRegConfigObjectSheet(CReg* pRegister, const char* pszCaption, CWnd* pParent, UINT nFirstPage)
    : CConfigObjectSheet(pRegister, pszCaption, pParent, nFirstPage), m_pRegister(pRegister)
{}
