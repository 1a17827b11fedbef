// The dialogs of the form templates: the state of a template dialog (CFormTemplateData,
// and for document forms CDocFormTemplateData with the page settings, the
// printer/paper choice and the sample of the form to be made), the template dialog
// itself (CDocFormTemplateDlg, template 519: layout, style, printer/paper
// configuration, sample) and the command of its "Printer/Paper Configurations..."
// button.
#pragma once

#include "document/config_object_ref_ctrls.h"
#include "forms/doc_form_data.h"
#include "forms/doc_form_sample_wnd.h"
#include "forms/form_template.h"
#include "ui/cmd_base.h"
#include "ui/my_combo_box.h"
#include "ui/my_dialog.h"

class CReg;

#define IDD_DOC_FORM_TEMPLATE 519
#define IDC_FORM_TEMPLATE_HINT 39472
#define IDC_FORM_TEMPLATE_LAYOUT 39473
#define IDC_FORM_TEMPLATE_LAYOUT_TREE 39474
#define IDC_FORM_TEMPLATE_STYLE 39475
#define IDC_FORM_TEMPLATE_PRINTER_CONFIG 39222
#define IDC_FORM_TEMPLATE_PRINTER_CONFIGS 39223
#define IDC_FORM_TEMPLATE_PRINTER_CONFIG_EDIT 39224
#define IDC_FORM_TEMPLATE_SAMPLE_STATUS 39245
#define IDC_FORM_TEMPLATE_SAMPLE_PLACE 39246
#define IDC_FORM_TEMPLATE_SAMPLE 39247

// What a template dialog chooses, shared by the dialog and wizard-page forms.
class CFormTemplateData {
public:
    // Starts from the template's default options, then the caller's layout (when not
    // empty) and style (when not negative); the styles are the template's in the
    // register's template table.
    CFormTemplateData(CWnd* pOwner, CFormTemplate* pTemplate, CReg* pReg, LPCTSTR pszLayoutName, int nStyle,
                      BOOL bIsForm);
    virtual ~CFormTemplateData() = default;

    // Layout (combo 39473) and style (combo 39475), each filled once.
    virtual void Exchange(CDataExchange* pDX);
    // Enables the layout and style choices only when there is a choice; a template
    // (not a form) shows the design-mode hint.
    virtual void Initialise();
    // After the layout choice changed; base: nothing.
    virtual void OnLayoutChanged() {}
    // The style chosen in the style combo becomes the data's.
    void TakeChosenStyle();

    CWnd* m_pOwner;
    CString m_strLayoutName;
    int m_nStyle;
    CFormTemplate* m_pTemplate;
    CReg* m_pReg;
    BOOL m_bIsForm;
    CMyComboBox m_layoutCombo;
    CMyComboBox m_styleCombo;
    CDWordArray m_styles;
    CStringArray m_styleNames;
    BOOL m_bFilling;
    BOOL m_bRefreshSuppressed;
};

// A document template's dialog state: the page settings of the form to be built, taken
// from the chosen layout, with the printer/paper configuration chosen in 39222, and
// the sample of that form in place of 39246.
class CDocFormTemplateData : public CFormTemplateData {
public:
    CDocFormTemplateData(CWnd* pOwner, CFormTemplate* pTemplate, CReg* pReg, LPCTSTR pszLayoutName, int nStyle,
                         BOOL bIsForm);

    void Exchange(CDataExchange* pDX) override;
    // The base's, then the sample made and shown.
    void Initialise() override;
    // The sample shows the form that the choices build now, on the printer/paper
    // configuration selected, for the record the register shows; nothing while
    // refreshing is suppressed.
    void RefreshSample();
    // The text of that form: what the template builds with the dialog's choices, or
    // the chosen layout's own text when the dialog cannot build.
    CString BuildSampleText();
    // The chosen layout's page settings replace the data's; the printer/paper choice
    // follows them.
    void OnLayoutChanged() override;
    // Runs the printer/paper configurations organiser and selects the name it returns.
    void RunPrinterConfigs();
    // The page settings of a layout, read through a scratch form (the defaults when the
    // layout does not read).
    void TakeLayoutPageSettings();

    CDocFormData m_formData;
    CRegDocConfigObjectRefCtrls m_printerConfigCtrls;
    CDocFormSampleWnd m_sample;
};

class CDocFormTemplateDlg : public CMyDialog {
public:
    CDocFormTemplateDlg(UINT nTemplateId, CFormTemplate* pTemplate, CReg* pReg, LPCTSTR pszLayoutName, int nStyle,
                        CWnd* pParent, BOOL bIsForm);

    BOOL OnInitDialog() override;

    CDocFormTemplateData m_data;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    afx_msg void OnLayoutChange();
    afx_msg void OnStyleChange();
    afx_msg void OnPrinterConfigChange();
    afx_msg LRESULT OnConfigEdited(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()
};

class CDocFormTemplateDlgPrinterConfigsCmd : public CCmd<CDocFormTemplateDlg> {
public:
    using CCmd<CDocFormTemplateDlg>::CCmd;
    void Execute() override { m_pTarget->m_data.RunPrinterConfigs(); }
};
