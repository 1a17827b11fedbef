#include "records/record_types.h"

#include "document/ent_configs.h"
#include "records/animal_config.h"
#include "records/contact_config.h"

BOOL AreRecordTypesDefined() { return GetEntConfig(TRUE).m_bFinished; }

void DefineRecordTypes(LPCTSTR pszDefaultMissingAs)
{
    if (AreRecordTypesDefined())
        return;
    CEntConfig& contacts = GetEntConfig(FALSE);
    DefineContactConfig(contacts);
    DefineAnimalConfig(GetEntConfig(TRUE), contacts, pszDefaultMissingAs);
}
