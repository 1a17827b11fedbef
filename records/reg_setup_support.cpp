/*
 * Turns the compact descriptions of a register set-up into the objects an index is made of: sort
 * orders, subsets, field orders and columns. FindOrAddSetupIndex adds an index the register lacks
 * without building it and collects it in the caller's list. BuildCreatedIndexes has to run after
 * the last of these calls, since the collected indexes stay unbuilt until then.
 */
#include "records/reg_setup_support.h"

#include "fields/bool_field_match_data.h"
#include "fields/date_field_compare_data.h"
#include "fields/field_array.h"
#include "fields/ref_field_compare_data.h"
#include "fields/text_field_compare_data.h"
#include "fields/time_of_day_field_compare_data.h"
#include "foundation/term_expansion.h"
#include "storage/ent.h"
#include "storage/index_rebuild.h"
#include "storage/record_engine_ui.h"
#include "storage/reg.h"
#include "storage/reg_index.h"

namespace {

// Compared from the last character towards the first.
constexpr int kTextFromRight = 16;

void AppendKey(CEntCompareData& order, const CSetupSortKey& key)
{
    switch (key.nKind) {
        case SETUP_KEY_TEXT: order.m_keys.Add(new CTextFieldCompareData(key.nField, TRUE, 0)); break;
        case SETUP_KEY_TEXT_FROM_RIGHT:
            order.m_keys.Add(new CTextFieldCompareData(key.nField, TRUE, kTextFromRight));
            break;
        case SETUP_KEY_DATE_DESCENDING: order.m_keys.Add(new CDateFieldCompareData(key.nField, FALSE)); break;
        case SETUP_KEY_TIME_DESCENDING: order.m_keys.Add(new CTimeOfDayFieldCompareData(key.nField, FALSE)); break;
        case SETUP_KEY_ANIMAL_LINK: {
            const CTextFieldCompareData name(a_str_name, TRUE, 0);
            order.m_keys.Add(new CRefFieldCompareData(key.nField, TRUE, &name));
            break;
        }
        // Three keys on the same link field, one for each part of the name: contacts with equal
        // surnames are told apart by forename, then by title.
        case SETUP_KEY_CONTACT_LINK:
            for (EField nPart : {c_str_surname, c_str_forename, c_str_title}) {
                const CTextFieldCompareData part(nPart, TRUE, 0);
                order.m_keys.Add(new CRefFieldCompareData(key.nField, TRUE, &part));
            }
            break;
    }
}

// Whether one of the first nKeys keys is on the field.
BOOL HasKeyOnField(const CEntCompareData& order, INT_PTR nKeys, EField nField)
{
    for (INT_PTR i = 0; i < nKeys; ++i) {
        if (order.m_keys[i]->m_nField == nField)
            return TRUE;
    }
    return FALSE;
}

} // namespace

CEntCompareData MakeSetupSortOrder(std::initializer_list<CSetupSortKey> keys, const CEntCompareData& defaults)
{
    CEntCompareData order;
    for (const CSetupSortKey& key : keys)
        AppendKey(order, key);
    // Only the explicit keys count in the duplicate test below. Defaults may hold several keys on
    // one field, such as the three of a contact link; testing against the growing list would drop
    // all but the first. Explicit A with defaults A, B, B gives A, B, B.
    const INT_PTR nOwn = order.m_keys.GetSize();
    for (INT_PTR i = 0; i < defaults.m_keys.GetSize(); ++i) {
        const CFieldCompareData* pKey = defaults.m_keys[i];
        if (!HasKeyOnField(order, nOwn, pKey->m_nField))
            order.m_keys.Add(static_cast<CFieldCompareData*>(pKey->Clone()));
    }
    return order;
}

CEntMatchData MakeEveryRecordSubset(BOOL bAll)
{
    CEntMatchData subset;
    subset.m_bRelaxed = bAll;
    return subset;
}

CEntMatchData MakeFlagSubset(EField nField, BOOL bSet)
{
    CEntMatchData subset;
    subset.m_conditions.Add(new CBOOLFieldMatchData(nField, MATCH_MODE_VALUE, bSet ? 1 : 0));
    subset.m_bRelaxed = FALSE;
    return subset;
}

void SetSetupFieldOrder(CReg& reg, std::initializer_list<EField> leading)
{
    CFieldArray& order = reg.GetFieldOrder();
    order.RemoveAll();
    for (EField nField : leading)
        order.Add(nField);
    // Counts through the enum values, so the common fields must stay contiguous and in this order.
    // Leading fields have to lie outside the range, as nothing here drops a duplicate.
    for (int nField = g_date_u1; nField <= g_strmulti_history; ++nField)
        order.Add(static_cast<EField>(nField));
}

CRegIndexColItemArray MakeFieldColumns(std::initializer_list<EField> fields)
{
    CRegIndexColItemArray columns;
    for (EField nField : fields)
        columns.Add(CRegIndexColItem(nField));
    return columns;
}

void AppendFieldRange(CRegIndexColItemArray& columns, EField nFirst, EField nLast)
{
    // Both ends are included; a first field above the last adds nothing.
    for (int nField = nFirst; nField <= nLast; ++nField)
        columns.Add(CRegIndexColItem(static_cast<EField>(nField)));
}

void AppendColumns(CRegIndexColItemArray& columns, const CRegIndexColItemArray& more)
{
    // The two arrays must be different objects: the size is read again at each step, so an array
    // appended to itself would never end.
    for (INT_PTR i = 0; i < more.GetSize(); ++i)
        columns.Add(more[i]);
}

CRegIndex* FindOrAddSetupIndex(CReg& reg, const CSetupIndex& definition, std::vector<CRegIndex*>& created)
{
    // An index found by its key keeps its own title, order and subset; apart from the built-in
    // flag below, the definition only serves to make a missing one.
    CRegIndex* pIndex = reg.FindIndexByName(definition.pszKey);
    if (pIndex == nullptr) {
        // The index is listed by its expanded title; a title stored as written keeps its
        // terms, so that it follows the terminology.
        pIndex = new CRegIndex(definition.pszKey, definition.pszTitle, &reg, definition.order, definition.subset,
                               definition.nDialog, nullptr, definition.bBuiltIn ? 1 : 0, definition.nCode);
        if (!definition.bTitleExpanded && definition.pszTitle != nullptr)
            pIndex->SetTitle(definition.pszTitle);
        reg.AddIndex(pIndex, CReg::ADDINDEX_DONT_BUILD);
        created.push_back(pIndex);
    }
    if (definition.bBuiltIn)
        pIndex->m_dwStandardFlags |= 1;
    return pIndex;
}

void BuildCreatedIndexes(const std::vector<CRegIndex*>& created)
{
    if (created.empty())
        return;
    // Passed by address for the rebuild to fill; whatever it holds is destroyed when this function
    // returns.
    std::unique_ptr<CBusyIndicator> pWait;
    RebuildIndexes(created, nullptr, VALUES_CURRENT, &pWait);
}
