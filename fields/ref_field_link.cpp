/*
 * Evaluates conditions, orders and texts of a link by going to the record it points to. The caller
 * supplies the register that holds the link; its configuration leads to the target register, a
 * getter reads the wanted field of the linked record there, and the general match or compare
 * function takes over with the target as its register. That change of register at each step is
 * what lets conditions and keys be nested over several links. Dynamic conditions and keys stop at
 * the record number and read no linked record.
 */
#include "fields/ref_field_link.h"

#include "fields/ent_compare_data.h"
#include "fields/ent_config.h"
#include "fields/ent_match_data.h"
#include "fields/ref_field_compare_data.h"
#include "fields/ref_field_match_data.h"
#include "storage/ent.h"
#include "storage/reg.h"
#include "storage/reg_field_val_getter.h"

namespace {

// The numbers are unsigned, so a subtraction would wrap: 3 against 5 gives -1, and 1 under a
// descending key. A null key means ascending.
int CompareNumbers(DWORD a, DWORD b, const CFieldCompareData* pKey)
{
    const int r = a < b ? -1 : (b < a ? 1 : 0);
    return pKey != nullptr && !pKey->m_bAscending ? -r : r;
}

} // namespace

CReg* FindRefFieldTargetReg(CReg* pRegister, EField nLinkField)
{
    // Goes from the register's configuration to the field's link slot, and from the slot to the
    // target's register number. A null register, a missing configuration or a field without a link
    // slot ends in null.
    const CEntConfig* pConfig = pRegister != nullptr ? pRegister->GetConfig() : nullptr;
    const int nSlot = pConfig != nullptr ? pConfig->GetLinkSlotOfField(nLinkField) : -1;
    return nSlot >= 0 ? pRegister->GetRegisterAt(pConfig->GetLinkTargetReg(nSlot)) : nullptr;
}

CReg* GetRefFieldTargetReg(CReg* pRegister, EField nLinkField)
{
    CReg* pTarget = FindRefFieldTargetReg(pRegister, nLinkField);
    // Throwing here lets callers use the result without a null check.
    if (pTarget == nullptr)
        AfxThrowInvalidArgException();
    return pTarget;
}

BOOL LinkValueMatches(const CRefFieldVal& value, CReg* pRegister, const CFieldMatchData* pCondition, int nWhich)
{
    // An unset link is settled by the mode alone, before the kind of condition matters, so it
    // never meets a sub-condition, not even one that asks for an unset field.
    if (value.IsNotSet())
        return pCondition->m_nMode == MATCH_MODE_NOT_SET;
    if (pCondition->m_nMode == MATCH_MODE_ANY)
        return TRUE;
    if (const CRefFieldMatchData* pRef = dynamic_cast<const CRefFieldMatchData*>(pCondition)) {
        if (pRef->m_nMode != MATCH_MODE_VALUE || pRef->GetSubCondition() == nullptr)
            return FALSE;
        CReg* pTarget = GetRefFieldTargetReg(pRegister, value.m_nField);
        // A link to a record that is not allocated counts as a linked record without a value, so
        // only a sub-condition for "not set" holds.
        if (!pTarget->IsAllocated(value.m_value))
            return pRef->GetSubCondition()->m_nMode == MATCH_MODE_NOT_SET;
        CRegFieldValGetter getter;
        const CFieldVal* pLinked = getter.Fetch(pTarget, value.m_value, pRef->GetSubCondition()->m_nField, nWhich);
        // The target goes along as the register, because a sub-condition on another link field has
        // to be resolved from the linked record's side.
        return FieldValueMatches(pLinked, pRef->GetSubCondition(), pTarget, nWhich);
    }
    if (const CDynRefFieldMatchData* pDyn = dynamic_cast<const CDynRefFieldMatchData*>(pCondition))
        return pDyn->m_nMode == MATCH_MODE_VALUE && pDyn->m_nRecord == value.m_value;
    // A condition of another family never holds for a set link.
    return FALSE;
}

int CompareLinkValues(const CRefFieldVal& value, const CFieldVal* pOther, const CFieldCompareData* pKey,
                      CReg* pRegister, int nWhich)
{
    const CRefFieldVal* pOtherLink = dynamic_cast<const CRefFieldVal*>(pOther);
    const BOOL bOtherSet = pOther != nullptr && !pOther->IsNotSet();
    const CRefFieldCompareData* pRefKey = dynamic_cast<const CRefFieldCompareData*>(pKey);
    // The lookup that returns null is used here, so a key whose target cannot be found falls back
    // to comparing record numbers instead of throwing.
    CReg* pTarget = pRefKey != nullptr && pRefKey->GetSubKey() != nullptr
                        ? FindRefFieldTargetReg(pRegister, pKey->m_nField)
                        : nullptr;
    // The other side must be unset or a link to be followed. A set value of another family goes to
    // the part below, where a set link comes before it.
    if (pTarget != nullptr && (!bOtherSet || pOtherLink != nullptr)) {
        // Links to the same record are equal without reading it.
        if (value.IsSet() && bOtherSet && value.m_value == pOtherLink->m_value)
            return 0;
        // A link that is not set has no linked value, as a link to a record without one:
        // the two sort together (the index rebuild ranks both as missing).
        auto linked = [&](const CRefFieldVal* pLink, CRegFieldValGetter& getter) -> const CFieldVal* {
            if (pLink == nullptr || pLink->IsNotSet() || !pTarget->IsAllocated(pLink->m_value))
                return nullptr;
            return getter.Fetch(pTarget, pLink->m_value, pRefKey->GetSubKey()->m_nField, nWhich);
        };
        // Each side has its own getter, and both outlive the comparison that uses the fetched
        // values.
        CRegFieldValGetter a, b;
        // The sub-key carries the direction of the whole key, so the result must not be negated
        // again here.
        return CompareFieldValues(linked(&value, a), linked(bOtherSet ? pOtherLink : nullptr, b), pRefKey->GetSubKey(),
                                  pTarget, nWhich);
    }
    // Unset links are settled before CompareNumbers, which keeps the direction away from them:
    // unset against record 7 gives 1 under an ascending and a descending key alike.
    if (value.IsNotSet())
        return bOtherSet ? 1 : 0;
    if (!bOtherSet || pOtherLink == nullptr)
        return -1;
    if (value.m_value == pOtherLink->m_value)
        return 0;
    return CompareNumbers(value.m_value, pOtherLink->m_value, pKey);
}

int CompareLinkValueInContext(const CRefFieldVal& value, const CFieldVal* pOther, const CFieldCompareData* pKey,
                              CReg* pRegister, int nWhich)
{
    // A link that is not set stands last in either direction, as the index sorts it.
    const BOOL bOtherMissing = pOther == nullptr || pOther->IsNotSet();
    // Both missing gives 0, only the link missing gives 1, and only the bound missing gives -1.
    if (value.IsNotSet() || bOtherMissing)
        return value.IsNotSet() ? (bOtherMissing ? 0 : 1) : -1;
    const CRefFieldCompareData* pRefKey = dynamic_cast<const CRefFieldCompareData*>(pKey);
    if (pRefKey != nullptr && pRefKey->GetSubKey() != nullptr) {
        CReg* pTarget = GetRefFieldTargetReg(pRegister, pKey->m_nField);
        CRegFieldValGetter getter;
        const CFieldVal* pLinked = pTarget->IsAllocated(value.m_value)
                                       ? getter.Fetch(pTarget, value.m_value, pRefKey->GetSubKey()->m_nField, nWhich)
                                       : nullptr;
        // Here pOther is compared directly with the linked value, for instance a name with a name.
        // It is not followed as a link, unlike in CompareLinkValues.
        return CompareFieldValues(pLinked, pOther, pRefKey->GetSubKey(), pTarget, nWhich);
    }
    const CRefFieldVal* pOtherLink = dynamic_cast<const CRefFieldVal*>(pOther);
    // Without a sub-key the bound has to be a link itself; a bound of another family places the
    // link before it.
    return pOtherLink != nullptr ? CompareNumbers(value.m_value, pOtherLink->m_value, pKey) : -1;
}

CString GetLinkTextInContext(const CRefFieldVal& value, CReg* pRegister, const CFieldCompareData* pContextKey)
{
    const CRefFieldCompareData* pRefKey = dynamic_cast<const CRefFieldCompareData*>(pContextKey);
    if (value.IsNotSet() || pRefKey == nullptr || pRefKey->GetSubKey() == nullptr)
        return CString();
    CReg* pTarget = GetRefFieldTargetReg(pRegister, value.m_nField);
    if (!pTarget->IsAllocated(value.m_value))
        return CString();
    CRegFieldValGetter getter;
    const CFieldVal* pLinked = getter.Fetch(pTarget, value.m_value, pRefKey->GetSubKey()->m_nField);
    // No context key goes along, so the text is that of the linked value alone.
    return pLinked != nullptr ? pLinked->GetTextInContext(nullptr) : CString();
}

// Compares by record number and not by content, so two linked records with the same name stay
// distinct. A link to record 12 yields a condition that holds for links to 12 only; an unset link
// yields one that holds for unset links only.
void AppendLinkEqualsCondition(const CRefFieldVal& value, CEntMatchData& condition)
{
    condition.m_conditions.Add(new CDynRefFieldMatchData(value.m_nField,
                                                         value.IsNotSet() ? MATCH_MODE_NOT_SET : MATCH_MODE_VALUE,
                                                         value.IsNotSet() ? NO_RECORD : value.m_value));
}

CString DescribeCondition(const CFieldMatchData* pCondition, CReg* pRegister)
{
    const CRefFieldMatchData* pRef = dynamic_cast<const CRefFieldMatchData*>(pCondition);
    if (pRef == nullptr || pRegister == nullptr)
        return pCondition->GetDescription();
    // Answered before the target is looked up, so this text needs no valid target register.
    if (pRef->m_nMode == MATCH_MODE_NOT_SET)
        return "not set";
    CReg* pTarget = GetRefFieldTargetReg(pRegister, pRef->m_nField);
    if (pRef->m_nMode == MATCH_MODE_ANY)
        return CString("matches any ") +
               (pTarget->GetConfig() != nullptr ? pTarget->GetConfig()->m_strSingular : CString());
    if (pRef->m_nMode != MATCH_MODE_VALUE || pRef->GetSubCondition() == nullptr)
        return CString();
    // Each nested link condition adds the label of its linked field in front, read from that
    // level's target register. The recursion ends at a condition that is not a reference
    // condition.
    return pTarget->GetFieldShortLabel(pRef->GetSubCondition()->m_nField) + " " +
           DescribeCondition(pRef->GetSubCondition(), pTarget);
}

CString DescribeSortKey(const CFieldCompareData* pKey, CReg* pRegister)
{
    const CRefFieldCompareData* pRef = dynamic_cast<const CRefFieldCompareData*>(pKey);
    if (pRef == nullptr || pRegister == nullptr)
        return pKey->GetDescription();
    if (pRef->GetSubKey() == nullptr)
        return CString();
    // Works down the sub-keys as DescribeCondition does, with a comma between label and rest. pKey
    // must not be null.
    CReg* pTarget = GetRefFieldTargetReg(pRegister, pRef->m_nField);
    return pTarget->GetFieldShortLabel(pRef->GetSubKey()->m_nField) + ", " +
           DescribeSortKey(pRef->GetSubKey(), pTarget);
}

CFieldMatchData* CreateLinkMatchData(CReg* pRegister, EField nLinkField, BOOL bDynamic)
{
    // The dynamic form needs no register. It starts with no record number, to be filled in later,
    // for instance by CopyFrom.
    if (bDynamic)
        return new CDynRefFieldMatchData(nLinkField, MATCH_MODE_VALUE, NO_RECORD);
    CReg* pTarget = GetRefFieldTargetReg(pRegister, nLinkField);
    const CEntConfig* pTargetConfig = pTarget->GetConfig();
    CFieldMatchData* pSub = nullptr;
    if (pTargetConfig != nullptr && pTarget->GetPrototype() != nullptr) {
        // The empty value serves only to create a condition of the name field's own family, and is
        // deleted afterwards.
        CFieldVal* pName = pTargetConfig->NewFieldVal(pTargetConfig->m_nameField);
        if (pName != nullptr)
            pSub = pName->CreateMatchData(pTargetConfig->m_nameField, pTarget);
        delete pName;
    }
    // The constructor clones pSub, so the local one is deleted here and the caller owns the
    // returned condition. If pSub stayed null, the condition holds for no link until it gets a
    // sub-condition.
    CRefFieldMatchData* pCondition = new CRefFieldMatchData(nLinkField, MATCH_MODE_VALUE, pSub);
    delete pSub;
    return pCondition;
}

CFieldCompareData* CreateLinkCompareData(CReg* pRegister, EField nLinkField, BOOL bDynamic)
{
    if (bDynamic)
        return new CDynRefFieldCompareData(nLinkField, TRUE);
    CReg* pTarget = GetRefFieldTargetReg(pRegister, nLinkField);
    const CEntConfig* pTargetConfig = pTarget->GetConfig();
    CFieldCompareData* pSub = nullptr;
    if (pTargetConfig != nullptr) {
        CFieldVal* pName = pTargetConfig->NewFieldVal(pTargetConfig->m_nameField);
        if (pName != nullptr)
            pSub = pName->CreateCompareData(pTargetConfig->m_nameField);
        delete pName;
    }
    // The key takes a clone, as the condition does above. With a null pSub, CompareLinkValues
    // orders by record number.
    CRefFieldCompareData* pKey = new CRefFieldCompareData(nLinkField, TRUE, pSub);
    delete pSub;
    return pKey;
}
