// A contact's own commands: sending it a message and visiting its web site, each of
// which puts the contact first in the database's recently used list of its kind, and
// listing the animals it owns or bred (relations 0 and 1 of CSearchSubsetFromEntCmd),
// and adding an animal it owns or bred.
#pragma once

#include "document/document_command_ids.h"
#include "ui/cmd_base.h"

class CContactEnt;


// Enabled for a stored contact (not the register's prototype) whose address of the
// command's kind is set.
class CContactEntAddressCmd : public CCmd<CContactEnt> {
public:
    CContactEntAddressCmd(CContactEnt* pContact, UINT nId, int nKind) : CCmd<CContactEnt>(pContact, nId, nKind) {}
    BOOL IsEnabled() override;

protected:
    virtual BOOL IsEmail() const = 0;
};

// "Send Email...".
class CContactEntSendEmailCmd : public CContactEntAddressCmd {
public:
    using CContactEntAddressCmd::CContactEntAddressCmd;
    void Execute() override;

protected:
    BOOL IsEmail() const override { return TRUE; }
};

// "Visit Website...".
class CContactEntVisitWebSiteCmd : public CContactEntAddressCmd {
public:
    using CContactEntAddressCmd::CContactEntAddressCmd;
    void Execute() override;

protected:
    BOOL IsEmail() const override { return FALSE; }
};

// "Add ~Animal~ Bred By..." (35204) and "Add ~Animal~ Owned By..." (33128): a new animal
// whose breeder (owner) is this contact, fixed in its sheet; stored when the sheet is
// confirmed. Enabled for a stored contact.
class CContactEntCreateAnimalCmd : public CCmd<CContactEnt> {
public:
    CContactEntCreateAnimalCmd(CContactEnt* pContact, UINT nId, int nKind) : CCmd<CContactEnt>(pContact, nId, nKind) {}
    BOOL IsEnabled() override;
    void Execute() override;
};
