/*
 * Defines the contact configuration before the animal one, which takes it as an argument, then
 * registers both; the animal configuration's finished flag guards against a second run.
 */
#include "records/record_dictionaries.h"

#include "fields/field_family_support.h"
#include "records/animal_config.h"
#include "records/contact_config.h"
#include "records/ent_configs.h"

BOOL AreRecordTypesDefined() { return GetEntConfig(TRUE).m_bFinished; }

void DefineRecordDictionaries(LPCTSTR pszDefaultMissingAs)
{
    if (AreRecordTypesDefined())
        return;
    CEntConfig& contacts = GetEntConfig(FALSE);
    DefineContactConfig(contacts);
    DefineAnimalConfig(GetEntConfig(TRUE), contacts, pszDefaultMissingAs);
    RegisterFieldConfig(&contacts);
    RegisterFieldConfig(&GetEntConfig(TRUE));
}
