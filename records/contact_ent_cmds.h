// A contact's own commands: sending it a message and visiting its web site, each of
// which puts the contact first in the database's recently used list of its kind, and
// listing the animals it owns or bred (relations 0 and 1 of CSearchSubsetFromEntCmd).
#pragma once

#include "ui/cmd_base.h"

class CContactEnt;

#define ID_CONTACT_SEND_EMAIL 33132
#define ID_CONTACT_VISIT_WEBSITE 33135
#define ID_CONTACT_ANIMALS_OWNED 33130 // relation 0
#define ID_CONTACT_ANIMALS_BRED 35206  // relation 1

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
