// CImportOptionsDlg: the base of the formats' options dialogs. It works on an options
// record of its own (the import dialog copies its options in before and back after
// OK) and binds the two choices of the engine when the format's template has them.
#pragma once

#include "ui/my_dialog.h"

class CImportDlg;
class CImportOptions;

class CImportOptionsDlg : public CMyDialog {
public:
    // pOptions: the dialog's own options record (owned by the format's dialog object).
    CImportOptionsDlg(CImportDlg* pImportDlg, CImportOptions* pOptions, UINT nTemplateId, CWnd* pParent = nullptr);

    CImportDlg* m_pImportDlg;
    CImportOptions* m_pOptions;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};
