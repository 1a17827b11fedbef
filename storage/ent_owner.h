// What a record needs of the register that owns it and, through the register, of
// the document's other registers: loading and deleting linked records, noting
// changed records, marking a record's cluster modified and reading spec lines with
// the register's overrides. The register implements it.
#pragma once

#include "platform/core/afx.h"

class CEnt;
enum EField : int;

class CEntOwner {
public:
    virtual ~CEntOwner() = default;

    // Position of this register in the document (0 contacts, 1 animals).
    virtual int GetRegisterPosition() const = 0;
    // A record of the register at that position, loaded; null when there is none.
    virtual CEnt* LoadRecord(int nRegisterPosition, DWORD nRecord) = 0;
    // Deletes a record of the register at that position, with no replacement.
    virtual void DeleteRecord(int nRegisterPosition, DWORD nRecord) = 0;
    // Adds the record to its register's set of changed records when not there yet.
    virtual void NoteRecordChanged(int nRegisterPosition, DWORD nRecord) = 0;
    // Sets the record's bit in its cluster's modified mask.
    virtual void MarkRecordModified(CEnt* pEnt) = 0;
    // A spec line of a field, with the register's overrides.
    virtual CString GetFieldSpecLine(EField nField, int nLine) const = 0;
};
