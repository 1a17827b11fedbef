// CBoxSheet: the properties sheet of one box of a form in design mode, with
// CBoxPageBase, the base of its pages. The pages edit copies of the box's
// data; the box takes them back after OK (CBox::ReadPropertyPages). The
// sheet keeps a private copy of the form so that the general page can test
// the relations between boxes without touching the real form.
#pragma once

#include "ui/my_property_sheet.h"

class CBox;
class CDocForm;
class CForm;
class CReg;
class CRegDoc;

class CBoxSheet : public CMyPropertySheet {
public:
    CBoxSheet(CForm* form, CReg* reg, DWORD record, CWnd* owner, const CStringArray& boxNames,
              const CDWordArray& boxIds);
    ~CBoxSheet() override;
    CBoxSheet(const CBoxSheet&) = delete;
    CBoxSheet& operator=(const CBoxSheet&) = delete;

    void SetCaptionFormat(const char* format) { m_strCaptionFormat = format != nullptr ? format : ""; }
    void SetBoxName(const char* name) { m_strBoxName = name != nullptr ? name : ""; }
    void SetFormName(const char* name) { m_strFormName = name != nullptr ? name : ""; }
    void SetFormText(const char* text) { m_strFormText = text != nullptr ? text : ""; }
    // The caption format filled with the box's name.
    void UpdateCaption();

    // 3 without showing anything when the form's text does not read.
    INT_PTR DoModal() override;
    BOOL OnInitDialog() override;

    CForm* m_pForm;
    CReg* m_pReg;
    DWORD m_nRecord;
    CString m_strCaptionFormat;
    CString m_strBoxName;
    CString m_strFormName;
    CString m_strFormText;
    CStringArray m_boxNames;
    CDWordArray m_boxIds;
    CDocForm* m_pPrivateForm;
};

class CBoxPageBase : public CMyPropertyPage {
public:
    CBoxPageBase(CReg* reg, UINT templateId);
    CBoxSheet* GetBoxSheet() const;
    // The database document the page's register belongs to; nullptr without one.
    CRegDoc* GetRegDoc() const;

    CReg* m_pReg;
    CBox* m_pBox = nullptr;
};
