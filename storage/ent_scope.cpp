/*
 * Walks the records of a scope, whatever their source, as plain record numbers. A Set method picks
 * the kind and stores the record number or a pointer to the source, which the scope does not own
 * and which must outlive the walk. First resets the cursor for that kind, and Next moves it on
 * until kEnd comes back. The cursors live in the scope, so it runs one walk at a time.
 */
#include "storage/ent_scope.h"

#include "storage/reg.h"
#include "storage/reg_index.h"
#include "storage/reg_map.h"

namespace {

constexpr DWORD kEnd = 0x100000;

} // namespace

void CEntScope::SetOneRecord(CReg* pRegister, DWORD nRecord)
{
    m_pRegister = pRegister;
    m_nRecord = nRecord;
    m_nKind = KIND_ONE_RECORD;
}

void CEntScope::SetIndex(CReg* pRegister, const CRegIndex* pIndex)
{
    m_pRegister = pRegister;
    m_pIndex = pIndex;
    m_nKind = KIND_INDEX;
}

void CEntScope::SetAllRecords(CReg* pRegister)
{
    m_pRegister = pRegister;
    m_nKind = KIND_ALL_RECORDS;
}

void CEntScope::SetRecordSet(CReg* pRegister, CRegMap* pSet)
{
    m_pRegister = pRegister;
    m_pSet = pSet;
    m_nKind = KIND_RECORD_SET;
}

void CEntScope::SetRecordList(CReg* pRegister, const CDWordArray* pList)
{
    m_pRegister = pRegister;
    m_pList = pList;
    m_nKind = KIND_RECORD_LIST;
}

int CEntScope::GetCount() const
{
    switch (m_nKind) {
        case KIND_ONE_RECORD: return 1;
        case KIND_INDEX: return m_pIndex != nullptr ? m_pIndex->GetCount() : 0;
        case KIND_ALL_RECORDS: return m_pRegister != nullptr ? m_pRegister->GetAllocationMap().GetCount() : 0;
        case KIND_RECORD_SET: return m_pSet != nullptr ? m_pSet->GetCount() : 0;
        case KIND_RECORD_LIST: return m_pList != nullptr ? int(m_pList->GetSize()) : 0;
        default: return 0;
    }
}

DWORD CEntScope::First(BOOL bBackwards)
{
    m_bBackwards = bBackwards;
    switch (m_nKind) {
        // Next has no case for this kind and returns kEnd, so the walk gives the record once.
        case KIND_ONE_RECORD: return m_nRecord;
        case KIND_INDEX:
            // Five entries start a backward walk at 4, and it ends when the position reaches -1.
            // An empty index starts at -1 and ends at once. Only this kind heeds bBackwards.
            m_nIndexPosition = bBackwards && m_pIndex != nullptr ? m_pIndex->GetCount() - 1 : 0;
            return Next();
        case KIND_ALL_RECORDS:
        case KIND_RECORD_SET:
            m_pWalkedSet = m_nKind == KIND_ALL_RECORDS
                               ? (m_pRegister != nullptr ? &m_pRegister->GetAllocationMap() : nullptr)
                               : m_pSet;
            m_nSetCursor = 0;
            return Next();
        case KIND_RECORD_LIST: m_nListPosition = 0; return Next();
        default: return kEnd;
    }
}

DWORD CEntScope::Next()
{
    switch (m_nKind) {
        case KIND_INDEX:
            if (m_pIndex == nullptr)
                return kEnd;
            if (m_bBackwards)
                return m_nIndexPosition >= 0 && m_nIndexPosition < m_pIndex->GetCount()
                           ? m_pIndex->GetEntNo(m_nIndexPosition--)
                           : kEnd;
            return m_nIndexPosition < m_pIndex->GetCount() ? m_pIndex->GetEntNo(m_nIndexPosition++) : kEnd;
        case KIND_RECORD_LIST:
            // Numbers come in list order, repeats included.
            return m_pList != nullptr && m_nListPosition < m_pList->GetSize() ? (*m_pList)[m_nListPosition++] : kEnd;
        case KIND_ALL_RECORDS:
        case KIND_RECORD_SET: {
            if (m_pWalkedSet == nullptr || m_nSetCursor >= kEnd)
                return kEnd;
            const DWORD n = m_pWalkedSet->FindNextSet(m_nSetCursor);
            // For records 3 and 7 the cursor goes 0, 4, 8, and the search from 8 finds nothing.
            // After 0xFFFFF it equals kEnd, which ends the walk without another search.
            m_nSetCursor = n < kEnd ? n + 1 : kEnd;
            return n;
        }
        default: return kEnd;
    }
}
