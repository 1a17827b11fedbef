// The per-register object in which a record type keeps what it derives from all its
// records; the register writes it after its other sections and tells it about every
// change of its records. The record types derive their own.
//
// Stored form of the base: BYTE 0xA4, BYTE version 0, WORD 0 (the checksum of an empty
// checksum scope).
#pragma once

#include "platform/core/afx.h"

class CConsistencyCheckList;
class CReg;
struct CSimilaritySignature;
class CSmartEntNoArray;
class CItemVector;
class CInconsistencyReport;
class CProgressReport;
class CSignedDWordVector;
class CSignedByteVector;

class CRegTransientState : public CObject {
    DECLARE_DYNAMIC(CRegTransientState)
public:
    explicit CRegTransientState(CReg* pRegister);
    ~CRegTransientState() override;

    void Serialize(CArchive& ar) override;
    virtual void OnChangeBegin(int nChangeKind);
    virtual void OnChangeReverted(const CSmartEntNoArray& added, const CSmartEntNoArray& updated);
    virtual void OnChangeCommitted(int nChangeKind, const CSmartEntNoArray& added, const CSmartEntNoArray& updated);
    virtual void OnRecordsChanged(int nChangeKind, const CSmartEntNoArray& added, const CSmartEntNoArray& updated);
    virtual void ClearModified();
    virtual void OnRecordAdded(DWORD nRecord);
    virtual void OnRecordUpdated(DWORD nRecord);
    virtual void OnBeforeDelete(DWORD nRecord);
    virtual void OnAfterDelete(DWORD nRecord);
    virtual void OnIdle();
    virtual void ResetVectors(CItemVector& first, CItemVector& second, int& nCount);
    virtual void RebuildDerivedData();
    // The checks of the record type that the user may choose (none in the base).
    virtual void AddConsistencyChecks(CConsistencyCheckList& checks);
    virtual int CountCheckSteps(DWORD dwCheckFlags);
    // FALSE ends the run (the user cancelled the progress window).
    virtual BOOL ValidateLinks(CProgressReport* pProgress, DWORD dwCheckFlags, CInconsistencyReport& report);
    virtual void BuildLinkageTable();
    // The records that resemble the given one, best first, with their scores in percent;
    // nStoppedAtLimit is 1 when more were found than kept. The base finds none.
    virtual void SimilaritySearch(DWORD nRecord, CSignedDWordVector& records, CSignedByteVector& scores,
                                  int& nStoppedAtLimit);

    // The similarity signature of a record's name (field 34): pBuffer filled with it, or
    // the one the record type keeps; null when the name gives none. The base computes it
    // each time.
    virtual const CSimilaritySignature* GetNameSignature(DWORD nRecord, CSimilaritySignature* pBuffer);

    CReg* GetRegister() const { return m_pRegister; }
    // The state now belongs to this register (a register's contents exchanged).
    void SetRegister(CReg* pRegister) { m_pRegister = pRegister; }
    BOOL IsModified() const { return m_bModified; }

protected:
    CReg* m_pRegister;
    BOOL m_bModified;
};
