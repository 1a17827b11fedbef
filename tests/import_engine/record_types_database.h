// A database of the program's record types without a document or a window, as an import
// run without one has it: the terminology and the record types' dictionaries defined
// once per program, then contacts (register 0) and animals (register 1) set up as a
// database's open sets them up; and reading back what a run stored.
#pragma once

#include "fields/ent_config.h"
#include "fields/field_ids.h"
#include "foundation/term_definitions.h"
#include "records/ent_configs.h"
#include "records/record_dictionaries.h"
#include "storage/ent.h"
#include "storage/reg.h"
#include "storage/reg_doc_base.h"

#include <string>

inline void DefineRecordDictionariesForTests()
{
    if (GetDefaultTerminologyMap() == nullptr) {
        InitTerminology();
        SetProductTerms();
    }
    DefineRecordDictionaries();
}

class CRecordTypesDatabase : public CRegDocBase {
public:
    CRecordTypesDatabase()
    {
        InitRegisterRecords(m_contacts, GetEntConfig(FALSE), AddReg(&m_contacts));
        InitRegisterRecords(m_animals, GetEntConfig(TRUE), AddReg(&m_animals));
        InitRegistersByEntityType();
    }
    CReg& GetContacts() { return m_contacts; }
    CReg& GetAnimals() { return m_animals; }

private:
    CReg m_contacts;
    CReg m_animals;
};

// The first record of the register whose field holds the text, or NO_RECORD.
inline DWORD FindRecordByText(CReg& reg, EField nField, const char* pszText)
{
    const CRegMap& map = reg.GetAllocationMap();
    for (DWORD n = map.FindNextSet(0); n < NO_RECORD; n = map.FindNextSet(n + 1))
        if (reg.GetEnt(n)->GetFieldText(nField) == pszText)
            return n;
    return NO_RECORD;
}

// The name of the record a link of a record points to ("" when not set): an animal's
// name, a contact's surname.
inline std::string LinkedRecordName(CReg& reg, DWORD nRecord, EField nLink)
{
    const DWORD nTarget = reg.GetEnt(nRecord)->GetRefField(nLink);
    CReg* pTarget = reg.GetLinkedRegister(nLink);
    if (nTarget == NO_RECORD || pTarget == nullptr)
        return "";
    const EField nName = pTarget->GetConfig() == &GetEntConfig(TRUE) ? a_str_name : c_str_surname;
    return pTarget->GetEnt(nTarget)->GetFieldText(nName).GetString();
}
