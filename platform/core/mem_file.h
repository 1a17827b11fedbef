// CMemFile: a file in memory that grows as it is written.
#pragma once

#include "platform/core/file.h"

class CMemFile : public CFile {
    DECLARE_DYNAMIC(CMemFile)
public:
    // growBytes: the step by which the block grows (rounded up to it).
    explicit CMemFile(UINT growBytes = 1024);
    // Works on the caller's block; with growBytes 0 it cannot grow beyond size.
    CMemFile(BYTE* buffer, UINT size, UINT growBytes = 0);
    ~CMemFile() override;

    // Takes over the caller's block (the caller still owns it; see Detach).
    void Attach(BYTE* buffer, UINT size, UINT growBytes = 0);
    // Hands out the block (allocated with malloc when this file grew it; free
    // it with free()) and leaves the file empty.
    BYTE* Detach();

    UINT Read(void* buffer, UINT count) override;
    void Write(const void* buffer, UINT count) override;
    ULONGLONG Seek(LONGLONG offset, UINT from) override;
    ULONGLONG GetLength() const override { return m_nFileSize; }
    void SetLength(ULONGLONG newLength) override;
    ULONGLONG GetPosition() const override { return m_nPosition; }
    void Flush() override {}
    void Close() override;
    void Abort() override { Close(); }
    // The bytes written so far (valid until the next write).
    const BYTE* GetData() const { return m_lpBuffer; }

protected:
    void GrowFile(ULONGLONG newSize);
    void FreeBuffer();

    UINT m_nGrowBytes;
    ULONGLONG m_nPosition;
    ULONGLONG m_nBufferSize;
    ULONGLONG m_nFileSize;
    BYTE* m_lpBuffer;
    BOOL m_bAutoDelete; // the block is ours to free
};
