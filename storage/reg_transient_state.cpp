/*
 * Supplies the plain behaviour of a register's transient state: a stored section without contents,
 * a modified flag and hooks that do nothing until a record type overrides them. Beginning a change
 * sets the flag; reverting it or calling ClearModified resets it. The one piece of derived data
 * given out here is the name signature, computed afresh from the register on each call.
 */
#include "storage/reg_transient_state.h"

#include "fields/field_ids.h"
#include "fields/similarity_signature.h"

#include "foundation/progress_report.h"
#include "foundation/prompt_exception.h"
#include "storage/archive_checksum.h"
#include "storage/item_vector.h"
#include "storage/reg.h"
#include "storage/reg_errors.h"

IMPLEMENT_DYNAMIC(CRegTransientState, CObject)


CRegTransientState::CRegTransientState(CReg* pRegister) : m_pRegister(pRegister), m_bModified(FALSE) {}

CRegTransientState::~CRegTransientState() = default;

void CRegTransientState::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ArWriteByte(ar, 0xA4);
        ArWriteByte(ar, 0);
        // Closing the scope with nothing written inside puts out the zero checksum that the
        // loading branch reads back as a WORD.
        CChecksumScopeGuard scope(ar);
        scope.Close();
        return;
    }
    // The marker is read before the version, so data of another kind is reported differently from
    // an unsupported version.
    if (ArReadByte(ar) != 0xA4)
        ThrowPromptException(IDS_TRANSIENT_STATE_EXPECTED, 1);
    if (ArReadByte(ar) != 0)
        ThrowPromptException(IDS_UNSUPPORTED_TRANSIENT_STATE, 2);
    if (ArReadWord(ar) != 0)
        AfxThrowArchiveException(CArchiveException::genericException);
}

void CRegTransientState::OnChangeBegin(int) { m_bModified = TRUE; }

void CRegTransientState::OnChangeReverted(const CSmartEntNoArray&, const CSmartEntNoArray&) { m_bModified = FALSE; }

// A commit leaves the modified flag set; it stays so until ClearModified or a reverted change.
void CRegTransientState::OnChangeCommitted(int, const CSmartEntNoArray&, const CSmartEntNoArray&) {}

void CRegTransientState::OnRecordsChanged(int, const CSmartEntNoArray&, const CSmartEntNoArray&) {}

void CRegTransientState::ClearModified() { m_bModified = FALSE; }

void CRegTransientState::OnRecordAdded(DWORD) {}

void CRegTransientState::OnRecordUpdated(DWORD) {}

void CRegTransientState::OnBeforeDelete(DWORD) {}

void CRegTransientState::OnAfterDelete(DWORD) {}

void CRegTransientState::OnIdle() {}

// Empties both vectors and zeroes the count that goes with them. Each vector's own item and page
// sizes are handed back to Resize, so only the number of items changes.
void CRegTransientState::ResetVectors(CItemVector& first, CItemVector& second, int& nCount)
{
    first.Resize(first.GetItemSize(), 0, first.GetPageSize(), FALSE);
    second.Resize(second.GetItemSize(), 0, second.GetPageSize(), FALSE);
    nCount = 0;
}

void CRegTransientState::RebuildDerivedData() {}

void CRegTransientState::AddConsistencyChecks(CConsistencyCheckList&) {}

int CRegTransientState::CountCheckSteps(DWORD)
{
    if (m_pRegister != nullptr)
        m_pRegister->GetAllocationMap().GetCount();
    return 0;
}

// Checks nothing; a Cancel pressed in the progress window meanwhile ends the run.
BOOL CRegTransientState::ValidateLinks(CProgressReport* pProgress, DWORD, CInconsistencyReport&)
{
    // Without a progress window nobody can cancel, so the run goes on.
    if (pProgress == nullptr)
        return TRUE;
    // Messages are handled first, so that a click already waiting counts in the answer.
    pProgress->PumpMessages();
    return !pProgress->IsCancelled();
}

void CRegTransientState::BuildLinkageTable() {}

// Both vectors are emptied even though nothing is searched, so a caller that reuses them does not
// take an earlier search's records for new ones.
void CRegTransientState::SimilaritySearch(DWORD, CSignedDWordVector& records, CSignedByteVector& scores,
                                          int& nStoppedAtLimit)
{
    records.Resize(records.GetItemSize(), 0, records.GetPageSize(), TRUE);
    scores.Resize(scores.GetItemSize(), 0, scores.GetPageSize(), TRUE);
    nStoppedAtLimit = 0;
}

// Reads the name through the register's GetFieldText, so a name changed in memory is the one that
// counts. The result is the caller's own buffer and holds until that buffer is filled again.
const CSimilaritySignature* CRegTransientState::GetNameSignature(DWORD nRecord, CSimilaritySignature* pBuffer)
{
    if (m_pRegister == nullptr || pBuffer == nullptr)
        return nullptr;
    return ComputeSimilaritySignature(*pBuffer, m_pRegister->GetFieldText(nRecord, a_str_name)) ? pBuffer : nullptr;
}
