// The two field dictionaries of the program's record types: contacts (register 0) and
// animals (register 1). The record types define them once at start-up, contacts first,
// before any database is opened; every document's registers use them.
//
// A dictionary names its record class (CEntConfig::m_pEntClass); a register whose
// dictionary names none keeps its records as CGenericEnt objects, which carry the
// dictionary's fields and nothing of a record type's own.
#pragma once

#include "fields/ent_config.h"
#include "storage/ent.h"

class CReg;

// The animals' dictionary (TRUE) or the contacts' (FALSE).
CEntConfig& GetEntConfig(BOOL bAnimals);

// Gives the register, at nPosition among its document's, the dictionary's records: its
// record class, or CGenericEnt when it names none or that class cannot be made.
void InitRegisterRecords(CReg& reg, const CEntConfig& config, int nPosition);

class CGenericEnt : public CEnt {
    DECLARE_DYNCREATE(CGenericEnt)
public:
    CEnt* Clone() const override;
    // A register of generic records has no indexes, columns or searches of its own.
    void SetUpRegister(CReg*) override {}
};
