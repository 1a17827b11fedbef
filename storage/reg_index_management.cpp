// The register's side of its record type's set-up: the uniqueness index, the extra
// index columns of the dictionary, and the typical and popup columns.
#include "fields/ent_compare_data.h"
#include "fields/ent_config.h"
#include "fields/ent_match_data.h"
#include "fields/field_val.h"
#include "foundation/term_expansion.h"
#include "storage/ent.h"
#include "storage/reg.h"
#include "storage/reg_doc_base.h"
#include "storage/reg_index.h"

#include <memory>

// The sort order gets a key for a unique field when the prototype holds a value for it and that
// value yields compare data. With three unique fields and no prototype value for the second, the
// order has at most two keys, in the configuration's sequence. Without a configuration or a
// prototype the order stays empty and the caller's columns are used unchanged.
CRegIndex* CReg::ApplyDefaultIndexes(const CRegIndexColItemArray& columns)
{
    CEntCompareData order;
    CRegIndexColItemArray shown = columns;
    if (m_pConfig != nullptr && m_pPrototype != nullptr) {
        const CFieldArray& unique = m_pConfig->m_uniqueFields;
        for (INT_PTR i = 0; i < unique.GetSize(); ++i) {
            const EField nField = unique.GetAt(i);
            const CFieldVal* pValue = m_pPrototype->GetFieldVal(nField);
            if (pValue == nullptr)
                continue;
            if (CFieldCompareData* pKey = pValue->CreateCompareData(nField, this))
                order.m_keys.Add(pKey);
            // A column the caller already lists keeps its place and heading; a missing one goes to
            // the end.
            if (shown.FindByField(nField) < 0)
                shown.Add(CRegIndexColItem(nField));
        }
    }
    CEntMatchData everyRecord;
    everyRecord.m_bRelaxed = TRUE;
    CRegIndex* pIndex = new CRegIndex("d-uniq", nullptr, this, order, everyRecord, 1, &shown, 0, -1);
    AddIndex(pIndex, 0);
    return pIndex;
}

// The array is emptied before the configuration is tested, so old items do not survive when there
// is none. A text that FromString refuses is skipped, so there can be fewer items than texts.
void CReg::BuildIndexColItems(DWORD dwMask, DWORD dwValue, CRegIndexColItemArray& items) const
{
    items.RemoveAll();
    if (m_pConfig == nullptr)
        return;
    CStringArray texts;
    m_pConfig->GetExtraColumns(dwMask, dwValue, texts);
    for (INT_PTR i = 0; i < texts.GetSize(); ++i) {
        CRegIndexColItem item;
        if (!item.FromString(texts[i]))
            continue;
        // A field column without a heading of its own shows the field's.
        if (!item.m_strLabel.IsEmpty())
            item.m_strLabel = ExpandTermsText(item.m_strLabel);
        items.Add(item);
    }
}

// The comparison comes first so that setting equal columns leaves the document's modified flag
// alone. TRUE means the columns really changed.
BOOL CReg::SetDefaultIndexColumns(const CRegIndexColItemArray& columns)
{
    if (m_typicalColumns == columns)
        return FALSE;
    m_typicalColumns = columns;
    if (m_pDoc != nullptr)
        m_pDoc->SetModifiedFlag();
    return TRUE;
}

// Works as SetDefaultIndexColumns does, on the popup columns; a register without a document still
// takes them.
BOOL CReg::SetPopupColumnItems(const CRegIndexColItemArray& columns)
{
    if (m_popupColumns == columns)
        return FALSE;
    m_popupColumns = columns;
    if (m_pDoc != nullptr)
        m_pDoc->SetModifiedFlag();
    return TRUE;
}
