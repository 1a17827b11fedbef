// CTextPrintJobBaseDlg: the base of the dialogs that print a text. It offers
// copies, page numbers, the date and a printer/paper configuration when its
// template has those controls, keeps the printer data of the chosen
// configuration ready (its printer, paper bin and paper size shown when the
// template has room for them) and prints the text line by line in the
// "Text Form" style through the print job. Without a document it shows its
// text but cannot print: the print controls are hidden.
#pragma once

#include "document/config_object_ref_ctrls.h"
#include "render/print_job_mixin.h"
#include "render/printer_config.h"
#include "ui/cmd_base.h"
#include "ui/my_dialog.h"

class CRegDoc;

#define IDC_TEXT_PRINT_COPIES 40015
#define IDC_TEXT_PRINT_PAGE_NUMBERS 40016
#define IDC_TEXT_PRINT_DATE 40017
#define IDC_TEXT_PRINT_PAPER_BIN 40193
#define IDC_TEXT_PRINT_PAPER_SIZE 40194
#define IDC_TEXT_PRINT_PRINTER 40196
#define IDC_TEXT_PRINT_CONFIG_EDIT 40197
#define IDC_TEXT_PRINT_CONFIG 40198

// Posted to itself once the dialog shows: load the printer information.
#define WM_LOAD_PRINTER_INFO (WM_USER + 41)

// The configuration preselected by the text print dialogs.
#define DEFAULT_TEXT_PRINT_CONFIG "Default-Portrait"

class CTextPrintJobBaseDlg : public CMyDialog, public CPrintJobMixin {
public:
    CTextPrintJobBaseDlg(UINT templateId, CRegDoc* doc, CWnd* parent);
    ~CTextPrintJobBaseDlg() override;

    virtual CString GetPrintTitle() { return CString(); }
    virtual CString GetHeaderLeftText() { return CString(); }
    virtual CString GetHeaderCentreText() { return CString(); }
    virtual CString GetHeaderRightText() { return CString(); }
    virtual CString GetFooterText() { return CString(); }
    virtual CString GetPrintText() = 0;

    // Prints with the current settings; FALSE when nothing was printed.
    BOOL Print();
    // The printer is ready and printing is switched on.
    BOOL CanPrint() const;
    // Releases the printer data and gets the chosen configuration's again.
    void LoadPrinterInfo();

    BOOL PrintCopy() override;

    int m_nCopies = 1;
    BOOL m_bPageNumbers = TRUE;
    BOOL m_bDate = TRUE;
    CString m_strConfigName = DEFAULT_TEXT_PRINT_CONFIG;
    CRegDoc* m_pDoc;
    CPrinterConfig m_config;
    CPrinterData* m_pPrinterDataHeld = nullptr;
    CRegDocConfigObjectRefCtrls m_configCtrls;
    BOOL m_bInitialising = TRUE;
    BOOL m_bPrinterReady = FALSE;
    BOOL m_bHasCopies = FALSE, m_bHasPageNumbers = FALSE, m_bHasDate = FALSE, m_bHasConfig = FALSE;
    BOOL m_bHasPrinterText = FALSE, m_bHasPaperBinText = FALSE, m_bHasPaperSizeText = FALSE;
    BOOL m_bControlsEnabled = TRUE;
    int m_nPrintButtonId = IDOK;
    UINT m_nJobFlags = PRINT_JOB_LABELS_ALLOWED;

    BOOL OnInitDialog() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void EnableControls();

    afx_msg LRESULT OnLoadPrinterInfo(WPARAM wParam, LPARAM lParam);
    afx_msg void OnConfigChanged();
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()
};
