// Form templates: factories of new forms. A template holds named layouts (complete form
// texts, each with the image index of the forms made from it) and offers a dialog in
// which the user picks a layout, a style and, for document forms, a printer/paper
// configuration. Building a form from a template reads the chosen layout into a new
// form, lets the template add content for the style (BuildContent), and copies the
// chosen page settings. Templates are registered per record type in the field
// dictionary's template table (CEntConfig), which also lists their styles.
//
// CFormTemplate is the base of every template; CDocFormTemplate that of the templates of
// document forms (record details, cover sheets, associated animals, pedigree charts).
#pragma once

#include "fields/ent_config.h"
#include "forms/doc_form_data.h"
#include "foundation/named_string_map.h"

class CMyDlgOrSheetMixin;
class CForm;
class CReg;
class CWnd;

// The options a template dialog starts with: the layout and the style.
struct CFormTemplateOptions {
    CString m_strLayoutName;
    int m_nStyle = -1;
};

class CFormTemplate : public CFormTemplateBase {
    DECLARE_DYNAMIC(CFormTemplate)
public:
    CFormTemplate();
    ~CFormTemplate() override = default;

    // ---- CFormTemplateBase (what the field dictionary asks)
    CString GetTemplateName() const override { return m_strName; }
    CString GetDefaultEntryName() const override { return m_defaultOptions.m_strLayoutName; }
    // The first style registered becomes the default style.
    BOOL HasData() const override { return m_bHasDefaultStyle; }
    void CreateData(DWORD nVariant) override;
    int GetKind() const override { return 0; }
    int GetEntryKind(LPCTSTR) const override { return 0; }
    CString GetFormNamePrefix() const override { return m_strDisplayName; }

    // Sets the name, and the display name while it is empty.
    void SetName(LPCTSTR pszName);
    // Adds a layout under its term-expanded name: its text, its image index (-1: the
    // default image index), whether the dialog lists it and a number kept with it. The
    // first layout added becomes the default options' layout.
    void AddLayout(LPCTSTR pszName, LPCTSTR pszText, int nImageIndex, int nListed, int nLayoutValue);
    // The listed layouts in the order added, with their numbers.
    void GetListedLayouts(CStringArray& names, CDWordArray& values);
    // Every layout name in the order added.
    const CStringArray& GetLayoutNames();
    // The layout's text; empty for a name the template does not hold.
    CString GetLayoutText(LPCTSTR pszName);
    // The image index of a layout: its own, else the default image index.
    int GetLayoutImageIndex(LPCTSTR pszName);
    // "Form Wizard" or "Template Wizard" for the plain caption, else the caption with ""
    // for a form and "Template " for a template.
    CString GetWizardCaption(BOOL bIsForm) const;

    // Builds a form with the dialog's choices (CreateForm, ApplyToForm) and hands out its
    // text (unless bit 0 of the flags is set) and image index.
    void BuildForm(UINT nFlags, CReg* pReg, CMyDlgOrSheetMixin* pDialog, CString& strText, int& nImageIndex,
                   LPCTSTR pszExtra);

    // The template's dialog or wizard for the register's records starting with a layout
    // (empty: the default) and a style (negative: the default); null when the template has
    // none. The caller owns it.
    virtual CMyDlgOrSheetMixin* CreateTemplateDlg(CReg* pReg, LPCTSTR pszLayoutName, int nStyle, CWnd* pParent,
                                                  BOOL bIsForm) = 0;
    // A new, empty form of the template's class (the caller owns it).
    virtual CForm* CreateForm() const = 0;
    // Gives the form the image index of the chosen layout and, unless bit 0 of the flags
    // is set, the layout's content and the template's own content for the style.
    virtual void ApplyToForm(UINT nFlags, CReg* pReg, CForm& form, CMyDlgOrSheetMixin* pDialog, LPCTSTR pszExtra);
    // The template's own content for the style; base: nothing.
    virtual void BuildContent(CReg* pReg, CForm& form, int nStyle, LPCTSTR pszExtra);
    // Fills the layouts of a template that makes them on first use; base: nothing.
    virtual void EnsureLayouts() {}
    // Whether the third text of the template's registered entries is a parameter of
    // the layout (handed to ApplyToForm) rather than a printer/paper configuration.
    virtual BOOL IsEntryTextLayoutParameter() const { return FALSE; }

    CString m_strName;
    int m_nDefaultImageIndex;
    CNamedStringMap m_layouts;
    CNamedIntMap m_imageIndexes;
    CNamedIntMap m_listed;
    CNamedIntMap m_layoutValues;
    CFormTemplateOptions m_defaultOptions;
    CString m_strDisplayName;
    CString m_strWizardCaption;
    CString m_strObjectWord;
    CString m_strPluralWord;
    CString m_strFurtherText;

protected:
    // The chosen layout and style of a template dialog made by CreateTemplateDlg.
    virtual BOOL GetDialogChoices(CMyDlgOrSheetMixin* pDialog, CString& strLayoutName, int& nStyle) const = 0;

private:
    void EnsureLayoutsFilled();

    CStringArray m_layoutOrder;
    BOOL m_bHasDefaultStyle;
};

class CDocFormTemplate : public CFormTemplate {
    DECLARE_DYNAMIC(CDocFormTemplate)
public:
    static constexpr UINT DEFAULT_DIALOG_ID = 519;

    CDocFormTemplate();

    // Adds a layout of one simple text box named "Text" filling the page, with the text
    // in the style at its top left, on the printer/paper configuration given (name and
    // text term-expanded; listed, layout value 1).
    void AddSimpleTextLayout(LPCTSTR pszLayoutName, LPCTSTR pszText, LPCTSTR pszStyleName, int nImageIndex,
                             LPCTSTR pszPrinterConfigName);

    CMyDlgOrSheetMixin* CreateTemplateDlg(CReg* pReg, LPCTSTR pszLayoutName, int nStyle, CWnd* pParent,
                                          BOOL bIsForm) override;
    CForm* CreateForm() const override;
    // The base's work, then (unless bit 0 of the flags is set) the dialog's page settings
    // and the template flag into the form. A dialog that is neither a document template
    // dialog nor a wizard with a document template main page changes nothing.
    void ApplyToForm(UINT nFlags, CReg* pReg, CForm& form, CMyDlgOrSheetMixin* pDialog, LPCTSTR pszExtra) override;

    UINT m_nDialogId;
    int m_nTemplateFlag;

protected:
    BOOL GetDialogChoices(CMyDlgOrSheetMixin* pDialog, CString& strLayoutName, int& nStyle) const override;
};

// The form templates of a record type's template table for a template kind, in the order
// registered.
void GetFormTemplates(const CEntConfig* pConfig, int nKind, CPtrArray& templates);
// The template of the kind with that name; null when none.
CFormTemplate* FindFormTemplate(const CEntConfig* pConfig, int nKind, LPCTSTR pszName);

// The text and image index of the form that the template's dialog builds when it is
// accepted as it opens: the template's default layout, style and page settings.
CString BuildFormAsOffered(CFormTemplate& formTemplate, CReg* pReg, BOOL bIsForm, int& nImageIndex);

// Rebuilds a form from a template: the choice of the template type (none when only one
// type exists), the template's dialog, then the form's content and image index replaced
// by what the template builds. FALSE, the form unchanged, when cancelled or when nothing
// was built.
BOOL RebuildFormFromTemplate(CForm& form, CReg* pReg, CWnd* pParent, BOOL bIsForm);
