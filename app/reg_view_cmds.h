// The commands of the record view: each a small class over the view with its enabling
// rule and its action. The view's message map lists them (REGVIEW_COMMAND_ENTRIES).
//
// Rules: "index" needs the view's list and a current index, "selected" also a selected
// record, "readable" a selected record that is not damaged; the others need only that no command-state manager refuses the id (a form
// being designed).
#pragma once

#include "app/app_command_ids.h"
#include "document/reg_view_search_cmds.h"
#include "ui/cmd_base.h"

class CRegView;

#define IDD_INCONSISTENCY_CHECKS 402

// The column dialogs of the default index columns and the two popup lists.
#define IDD_DEFAULT_INDEX_COLS 512
#define IDD_ANIMAL_POPUP_COLS 484
#define IDD_CONTACT_POPUP_COLS 505

class CRegViewRequiresIndexCmd : public CCmd<CRegView> {
public:
    using CCmd<CRegView>::CCmd;
    BOOL IsEnabled() override;
};

class CRegViewRequiresSelectedEntCmd : public CRegViewRequiresIndexCmd {
public:
    using CRegViewRequiresIndexCmd::CRegViewRequiresIndexCmd;
    BOOL IsEnabled() override;
};

// A selected record that reads whole: a damaged one is neither changed, copied nor
// deleted (the check and repair removes it).
class CRegViewRequiresReadableEntCmd : public CRegViewRequiresSelectedEntCmd {
public:
    using CRegViewRequiresSelectedEntCmd::CRegViewRequiresSelectedEntCmd;
    BOOL IsEnabled() override;
};

// Add: a new record in the sheet of the command's kind.
class CRegViewEditAddRecordCmd : public CRegViewRequiresIndexCmd {
public:
    using CRegViewRequiresIndexCmd::CRegViewRequiresIndexCmd;
    void Execute() override;
    virtual DWORD GetSheetMode() const;
};
class CRegViewEditCompactAddRecordCmd : public CRegViewEditAddRecordCmd {
public:
    using CRegViewEditAddRecordCmd::CRegViewEditAddRecordCmd;
    DWORD GetSheetMode() const override;
};
class CRegViewEditAdvancedAddRecordCmd : public CRegViewEditAddRecordCmd {
public:
    using CRegViewEditAddRecordCmd::CRegViewEditAddRecordCmd;
    DWORD GetSheetMode() const override;
};

// Duplicate: a new record made from the selected one.
class CRegViewEditCloneRecordCmd : public CRegViewRequiresReadableEntCmd {
public:
    using CRegViewRequiresReadableEntCmd::CRegViewRequiresReadableEntCmd;
    void Execute() override;
    virtual DWORD GetSheetMode() const;
};
class CRegViewEditCompactCloneRecordCmd : public CRegViewEditCloneRecordCmd {
public:
    using CRegViewEditCloneRecordCmd::CRegViewEditCloneRecordCmd;
    DWORD GetSheetMode() const override;
};
class CRegViewEditAdvancedCloneRecordCmd : public CRegViewEditCloneRecordCmd {
public:
    using CRegViewEditCloneRecordCmd::CRegViewEditCloneRecordCmd;
    DWORD GetSheetMode() const override;
};

// Update: the selected record's sheet, opened as the command says.
class CRegViewEditUpdateRecordCmd : public CRegViewRequiresReadableEntCmd {
public:
    using CRegViewRequiresReadableEntCmd::CRegViewRequiresReadableEntCmd;
    void Execute() override;
    virtual DWORD GetSheetMode() const;
};
class CRegViewEditCompactUpdateRecordCmd : public CRegViewEditUpdateRecordCmd {
public:
    using CRegViewEditUpdateRecordCmd::CRegViewEditUpdateRecordCmd;
    DWORD GetSheetMode() const override;
};
class CRegViewEditAdvancedUpdateRecordCmd : public CRegViewEditUpdateRecordCmd {
public:
    using CRegViewEditUpdateRecordCmd::CRegViewEditUpdateRecordCmd;
    DWORD GetSheetMode() const override;
};
class CRegViewEditUpdateNotesCmd : public CRegViewEditUpdateRecordCmd {
public:
    using CRegViewEditUpdateRecordCmd::CRegViewEditUpdateRecordCmd;
    DWORD GetSheetMode() const override;
};
class CRegViewEditUpdateUserFieldsCmd : public CRegViewEditUpdateRecordCmd {
public:
    using CRegViewEditUpdateRecordCmd::CRegViewEditUpdateRecordCmd;
    DWORD GetSheetMode() const override;
};

class CRegViewEditDeleteRecordCmd : public CRegViewRequiresReadableEntCmd {
public:
    using CRegViewRequiresReadableEntCmd::CRegViewRequiresReadableEntCmd;
    void Execute() override;
};

class CRegViewEditDeleteMultiCmd : public CRegViewRequiresSelectedEntCmd {
public:
    using CRegViewRequiresSelectedEntCmd::CRegViewRequiresSelectedEntCmd;
    void Execute() override;
};

// The text export of the view's register over its index and current record.
class CRegViewExportCmd : public CRegViewRequiresIndexCmd {
public:
    using CRegViewRequiresIndexCmd::CRegViewRequiresIndexCmd;
    void Execute() override;
};

// "Columns...": the current index's columns.
class CRegViewIndexColsCmd : public CRegViewRequiresIndexCmd {
public:
    using CRegViewRequiresIndexCmd::CRegViewRequiresIndexCmd;
    void Execute() override;
};

// "Default Index Columns...": the columns most indexes show, then offered to every index.
class CRegViewConfigureDefaultIndexColumnsCmd : public CRegViewRequiresIndexCmd {
public:
    using CRegViewRequiresIndexCmd::CRegViewRequiresIndexCmd;
    void Execute() override;
};

// The popup lists' columns of the animal register (the document's second) or of the
// contact register (its first).
class CRegViewConfigureAnimalPopupColumnsCmd : public CRegViewRequiresIndexCmd {
public:
    using CRegViewRequiresIndexCmd::CRegViewRequiresIndexCmd;
    void Execute() override;
};
class CRegViewConfigureContactPopupColumnsCmd : public CRegViewRequiresIndexCmd {
public:
    using CRegViewRequiresIndexCmd::CRegViewRequiresIndexCmd;
    void Execute() override;
};

class CRegViewConfigureFieldNamesCmd : public CCmd<CRegView> {
public:
    using CCmd<CRegView>::CCmd;
    BOOL IsEnabled() override;
    void Execute() override;
};

class CRegViewConfigureTextFieldSettingsCmd : public CCmd<CRegView> {
public:
    using CCmd<CRegView>::CCmd;
    BOOL IsEnabled() override;
    void Execute() override;
};

// The text-file export and import layouts of the register.
// The layouts' lists: greyed until the layer that keeps layouts is installed.
class CRegViewConfigureExportLayoutsCmd : public CCmd<CRegView> {
public:
    using CCmd<CRegView>::CCmd;
    BOOL IsEnabled() override;
    void Execute() override;
};
class CRegViewConfigureImportLayoutsCmd : public CCmd<CRegView> {
public:
    using CCmd<CRegView>::CCmd;
    BOOL IsEnabled() override;
    void Execute() override;
};

// "Pedigree Form Templates...": needs library forms.
class CRegViewOrganizeLibraryFormsCmd : public CCmd<CRegView> {
public:
    using CCmd<CRegView>::CCmd;
    BOOL IsEnabled() override;
    void Execute() override;
};

// "Detect Database Inconsistencies...": the checks chosen in a list run over every
// register; the findings are shown as a report.
class CRegViewDetectDatabaseInconsistenciesCmd : public CCmd<CRegView> {
public:
    using CCmd<CRegView>::CCmd;
    void Execute() override;
};

class CRegViewDetectDatabaseRepairCmd : public CCmd<CRegView> {
public:
    using CCmd<CRegView>::CCmd;
    void Execute() override;
};

// The drop-down menus of the Go Back and Go Forward buttons: the places visited before
// (nearest first) or after the place shown; the chosen one is shown.
class CRegDocRecordBackDropDownCmd : public CCmd<CRegView> {
public:
    using CCmd<CRegView>::CCmd;
    BOOL IsEnabled() override;
    void Execute() override;
};
class CRegDocRecordForwardDropDownCmd : public CCmd<CRegView> {
public:
    using CCmd<CRegView>::CCmd;
    BOOL IsEnabled() override;
    void Execute() override;
};

// F10: the find box emptied and given the keyboard focus.
class CRegDocJumpToFindBox : public CCmd<CRegView> {
public:
    using CCmd<CRegView>::CCmd;
    void Execute() override;
};

// Posted to the first view once a database was made or opened: the record view brought
// forward with its indexes read again, and every view brought up to date.
class CKnDocInitUpdateCmd : public CCmd<CRegView> {
public:
    using CCmd<CRegView>::CCmd;
    void Execute() override;
};

// The record view's message-map entries of its commands.
#define REGVIEW_COMMAND_ENTRIES                                                                                        \
    ON_CMD(ID_RECORD_ADD, CRegViewEditAddRecordCmd, CMDKIND_PLAIN)                                                     \
    ON_CMD(ID_REGVIEW_ADD_COMPACT, CRegViewEditCompactAddRecordCmd, CMDKIND_PLAIN)                                     \
    ON_CMD(ID_REGVIEW_ADD_ADVANCED, CRegViewEditAdvancedAddRecordCmd, CMDKIND_PLAIN)                                   \
    ON_CMD(ID_RECORD_DUPLICATE, CRegViewEditCloneRecordCmd, CMDKIND_PLAIN)                                             \
    ON_CMD(ID_REGVIEW_CLONE_COMPACT, CRegViewEditCompactCloneRecordCmd, CMDKIND_PLAIN)                                 \
    ON_CMD(ID_REGVIEW_CLONE_ADVANCED, CRegViewEditAdvancedCloneRecordCmd, CMDKIND_PLAIN)                               \
    ON_CMD(ID_RECORD_UPDATE, CRegViewEditUpdateRecordCmd, CMDKIND_PLAIN)                                               \
    ON_CMD(ID_REGVIEW_UPDATE_COMPACT, CRegViewEditCompactUpdateRecordCmd, CMDKIND_PLAIN)                               \
    ON_CMD(ID_REGVIEW_UPDATE_ADVANCED, CRegViewEditAdvancedUpdateRecordCmd, CMDKIND_PLAIN)                             \
    ON_CMD(ID_REGVIEW_UPDATE_NOTES, CRegViewEditUpdateNotesCmd, CMDKIND_PLAIN)                                         \
    ON_CMD(ID_REGVIEW_UPDATE_USER_FIELDS, CRegViewEditUpdateUserFieldsCmd, CMDKIND_PLAIN)                              \
    ON_CMD(ID_RECORD_DELETE, CRegViewEditDeleteRecordCmd, CMDKIND_PLAIN)                                               \
    ON_CMD(ID_RECORD_DELETE_MULTIPLE, CRegViewEditDeleteMultiCmd, CMDKIND_PLAIN)                                       \
    ON_CMD(ID_REGVIEW_QUICK_FIND, CRegViewQuickFindCmd, CMDKIND_PLAIN)                                                 \
    ON_CMD(ID_REGVIEW_POWER_FIND, CRegViewPowerFindCmd, CMDKIND_PLAIN)                                                 \
    ON_CMD(ID_REGVIEW_FIND_NEXT, CRegViewFindNextCmd, CMDKIND_PLAIN)                                                   \
    ON_CMD(ID_REGVIEW_SEARCH, CRegViewSearchCmd, CMDKIND_PLAIN)                                                        \
    ON_CMD(ID_REGVIEW_POWER_SEARCH, CRegViewPowerSearchCmd, CMDKIND_PLAIN)                                             \
    ON_CMD(ID_REGVIEW_SEARCH_SAVED_ADD_LAST, CRegViewSearchSavedAddLastCmd, CMDKIND_PLAIN)                             \
    ON_CMD_RANGE(ID_REGVIEW_SEARCH_SAVED_FIRST, ID_REGVIEW_SEARCH_SAVED_LAST, CRegViewSearchSavedExecuteCmd,           \
                 CMDKIND_PLAIN)                                                                                        \
    ON_CMD(ID_REGVIEW_SEARCH_SAVED_ORGANISE, CRegViewSearchSavedOrganiseCmd, CMDKIND_PLAIN)                            \
    ON_CMD(ID_REGVIEW_SIMILARITY_SEARCH, CRegViewSimilaritySearchCmd, CMDKIND_PLAIN)                                   \
    ON_CMD(ID_REGVIEW_SEARCH_FIELDS, CRegViewConfigureSimpleSearchFieldPairsCmd, CMDKIND_PLAIN)                        \
    ON_CMD(ID_REGVIEW_EXPORT, CRegViewExportCmd, CMDKIND_PLAIN)                                                        \
    ON_CMD(ID_REGVIEW_EXPORT_LAYOUTS, CRegViewConfigureExportLayoutsCmd, CMDKIND_PLAIN)                                \
    ON_CMD(ID_REGVIEW_IMPORT_LAYOUTS, CRegViewConfigureImportLayoutsCmd, CMDKIND_PLAIN)                                \
    ON_CMD(ID_REGVIEW_FIELD_NAMES, CRegViewConfigureFieldNamesCmd, CMDKIND_PLAIN)                                      \
    ON_CMD(ID_REGVIEW_TEXT_FIELD_SETTINGS, CRegViewConfigureTextFieldSettingsCmd, CMDKIND_PLAIN)                       \
    ON_CMD(ID_REGVIEW_INDEX_COLUMNS, CRegViewIndexColsCmd, CMDKIND_PLAIN)                                              \
    ON_CMD(ID_REGVIEW_DEFAULT_INDEX_COLUMNS, CRegViewConfigureDefaultIndexColumnsCmd, CMDKIND_PLAIN)                   \
    ON_CMD(ID_REGVIEW_ANIMAL_POPUP_COLUMNS, CRegViewConfigureAnimalPopupColumnsCmd, CMDKIND_PLAIN)                     \
    ON_CMD(ID_REGVIEW_CONTACT_POPUP_COLUMNS, CRegViewConfigureContactPopupColumnsCmd, CMDKIND_PLAIN)                   \
    ON_CMD(ID_REGVIEW_LIBRARY_FORMS, CRegViewOrganizeLibraryFormsCmd, CMDKIND_PLAIN)                                   \
    ON_CMD(ID_REGVIEW_REPAIR_DATABASE, CRegViewDetectDatabaseRepairCmd, CMDKIND_PLAIN)                                 \
    ON_CMD(ID_REGVIEW_DETECT_INCONSISTENCIES, CRegViewDetectDatabaseInconsistenciesCmd, CMDKIND_PLAIN)                 \
    ON_CMD(ID_REGVIEW_JUMP_TO_FIND_BOX, CRegDocJumpToFindBox, CMDKIND_PLAIN)                                           \
    ON_CMD(ID_VIEW_INIT_UPDATE, CKnDocInitUpdateCmd, CMDKIND_PLAIN)                                                    \
    ON_CMD(ID_REGDOC_RECORD_BACK_DROPDOWN, CRegDocRecordBackDropDownCmd, CMDKIND_PLAIN)                                \
    ON_CMD(ID_REGDOC_RECORD_FORWARD_DROPDOWN, CRegDocRecordForwardDropDownCmd, CMDKIND_PLAIN)
