// CPrinterMarginCalibrationDlg: measures a printer's unprintable edges. It
// prints a test page with two black squares pushed into the sheet's top-left
// and bottom-right corners; the user measures the white gaps with a ruler
// and types them in. The caller copies the four gaps back on OK and marks
// its configuration calibrated.
#pragma once

#include "render/print_job_mixin.h"
#include "render/printer_config.h"
#include "ui/cmd_base.h"
#include "ui/my_dialog.h"

class CRegDoc;

#define IDD_PRINTER_MARGIN_CALIBRATION 497
#define IDC_CALIBRATION_BOTTOM 39102
#define IDC_CALIBRATION_DRIVER_GAPS 39103
#define IDC_CALIBRATION_LEFT 39104
#define IDC_CALIBRATION_TEST_PAGE 39105
#define IDC_CALIBRATION_RIGHT 39106
#define IDC_CALIBRATION_TOP 39107

// The dialog's result when the printer cannot be opened.
#define CALIBRATION_PRINTER_ERROR 3

class CPrinterMarginCalibrationDlg : public CMyDialog, public CPrintJobMixin {
public:
    CPrinterMarginCalibrationDlg(CRegDoc* doc, CWnd* parent);
    ~CPrinterMarginCalibrationDlg() override;

    BOOL OnInitDialog() override;
    // The test page.
    BOOL PrintCopy() override;
    void PrintTestPage();

    // The configuration being calibrated; its four gaps are the result.
    CPrinterConfig m_config;
    CRegDoc* m_pDoc;
    CPrinterData* m_pPrinterDataHeld = nullptr;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()
};

class CPrinterMarginCalibrationDlgTestPageCmd : public CCmd<CPrinterMarginCalibrationDlg> {
public:
    using CCmd<CPrinterMarginCalibrationDlg>::CCmd;
    void Execute() override { m_pTarget->PrintTestPage(); }
};
