// The document's paging file of pre-change record versions: a temporary binary file read
// and written through buffers of its own, as a stdio stream is, so that paging out
// thousands of small versions and reading them back in order costs a few system calls
// instead of three for each. Writes wait in memory until the buffer is full or the file
// is read, seeks or closes; a write that then fails throws from that call, and the
// versions whose bytes it held are read back as damaged (the register recovers them from
// memory). Reads fill a buffer from the file, so that versions read in writing order come
// from memory.
#pragma once

#include "platform/core/file.h"

#include <vector>

class CPagingFile : public CFile {
public:
    CPagingFile() = default;
    ~CPagingFile() override;

    BOOL Open(LPCTSTR fileName, UINT openFlags, CFileException* error = nullptr) override;
    UINT Read(void* buffer, UINT count) override;
    void Write(const void* buffer, UINT count) override;
    ULONGLONG Seek(LONGLONG offset, UINT from) override;
    ULONGLONG GetLength() const override;
    void SetLength(ULONGLONG newLength) override;
    ULONGLONG GetPosition() const override;
    void Flush() override;
    void Close() override;
    void Abort() override;

    static constexpr size_t BUFFER_BYTES = 256 * 1024;

private:
    // Writes what waits; the waiting bytes are dropped whatever happens.
    void WriteWaiting();
    void DropBuffers();

    ULONGLONG m_nPosition = 0;
    ULONGLONG m_nLength = 0;
    // Bytes written but not yet in the file, from m_nWaitingAt on.
    std::vector<BYTE> m_waiting;
    ULONGLONG m_nWaitingAt = 0;
    // Bytes read ahead, from m_nReadAt on.
    std::vector<BYTE> m_readAhead;
    ULONGLONG m_nReadAt = 0;
};
