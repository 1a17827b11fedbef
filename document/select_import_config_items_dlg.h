// CSelectImportConfigItemsDlg: "Select Import Configuration Data", the objects of one
// collection of the source database offered for importing, none selected at first.
// Besides OK and Cancel (this collection is skipped) it has "Cancel All", which ends the
// import at once.
#pragma once

#include "foundation/named_string_map.h"
#include "ui/multi_sel_string_dlg.h"

#define IDD_SELECT_IMPORT_CONFIG_ITEMS 568
// The button, and the dialog's result, of "Cancel All".
#define IDC_CANCEL_ALL 91

class CSelectImportConfigItemsDlg : public CMultiSelStringDlg {
public:
    explicit CSelectImportConfigItemsDlg(CWnd* pParent);

    // The names offered: those of the source collection, each carrying its object value.
    void SetItems(const CNamedStringMap& texts, const CNamedIntMap& values);
    BOOL OnInitDialog() override;

    // The collection's name, shown after the caption.
    CString m_strKindName;

protected:
    afx_msg void OnCancelAll();
    DECLARE_MESSAGE_MAP()
};
