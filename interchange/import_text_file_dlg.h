// The text import's dialogs, over the text import's reader (CImportTextFileSource, which
// holds the options and reads the file or the clipboard through a register's import
// layout).
//
// CImportTextBaseDlg is the engine's dialog for one register's text data; CImportTextFile-
// BaseDlg runs the text source; CNewImportTextFileDlg is the import into
// the open database ("Import Records From Text File", a file or the clipboard, with a
// chosen layout, which "..." edits and "Import Layouts..." organises);
// CImportFromTextFileOnNewDatabaseDlg is the import that a new database offers: the user
// picks the file and defines its columns in a layout kept under "Import Columns - " and
// the file's name.
#pragma once

#include "document/config_object_ref_ctrls.h"
#include "interchange/import_dlg.h"
#include "interchange/import_options_dlg.h"
#include "interchange/import_source_file.h"
#include "interchange/import_text_file_layout.h"
#include "interchange/import_text_file_layout_dlg.h"
#include "interchange/import_text_file_options.h"
#include "interchange/import_text_file_source.h"
#include "ui/cmd_base.h"

class CConfigObjectMapMgr;
class CKnDoc;

#define IDD_IMPORT_TEXT_FILE 578
#define IDD_IMPORT_TEXT_FILE_OPTIONS_CONTACTS 696
#define IDD_IMPORT_TEXT_FILE_OPTIONS_ANIMALS 697
#define IDC_IMPORT_TEXT_LAYOUT 39781
#define IDC_IMPORT_TEXT_EDIT_LAYOUT 39782
#define IDC_IMPORT_TEXT_LAYOUTS 39783
#define IDD_IMPORT_ANIMALS_ON_NEW_DATABASE 566
#define IDD_IMPORT_CONTACTS_ON_NEW_DATABASE 569
#define IDC_NEW_DB_IMPORT_CHOOSE_FILE 40576
#define IDC_NEW_DB_IMPORT_FILE_LABEL 40577
#define IDC_NEW_DB_IMPORT_DEFINE_COLUMNS 40578
#define IDC_NEW_DB_IMPORT_COLUMNS_LABEL 40579

class CImportTextBaseDlg : public CImportDlg {
public:
    CImportTextBaseDlg(CRegDoc* pDoc, UINT nTemplateId, int nRegister, CWnd* pParent = nullptr);
};

class CImportTextFileBaseDlg : public CImportTextBaseDlg {
public:
    CImportTextFileBaseDlg(CRegDoc* pDoc, UINT nTemplateId, int nRegister, CWnd* pParent = nullptr);
    ~CImportTextFileBaseDlg() override;

    void SaveOptions() override;
    CImportOptionsDlg* CreateOptionsDlg() override;
    void CopyOptions(CImportOptions& destination, const CImportOptions& source) override;

    // The register's collection of import layouts (null when the database has none).
    CConfigObjectMapMgr* GetLayouts() const { return m_source.GetLayouts(); }
    // The file the user has chosen to import, as the dialog shows it now (empty for the
    // clipboard); a new layout can start from its header row.
    CString GetChosenFile() const;

    // The run's source, which holds the options.
    CImportTextFileSource m_source;
    CImportTextFileOptions& m_options;

protected:
    // The layout editor may read the chosen file's header row while this dialog lives.
    CImportLayoutSourceFile m_layoutSourceFile;
};

class CNewImportTextFileDlg : public CImportTextFileBaseDlg {
public:
    CNewImportTextFileDlg(CRegDoc* pDoc, int nRegister, CWnd* pParent = nullptr);

    BOOL OnInitDialog() override;
    // "Import Layouts...": the register's list of import layouts, starting on the chosen
    // one; the layout chosen there is then chosen here.
    void OrganiseLayouts();

    CRegConfigObjectRefCtrls m_layoutCtrls;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    // "..." with no layout chosen: there is none to edit, so the list of layouts opens,
    // where one is made.
    afx_msg void OnEditLayoutWithNoneChosen();
    DECLARE_MESSAGE_MAP()
};

class CNewImportTextFileDlgImportLayoutsCmd : public CCmd<CNewImportTextFileDlg> {
public:
    using CCmd<CNewImportTextFileDlg>::CCmd;
    void Execute() override { m_pTarget->OrganiseLayouts(); }
};

class CImportFromTextFileOnNewDatabaseDlg : public CImportTextFileBaseDlg {
public:
    CImportFromTextFileOnNewDatabaseDlg(CRegDoc* pDoc, int nRegister, CWnd* pParent = nullptr);

    BOOL OnInitDialog() override;
    // The file chosen: kept in the options and shown; the layout follows it to the name
    // "Import Columns - <file name>".
    void TakeChosenFile(const CString& strPath);
    // "Define Import Columns...": the layout editor on the file's layout (a new one when
    // there is none); stored when confirmed. TRUE when confirmed.
    BOOL DefineColumns();

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    afx_msg void OnChooseFile();
    afx_msg void OnDefineColumns();
    DECLARE_MESSAGE_MAP()

private:
    void ShowColumns();
};

// The text import of a new database for the register (0 contacts, 1 animals); TRUE when
// the import completed.
BOOL ImportTextOnNewDatabase(CKnDoc* pDoc, int nRegister);

class CImportTextFileOptionsDlg : public CImportOptionsDlg {
public:
    CImportTextFileOptionsDlg(CImportDlg* pImportDlg, int nRegister);
    CImportTextFileOptions m_ownOptions;
};
