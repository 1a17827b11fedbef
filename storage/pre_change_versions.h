// The pre-change versions of the records updated in one change period of a register:
// the record objects they had before their first edit in the period, kept in memory up
// to the record cache limit and beyond it packed into the document's paging file, to
// be read back once when the period ends.
//
// Paged version (little-endian, appended at the end of the paging file; its offset is
// kept in writing order):
//   DWORD record number, DWORD back-reference count,
//   DWORD head length, DWORD field part length,
//   head        the back-reference list as 32-bit words (head length bytes),
//   field part  the packed field part of storage/packed_record.h.
// A version whose write failed leaves no offset behind: nothing refers to its bytes.
#pragma once

#include "platform/core/afx.h"

#include <vector>

class CEnt;
class CFile;
class CReg;

// Outcome of a page-out or read-back, numbered as the program's paging errors.
enum : int {
    PAGING_OK = 0,
    PAGING_WRITE_HEADER = 1,
    PAGING_WRITE_BODY = 2,
    PAGING_COMMIT_HEADER = 4,
    PAGING_COMMIT_LIST = 5,
    PAGING_COMMIT_FIELDS = 6,
    PAGING_REVERT_HEADER = 7,
    PAGING_REVERT_LIST = 8,
    PAGING_REVERT_FIELDS = 9,
    // The field part was read but does not unpack (6a in commit, 9a in revert).
    PAGING_COMMIT_UNPACK = 106,
    PAGING_REVERT_UNPACK = 109,
};

// The program's text of a paging outcome ("paging error[1]" ...).
CString GetPagingErrorText(int nError);

class CPreChangeVersions {
public:
    CPreChangeVersions() = default;
    ~CPreChangeVersions();
    CPreChangeVersions(const CPreChangeVersions&) = delete;
    CPreChangeVersions& operator=(const CPreChangeVersions&) = delete;

    int GetInMemoryCount() const { return int(m_inMemory.size()); }
    int GetPagedCount() const { return int(m_paged.size()); }
    CEnt* GetInMemory(int i) const { return m_inMemory[size_t(i)]; }

    // Keeps the version in memory (owned from now on).
    void Keep(CEnt* pVersion) { m_inMemory.push_back(pVersion); }
    // Appends the version to the paging file (null: the file could not be made):
    // PAGING_OK, PAGING_WRITE_HEADER or PAGING_WRITE_BODY. The caller still owns it.
    int PageOut(CFile* pFile, const CEnt& version, const CReg& reg);
    // The same for a version given in its packed form, as its cluster stores it: the
    // back-reference words (nHeadLength bytes, without the count word before them) and
    // the field part, which has been unpacked once already.
    int PageOutPacked(CFile* pFile, DWORD nRecord, const BYTE* pHead, int nHeadLength, const BYTE* pFields,
                      int nFieldLength);
    // Reads paged version i back as a new record object of the register's class (the
    // caller owns it); null with the outcome in nError when it cannot (bCommit selects
    // the commit or the revert numbering).
    // With bLinksOnly (a commit, which needs only the version's back references and
    // links), a version paged from its packed form that reads back with the very bytes it
    // was written with would unpack as it did before: only its link fields are unpacked.
    // Any other version is unpacked in full.
    // With pInto the version is read into that record of the register's class instead,
    // in place of its earlier values and back references, and pInto is answered (a
    // commit reads every version into one record); it is left half read on a failure.
    CEnt* ReadPaged(CFile* pFile, int i, CReg& reg, BOOL bCommit, int& nError, BOOL bLinksOnly = FALSE,
                    CEnt* pInto = nullptr) const;

    // Deletes the in-memory versions, or only forgets them (they are back in their
    // clusters).
    void DropInMemory(BOOL bDelete);
    void DropPaged() { m_paged.clear(); }
    void Clear();

private:
    // Where a paged version begins; for one paged from its packed form, its lengths and a
    // hash of its bytes, to know them again when they are read back.
    struct CPagedVersion {
        ULONGLONG nAt;
        BOOL bUnpackedBefore;
        DWORD nHeadLength;
        DWORD nFieldLength;
        size_t nBodyHash;
    };

    int Append(CFile* pFile, DWORD nRecord, DWORD nBackrefCount, const BYTE* pHead, int nHeadLength,
               const BYTE* pFields, int nFieldLength, BOOL bUnpackedBefore);

    std::vector<CEnt*> m_inMemory;
    std::vector<CPagedVersion> m_paged;
};
