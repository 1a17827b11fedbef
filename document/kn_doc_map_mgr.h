// The collections of configuration objects of a database, by kind (EKnDocMapMgr): one
// collection (a leaf) or a group of kinds, as the import and reset of configuration
// data name them; and the commands that import or reset one kind, one command id each.
//
//   group 0 "All Configuration Data"      -> 1, 3, 5, 6, 7, 8, 9
//   group 1 "All Form Templates"          -> 2        group 2 -> 13, 19
//   group 3 "All Forms"                   -> 4        group 4 -> 15, 21
//   group 5 export layouts -> 10, 16;  group 6 import layouts -> 11, 17
//   group 12 -> 13, 14 -> 15, 18 -> 19, 20 -> 21
//   leaves: 7 printer/paper configurations, 8 text styles, 9 contact titles (the
//   document's); 10, 11, 13, 15 the animal register's export layouts, import layouts,
//   form templates, forms; 16, 17, 19, 21 the same of the contact register.
#pragma once

#include "ui/cmd_base.h"

class CKnDoc;

// The question before an import: replace all, or select the objects.
#define IDD_IMPORT_CONFIG_DATA 567
#define IDC_IMPORT_CONFIG_ALL 40029
#define IDC_IMPORT_CONFIG_SELECT 40031
#define IDC_IMPORT_CONFIG_TEXT 40030

enum EKnDocMapMgr : int {
    KNDOC_MAPMGR_ALL = 0,
    KNDOC_MAPMGR_ALL_FORM_TEMPLATES = 1,
    KNDOC_MAPMGR_ALL_DOC_FORM_TEMPLATES = 2,
    KNDOC_MAPMGR_ALL_FORMS = 3,
    KNDOC_MAPMGR_ALL_DOC_FORMS = 4,
    KNDOC_MAPMGR_ALL_EXPORT_LAYOUTS = 5,
    KNDOC_MAPMGR_ALL_IMPORT_LAYOUTS = 6,
    KNDOC_MAPMGR_PRINTER_CONFIGS = 7,
    KNDOC_MAPMGR_TEXT_STYLES = 8,
    KNDOC_MAPMGR_CONTACT_TITLES = 9,
    KNDOC_MAPMGR_ANIMAL_EXPORT_LAYOUTS = 10,
    KNDOC_MAPMGR_ANIMAL_IMPORT_LAYOUTS = 11,
    KNDOC_MAPMGR_ANIMAL_ALL_FORM_TEMPLATES = 12,
    KNDOC_MAPMGR_ANIMAL_DOC_FORM_TEMPLATES = 13,
    KNDOC_MAPMGR_ANIMAL_ALL_FORMS = 14,
    KNDOC_MAPMGR_ANIMAL_DOC_FORMS = 15,
    KNDOC_MAPMGR_CONTACT_EXPORT_LAYOUTS = 16,
    KNDOC_MAPMGR_CONTACT_IMPORT_LAYOUTS = 17,
    KNDOC_MAPMGR_CONTACT_ALL_FORM_TEMPLATES = 18,
    KNDOC_MAPMGR_CONTACT_DOC_FORM_TEMPLATES = 19,
    KNDOC_MAPMGR_CONTACT_ALL_FORMS = 20,
    KNDOC_MAPMGR_CONTACT_DOC_FORMS = 21,
    KNDOC_MAPMGR_COUNT = 22,
};

// The command ids: import and reset of each kind that has them (22 of each). The menus
// show most of them; those without a menu item are handled all the same.
struct CKnDocMapMgrCommand {
    EKnDocMapMgr nKind;
    UINT nImportId;
    UINT nResetId;
};
extern const CKnDocMapMgrCommand KNDOC_MAPMGR_COMMANDS[22];
// The kind of an import or reset command id; -1 for any other id.
int GetMapMgrKindOfCommand(UINT nId);

class CKnDocMapMgrImportCmd : public CCmd<CKnDoc> {
public:
    CKnDocMapMgrImportCmd(CKnDoc* pDoc, UINT nId, int nKind);
    BOOL IsEnabled() override;
    void Execute() override;
    int m_nMapMgr;
};

class CKnDocMapMgrResetCmd : public CCmd<CKnDoc> {
public:
    CKnDocMapMgrResetCmd(CKnDoc* pDoc, UINT nId, int nKind);
    BOOL IsEnabled() override;
    void Execute() override;
    int m_nMapMgr;
};
