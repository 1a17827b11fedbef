/*
 * Reads one field of one record and holds the result until the next fetch or the getter's end.
 * Fetch drops the previous value, then picks a source: the packed bytes, a record pinned in the
 * read scope, or the loaded record object. The owned flag and the pinned slot tell Release how the
 * held value must be given up. GetValueOr and GetTextOr convert what is held, or fall back to the
 * caller's default.
 */
#include "storage/reg_field_val_getter.h"

#include "fields/backref_field_val.h"
#include "fields/bool_field_val.h"
#include "fields/currency_field_val.h"
#include "fields/date_field_val.h"
#include "fields/ent_config.h"
#include "fields/int_field_val.h"
#include "fields/ref_field_val.h"
#include "fields/text_field_val.h"
#include "fields/time_of_day_field_val.h"
#include "storage/ent.h"
#include "storage/record_read_scope.h"
#include "storage/reg.h"
#include "storage/reg_errors.h"

CRegFieldValGetter::~CRegFieldValGetter() { Release(); }

void CRegFieldValGetter::Release()
{
    // Only a value made for this getter is deleted; a borrowed one belongs to its record object.
    if (m_bOwned)
        delete m_pValue;
    m_pValue = nullptr;
    m_bOwned = FALSE;
    // A value lent by the read scope lives in the pinned record, so the pin ends only after the
    // pointer is dropped.
    if (m_pScope != nullptr)
        m_pScope->Unpin(m_nPinnedSlot);
    m_pScope = nullptr;
    m_nPinnedSlot = -1;
}

const CFieldVal* CRegFieldValGetter::Fetch(CReg* pRegister, DWORD nRecord, EField nField, int nWhich)
{
    Release();
    const CEntConfig* pConfig = pRegister->GetConfig();
    const BOOL bBackref = pConfig != nullptr && pConfig->m_backrefFields.Find(nField) >= 0;
    CDWordArray slots;
    if (bBackref && pRegister->GetPrototype() != nullptr)
        pRegister->GetPrototype()->GetBackrefSources(nField, slots);
    // Only current values of an allocated record not yet in memory are read without loading it;
    // other cases go through GetEnt below.
    if (nWhich == 0 && pRegister->PeekEnt(nRecord) == nullptr && pRegister->IsAllocated(nRecord)) {
        // Set ahead for the paths that make a value; FetchFromReadScope turns it back to FALSE
        // when it lends one.
        m_bOwned = TRUE;
        if (bBackref) {
            const int n = pRegister->CountBackrefs(nRecord, slots);
            // A negative count is stored as 0.
            m_pValue = new CBackrefFieldVal(nField, n < 0 ? 0 : n);
            const_cast<CFieldVal*>(m_pValue)->m_bNotSet = FALSE;
            return m_pValue;
        }
        if (FetchFromReadScope(pRegister, nRecord, nField))
            return m_pValue;
        m_pValue = pRegister->ReadPackedField(nRecord, nField);
        // An unreadable field marks the record damaged, and a new value from the configuration
        // stands in; without a configuration the result is null.
        if (m_pValue == nullptr) {
            pRegister->NoteDamaged(nRecord, DATA_CORRUPTION_UNPACKING_FIELD);
            m_pValue = pConfig != nullptr ? pConfig->NewFieldVal(nField) : nullptr;
        }
        return m_pValue;
    }
    CEnt* pEnt = pRegister->GetEnt(nRecord);
    if (bBackref) {
        m_bOwned = TRUE;
        CBackrefFieldVal* p = new CBackrefFieldVal(nField, pEnt != nullptr ? pEnt->CountBackrefsFromFields(slots) : 0);
        p->m_bNotSet = FALSE;
        m_pValue = p;
        return m_pValue;
    }
    const CFieldVal* pValue = pEnt != nullptr ? pEnt->FindFieldVal(nField, nWhich) : nullptr;
    if (pValue != nullptr) {
        m_pValue = pValue;
        m_bOwned = FALSE;
        return m_pValue;
    }
    // With no record or no stored value, the caller gets a new value that this getter must delete.
    m_bOwned = TRUE;
    m_pValue = pConfig != nullptr ? pConfig->NewFieldVal(nField) : nullptr;
    return m_pValue;
}

BOOL CRegFieldValGetter::FetchFromReadScope(CReg* pRegister, DWORD nRecord, EField nField)
{
    CRecordReadScope* pScope = pRegister->GetReadScope();
    const CEntConfig* pConfig = pRegister->GetConfig();
    if (pScope == nullptr || pConfig == nullptr || pConfig->GetFieldSlot(nField) < 0)
        return FALSE;
    int nSlot = -1;
    const CEnt* pEnt = pScope->Pin(nRecord, nSlot);
    // A field the record's bytes never set has no value object: the single read answers.
    const CFieldVal* pValue = pEnt != nullptr ? pEnt->FindFieldVal(nField) : nullptr;
    if (pValue == nullptr) {
        // Nothing is held on this path, so the slot is given back at once and Fetch goes on to
        // ReadPackedField.
        pScope->Unpin(nSlot);
        return FALSE;
    }
    m_pValue = pValue;
    m_bOwned = FALSE;
    m_pScope = pScope;
    m_nPinnedSlot = nSlot;
    return TRUE;
}

int CRegFieldValGetter::GetValueOr(int nDefault) const
{
    if (m_pValue == nullptr || m_pValue->IsNotSet())
        return nDefault;
    if (auto p = dynamic_cast<const CIntFieldVal*>(m_pValue))
        return p->m_value;
    if (auto p = dynamic_cast<const CBOOLFieldVal*>(m_pValue))
        return p->m_value;
    if (auto p = dynamic_cast<const CRefFieldVal*>(m_pValue))
        return int(p->m_value);
    if (auto p = dynamic_cast<const CTimeOfDayFieldVal*>(m_pValue))
        return p->m_value.m_nMinutes;
    if (auto p = dynamic_cast<const CCurrencyFieldVal*>(m_pValue))
        return int(p->m_value.m_dwPacked);
    if (auto p = dynamic_cast<const CBackrefFieldVal*>(m_pValue))
        return p->m_nCount;
    // Dates become numbers that keep calendar order: 15 March 2024 gives 20240000 + 300 + 15 =
    // 20240315.
    if (auto p = dynamic_cast<const CDateFieldVal*>(m_pValue))
        return p->m_value.m_nYear * 10000 + p->m_value.m_nMonth * 100 + p->m_value.m_nDay;
    return nDefault;
}

CString CRegFieldValGetter::GetTextOr(LPCTSTR pszDefault) const
{
    if (m_pValue != nullptr && m_pValue->IsSet()) {
        if (auto p = dynamic_cast<const CTextFieldVal*>(m_pValue))
            return p->m_value;
        return m_pValue->GetText();
    }
    // A null default gives an empty string.
    return pszDefault != nullptr ? CString(pszDefault) : CString();
}
