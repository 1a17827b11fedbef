// CForm: a named form of one register (animals or contacts) that says how a record is
// shown or printed; the base of the document form (CDocForm). A form carries the image
// index of its picture in menus and lists (41 pedigree forms, 42 cover sheets, 43 record
// details, 9 associated animals; -1 for a form not made from a template). The image
// index is the configuration object's object value: the form collections keep it beside
// the form's text, never in it.
#pragma once

#include "document/config_object.h"

class CReg;

class CForm : public CConfigObject {
    DECLARE_DYNAMIC(CForm)
public:
    CForm() = default;
    CForm(const CForm& other) = default;
    CForm& operator=(const CForm& other) = default;

    int GetImageIndex() const { return m_nObjectValue; }
    void SetImageIndex(int nImageIndex) { m_nObjectValue = nImageIndex; }

    // The kind of template in the register's template table that can rebuild the form
    // (document forms 0).
    virtual int GetTemplateKind() const = 0;
    // Asks for a template type of the register's template table and runs the template's
    // dialog, then replaces the form's content and image index by what the template
    // builds. FALSE, the form unchanged, when the user cancelled or nothing was built.
    // `bIsForm` is FALSE for a template.
    virtual BOOL EditWithTemplateDlg(CReg* pReg, CWnd* pParent, BOOL bIsForm);
    // The form's properties editor, on a copy that the form takes back on OK; TRUE then.
    // The owner is the form's register. Flags: 0x1000 the printer/paper page alone,
    // 0x2000 the watermark alone, 0x4000 the page border alone, none of them everything.
    virtual BOOL EditProperties(CWnd* pParent, const char* pszCaption, CObject* pOwner, BOOL bIsForm,
                                UINT nFlags = 0) = 0;

    // A new form is built from a template, an existing one edited in its properties;
    // bit 0 of `extra` marks a form (not a template). The owner is the register whose
    // collection holds the form.
    BOOL Edit(CWnd* parent, const char* caption, BOOL isNew, CObject* owner, int extra) override;
};
