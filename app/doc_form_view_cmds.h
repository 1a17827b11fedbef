// The commands of the document-form view: each a small class over the view with its
// enabling rule and its action. The view's message map lists them
// (DOCFORMVIEW_COMMAND_ENTRIES).
//
// Rules: "form and record" needs a record shown and a form in the register's
// collection, "realized" also the form laid out for it; every rule first asks the
// command-state managers (a form being designed locks most commands).
#pragma once

#include "app/app_command_ids.h"
#include "ui/cmd_base.h"

class CDocFormView;


class CEntFormViewRequiresFormAndDisplayedEntryCmd : public CCmd<CDocFormView> {
public:
    using CCmd<CDocFormView>::CCmd;
    BOOL IsEnabled() override;
};

class CDocFormViewRequiresRealizedEntCmd : public CEntFormViewRequiresFormAndDisplayedEntryCmd {
public:
    using CEntFormViewRequiresFormAndDisplayedEntryCmd::CEntFormViewRequiresFormAndDisplayedEntryCmd;
    BOOL IsEnabled() override;
};

// "Design Mode": enters or leaves design mode; checked while a form is designed.
class CDocFormViewDesignModeCmd : public CDocFormViewRequiresRealizedEntCmd {
public:
    using CDocFormViewRequiresRealizedEntCmd::CDocFormViewRequiresRealizedEntCmd;
    BOOL GetCheck() override;
    void Execute() override;
};

// "Box Properties...": edits the box selected in design mode.
class CDocFormViewBoxPropertiesCmd : public CDocFormViewRequiresRealizedEntCmd {
public:
    using CDocFormViewRequiresRealizedEntCmd::CDocFormViewRequiresRealizedEntCmd;
    BOOL IsEnabled() override;
    void Execute() override;
};

// "Print...": prints the shown form for the displayed record or a range of records.
class CDocFormViewPrintCmd : public CDocFormViewRequiresRealizedEntCmd {
public:
    using CDocFormViewRequiresRealizedEntCmd::CDocFormViewRequiresRealizedEntCmd;
    void Execute() override;
};

// The Print button's drop-down: prints a recently printed form for the displayed record.
class CDocFormViewPrintDropDownCmd : public CDocFormViewPrintCmd {
public:
    using CDocFormViewPrintCmd::CDocFormViewPrintCmd;
    void Execute() override;
};

// "Save Form As...": saves the shown form as picture files.
class CDocFormViewSaveAsCmd : public CDocFormViewRequiresRealizedEntCmd {
public:
    using CDocFormViewRequiresRealizedEntCmd::CDocFormViewRequiresRealizedEntCmd;
    void Execute() override;
};

// "Printer/Paper Properties...": the shown form's printer/paper configuration, edited
// in place; not while a form is designed.
class CDocFormViewPrinterPropertiesCmd : public CEntFormViewRequiresFormAndDisplayedEntryCmd {
public:
    using CEntFormViewRequiresFormAndDisplayedEntryCmd::CEntFormViewRequiresFormAndDisplayedEntryCmd;
    BOOL IsEnabled() override;
    void Execute() override;
};

// "Update Form Properties...": the shown form's properties sheet; the three page
// commands open one page alone.
class CEntFormViewPropertiesCmd : public CEntFormViewRequiresFormAndDisplayedEntryCmd {
public:
    using CEntFormViewRequiresFormAndDisplayedEntryCmd::CEntFormViewRequiresFormAndDisplayedEntryCmd;
    void Execute() override;
    virtual UINT GetFlags() const { return 0x0001; }
};

class CDocFormViewPrinterPaperPropertiesCmd : public CEntFormViewPropertiesCmd {
public:
    using CEntFormViewPropertiesCmd::CEntFormViewPropertiesCmd;
    UINT GetFlags() const override { return 0x1001; }
};

class CDocFormViewWatermarkPropertiesCmd : public CEntFormViewPropertiesCmd {
public:
    using CEntFormViewPropertiesCmd::CEntFormViewPropertiesCmd;
    UINT GetFlags() const override { return 0x2001; }
};

class CDocFormViewFramePropertiesCmd : public CEntFormViewPropertiesCmd {
public:
    using CEntFormViewPropertiesCmd::CEntFormViewPropertiesCmd;
    UINT GetFlags() const override { return 0x4001; }
};

// "Export Form...": the displayed form into a database file of its own. It needs no
// record, only that no form is being designed.
class CEntFormViewExportUserFormCmd : public CCmd<CDocFormView> {
public:
    using CCmd<CDocFormView>::CCmd;
    BOOL IsEnabled() override;
    void Execute() override;
};


#define DOCFORMVIEW_COMMAND_ENTRIES                                                                                    \
    ON_CMD(ID_FORM_DESIGN_MODE, CDocFormViewDesignModeCmd, CMDKIND_CHECK)                                              \
    ON_CMD(ID_BOX_PROPERTIES, CDocFormViewBoxPropertiesCmd, CMDKIND_PLAIN)                                             \
    ON_CMD(ID_FORM_PRINT, CDocFormViewPrintCmd, CMDKIND_PLAIN)                                                         \
    ON_CMD(ID_FORM_PRINT_DROPDOWN, CDocFormViewPrintDropDownCmd, CMDKIND_PLAIN)                                        \
    ON_CMD(ID_FORM_SAVE_AS, CDocFormViewSaveAsCmd, CMDKIND_PLAIN)                                                      \
    ON_CMD(ID_FORM_PROPERTIES, CEntFormViewPropertiesCmd, CMDKIND_PLAIN)                                               \
    ON_CMD(ID_FORM_PRINTER_PAPER, CDocFormViewPrinterPaperPropertiesCmd, CMDKIND_PLAIN)                                \
    ON_CMD(ID_FORM_WATERMARK, CDocFormViewWatermarkPropertiesCmd, CMDKIND_PLAIN)                                       \
    ON_CMD(ID_FORM_PAGE_BORDER, CDocFormViewFramePropertiesCmd, CMDKIND_PLAIN)                                         \
    ON_CMD(ID_FORM_EXPORT, CEntFormViewExportUserFormCmd, CMDKIND_PLAIN)                                               \
    ON_CMD(ID_FORM_PRINTER_PROPERTIES, CDocFormViewPrinterPropertiesCmd, CMDKIND_PLAIN)
