// CDocFormSampleWnd: the form window as a dialog's sample of a form - made in place of
// a placeholder control, each page fitted whole into it, on the printer and paper the
// form names - shown for the record that the register's document shows, or as the
// boxes' outlines when it shows none. The form properties' Printer/Paper page and the
// form template dialogs and wizards share it.
#pragma once

#include "forms/doc_form_wnd.h"

class CDocFormSampleWnd : public CDocFormWnd {
public:
    CDocFormSampleWnd();

    // Made over the placeholder control (then hidden) with the window text "Sample" and
    // the id given; the line about the printer and paper goes to the status control when
    // the owner has one (0: none). FALSE when the owner has no placeholder.
    BOOL CreateInPlaceOf(CWnd* pOwner, UINT nPlaceholderId, UINT nSampleId, UINT nStatusId, CReg* pReg, DWORD nRecord);
    // Shows a form's text; on the named printer/paper configuration when one is given.
    void ShowForm(LPCTSTR pszFormText, LPCTSTR pszPrinterConfigName);
};

// The record of the register that its document shows now; NO_RECORD when it shows none.
DWORD GetShownRecord(CReg* pReg);
