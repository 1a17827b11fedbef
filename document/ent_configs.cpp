/*
 * Keeps one configuration for contacts and one for animals, and clones a record by configuring a
 * new object before copying values.
 */
#include "document/ent_configs.h"

IMPLEMENT_DYNCREATE(CGenericEnt, CEnt)

CEntConfig& GetEntConfig(BOOL bAnimals)
{
    static CEntConfig contacts;
    static CEntConfig animals;
    return bAnimals ? animals : contacts;
}

CEnt* CGenericEnt::Clone() const
{
    CGenericEnt* pCopy = new CGenericEnt;
    pCopy->SetConfig(GetConfig());
    pCopy->ResetValues();
    pCopy->CopyFrom(*this);
    return pCopy;
}
