// Running 16-bit checksum of the archive and its nested checksum scopes.
//
// While a scope is open every byte written or read through these helpers updates the
// checksum c to T[(c ^ byte) & 0xFF] ^ (c >> 8). Single bytes and raw blocks feed their
// bytes in storage order; 16-bit and 32-bit integers feed their bytes most significant
// first, although the archive itself stores them little-endian. Opening a scope saves
// the running checksum and restarts it at 0; closing restores the saved value, so bytes
// inside an inner scope do not count towards the outer one.
//
// Every block of the storage engine writes and reads its contents through the Ar*
// helpers below so that the checksum sees exactly the bytes of the file.
#pragma once

#include "platform/core/win_types.h"

class CArchive;

// The archive's 256-entry checksum table (linear: T[x ^ y] == T[x] ^ T[y]).
WORD ArchiveChecksumTableEntry(BYTE nIndex);

// Pure checksum arithmetic, usable without an archive.
WORD ChecksumFeedByte(WORD nChecksum, BYTE nByte);
WORD ChecksumFeedBytes(WORD nChecksum, const void* pData, size_t nBytes);
WORD ChecksumFeedWord(WORD nChecksum, WORD nValue);   // most significant byte first
WORD ChecksumFeedDWord(WORD nChecksum, DWORD nValue); // most significant byte first

// Opens a scope on the archive: pushes the running checksum, restarts it at 0.
void ArchiveOpenChecksumScope(CArchive& ar);

// Closes the innermost scope and answers the checksum it took. When storing, the
// checksum is then written as a 16-bit value (outside the closed scope).
WORD ArchiveCloseChecksumScope(CArchive& ar);

// Closes the innermost scope of a loading archive, reads the stored 16-bit checksum
// and compares; a mismatch throws the prompt exception (nMessageId, nCode).
void ArchiveCloseChecksumScopeAndVerify(CArchive& ar, UINT nMessageId, int nCode);

// Current nesting depth (0: no scope open) and running checksum of the archive.
int ArchiveChecksumDepth(const CArchive& ar);
WORD ArchiveRunningChecksum(const CArchive& ar);

// Forgets the archive's checksum state (scopes left open by an exception).
void ArchiveResetChecksum(const CArchive& ar);

// Reading and writing through the archive, feeding the running checksum.
void ArWriteByte(CArchive& ar, BYTE nValue);
void ArWriteWord(CArchive& ar, WORD nValue);
void ArWriteDWord(CArchive& ar, DWORD nValue);
void ArWriteBytes(CArchive& ar, const void* pData, UINT nBytes);
BYTE ArReadByte(CArchive& ar);
WORD ArReadWord(CArchive& ar);
DWORD ArReadDWord(CArchive& ar);
// Reads up to nBytes and answers how many arrived (fewer at the end of the file).
UINT ArReadBytes(CArchive& ar, void* pData, UINT nBytes);

// Progress counter of a storing archive. Adding a byte count does nothing while
// loading; while storing it only accumulates the count until a total is set, and
// afterwards advances the position and reports it through the archive's SetProgress
// each time the position leaves the current reporting window (a hundredth of the total).
void ArchiveAddProgress(CArchive& ar, UINT64 nBytes);
UINT64 ArchiveGetProgress(const CArchive& ar);
// Sets the total (0: none) and restarts the position at 0.
void ArchiveSetProgressTotal(CArchive& ar, UINT64 nTotal);

// Keeps scopes balanced when an exception leaves a block half read or written: the
// destructor drops a scope that was not closed.
class CChecksumScopeGuard {
public:
    explicit CChecksumScopeGuard(CArchive& ar);
    ~CChecksumScopeGuard();
    CChecksumScopeGuard(const CChecksumScopeGuard&) = delete;
    CChecksumScopeGuard& operator=(const CChecksumScopeGuard&) = delete;

    WORD Close();                                    // storing: writes the checksum
    void CloseAndVerify(UINT nMessageId, int nCode); // loading

private:
    CArchive& m_ar;
    bool m_bOpen;
};
