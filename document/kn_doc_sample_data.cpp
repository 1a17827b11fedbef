/*
 * Fills both registers with sample records inside one transaction, each register's prototype
 * adding its own from terms built for the locale's country code.
 */
#include "document/kn_doc.h"
#include "document/sample_data.h"
#include "foundation/locale_info.h"
#include "foundation/named_string_map.h"
#include "storage/ent.h"
#include "storage/reg_change_period.h"

void CKnDoc::AddSampleData()
{
    CNamedStringMap terms;
    BuildSampleTerms(terms, GetLocaleCountryCode());
    BeginTransaction(1);
    // The animals name their breeders and owners: the contacts come first.
    for (CReg* pReg : {&GetContacts(), &GetAnimals()})
        if (CEnt* pPrototype = pReg->GetPrototype())
            pPrototype->AddSampleRecords(this, &terms);
    // With the counters reset, CountRegisterChanges leaves the sample records out.
    GetContacts().GetChangePeriod().ResetChangeCounter();
    GetAnimals().GetChangePeriod().ResetChangeCounter();
    EndTransaction(TRUE);
}
