/*
 * A record keeps its field values in up to three sets: the current values, the alternate values a
 * change period began with, and the copies made before an edit. Reads go through LocateFieldVal,
 * which picks the set, and the setters go through PrepareForSet, which saves the old value before
 * it is changed. During an edit the alternates may be a short list of changed values only, with
 * the current set standing in for the rest, so code that replaces the current values wholesale
 * must first make the alternates whole. The record also keeps back references, one DWORD per link
 * that points at it, which linking records add and remove through their owner register. The last
 * part compares and matches records and checks required and unique fields before a record is
 * stored.
 */
#include "storage/ent.h"

#include "fields/bool_field_val.h"
#include "fields/currency_field_val.h"
#include "fields/date_field_val.h"
#include "fields/ent_compare_data.h"
#include "fields/ent_config.h"
#include "fields/ent_match_data.h"
#include "fields/field_compare_data.h"
#include "fields/field_match_data.h"
#include "fields/int_field_val.h"
#include "fields/ref_field_val.h"
#include "fields/text_field_settings.h"
#include "fields/text_field_val.h"
#include "fields/time_of_day_field_val.h"
#include "foundation/exact_type_cast.h"
#include "foundation/number_text.h"
#include "foundation/string_lists.h"
#include "foundation/string_splitting.h"
#include "foundation/term_expansion.h"
#include "platform/core/scope_exit.h"
#include "storage/packed_record.h"
#include "storage/reg.h"
#include "storage/reg_index.h"
#include "storage/reg_transient_state.h"

#include <algorithm>
#include <cstring>
#include <strings.h>

IMPLEMENT_DYNAMIC(CEnt, CObject)

namespace {

// A record's value array has a slot for every field of its type: emptied arrays keep
// their room for the next records the thread makes, instead of giving it back to the
// heap and asking for it again with every record read, copied or dropped.
constexpr int kSpareValueArrays = 64;
// A stack that owns its arrays through raw pointers: only the first t_nSpareValueArrays places are
// live. Both variables are per thread, so no lock is needed, and an array goes to the list of the
// thread that drops it, whichever thread made it.
thread_local CFieldValArray* t_pSpareValueArrays[kSpareValueArrays];
thread_local int t_nSpareValueArrays;

std::unique_ptr<CFieldValArray> NewValueArray()
{
    if (t_nSpareValueArrays == 0)
        return std::make_unique<CFieldValArray>();
    // The place is not nulled when its array is handed out; the lowered count alone marks it as
    // taken, so the pointer must not be read again from there.
    return std::unique_ptr<CFieldValArray>(t_pSpareValueArrays[--t_nSpareValueArrays]);
}

// Leaves the caller's pointer null whether the array was parked or freed. Emptying comes first
// because NewValueArray hands parked arrays out as they are, and a leftover value would turn up in
// another record.
void DropValueArray(std::unique_ptr<CFieldValArray>& pArray)
{
    if (!pArray)
        return;
    pArray->DeleteAll();
    if (CSmallObjectPool::POOLS_MEMORY && t_nSpareValueArrays < kSpareValueArrays)
        t_pSpareValueArrays[t_nSpareValueArrays++] = pArray.release();
    else
        pArray.reset();
}

} // namespace

// Only the current set is made here, and the code relies on it being there without a null test.
// The before-edit and alternate sets stay null until something needs them, so they are tested or
// reached through GetBeforeEditValues and GetAlternateSet.
CEnt::CEnt()
    : m_pOwnerCluster(nullptr), m_pOwnerReg(nullptr), m_nBackrefCount(0), m_nFreeFrom(0), m_nUsedFrom(0),
      m_nRecordNumber(-1), m_pConfig(nullptr), m_pValues(NewValueArray()), m_bTrackChanges(FALSE),
      m_bSparseAlternates(FALSE), m_nAlternateSlots(0), m_bBeforeEditSetAside(FALSE)
{}

CEnt::~CEnt()
{
    ClearEditCopies();
    DropValueArray(m_pValues);
}

// The number of slots the alternate set stands for, not the number of values it holds. With a type
// of 40 fields and two values set aside, the sparse set answers 40. Zero means there are no
// alternates, and reads of them then go to the current values.
INT_PTR CEnt::GetAlternateValueCount() const
{
    if (m_bSparseAlternates)
        return m_nAlternateSlots;
    return m_pAlternate ? m_pAlternate->GetSize() : 0;
}

// The short list is in the order of first change, so a value's place in it says nothing about its
// slot; each one is matched through its field instead. The caller must have made sure that the
// alternate set and the configuration exist. The position is written only when a value is found.
CFieldVal* CEnt::FindSetAsideValue(int nSlot, INT_PTR* pnAt) const
{
    for (INT_PTR i = 0; i < m_pAlternate->GetSize(); ++i) {
        CFieldVal* pValue = m_pAlternate->GetAt(i);
        if (pValue != nullptr && m_pConfig->GetFieldSlot(pValue->m_nField) == nSlot) {
            if (pnAt != nullptr)
                *pnAt = i;
            return pValue;
        }
    }
    return nullptr;
}

CFieldValArray& CEnt::GetBeforeEditValues()
{
    if (!m_pBeforeEdit) {
        m_pBeforeEdit = std::make_unique<CFieldValArray>();
        m_pBeforeEdit->SetSize(0, 16);
    }
    return *m_pBeforeEdit;
}

CFieldValArray& CEnt::GetAlternateSet()
{
    if (!m_pAlternate)
        m_pAlternate = std::make_unique<CFieldValArray>();
    return *m_pAlternate;
}

void CEnt::ClearEditCopies()
{
    if (m_pBeforeEdit)
        m_pBeforeEdit->DeleteAll();
    // Must come before DropAlternateValues, which with the flag still set would clone the
    // set-aside values into the before-edit set just emptied.
    m_bBeforeEditSetAside = FALSE;
    DropAlternateValues();
}

// Ends the before-edit copies but leaves the alternates readable. Clearing the set-aside flag cuts
// the short list's second role: asking for the before-edit value then gives the current one, while
// asking for the alternate value still finds the list.
void CEnt::EndTrackingChanges()
{
    m_bTrackChanges = FALSE;
    m_bBeforeEditSetAside = FALSE;
    if (m_pBeforeEdit)
        m_pBeforeEdit->DeleteAll();
}

// After this the alternate count is 0 in both forms, so a read of the alternates falls back to the
// current values. The cloning has to come before the deletion, because one list may be serving
// both sets.
void CEnt::DropAlternateValues()
{
    if (m_bBeforeEditSetAside) {
        // The set-aside values are the before-edit copies too: those stay.
        GetBeforeEditValues().CopyClonesFrom(*m_pAlternate);
        m_bBeforeEditSetAside = FALSE;
    }
    if (m_pAlternate)
        m_pAlternate->DeleteAll();
    m_bSparseAlternates = FALSE;
    m_nAlternateSlots = 0;
}

namespace {

// A link's value: the record of a set link or number field, else NO_RECORD.
DWORD LinkedRecord(const CFieldVal* pValue)
{
    // An absent value, one not set and one of another type all come out as NO_RECORD, so going
    // from one to another does not count as a changed link.
    if (pValue == nullptr || pValue->m_bNotSet)
        return NO_RECORD;
    if (const CRefFieldVal* p = ExactTypeCast<CRefFieldVal>(pValue))
        return p->m_value;
    // The integer is reinterpreted as unsigned: -1 becomes 0xFFFFFFFF.
    if (const CIntFieldVal* p = ExactTypeCast<CIntFieldVal>(pValue))
        return DWORD(p->m_value);
    return NO_RECORD;
}

} // namespace

// Tells whether the links still point where they did when the alternates were taken. Without a
// configuration or alternates there is nothing to compare with, and the answer is FALSE, which
// makes the caller treat the links as changed.
BOOL CEnt::KeepsLinksOfPeriodStart() const
{
    if (m_pConfig == nullptr || GetAlternateValueCount() == 0)
        return FALSE;
    if (m_bSparseAlternates) {
        // Only the fields set aside can have changed.
        for (INT_PTR i = 0; i < m_pAlternate->GetSize(); ++i) {
            const CFieldVal* pBefore = m_pAlternate->GetAt(i);
            // A negative link slot means the field is not a link, so a change to it has no bearing
            // on the answer.
            if (pBefore == nullptr || m_pConfig->GetLinkSlotOfField(pBefore->m_nField) < 0)
                continue;
            if (LinkedRecord(pBefore) != LinkedRecord(FindFieldVal(pBefore->m_nField, VALUES_CURRENT)))
                return FALSE;
        }
        return TRUE;
    }
    // A whole set does not show which fields were touched, so each link field of the type is
    // compared.
    const CDWordArray& slots = m_pConfig->GetLinkSlots();
    for (INT_PTR i = 0; i < slots.GetSize(); ++i) {
        const EField nLink = m_pConfig->GetLinkFieldOfSlot(int(slots.GetAt(i)));
        if (LinkedRecord(FindFieldVal(nLink, VALUES_CURRENT)) != LinkedRecord(FindFieldVal(nLink, VALUES_ALTERNATE)))
            return FALSE;
    }
    return TRUE;
}

// Makes the copy that is edited without cloning the values: the value objects themselves move to
// the copy, and this record is left with an empty current set until TakeBackValuesFrom returns
// them. The copy starts with an empty short list of alternates, to which PrepareForSet adds a
// value before its first change. The caller receives the copy as a raw pointer.
CEnt* CEnt::CloneForFirstEdit()
{
    std::unique_ptr<CFieldValArray> pOwn = std::make_unique<CFieldValArray>();
    pOwn.swap(m_pValues);
    // While Clone runs, this record holds an empty set so that no values are duplicated. Should
    // Clone throw, the guard swaps the real values back; once it has succeeded the guard is
    // dismissed, since the values go to the copy instead.
    ScopeExit putBack([&] { m_pValues.swap(pOwn); });
    CEnt* pCopy = Clone();
    putBack.Dismiss();
    // The copy's own value set, empty but with room for the type's fields, goes to this
    // record, which is given values whole again or dropped; the copy keeps the short
    // list of values it sets aside in the small one this record had meanwhile.
    pCopy->m_pValues.swap(pOwn);
    pOwn->DeleteAll();
    m_pValues.swap(pOwn);
    pCopy->m_pAlternate.swap(pOwn);
    pCopy->m_pAlternate->DeleteAll();
    // Slots are made with a record's first value: the set stands for every field of the
    // type, set or not.
    pCopy->m_nAlternateSlots = int(pCopy->m_pValues->GetSize());
    // The larger of the two sizes is taken. If the value array is still empty and the type has 40
    // fields, the count becomes 40; left at 0, the set would read as no alternates, and
    // PrepareForSet, which tests the slot against this count, would set nothing aside.
    if (m_pConfig != nullptr && m_pConfig->GetFieldCount() > pCopy->m_nAlternateSlots)
        pCopy->m_nAlternateSlots = m_pConfig->GetFieldCount();
    pCopy->m_bSparseAlternates = TRUE;
    // From here one list answers for both the alternate and the before-edit values, so
    // PrepareForSet makes one clone per changed field instead of two.
    pCopy->m_bBeforeEditSetAside = TRUE;
    return pCopy;
}

// Undoes the edit: the old values are moved back over the changed ones in the copy, and the
// restored set is then swapped into this record. Restoring must precede the swap, or this record
// would receive the edited values. The copy ends up with whatever current set this record had.
void CEnt::TakeBackValuesFrom(CEnt& copy)
{
    CFieldValArray& values = *copy.m_pValues;
    CFieldValArray& before = copy.GetAlternateSet();
    if (copy.m_bSparseAlternates) {
        for (INT_PTR i = 0; i < before.GetSize(); ++i) {
            // In the short list the index is only a position, so the slot comes from the field: a
            // value at position 0 whose field has slot 7 goes back to slot 7. In the whole form
            // below, index and slot are the same.
            const int nSlot = before.GetAt(i) != nullptr ? copy.m_pConfig->GetFieldSlot(before.GetAt(i)->m_nField) : -1;
            if (nSlot >= 0 && nSlot < values.GetSize())
                values.SetAtOwned(nSlot, before.Detach(i));
        }
    } else {
        for (INT_PTR i = 0; i < before.GetSize() && i < values.GetSize(); ++i) {
            if (before.GetAt(i) != nullptr)
                values.SetAtOwned(i, before.Detach(i));
        }
    }
    m_pValues.swap(copy.m_pValues);
    copy.DropAlternateValues();
}

// In sparse form a field that was not set aside has not changed, so its current value is also its
// starting value. The returned pointer may therefore belong to the current set; changing through
// it would change the record itself.
CFieldVal* CEnt::GetAlternateValueAt(int nSlot) const
{
    if (nSlot < 0 || nSlot >= GetAlternateValueCount())
        return nullptr;
    if (!m_bSparseAlternates)
        return m_pAlternate->GetAt(nSlot);
    if (CFieldVal* pValue = FindSetAsideValue(nSlot))
        return pValue;
    return nSlot < m_pValues->GetSize() ? m_pValues->GetAt(nSlot) : nullptr;
}

// Gives the caller a full, separately owned array indexed by slot, whichever form the alternates
// are in. Slots without a value stay null, and a record without alternates gives an empty array.
void CEnt::CopyAlternateValuesTo(CFieldValArray& values) const
{
    values.DeleteAll();
    values.SetSize(GetAlternateValueCount());
    for (int i = 0; i < int(GetAlternateValueCount()); ++i) {
        if (const CFieldVal* pValue = GetAlternateValueAt(i))
            values.SetAtOwned(i, static_cast<CFieldVal*>(pValue->Clone()));
    }
}

// Turns the short list into a full array so that it no longer leans on the current values. With
// three slots and only slot 1 set aside, the result is a clone of current 0, the old value of 1
// and a clone of current 2.
void CEnt::MakeAlternatesWhole()
{
    if (!m_bSparseAlternates)
        return;
    if (m_bBeforeEditSetAside) {
        // The before-edit set gets its own clones now, because the loop below moves the originals
        // out of the shared list.
        GetBeforeEditValues().CopyClonesFrom(*m_pAlternate);
        m_bBeforeEditSetAside = FALSE;
    }
    std::unique_ptr<CFieldValArray> pWhole = NewValueArray();
    pWhole->SetSize(m_nAlternateSlots);
    for (int i = 0; i < m_nAlternateSlots; ++i) {
        INT_PTR nAt = -1;
        if (FindSetAsideValue(i, &nAt) != nullptr)
            pWhole->SetAtOwned(i, m_pAlternate->Detach(nAt));
        else if (i < m_pValues->GetSize() && m_pValues->GetAt(i) != nullptr)
            pWhole->SetAtOwned(i, static_cast<CFieldVal*>(m_pValues->GetAt(i)->Clone()));
    }
    pWhole.swap(m_pAlternate);
    m_bSparseAlternates = FALSE;
    m_nAlternateSlots = 0;
}

// ---- overridable operations: base behaviour

void CEnt::LoadFromAdapter(const CFieldValArray& values, DWORD)
{
    for (INT_PTR i = 0; i < values.GetSize(); ++i) {
        const CFieldVal* pValue = values.GetAt(i);
        // A value not set in the source is skipped, so it leaves the record's own value alone
        // instead of clearing it.
        if (pValue == nullptr || pValue->m_bNotSet)
            continue;
        const EField nField = pValue->m_nField;
        // Values go in through the setters, so the saving of old values applies here as in an
        // edit. A setter throws when the type lacks the field or keeps another kind of value in
        // it; a source value of a kind not listed is passed over.
        if (auto p = dynamic_cast<const CTextFieldVal*>(pValue))
            SetTextField(nField, p->m_value);
        else if (auto pb = dynamic_cast<const CBOOLFieldVal*>(pValue))
            SetBOOLField(nField, pb->m_value);
        else if (auto pd = dynamic_cast<const CDateFieldVal*>(pValue))
            SetDateField(nField, pd->m_value);
        else if (auto pt = dynamic_cast<const CTimeOfDayFieldVal*>(pValue))
            SetTimeField(nField, pt->m_value);
        else if (auto pc = dynamic_cast<const CCurrencyFieldVal*>(pValue))
            SetCurrencyField(nField, pc->m_value);
        else if (auto pr = dynamic_cast<const CRefFieldVal*>(pValue))
            SetRefField(nField, pr->m_value);
        else if (auto pi = dynamic_cast<const CIntFieldVal*>(pValue))
            SetIntField(nField, pi->m_value);
    }
}

void CEnt::GetInitialFields(DWORD, CFieldArray& fields) const
{
    fields.RemoveAll();
    if (m_pConfig != nullptr)
        m_pConfig->GetFieldsWithDefaults(fields);
}

BOOL CEnt::MakeLinkedByNameCondition(CEntMatchData&, EField) const { return FALSE; }

void CEnt::AddSampleRecords(CRegDocBase*, const CNamedStringMap*) {}

void CEnt::GetDisplayFields(CFieldArray& fields) const
{
    fields.RemoveAll();
    if (m_pConfig != nullptr)
        fields = m_pConfig->m_allFields;
}

// Makes deep copies of all three sets and takes over the owner register, but leaves the owner
// cluster as it was. Copying a record onto itself is a no-op.
void CEnt::CopyFrom(const CEnt& other)
{
    if (&other == this)
        return;
    m_nRecordNumber = other.m_nRecordNumber;
    m_backrefs.CopyFrom(other.m_backrefs);
    m_nBackrefCount = other.m_nBackrefCount;
    // Both are only lower bounds for the searches in the back reference list, so 0 is right for
    // whatever list was copied.
    m_nFreeFrom = 0;
    m_nUsedFrom = 0;
    m_pValues->CopyClonesFrom(*other.m_pValues);
    // A set the other record never made stays unmade here too.
    if (other.m_pBeforeEdit)
        GetBeforeEditValues().CopyClonesFrom(*other.m_pBeforeEdit);
    else if (m_pBeforeEdit)
        m_pBeforeEdit->DeleteAll();
    if (other.m_pAlternate)
        GetAlternateSet().CopyClonesFrom(*other.m_pAlternate);
    else if (m_pAlternate)
        m_pAlternate->DeleteAll();
    // The flags and the slot count say how the alternate list is to be read, so they must travel
    // with it: a short list taken for a whole one would be indexed by slot and give wrong fields.
    m_bSparseAlternates = other.m_bSparseAlternates;
    m_nAlternateSlots = other.m_nAlternateSlots;
    m_bBeforeEditSetAside = other.m_bBeforeEditSetAside;
    m_bTrackChanges = other.m_bTrackChanges;
    m_pOwnerReg = other.m_pOwnerReg;
    // The configuration is taken over only when there is none yet, so a record that already has
    // its type keeps it.
    if (m_pConfig == nullptr)
        m_pConfig = other.m_pConfig;
}

CString CEnt::GetFieldTextWithParams(LPCTSTR pszKey, const CStringArray&) const { return GetFieldTextByName(pszKey); }

// The key is compared without regard to case. A key not known here comes back marked with an
// exclamation mark, \"Foo\" as \"!Foo\", while a null or empty key gives empty text.
CString CEnt::GetFieldTextByName(LPCTSTR pszKey) const
{
    if (pszKey == nullptr || *pszKey == '\0')
        return CString();
    if (strcasecmp(pszKey, "UserAttributes") == 0)
        return GetFlagFieldLabels(CFieldArray(g_flag_u1, g_flag_u2, g_flag_u3, g_flag_u4, g_flag_u5, 0));
    CString strText;
    strText.Format("!%s", pszKey);
    return strText;
}

BOOL CEnt::GetRelatedSearch(int, CEntMatchData&, CString* pTitle, CRegIndex** ppIndex) const
{
    // The outputs are reset even though no search is offered, so a caller does not go on with a
    // title or index from an earlier call.
    if (pTitle != nullptr)
        pTitle->Empty();
    if (ppIndex != nullptr)
        *ppIndex = nullptr;
    return FALSE;
}

CFieldArray& CEnt::GetIndexColumns(CFieldArray& columns) const
{
    columns.RemoveAll();
    return columns;
}

CString CEnt::GetDetailsMarkup(BOOL, int) const { return CString(); }

CString CEnt::GetAssociatedAnimalsTitle(int, int, LPCTSTR) const { return CString(); }

CFieldArray& CEnt::GetRelationColumns(CFieldArray& columns, int) const { return GetIndexColumns(columns); }

void CEnt::GetBackrefSources(EField, CDWordArray& slots) const { slots.RemoveAll(); }

BOOL CEnt::WriteOpsxFields(COpsxWriter&) const { return TRUE; }

BOOL CEnt::WriteOpsxRecord(COpsxWriter&) const { return TRUE; }

BOOL CEnt::MergeImportedValues(const COpsxImporter*, CImportOPSXCachedRecord&, const std::vector<COpsxImportRow>&) const
{
    return TRUE;
}

void CEnt::GetUserFieldTable(CDWordArray& numbers, CFieldArray& fields, CDWordArray& list1, CDWordArray& list2,
                             CDWordArray& list3, BOOL bWithUserFields) const
{
    numbers.RemoveAll();
    fields.RemoveAll();
    list1.RemoveAll();
    list2.RemoveAll();
    list3.RemoveAll();
    // The five arrays are parallel, and adding through this one place keeps their lengths equal,
    // so one index reads the same row in all of them.
    auto add = [&](DWORD nNumber, int nField) {
        numbers.Add(nNumber);
        fields.Add(static_cast<EField>(nField));
        list1.Add(0);
        list2.Add(0);
        list3.Add(0);
    };
    if (bWithUserFields) {
        // Field ids are computed by adding to the first of each group, which requires the five ids
        // of a group to be consecutive and in order. In the next group, for example, i = 2 pairs
        // number 13 with g_date_u1 + 2.
        for (int i = 0; i < 5; ++i)
            add(1 + i, g_str_u1 + i);
        for (int i = 0; i < 5; ++i)
            add(11 + i, g_date_u1 + i);
        for (int i = 0; i < 5; ++i)
            add(21 + i, g_flag_u1 + i);
        for (int i = 0; i < 5; ++i)
            add(31 + i, g_currency_u1 + i);
        for (int i = 0; i < 5; ++i)
            add(41 + i, g_int_u1 + i);
    }
    add(101, g_str_source);
    add(102, g_date_created);
    add(104, g_date_updated);
}

// GetFieldVal makes the value object when the field has none, so a field that was never filled
// still has a type name. That is why the const is cast away: the record may gain an empty slot,
// and a field outside the type throws.
CString CEnt::GetFieldTypeName(EField nField) const
{
    const CFieldVal* pValue = const_cast<CEnt*>(this)->GetFieldVal(nField);
    return pValue != nullptr ? pValue->GetXmlTypeName() : CString();
}

CString CEnt::GetFieldXmlValue(EField nField) const
{
    const CFieldVal* pValue = const_cast<CEnt*>(this)->GetFieldVal(nField);
    return pValue != nullptr ? pValue->GetXmlValue() : CString();
}

void CEnt::OnBeforeInsert(int) {}

void CEnt::OnBeforeCommit(int) {}

void CEnt::GetOldLayoutFields(int, int, CFieldArray& fields) const { fields.RemoveAll(); }

BOOL CEnt::ResolveFieldPath(DWORD, CString&, DWORD&, CEntOwner*&) const { return FALSE; }

void CEnt::OnRegisterLoaded(CEntOwner*) {}

CRegTransientState* CEnt::CreateTransientState(CReg* pRegister) const { return new CRegTransientState(pRegister); }

CFieldVal* CEnt::ReadPackedField(const CReg* pRegister, const BYTE* pData, int nLength, EField nField) const
{
    return ::ReadPackedField(*this, pRegister, pData, nLength, nField);
}

// ---- field values

CFieldValArray* CEnt::SelectSet(int nWhich) const
{
    // With no alternates the current values stand in for them. In sparse form this returns the
    // short list, which must not be indexed by slot; LocateFieldVal recognises that case by
    // comparing the pointer.
    if (nWhich == VALUES_ALTERNATE && GetAlternateValueCount() != 0)
        return m_pAlternate.get();
    return m_pValues.get();
}

// Finds a value and reports where it belongs, so that GetFieldVal can make it there when it is
// null. A before-edit copy is looked for first, and without one the current value is the answer.
// The caller sets pSet to null and nSlot to -1 beforehand, because an early return may leave them
// untouched. Without a configuration, or for a field outside the type once the slot is needed, it
// throws.
CFieldVal* CEnt::LocateFieldVal(EField nField, int nWhich, CFieldValArray*& pSet, int& nSlot) const
{
    if (m_pConfig == nullptr)
        AfxThrowInvalidArgException();
    if (nWhich == VALUES_BEFORE_EDIT && !m_bBeforeEditSetAside) {
        if (CFieldVal* pCopy = m_pBeforeEdit ? m_pBeforeEdit->FindByField(nField) : nullptr)
            return pCopy;
    }
    nSlot = m_pConfig->GetFieldSlot(nField);
    if (nSlot < 0)
        AfxThrowInvalidArgException();
    if (nWhich == VALUES_BEFORE_EDIT && m_bBeforeEditSetAside) {
        if (CFieldVal* pCopy = nSlot < m_nAlternateSlots ? FindSetAsideValue(nSlot) : nullptr)
            return pCopy;
    }
    pSet = SelectSet(nWhich);
    if (m_bSparseAlternates && pSet == m_pAlternate.get()) {
        // A value set aside before its first change, else the current one.
        if (CFieldVal* pValue = nSlot < m_nAlternateSlots ? FindSetAsideValue(nSlot) : nullptr)
            return pValue;
        // Pointing at the current set matters to GetFieldVal too: a value it has to make goes into
        // a slot of that array and not into the short list.
        pSet = m_pValues.get();
    }
    // The array starts without slots, so a slot past its end means the field has no value yet,
    // which is no error.
    if (nSlot >= pSet->GetSize())
        return nullptr;
    return pSet->GetAt(nSlot);
}

CFieldVal* CEnt::FindFieldVal(EField nField, int nWhich) const
{
    CFieldValArray* pSet = nullptr;
    int nSlot = -1;
    return LocateFieldVal(nField, nWhich, pSet, nSlot);
}

CFieldVal* CEnt::GetFieldVal(EField nField, int nWhich)
{
    CFieldValArray* pSet = nullptr;
    int nSlot = -1;
    CFieldVal* pValue = LocateFieldVal(nField, nWhich, pSet, nSlot);
    if (pValue != nullptr || pSet == nullptr)
        return pValue;
    // Room is made for all fields of the type at once, so a set grows here once instead of with
    // each new field.
    if (nSlot >= pSet->GetSize())
        pSet->SetSize(m_pConfig->GetFieldCount());
    pValue = m_pConfig->NewFieldVal(nField);
    pSet->SetAtOwned(nSlot, pValue);
    return pValue;
}

BOOL CEnt::IsFieldMissing(EField nField, int nWhich) const
{
    const CFieldVal* pValue = FindFieldVal(nField, nWhich);
    return pValue == nullptr || pValue->m_bNotSet;
}

namespace {

// Gives null for a value that is absent, not set or of another type, so the getters return their
// default instead of throwing. The setters are stricter and throw through Expect. A field outside
// the type throws in either case, from LocateFieldVal.
template <class T>
const T* AsSet(const CFieldVal* pValue)
{
    const T* p = ExactTypeCast<T>(pValue);
    return p != nullptr && !p->m_bNotSet ? p : nullptr;
}

} // namespace

BOOL CEnt::GetBOOLField(EField nField, int nWhich) const
{
    const CBOOLFieldVal* p = AsSet<CBOOLFieldVal>(FindFieldVal(nField, nWhich));
    return p != nullptr && p->m_value;
}

CDate CEnt::GetDateField(EField nField, int nWhich) const
{
    const CDateFieldVal* p = AsSet<CDateFieldVal>(FindFieldVal(nField, nWhich));
    return p != nullptr ? p->m_value : CDate();
}

DWORD CEnt::GetRefField(EField nField, int nWhich) const { return LinkedRecord(FindFieldVal(nField, nWhich)); }

CString CEnt::GetTextField(EField nField, int nWhich) const
{
    const CTextFieldVal* p = AsSet<CTextFieldVal>(FindFieldVal(nField, nWhich));
    return p != nullptr ? p->m_value : CString();
}

// Reads time-of-day fields only and returns the minutes. A field of another type gives -1, just as
// a missing one does.
int CEnt::GetRawFieldValue(EField nField, int nWhich) const
{
    const CTimeOfDayFieldVal* p = AsSet<CTimeOfDayFieldVal>(FindFieldVal(nField, nWhich));
    return p != nullptr ? p->m_value.m_nMinutes : -1;
}

BOOL CEnt::GetBoolFieldOr(EField nField, BOOL bDefault, int nWhich) const
{
    const CBOOLFieldVal* p = AsSet<CBOOLFieldVal>(FindFieldVal(nField, nWhich));
    return p != nullptr ? p->m_value : bDefault;
}

int CEnt::GetIntFieldOr(EField nField, int nDefault, int nWhich) const
{
    const CIntFieldVal* p = AsSet<CIntFieldVal>(FindFieldVal(nField, nWhich));
    return p != nullptr ? p->m_value : nDefault;
}

CDate CEnt::GetDateFieldOr(EField nField, const CDate& dDefault, int nWhich) const
{
    const CDateFieldVal* p = AsSet<CDateFieldVal>(FindFieldVal(nField, nWhich));
    return p != nullptr ? p->m_value : dDefault;
}

CString CEnt::GetFieldText(EField nField, LPCTSTR pszDefault, int nWhich) const
{
    const CTextFieldVal* p = AsSet<CTextFieldVal>(FindFieldVal(nField, nWhich));
    if (p != nullptr)
        return p->m_value;
    return CString(pszDefault != nullptr ? pszDefault : "");
}

CTimeOfDay CEnt::GetTimeFieldOr(EField nField, const CTimeOfDay& tDefault, int nWhich) const
{
    const CTimeOfDayFieldVal* p = AsSet<CTimeOfDayFieldVal>(FindFieldVal(nField, nWhich));
    return p != nullptr ? p->m_value : tDefault;
}

// Each setter calls this before touching the value, so what is saved is the old state. A value is
// made when there is none, which lets an unset field be saved as unset. Only the first change
// saves: when a field goes from 5 to 7 to 9, the second call finds the saved 5 and leaves it.
CFieldVal* CEnt::PrepareForSet(EField nField)
{
    CFieldVal* pValue = GetFieldVal(nField, VALUES_CURRENT);
    if (pValue == nullptr)
        AfxThrowInvalidArgException();
    // While the short list also serves as the before-edit copies, the clone below is enough. The
    // call in this condition also creates the before-edit set, which the next line then uses
    // directly.
    if (m_bTrackChanges && !m_bBeforeEditSetAside && GetBeforeEditValues().FindByField(nField) == nullptr)
        m_pBeforeEdit->Add(static_cast<CFieldVal*>(pValue->Clone()));
    if (m_bSparseAlternates) {
        // The value the period began with is set aside before its first change.
        const int nSlot = m_pConfig->GetFieldSlot(nField);
        // A field whose slot lies past the count the set was made with has no alternate value, so
        // nothing is saved for it.
        if (nSlot < m_nAlternateSlots && FindSetAsideValue(nSlot) == nullptr)
            m_pAlternate->Add(static_cast<CFieldVal*>(pValue->Clone()));
    }
    return pValue;
}

namespace {

template <class T>
T* Expect(CFieldVal* pValue)
{
    T* p = dynamic_cast<T*>(pValue);
    if (p == nullptr)
        AfxThrowInvalidArgException();
    return p;
}

} // namespace

void CEnt::SetBOOLField(EField nField, BOOL bValue) { Expect<CBOOLFieldVal>(PrepareForSet(nField))->SetValue(bValue); }

void CEnt::SetTextField(EField nField, LPCTSTR pszText)
{
    // Empty text clears the field here; SetTextFieldValue is the way to store empty text as a
    // value that is set.
    if (pszText == nullptr || *pszText == '\0') {
        SetFieldMissing(nField);
        return;
    }
    CTextFieldVal* p = Expect<CTextFieldVal>(PrepareForSet(nField));
    p->SetText(pszText);
}

void CEnt::SetDateField(EField nField, const CDate& date)
{
    // A date without a year is no date: the field is left not set.
    Expect<CDateFieldVal>(PrepareForSet(nField))->SetDate(date);
}

void CEnt::SetTimeField(EField nField, const CTimeOfDay& time)
{
    Expect<CTimeOfDayFieldVal>(PrepareForSet(nField))->SetValue(time);
}

void CEnt::SetCurrencyField(EField nField, const CCurrencyAmount& amount)
{
    Expect<CCurrencyFieldVal>(PrepareForSet(nField))->SetAmount(amount);
}

void CEnt::SetRefField(EField nField, DWORD nRecord) { Expect<CRefFieldVal>(PrepareForSet(nField))->SetValue(nRecord); }

void CEnt::SetIntField(EField nField, int nValue) { Expect<CIntFieldVal>(PrepareForSet(nField))->SetValue(nValue); }

void CEnt::SetFieldMissing(EField nField)
{
    CFieldVal* pValue = FindFieldVal(nField, VALUES_CURRENT);
    // A field that is already missing returns before PrepareForSet, so clearing it makes no value
    // object and no saved copy.
    if (pValue == nullptr || pValue->m_bNotSet)
        return;
    PrepareForSet(nField);
    // Comes after PrepareForSet, so that the saved copy still counts as set. Only the flag
    // changes, and the old content stays in the object, so readers have to look at m_bNotSet
    // before the value.
    pValue->m_bNotSet = TRUE;
}

// Reports a misfit with FALSE where the typed setters throw: the field must belong to the type,
// and both values must have exactly the same runtime class. The old value is saved before it is
// overwritten.
BOOL CEnt::SetFieldFromValue(const CFieldVal& value)
{
    if (!HasField(value.m_nField))
        return FALSE;
    CFieldVal* pValue = GetFieldVal(value.m_nField, VALUES_CURRENT);
    if (pValue == nullptr || pValue->GetRuntimeClass() != value.GetRuntimeClass())
        return FALSE;
    PrepareForSet(value.m_nField);
    pValue->CopyFrom(&value);
    return TRUE;
}

void CEnt::SetTextFieldValue(EField nField, const char* pszText)
{
    CTextFieldVal* p = Expect<CTextFieldVal>(PrepareForSet(nField));
    p->SetText(pszText != nullptr ? pszText : "");
    // Set after SetText so that the field counts as filled even when the text is empty.
    p->m_bNotSet = FALSE;
}

BOOL CEnt::HasField(EField nField) const { return m_pConfig != nullptr && m_pConfig->GetFieldSlot(nField) >= 0; }

void CEnt::ResetValues()
{
    // Sparse alternates read unchanged fields from the current set, so they need clones of their
    // own before that set is emptied.
    MakeAlternatesWhole();
    // The slots are made with the first value set: a copy that is given its values
    // straight after, or a record read with none set, never needs them.
    m_pValues->DeleteAll();
}

namespace {

// Sets a date field and a time field to now, when the record type has the stamps.
void StampNow(CEnt& ent, const CEntConfig* pConfig, EField nDate, EField nTime)
{
    // The created date stands for all four stamp fields: a type that has it but lacks the date or
    // time field asked for makes the setter throw.
    if (pConfig == nullptr || pConfig->GetFieldSlot(g_date_created) < 0)
        return;
    CDate today;
    today.SetToday();
    CTimeOfDay now;
    now.SetToNow();
    ent.SetDateField(nDate, today);
    ent.SetTimeField(nTime, now);
}

} // namespace

void CEnt::StampCreated() { StampNow(*this, m_pConfig, g_date_created, g_tod_created); }

void CEnt::StampUpdated() { StampNow(*this, m_pConfig, g_date_updated, g_tod_updated); }

// A record without an owner register has nobody to tell, and the call does nothing.
void CEnt::MarkModified()
{
    if (m_pOwnerReg != nullptr)
        m_pOwnerReg->MarkRecordModified(this);
}

// ---- back references

DWORD CEnt::GetBackrefEntry(int i) const
{
    DWORD nEntry = 0;
    // The buffer is addressed in bytes, so entry 3 is read from bytes 12 to 15, and copying avoids
    // relying on its alignment. The index is not checked and must lie within the entry count.
    std::memcpy(&nEntry, m_backrefs.GetData() + size_t(i) * sizeof(DWORD), sizeof nEntry);
    return nEntry;
}

// Zero words are kept as free places but not counted: for A, 0, B there are three entries and a
// count of 2. The source must not point into this record's own list, which is cleared before it is
// read.
void CEnt::SetBackrefs(const DWORD* pEntries, int nEntries)
{
    m_backrefs.ClearGrowBuffer();
    m_nBackrefCount = 0;
    m_nFreeFrom = 0;
    m_nUsedFrom = 0;
    if (nEntries <= 0)
        return;
    m_backrefs.Append(pEntries, nEntries * int(sizeof(DWORD)));
    for (int i = 0; i < nEntries; ++i) {
        if (pEntries[i] != 0)
            ++m_nBackrefCount;
    }
}

// Reuses the first freed place before growing the list. With A, 0, B and a free start of 0, the
// new entry goes to index 1, the count rises to 3 and the free start to 2. Equal entries are not
// merged, so each addition needs its own removal.
void CEnt::AddBackrefEntry(DWORD nEntry)
{
    const int nEntries = GetBackrefEntryCount();
    if (m_nBackrefCount < nEntries) {
        for (int i = m_nFreeFrom; i < nEntries; ++i) {
            if (GetBackrefEntry(i) == 0) {
                std::memcpy(m_backrefs.GetData() + size_t(i) * sizeof(DWORD), &nEntry, sizeof nEntry);
                ++m_nBackrefCount;
                m_nFreeFrom = nEntry != 0 ? i + 1 : i;
                // No used entry may lie before m_nUsedFrom, or RemoveBackrefEntry would miss it;
                // filling an earlier place therefore lowers the mark.
                if (nEntry != 0)
                    m_nUsedFrom = std::min(m_nUsedFrom, i);
                return;
            }
        }
        m_nFreeFrom = nEntries;
    }
    m_backrefs.Append(&nEntry, int(sizeof nEntry));
    ++m_nBackrefCount;
}

// Frees the first match only, and by writing zero instead of closing the gap, so the other entries
// keep their index. FALSE means there was no such entry.
BOOL CEnt::RemoveBackrefEntry(DWORD nEntry)
{
    const int nEntries = GetBackrefEntryCount();
    // A free entry is what a used one is not, so the first match lies past the free start.
    for (int i = nEntry != 0 ? m_nUsedFrom : 0; i < nEntries; ++i) {
        if (GetBackrefEntry(i) == nEntry) {
            const DWORD nFree = 0;
            std::memcpy(m_backrefs.GetData() + size_t(i) * sizeof(DWORD), &nFree, sizeof nFree);
            --m_nBackrefCount;
            m_nFreeFrom = std::min(m_nFreeFrom, i);
            // The mark can move up only when the first possible used place is the one freed.
            // Removing A from A, B with the mark at 0 leaves 0, B with the mark at 1; removing B
            // would leave the mark alone.
            if (i == m_nUsedFrom)
                m_nUsedFrom = i + 1;
            return TRUE;
        }
    }
    return FALSE;
}

// Works on the linked record's list, not on this record, which is why it can be const. Operation 1
// adds an entry, 2 removes one, and any other value changes nothing. The result is 0 without an
// owner register or when the linked record cannot be loaded.
int CEnt::ChangeBackrefCount(int nLinkedRegister, DWORD nLinkedRecord, int nSlot, int nOp) const
{
    if (m_pOwnerReg == nullptr)
        return 0;
    CEnt* pLinked = m_pOwnerReg->LoadRecord(nLinkedRegister, nLinkedRecord);
    if (pLinked == nullptr)
        return 0;
    // The entry is made from this record's number, its register and the link slot. Removal looks
    // for the identical word, so none of the three may change between adding and removing.
    const DWORD nEntry = MakeBackrefEntry(DWORD(m_nRecordNumber), m_pOwnerReg->GetRegisterPosition(), nSlot);
    if (nOp == 1)
        pLinked->AddBackrefEntry(nEntry);
    else if (nOp == 2)
        pLinked->RemoveBackrefEntry(nEntry);
    else
        return pLinked->GetBackrefEntryCount();
    pLinked->MarkModified();
    return pLinked->m_nBackrefCount;
}

void CEnt::GetBackrefsByField(int nSlot, CDWordArray& records) const { GetBackrefsByField(nSlot, nSlot, records); }

// Records come in list order, and one that links here through both slots appears twice. Passing
// the same slot twice, as the shorter overload does, lists each entry once.
void CEnt::GetBackrefsByField(int nSlot1, int nSlot2, CDWordArray& records) const
{
    records.RemoveAll();
    for (int i = 0; i < GetBackrefEntryCount(); ++i) {
        const DWORD nEntry = GetBackrefEntry(i);
        if (nEntry != 0 && (BackrefSlot(nEntry) == nSlot1 || BackrefSlot(nEntry) == nSlot2))
            records.Add(BackrefRecord(nEntry));
    }
}

int CEnt::CountBackrefsFromFields(const CDWordArray& slots) const
{
    int nCount = 0;
    for (int i = 0; i < GetBackrefEntryCount(); ++i) {
        const DWORD nEntry = GetBackrefEntry(i);
        if (nEntry == 0)
            continue;
        for (INT_PTR s = 0; s < slots.GetSize(); ++s) {
            if (DWORD(BackrefSlot(nEntry)) == slots.GetAt(s)) {
                ++nCount;
                // Stops at the first hit, so a slot given twice does not count the same entry
                // twice.
                break;
            }
        }
    }
    return nCount;
}

CString CEnt::GetBackrefCountText(EField nBackrefField) const
{
    CDWordArray slots;
    GetBackrefSources(nBackrefField, slots);
    const int nCount = CountBackrefsFromFields(slots);
    // No references give empty text rather than \"0\".
    if (nCount == 0)
        return CString();
    CString strText;
    strText.Format("%d", nCount);
    return strText;
}

void CEnt::CountBackrefsBySource(std::map<DWORD, int>& counts) const
{
    counts.clear();
    for (int i = 0; i < GetBackrefEntryCount(); ++i) {
        const DWORD nEntry = GetBackrefEntry(i);
        // Register and slot are folded into one key: register 3, slot 5 gives 3 * 64 + 5 = 197.
        // Keys stay distinct as long as slots are below 64, and a reader splits them by dividing
        // by 64.
        if (nEntry != 0)
            ++counts[DWORD(BackrefRegister(nEntry)) * 64 + DWORD(BackrefSlot(nEntry))];
    }
}

void CEnt::VisitLinkedRecords(void (*pfnVisit)(void* pContext, int nRegister, DWORD nRecord, int nSlot),
                              void* pContext) const
{
    if (m_pConfig == nullptr || m_pOwnerReg == nullptr)
        return;
    const CDWordArray& slots = m_pConfig->GetLinkSlots();
    for (INT_PTR i = 0; i < slots.GetSize(); ++i) {
        const int nSlot = int(slots.GetAt(i));
        const EField nLink = m_pConfig->GetLinkFieldOfSlot(nSlot);
        const DWORD nLinked = GetRefField(nLink);
        if (nLinked >= NO_RECORD)
            continue;
        // A negative target means that the link points into the record's own register.
        int nTarget = m_pConfig->GetLinkTargetReg(nSlot);
        if (nTarget < 0)
            nTarget = m_pOwnerReg->GetRegisterPosition();
        pfnVisit(pContext, nTarget, nLinked, nSlot);
    }
}

// Adds or removes this record's entry in each record it links to, going by the current link
// values. Removal therefore has to run while the old links are still in place, and adding once the
// new ones are.
void CEnt::UpdateLinkedBackrefs(int nOp) const
{
    // The visitor is a plain function pointer, which a capturing lambda cannot become, so the
    // record and the operation travel through the context pointer. The struct lives on the stack
    // for the length of the call.
    struct CChange {
        const CEnt* pEnt;
        int nOp;
    } change{this, nOp};
    VisitLinkedRecords(
        [](void* pContext, int nRegister, DWORD nRecord, int nSlot) {
            const CChange& c = *static_cast<const CChange*>(pContext);
            c.pEnt->ChangeBackrefCount(nRegister, nRecord, nSlot, c.nOp);
        },
        &change);
}

void CEnt::MarkLinkingRecordsChanged()
{
    if (m_pOwnerReg == nullptr)
        return;
    for (int i = 0; i < GetBackrefEntryCount(); ++i) {
        const DWORD nEntry = GetBackrefEntry(i);
        if (nEntry == 0)
            continue;
        // An entry whose record cannot be loaded is passed over, so no change is noted for a
        // record that is not there.
        if (m_pOwnerReg->LoadRecord(BackrefRegister(nEntry), BackrefRecord(nEntry)) != nullptr)
            m_pOwnerReg->NoteRecordChanged(BackrefRegister(nEntry), BackrefRecord(nEntry));
    }
}

// Redirects the links that point here to the replacement record, or ends them when it is
// NO_RECORD. If record 4 links to this record 7 and the replacement is 9, record 4 then links to 9
// and 9 gains the back reference. Without a replacement the link is cleared, or the linking record
// is deleted when its link field is required. This record's own list ends empty.
void CEnt::ReplaceLinksTo(DWORD nReplacement)
{
    if (m_pOwnerReg != nullptr) {
        const int nOwnRegister = m_pOwnerReg->GetRegisterPosition();
        for (int i = GetBackrefEntryCount(); i-- > 0;) {
            // Deleting a linking record may change this list; re-read each entry.
            if (i >= GetBackrefEntryCount())
                continue;
            const DWORD nEntry = GetBackrefEntry(i);
            if (nEntry == 0)
                continue;
            const int nRegister = BackrefRegister(nEntry);
            const DWORD nRecord = BackrefRecord(nEntry);
            CEnt* pLinking = m_pOwnerReg->LoadRecord(nRegister, nRecord);
            if (pLinking == nullptr || pLinking->GetConfig() == nullptr)
                continue;
            pLinking->MarkModified();
            const CEntConfig* pConfig = pLinking->GetConfig();
            const EField nLink = pConfig->GetLinkFieldOfSlot(BackrefSlot(nEntry));
            if (nLink == field_none)
                continue;
            if (nReplacement == NO_RECORD && (pConfig->GetFieldFlags(nLink) & FIELDFLAG_REQUIRED)) {
                m_pOwnerReg->DeleteRecord(nRegister, nRecord);
                continue;
            }
            // The link has to point here still; one that has since been moved elsewhere is left
            // alone.
            if (pLinking->GetRefField(nLink) != DWORD(m_nRecordNumber))
                continue;
            // When the linking record is itself the replacement, redirecting would make it link to
            // itself, so its link is cleared instead. Both the register and the number have to
            // agree, as other registers use the same numbers.
            const bool bSelf = nReplacement == nRecord && nRegister == nOwnRegister;
            if (nReplacement == NO_RECORD || bSelf)
                pLinking->SetFieldMissing(nLink);
            else {
                pLinking->SetRefField(nLink, nReplacement);
                // Called on the linking record, so the new entry names that record and not this
                // one. The old entries here need no removal one by one, because the whole list is
                // cleared below.
                pLinking->ChangeBackrefCount(nOwnRegister, nReplacement, BackrefSlot(nEntry), 1);
            }
        }
    }
    m_backrefs.ClearGrowBuffer();
    m_nBackrefCount = 0;
    m_nFreeFrom = 0;
    m_nUsedFrom = 0;
}

// ---- comparing and matching

int CEnt::Compare(const CEnt& other, const CFieldCompareDataArray& keys, int nKeys, int nWhich) const
{
    // A negative nKeys means all keys, and a larger number than there are is cut to the size of
    // the list. The first key that differs decides, and 0 means that all the keys used compared
    // equal.
    const INT_PTR nCount = nKeys < 0 ? keys.GetSize() : std::min<INT_PTR>(nKeys, keys.GetSize());
    for (INT_PTR k = 0; k < nCount; ++k) {
        const CFieldCompareData* pKey = keys.GetAt(k);
        if (pKey == nullptr)
            continue;
        // Link values look through the register at the linked records.
        const int r =
            CompareRecordValues(FindFieldVal(pKey->m_nField, nWhich), other.FindFieldVal(pKey->m_nField, nWhich), pKey,
                                dynamic_cast<CReg*>(m_pOwnerReg), nWhich);
        if (r != 0)
            return r;
    }
    return 0;
}

BOOL CEnt::Matches(const CFieldMatchDataArray& conditions, BOOL bAllOf, int nWhich) const
{
    if (conditions.GetSize() == 0)
        return !bAllOf;
    for (INT_PTR i = 0; i < conditions.GetSize(); ++i) {
        const CFieldMatchData* pCondition = conditions.GetAt(i);
        if (pCondition == nullptr)
            continue;
        const BOOL bHit = FieldValueMatches(FindFieldVal(pCondition->m_nField, nWhich), pCondition,
                                            dynamic_cast<CReg*>(m_pOwnerReg), nWhich);
        if (!bAllOf && bHit)
            return TRUE;
        if (bAllOf && !bHit)
            return FALSE;
    }
    // Reached when no condition settled the matter early: with all-of none failed, so the answer
    // is TRUE, and with any-of none hit, so it is FALSE.
    return bAllOf;
}

CString CEnt::GetFlagFieldLabels(const CFieldArray& fields) const
{
    CString strResult;
    for (INT_PTR i = 0; i < fields.GetSize(); ++i) {
        const EField nField = fields.GetAt(i);
        if (IsFieldMissing(nField) || !GetBOOLField(nField))
            continue;
        CString strLabel =
            m_pOwnerReg != nullptr ? m_pOwnerReg->GetFieldSpecLine(nField, 0) : m_pConfig->GetSpecLine(nField, 0);
        // A label worded as a question loses its mark in the list, so \"Insured?\" is shown as
        // \"Insured\".
        if (!strLabel.IsEmpty() && strLabel[strLabel.GetLength() - 1] == '?')
            strLabel = strLabel.Left(strLabel.GetLength() - 1);
        if (!strResult.IsEmpty())
            strResult += ", ";
        strResult += strLabel;
    }
    return strResult;
}

// ---- checks before a record is stored

namespace {

// The short labels of the fields, joined as a sentence lists them, and " field" or
// " fields".
CString JoinShortLabels(const CEnt& ent, const CFieldArray& fields)
{
    CStringArray labels;
    for (INT_PTR i = 0; i < fields.GetSize(); ++i) {
        const EField nField = fields.GetAt(i);
        labels.Add(ent.GetOwnerRegister() != nullptr ? ent.GetOwnerRegister()->GetFieldSpecLine(nField, 1)
                                                     : ent.GetConfig()->GetSpecLine(nField, 1));
    }
    return JoinWithAnd(labels) + (fields.GetSize() == 1 ? " field" : " fields");
}

} // namespace

// An empty message means that nothing is missing. The optional list is emptied at the start, so it
// never keeps fields from an earlier call, and it is filled only together with the message.
void CEnt::CheckRequiredFields(CString& strMessage, CFieldArray* pMissing) const
{
    strMessage.Empty();
    if (pMissing != nullptr)
        pMissing->RemoveAll();
    if (m_pConfig == nullptr)
        return;
    CFieldArray missing;
    const CFieldArray& required = m_pConfig->m_requiredFields;
    for (INT_PTR i = 0; i < required.GetSize(); ++i) {
        if (IsFieldMissing(required.GetAt(i)))
            missing.Add(required.GetAt(i));
    }
    if (missing.GetSize() == 0)
        return;
    strMessage = "The " + JoinShortLabels(*this, missing) + " must be specified.";
    if (pMissing != nullptr)
        *pMissing = missing;
}

void CEnt::CheckUniqueFields(CString& strMessage, DWORD* pnOther) const
{
    strMessage.Empty();
    if (pnOther != nullptr)
        *pnOther = NO_RECORD;
    CReg* pRegister = dynamic_cast<CReg*>(m_pOwnerReg);
    const CRegIndex* pIndex = pRegister != nullptr ? pRegister->FindIndexByName("d-uniq") : nullptr;
    // The check rests on the index: without it, or when the owner is not a CReg, the message stays
    // empty, which callers read as passed.
    if (pIndex == nullptr || m_pConfig == nullptr)
        return;
    const CFieldArray& unique = m_pConfig->m_uniqueFields;
    CEntMatchData condition;
    AppendUniqueCondition(condition);
    const int nFound = pIndex->FindFirstMatch(condition, 0, DWORD(m_nRecordNumber), 0);
    if (nFound < 0)
        return;
    // The search gives a position in the index, not a record number, so it has to be translated
    // before it is reported or used to fetch the name.
    const DWORD nOther = pIndex->GetEntNo(nFound);
    if (pnOther != nullptr)
        *pnOther = nOther;
    strMessage = "The " + JoinShortLabels(*this, unique) + " must be unique" + ". There is another " +
                 m_pConfig->m_strSingular + " ('" + pRegister->GetRecordName(nOther) + "') that matches " +
                 (unique.GetSize() == 1 ? "this field." : "these fields.");
    if (!m_pConfig->GetUniqueMessage().IsEmpty())
        strMessage += "\n\n" + ExpandTermsText(m_pConfig->GetUniqueMessage());
}

void CEnt::AppendUniqueCondition(CEntMatchData& condition) const
{
    if (m_pConfig == nullptr)
        return;
    const CFieldArray& unique = m_pConfig->m_uniqueFields;
    for (INT_PTR i = 0; i < unique.GetSize(); ++i) {
        // GetFieldVal makes a value object where there is none, so a unique field that was never
        // filled is still asked for its condition instead of being dropped from the search.
        if (const CFieldVal* pValue = const_cast<CEnt*>(this)->GetFieldVal(unique.GetAt(i)))
            pValue->AppendEqualsCondition(condition);
    }
}

// Empty text lets the record through. Uniqueness is looked at only once the required fields are
// filled, so the user gets one message at a time.
CString CEnt::ValidateBeforeInsert()
{
    CString strMessage;
    CheckRequiredFields(strMessage);
    if (strMessage.IsEmpty())
        CheckUniqueFields(strMessage);
    return strMessage;
}

// Clears the text fields that have a setting for the occasion, except those in the keep list.
// ApplyTextFieldSettings fills only missing fields, so clearing first is what lets it replace text
// already there.
void CEnt::ClearOccasionFields(const CFieldArray& keep, int nOccasion)
{
    CReg* pRegister = dynamic_cast<CReg*>(m_pOwnerReg);
    if (pRegister == nullptr)
        return;
    CFieldArray fields;
    pRegister->GetTextFieldsWithSettingFor(nOccasion, fields);
    for (INT_PTR i = 0; i < fields.GetSize(); ++i) {
        const EField nField = fields.GetAt(i);
        if (keep.Find(nField) < 0 && HasField(nField) && !IsFieldMissing(nField))
            SetFieldMissing(nField);
    }
}

BOOL CEnt::ApplyTextFieldSettings(int nOccasion)
{
    CReg* pRegister = dynamic_cast<CReg*>(m_pOwnerReg);
    if (pRegister == nullptr)
        return FALSE;
    CFieldArray fields;
    pRegister->GetTextFieldsWithSettingFor(nOccasion, fields);
    BOOL bSet = FALSE;
    for (INT_PTR i = 0; i < fields.GetSize(); ++i) {
        const EField nField = fields.GetAt(i);
        // Only missing fields receive the preset text, so text already entered is not overwritten.
        if (HasField(nField) && IsFieldMissing(nField)) {
            SetTextField(nField, pRegister->GetTextFieldSettings(nField).m_strText);
            bSet = TRUE;
        }
    }
    return bSet;
}

// Values already in the list win, even ones not set, since only the presence of the field is
// tested. As added clones are seen by the later searches, the first of several values for one
// field in the other list is the one taken.
void MergeMissingFieldVals(CFieldValArray& list, const CFieldValArray& other)
{
    for (INT_PTR i = 0; i < other.GetSize(); ++i) {
        const CFieldVal* pValue = other.GetAt(i);
        if (pValue != nullptr && list.FindByField(pValue->m_nField) == nullptr)
            list.Add(static_cast<CFieldVal*>(pValue->Clone()));
    }
}

// Expects title, forename and surname separated by carets; text without a caret becomes the title,
// and parts after the third are ignored. The outputs are emptied before the text is read, so the
// text must not be the buffer of one of them.
void SplitFullName(LPCTSTR pszText, CString& strTitle, CString& strForename, CString& strSurname)
{
    strTitle.Empty();
    strForename.Empty();
    strSurname.Empty();
    if (pszText == nullptr || *pszText == '\0')
        return;
    CStringArray parts;
    // Empty parts are kept so that the positions hold: \"Mr^^Smith\" gives an empty forename and
    // the surname Smith, where dropping the empty part would make Smith the forename.
    SplitString(pszText, &parts, "^", SPLIT_KEEPEMPTY);
    if (parts.GetSize() > 0)
        strTitle = parts.GetAt(0);
    if (parts.GetSize() > 1)
        strForename = parts.GetAt(1);
    if (parts.GetSize() > 2)
        strSurname = parts.GetAt(2);
}
