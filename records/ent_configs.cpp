/*
 * Holds the two field dictionaries and sets a register up with the record class its dictionary
 * names, falling back to CGenericEnt.
 */
#include "records/ent_configs.h"

#include "storage/reg.h"

IMPLEMENT_DYNCREATE(CGenericEnt, CEnt)

CEntConfig& GetEntConfig(BOOL bAnimals)
{
    // Local statics are built on first call, so start-up code may ask for them in any order.
    static CEntConfig contacts;
    static CEntConfig animals;
    return bAnimals ? animals : contacts;
}

void InitRegisterRecords(CReg& reg, const CEntConfig& config, int nPosition)
{
    const CRuntimeClass* pClass = config.m_pEntClass != nullptr ? config.m_pEntClass : RUNTIME_CLASS(CGenericEnt);
    CEnt* pPrototype = static_cast<CEnt*>(pClass->CreateObject());
    // Class and prototype are replaced together, so that the register never gets a prototype of
    // another class.
    if (pPrototype == nullptr) {
        pClass = RUNTIME_CLASS(CGenericEnt);
        pPrototype = new CGenericEnt;
    }
    reg.Init(&config, pClass, pPrototype, nPosition);
}

CEnt* CGenericEnt::Clone() const
{
    CGenericEnt* pCopy = new CGenericEnt;
    // The dictionary comes first, as it determines which fields the copy has.
    pCopy->SetConfig(GetConfig());
    pCopy->ResetValues();
    pCopy->CopyFrom(*this);
    return pCopy;
}
