// The database document's own commands: Go Back and Go Forward through the places
// visited, the register views, and the organising dialogs
// of the printer/paper configurations and text styles.
#pragma once

#include "document/document_command_ids.h"
#include "ui/cmd_base.h"

class CRegDoc;


// Go Back: the entry before the position (there is one).
class CRegDocRecordBackCmd : public CCmd<CRegDoc> {
public:
    using CCmd<CRegDoc>::CCmd;
    BOOL IsEnabled() override;
    void Execute() override;
};

// Go Forward: the entry after the position (there is one).
class CRegDocRecordForwardCmd : public CCmd<CRegDoc> {
public:
    using CCmd<CRegDoc>::CCmd;
    BOOL IsEnabled() override;
    void Execute() override;
};

// The record view of the animals (33180) or of the contacts (33182), ticked when shown.
class CRegDocGotoRegCmd : public CCmd<CRegDoc> {
public:
    using CCmd<CRegDoc>::CCmd;
    BOOL GetCheck() override;
    void Execute() override;
    int GetRegister() const { return m_nID == ID_REGDOC_GOTO_ANIMALS ? 1 : 0; }
};

class CRegDocConfigurePrinterConfigsCmd : public CCmd<CRegDoc> {
public:
    using CCmd<CRegDoc>::CCmd;
    void Execute() override;
};

class CRegDocConfigureTextStylesCmd : public CCmd<CRegDoc> {
public:
    using CCmd<CRegDoc>::CCmd;
    void Execute() override;
};

#define REGDOC_COMMAND_ENTRIES                                                                                         \
    ON_CMD(ID_REGDOC_RECORD_BACK, CRegDocRecordBackCmd, CMDKIND_PLAIN)                                                 \
    ON_CMD(ID_REGDOC_RECORD_FORWARD, CRegDocRecordForwardCmd, CMDKIND_PLAIN)                                           \
    ON_CMD(ID_REGDOC_GOTO_ANIMALS, CRegDocGotoRegCmd, CMDKIND_CHECK)                                                   \
    ON_CMD(ID_REGDOC_GOTO_CONTACTS, CRegDocGotoRegCmd, CMDKIND_CHECK)                                                  \
    ON_CMD(ID_REGDOC_PRINTER_CONFIGS, CRegDocConfigurePrinterConfigsCmd, CMDKIND_PLAIN)                                \
    ON_CMD(ID_REGDOC_TEXT_STYLES, CRegDocConfigureTextStylesCmd, CMDKIND_PLAIN)
