/*
 * Lets a link value, which is only a record number, be compared, matched, replaced and shown
 * through the general value interface. Ordering, matching and context text are handed to the link
 * helper functions together with the register they need. Replacing takes two steps:
 * CreateReplaceData makes a rule from this value, and ApplyReplace later runs such a rule on a
 * value.
 */
#include "fields/ref_field_val.h"

#include "fields/ref_field_link.h"
#include "fields/ref_field_replace_data.h"
#include "storage/reg.h"

IMPLEMENT_DYNCREATE(CRefFieldVal, CFieldVal)

CRefFieldVal::CRefFieldVal(EField nField) : CTypedFieldVal(nField, 0x100000) {}

int CRefFieldVal::Compare(const CFieldVal* pOther, const CFieldCompareData* pKey, CReg* pRegister, int nWhich) const
{
    return CompareLinkValues(*this, pOther, pKey, pRegister, nWhich);
}

int CRefFieldVal::CompareInContext(const CFieldVal* pOther, const CFieldCompareData* pKey, CReg* pContext,
                                   int nWhich) const
{
    return CompareLinkValueInContext(*this, pOther, pKey, pContext, nWhich);
}

BOOL CRefFieldVal::Matches(const CFieldMatchData* pCondition, CReg* pRegister, int nWhich) const
{
    // A null condition matches nothing, and the helper is not called for it.
    return pCondition != nullptr && LinkValueMatches(*this, pRegister, pCondition, nWhich);
}

CFieldCompareData* CRefFieldVal::CreateCompareData(EField nField, CReg* pContext, BOOL bDynamic) const
{
    return CreateLinkCompareData(pContext, nField, bDynamic);
}

CFieldMatchData* CRefFieldVal::CreateMatchData(EField nField, CReg* pContext) const
{
    return CreateLinkMatchData(pContext, nField, FALSE);
}

void CRefFieldVal::AppendEqualsCondition(CEntMatchData& condition) const
{
    AppendLinkEqualsCondition(*this, condition);
}

BOOL CRefFieldVal::ApplyReplace(const CFieldReplaceData* pReplace)
{
    // A null rule or one for another kind of field fails the cast, and the value stays untouched.
    const CRefFieldReplaceData* r = dynamic_cast<const CRefFieldReplaceData*>(pReplace);
    return r != nullptr && r->Apply(*this);
}

CFieldReplaceData* CRefFieldVal::CreateReplaceData(EField nField) const
{
    CRefFieldReplaceData* p = new CRefFieldReplaceData(nField);
    // For an unset link the constructor's find mode, 2, already fits. The caller receives a heap
    // object.
    if (IsSet())
        p->InitFromValue(this);
    return p;
}

CString CRefFieldVal::GetTextInContext(CReg* pContext, const CFieldCompareData* pContextKey) const
{
    return GetLinkTextInContext(*this, pContext, pContextKey);
}

CString CRefFieldVal::FormatWithParams(const CStringArray&, CReg* pContext, int) const
{
    const CEntConfig* pConfig = pContext != nullptr ? pContext->GetConfig() : nullptr;
    // A slot of -1 stands for a missing register or configuration, so a slot of 0 or more proves
    // that both pointers can be used on the next line.
    const int nSlot = pConfig != nullptr ? pConfig->GetLinkSlotOfField(m_nField) : -1;
    CReg* pTarget = nSlot >= 0 ? pContext->GetRegisterAt(pConfig->GetLinkTargetReg(nSlot)) : nullptr;
    // The record must still be allocated in the target register before its name is read; a link to
    // a freed record gives empty text.
    return IsSet() && pTarget != nullptr && pTarget->IsAllocated(m_value) ? pTarget->GetRecordName(m_value) : CString();
}

CString CRefFieldVal::GetCanonicalText() const { return CString(); }
