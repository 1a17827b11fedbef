// The bases of the configuration-object editors: a dialog, a property page and a
// property sheet that keep the collection's owner (the document or a register), which a
// kind's CConfigObject::Edit builds its editor with. The editor works on a copy of the
// object and the kind copies the settings back only on OK.
//
// The scoped classes add only a typed pointer to their owner.
#pragma once

#include "ui/my_dialog.h"
#include "ui/my_property_sheet.h"

class CReg;
class CRegDoc;

class CConfigObjectDlg : public CMyDialog {
public:
    CConfigObjectDlg(CObject* pOwner, UINT nTemplateId, CWnd* pParent);
    CObject* m_pOwner;
};

class CConfigObjectPage : public CMyPropertyPage {
public:
    CConfigObjectPage(CObject* pOwner, UINT nTemplateId);
    CObject* m_pOwner;
};

class CConfigObjectSheet : public CMyPropertySheet {
public:
    CConfigObjectSheet(CObject* pOwner, const char* pszCaption, CWnd* pParent, UINT nFirstPage);
    CObject* m_pOwner;
};

class CRegDocConfigObjectDlg : public CConfigObjectDlg {
public:
    CRegDocConfigObjectDlg(CRegDoc* pDoc, UINT nTemplateId, CWnd* pParent);
    CRegDoc* m_pDoc;
};

class CRegConfigObjectDlg : public CConfigObjectDlg {
public:
    CRegConfigObjectDlg(CReg* pRegister, UINT nTemplateId, CWnd* pParent);
    CReg* m_pRegister;
};

class CRegConfigObjectPage : public CConfigObjectPage {
public:
    CRegConfigObjectPage(CReg* pRegister, UINT nTemplateId);
    CReg* m_pRegister;
};

class CRegConfigObjectSheet : public CConfigObjectSheet {
public:
    CRegConfigObjectSheet(CReg* pRegister, const char* pszCaption, CWnd* pParent, UINT nFirstPage);
    CReg* m_pRegister;
};
