// Dialog templates, controls and commands of the import engine. The import dialogs
// of the formats carry the controls of the common part under these ids.
#pragma once

// Templates.
#define IDD_IMPORT_ADD_RANGE 565
#define IDD_IMPORT_FIELD_ERROR 571
#define IDD_IMPORTING 575
#define IDD_IMPORT_CLASH 576

// The help context of the list of what a run found (its errors and warnings), which
// tells of the report rather than of the import window it follows.
#define IDH_IMPORT_REPORT 719

// The common part of a format's import dialog.
#define IDC_IMPORT_FROM_CLIPBOARD 39784
#define IDC_IMPORT_FILE_NAME 39785
#define IDC_IMPORT_FROM_FILE 39786
#define IDC_IMPORT_AUTOMATIC 40440
#define IDC_IMPORT_MANUAL 40441
#define IDC_IMPORT_OPTIONS 40447
// A format's options dialog.
#define IDC_IMPORT_PROMPT_AMBIGUITIES 39787
#define IDC_IMPORT_REMOVE_ACCENTS 40446

// "Importing": the pass dialog. Add is the dialog's OK (1), Cancel its IDCANCEL (2).
#define IDC_IMPORTING_RECORD_LIST 40434
#define IDC_IMPORTING_RECORD_LABEL 40435
#define IDC_IMPORTING_EXISTING_LIST 39761
#define IDC_IMPORTING_EXISTING_LABEL 39766
#define IDC_IMPORTING_ADD_ALL 39755
#define IDC_IMPORTING_ADD_RANGE 39757
#define IDC_IMPORTING_EDIT 39760
#define IDC_IMPORTING_RECORD_NUMBER 39762
#define IDC_IMPORTING_SKIP 39763
#define IDC_IMPORTING_SKIP_ALL 39764
#define IDC_IMPORTING_COUNTS 39765

// "Import Record Range".
#define IDC_IMPORT_RANGE_END 39731
#define IDC_IMPORT_RANGE_START 39732

// "Importing Clash": five radio buttons for the choices 2 to 6.
#define IDC_IMPORT_CLASH_PROMPT 39758
#define IDC_IMPORT_CLASH_SAME_FOR_ALL 39759
#define IDC_IMPORT_CLASH_FIRST 39767
#define IDC_IMPORT_CLASH_LAST 39771

// The help button every template carries.
#define IDC_IMPORT_HELP 57670
