// Dialog templates and controls of the export to and the import from the interchange
// (OPSX) file.
#pragma once

#define IDD_EXPORT_OPSX 586
#define IDD_IMPORT_OPSX 587
#define IDD_IMPORT_OPSX_OPTIONS 588

// "Export To Kennora" (the record scope is the combo box 40066).
#define IDC_EXPORT_OPSX_INCLUDE_CONTACTS 41777
#define IDC_EXPORT_OPSX_DESCRIPTION 41778
#define IDC_EXPORT_OPSX_FILE_NAME 41779
#define IDC_EXPORT_OPSX_INCLUDE_USER_FIELDS 41780
#define IDC_EXPORT_OPSX_BROWSE 41782

// "Import From Kennora Options".
#define IDC_IMPORT_OPSX_CONTACTS 41781
#define IDC_IMPORT_OPSX_INCLUDE_COUNTRY 41800
#define IDC_IMPORT_OPSX_DEFAULT_COUNTRY 41801
// The browse button beside the file name of "Import From Kennora".
#define IDC_IMPORT_OPSX_BROWSE 41783
