// CImportGedcomDlg: the GEDCOM import's dialog ("Import GEDCOM") over the GEDCOM reader
// (CImportGedcomSource), where the user chooses the file and the tag columns
// (CImportItemListPair) that fill further fields of the animals.
#pragma once

#include "interchange/import_dlg.h"
#include "interchange/import_gedcom_options.h"
#include "interchange/import_gedcom_source.h"
#include "interchange/import_item_list_pair.h"
#include "interchange/import_options_dlg.h"

class CKnDoc;

#define IDD_IMPORT_GEDCOM 692
#define IDD_IMPORT_GEDCOM_OPTIONS 693

class CImportGedcomDlg : public CImportDlg {
public:
    explicit CImportGedcomDlg(CKnDoc* pDoc, CWnd* pParent = nullptr);
    ~CImportGedcomDlg() override;

    void SaveOptions() override;
    CImportOptionsDlg* CreateOptionsDlg() override;
    void CopyOptions(CImportOptions& destination, const CImportOptions& source) override;

    BOOL OnInitDialog() override;

    // The run's source, which holds the options.
    CImportGedcomSource m_source;
    CImportGedcomOptions& m_options;
    // The tag columns the user chooses (what the options keep once confirmed).
    CImportItemListPair m_columns;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    afx_msg void OnCommonOnly();
    DECLARE_MESSAGE_MAP()
};

class CImportGedcomOptionsDlg : public CImportOptionsDlg {
public:
    explicit CImportGedcomOptionsDlg(CImportDlg* pImportDlg);
    CImportGedcomOptions m_ownOptions;
};
