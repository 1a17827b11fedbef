// The properties of a document form (or template): its printer/paper configuration, its
// watermark and its page border, each on a page of one sheet ("Form Properties", or
// "Template Properties"). The sheet works on a copy of the form and the form takes the
// copy back only on OK. A single group opens as the sheet with that page alone, under
// its own caption ("Configure Watermark" ...).
#pragma once

#include "boxes/frame_page_ctrls.h"
#include "document/config_object_editors.h"
#include "forms/doc_form.h"
#include "forms/doc_form_properties_ctrls.h"
#include "ui/cmd_base.h"

#define IDD_FORM_PROPS_PRINTER_PAPER 527
#define IDD_FORM_PROPS_WATERMARK 529
// The page border page shows the frame controls of the boxes' border page under this
// caption.
#define IDS_FORM_PROPS_PAGE_BORDER 525

// Which pages the sheet holds: the flags of the form's properties operation.
#define FORM_PROPS_IS_FORM 0x0001
#define FORM_PROPS_PRINTER_PAPER 0x1000
#define FORM_PROPS_WATERMARK 0x2000
#define FORM_PROPS_PAGE_BORDER 0x4000

class CDocFormPropertiesSheet;

class CFormPropertiesPage : public CRegConfigObjectPage {
public:
    CFormPropertiesPage(CReg* pRegister, UINT nTemplateId, UINT nCaptionId = 0);
};

class CFormPropertiesSheet : public CRegConfigObjectSheet {
public:
    CFormPropertiesSheet(CReg* pRegister, BOOL bIsForm, const char* pszCaption, CWnd* pParent);
    BOOL OnInitDialog() override;

    BOOL m_bIsForm;
};

class CDocFormPropertiesBasePage : public CFormPropertiesPage {
public:
    CDocFormPropertiesBasePage(CReg* pRegister, UINT nTemplateId, UINT nCaptionId = 0);
    // The sheet's copy of the form.
    CDocForm& GetForm() const;

protected:
    // A label goes grey with the control it names (the next window after it), so that
    // its mnemonic never sends the focus past a control that cannot take it.
    void MatchLabelsToControls();
};

class CDocFormPropertiesPrinterPaperPage : public CDocFormPropertiesBasePage {
public:
    CDocFormPropertiesPrinterPaperPage(CReg* pRegister, BOOL bIsForm);
    BOOL OnInitDialog() override;

    CDocFormPrinterPaperCtrls m_ctrls;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    afx_msg void OnConfigChange();
    afx_msg LRESULT OnConfigEdited(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()
};

class CDocFormPropertiesWatermarkPage : public CDocFormPropertiesBasePage {
public:
    explicit CDocFormPropertiesWatermarkPage(CReg* pRegister);
    BOOL OnInitDialog() override;

    CDocFormWatermarkCtrls m_ctrls;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
};

class CDocFormPropertiesFramePage : public CDocFormPropertiesBasePage {
public:
    explicit CDocFormPropertiesFramePage(CReg* pRegister);
    BOOL OnInitDialog() override;

    CFramePageCtrls m_ctrls;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    afx_msg void OnPaint();
    DECLARE_MESSAGE_MAP()
};

class CDocFormPropertiesSheet : public CFormPropertiesSheet {
public:
    // The pages the flags name (none of them: all three), on a copy of the form.
    CDocFormPropertiesSheet(CReg* pRegister, const CDocForm& form, BOOL bIsForm, UINT nFlags, const char* pszCaption,
                            CWnd* pParent);

    CDocForm m_form;
    int m_nImageIndex;
};

// "Printer/Paper Configurations...": the configurations organiser from the page.
class CDocFormPropertiesPrinterPaperPagePrinterConfigsCmd : public CCmd<CDocFormPropertiesPrinterPaperPage> {
public:
    using CCmd<CDocFormPropertiesPrinterPaperPage>::CCmd;
    void Execute() override { m_pTarget->m_ctrls.RunPrinterConfigs(); }
};
