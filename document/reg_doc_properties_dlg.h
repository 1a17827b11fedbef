// "Database Properties": the database's file, its size when last written with the bytes
// each record took, the records of each register and the program's data folder.
#pragma once

#include "ui/my_dialog.h"

class CRegDoc;

#define IDD_DATABASE_PROPERTIES 511
#define IDC_DATABASE_PROPERTIES_NAME 41800
#define IDC_DATABASE_PROPERTIES_DETAILS 41801
#define IDC_DATABASE_PROPERTIES_FOLDER 41802

class CRegDocPropertiesDlg : public CMyDialog {
public:
    CRegDocPropertiesDlg(CRegDoc* pDoc, CWnd* pParent = nullptr);

    BOOL OnInitDialog() override;
    // The three texts the dialog shows.
    static CString FormatName(CRegDoc* pDoc);
    static CString FormatDetails(CRegDoc* pDoc);

    // The program's data folder, given by the application at start-up.
    static CString s_strDataFolder;

    CRegDoc* m_pDoc;
};
