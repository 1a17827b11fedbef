#include "records/record_types.h"

#include "document/ent_configs.h"
#include "records/animal_config.h"
#include "records/contact_config.h"
#include "records/multiple_entry_op_dlg.h"
#include "storage/reg.h"

BOOL AreRecordTypesDefined() { return GetEntConfig(TRUE).m_bFinished; }

void DefineRecordTypes(LPCTSTR pszDefaultMissingAs)
{
    // The registers ask the record types which records a deletion of many takes.
    CReg::s_pfnChooseRecordsToDelete = &ChooseRecordsToDelete;
    if (AreRecordTypesDefined())
        return;
    CEntConfig& contacts = GetEntConfig(FALSE);
    DefineContactConfig(contacts);
    DefineAnimalConfig(GetEntConfig(TRUE), contacts, pszDefaultMissingAs);
}
