#include "interchange/import_field_list.h"

#include "fields/ent_config.h"
#include "storage/reg.h"

void BuildImportFieldList(CFieldArray& fields, const CReg& reg)
{
    fields.RemoveAll();
    const CEntConfig* pConfig = reg.GetConfig();
    if (pConfig == nullptr)
        return;
    fields = pConfig->m_allFields;
    fields.AddMissing(pConfig->m_computedFields);
    fields.AddMissing(pConfig->m_requiredFields);
    for (INT_PTR i = fields.GetSize() - 1; i >= 0; --i) {
        const EField nField = fields.GetAt(i);
        const BOOL bStamp = nField >= g_date_created && nField <= g_tod_updated;
        if (bStamp || nField == g_strmulti_history || (pConfig->GetFieldFlags(nField) & FIELDFLAG_HIDDEN) != 0)
            fields.RemoveAt(i);
    }
}
