// CFormPrintDlg: the base of the dialogs that print a form or save it as pictures. It
// chooses the records (CMultipleEntryOpDlg), the number of copies (edit 40015 with its
// spin button, 1 to 99) and the date of printing (edit 40448 with its calendar button),
// shows the form's name (39471), and keeps a working printer/paper configuration; the
// derived dialog runs the print job (CPrintJobMixin).
//
// The date of printing is remembered for the program's run: the first dialog made
// starts it at today, and every confirmed dialog with a date stores its date there, so
// that "<$PrintDate>" prints it and the next dialog starts with it.
#pragma once

#include "foundation/date.h"
#include "records/multiple_entry_op_dlg.h"
#include "render/print_job_mixin.h"
#include "render/printer_config.h"
#include "ui/date_button.h"

class CReg;
class CRegDoc;
class CRegIndex;

#define IDD_PRINT_FORM 516
#define IDC_FORM_PRINT_FORM_NAME 39471
#define IDC_FORM_PRINT_PRINTER 39239
#define IDC_FORM_PRINT_PAPER_BIN 39236
#define IDC_FORM_PRINT_PAPER_SIZE 39237
#define IDC_FORM_PRINT_PAPER_TYPE 39238
#define IDC_FORM_PRINT_COPIES 40015
#define IDC_FORM_PRINT_DATE 40448

class CFormPrintDlg : public CMultipleEntryOpDlg, public CPrintJobMixin {
public:
    static constexpr int MAX_COPIES = 99;

    // The record choice starts as CMultipleEntryOpDlg's (index, current record, kind);
    // `pszSecondName` is a further name the derived dialog keeps (its printer/paper
    // configuration's).
    CFormPrintDlg(UINT nTemplateId, CRegDoc* pDoc, CWnd* pParent, LPCTSTR pszFormName, LPCTSTR pszSecondName,
                  CRegIndex* pIndex, DWORD nCurrentRecord, int nDefaultKind);

    BOOL OnInitDialog() override;

    // Puts a form of the register's document forms first in its recently printed forms
    // (kept in the document settings by register position); other names are left out.
    static void AddToRecentForms(CRegDoc* pDoc, CReg* pReg, LPCTSTR pszFormName);

    CString m_strFormName;
    CString m_strSecondName;
    int m_nCopies = 1;
    CDate m_printDate;
    CRegDoc* m_pDoc;
    CPrinterConfig m_printerConfig;
    CDateButton m_dateButton;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};
