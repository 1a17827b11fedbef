// CPrinterConfigDlg: the editor of a printer/paper configuration - the
// default or a specific printer with the driver's own settings, the
// orientation, the four margins (0 to 10 inches), colour, the smallest
// margins the printer allows and the margin calibration. Template 621
// ("Print Margins") has only the margins and their two buttons. The dialog
// edits its own copy; the caller takes it back on OK.
//
// CPrinterConfigsDlg: "Configure Printer/Paper Configurations", the list
// dialog of the database's configurations.
#pragma once

#include "document/config_object_editors.h"
#include "document/config_objects_dlg.h"
#include "render/printer_config.h"
#include "ui/cmd_base.h"

#include <vector>

#define IDD_PRINTER_CONFIG_MARGINS 621
#define IDD_PRINTER_CONFIG 622
#define IDD_PRINTER_CONFIGS 421

#define IDC_PRINTER_CONFIG_BOTTOM 39992
#define IDC_PRINTER_CONFIG_CALIBRATE 39994
#define IDC_PRINTER_CONFIG_DEFAULT 39995
#define IDC_PRINTER_CONFIG_DEFAULT_TEXT 39996
#define IDC_PRINTER_CONFIG_SMALLEST 39997
#define IDC_PRINTER_CONFIG_COLOUR 39998
#define IDC_PRINTER_CONFIG_LEFT 40002
#define IDC_PRINTER_CONFIG_PORTRAIT 40004
#define IDC_PRINTER_CONFIG_RIGHT 40005
#define IDC_PRINTER_CONFIG_SETUP 40006
#define IDC_PRINTER_CONFIG_SPECIFIC 40007
#define IDC_PRINTER_CONFIG_LIST 40008
#define IDC_PRINTER_CONFIG_TOP 40009
#define IDC_PRINTER_CONFIG_LANDSCAPE 40028

// The editor's result when there is no printer to configure.
#define PRINTER_CONFIG_NO_PRINTERS 3

class CPrinterConfigDlg : public CRegDocConfigObjectDlg {
public:
    CPrinterConfigDlg(CRegDoc* doc, UINT templateId, CWnd* parent);
    ~CPrinterConfigDlg() override;

    BOOL OnInitDialog() override;
    void OnOK() override;

    // Takes the chosen printer, its settings and the orientation into the
    // configuration (the default printer unless a specific one with
    // settings is chosen).
    void ReadSelection();
    // The unprintable gaps of the configuration's printer (its calibrated
    // ones when it is calibrated); FALSE after a message when the printer
    // cannot be opened.
    BOOL GetSmallestMargins(CDecimal* left, CDecimal* top, CDecimal* right, CDecimal* bottom);
    // Runs the calibration on the configuration; TRUE on OK.
    BOOL Calibrate();
    void UseSmallestMargins();
    void EnablePrinterList();
    BOOL CanSetUpPrinter();
    void SetUpPrinter();

    CPrinterConfig m_config;
    CStringArray m_drivers, m_printers, m_ports;
    // The settings of each listed printer; null until needed. Owned.
    std::vector<HGLOBAL> m_settings;
    BOOL m_bMarginsOnly = FALSE;
    CPrinterConfig m_calibration;
    BOOL m_bCalibratedHere = FALSE;
    int m_nPrinterChoice = 0; // 0 the default printer, 1 a specific one
    int m_nSelected = -1;
    int m_nOrientation = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    afx_msg void OnListDblClk();
    DECLARE_MESSAGE_MAP()

private:
    // The settings of a listed printer, its defaults fetched when needed.
    HGLOBAL SettingsOf(int index);
    BOOL CalibrationStillHolds() const;
};

class CPrinterConfigDlgDefaultOrSpecificPrinterCmd : public CCmd<CPrinterConfigDlg> {
public:
    using CCmd<CPrinterConfigDlg>::CCmd;
    void Execute() override { m_pTarget->EnablePrinterList(); }
};

class CPrinterConfigDlgSetupCmd : public CCmd<CPrinterConfigDlg> {
public:
    using CCmd<CPrinterConfigDlg>::CCmd;
    BOOL IsEnabled() override { return CCmdBase::IsEnabled() && m_pTarget->CanSetUpPrinter(); }
    void Execute() override { m_pTarget->SetUpPrinter(); }
};

class CPrinterConfigDlgDefaultMarginsCmd : public CCmd<CPrinterConfigDlg> {
public:
    using CCmd<CPrinterConfigDlg>::CCmd;
    void Execute() override { m_pTarget->UseSmallestMargins(); }
};

class CPrinterConfigDlgCalibrateCmd : public CCmd<CPrinterConfigDlg> {
public:
    using CCmd<CPrinterConfigDlg>::CCmd;
    void Execute() override
    {
        m_pTarget->ReadSelection();
        m_pTarget->Calibrate();
    }
};

class CPrinterConfigsDlg : public CRegDocConfigObjectsDlg {
public:
    CPrinterConfigsDlg(CRegDoc* doc, CWnd* parent);
};
