// CReadBinaryResourceFile: a read-only file over a chain of RCDATA resources.
//
// The index resource holds a 16-bit chunk count n, then per chunk a 16-bit
// length and a 16-bit resource id; the file's content is the first "length"
// bytes of each chunk in index order. One chunk is loaded at a time.
#pragma once

#include "platform/core/core.h"

class CReadBinaryResourceFile : public CFile {
public:
    CReadBinaryResourceFile() = default;
    ~CReadBinaryResourceFile() override;

    // TRUE when the index and every chunk it names are usable.
    BOOL Open(HINSTANCE module, UINT indexId);
    // Not a file of the file system: opening a path always fails.
    BOOL Open(LPCTSTR, UINT, CFileException* = nullptr) override { return FALSE; }
    UINT Read(void* buffer, UINT count) override;
    // From the start or the current position; a position outside
    // [0, length) is refused with -1 and the position stays.
    ULONGLONG Seek(LONGLONG offset, UINT from) override;
    ULONGLONG GetLength() const override { return m_nLength; }
    ULONGLONG GetPosition() const override { return m_nPosition; }
    void Close() override;

private:
    BOOL LoadChunk(int index);
    void FreeChunk();

    DWORD m_nLength = 0;
    DWORD m_nPosition = 0;
    int m_nLoadedId = -1;
    DWORD m_nLoadedLength = 0;
    const BYTE* m_pLoaded = nullptr;
    HGLOBAL m_hLoaded = nullptr;
    CWordArray m_aIds;
    HINSTANCE m_hModule = nullptr;
    CWordArray m_aLengths;
};
