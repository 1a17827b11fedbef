// CBufferedOutputFile: a text-mode file for writing that collects what is written and
// hands it to the file in large blocks, so that a file written line by line costs one
// system call per block rather than one per line. A block that cannot be written
// throws as a direct write would, at the write that fills the block or at Close.
//
// The file is written as every user's file is (CSaveFile): into a file beside it, put in
// its place by Close only when complete, through a link into the file the link names.
// Until then, and after a failure or an Abort, a file that was there stays as it was.
#pragma once

#include "platform/core/save_file.h"
#include "platform/core/stdio_file.h"

#include <string>

class CBufferedOutputFile : public CStdioFile {
public:
    static constexpr size_t BLOCK_SIZE = 256 * 1024;

    CBufferedOutputFile() = default;
    ~CBufferedOutputFile() override = default;

    // Starts the file; the flags must ask for writing (typeBinary keeps line feeds).
    BOOL Open(LPCTSTR fileName, UINT openFlags, CFileException* error = nullptr) override;
    void Write(const void* buffer, UINT count) override;
    // Puts the text into the block as it goes, its line feeds as CR LF in text mode.
    void WriteString(LPCTSTR text) override;
    // Writes what is held, then puts the file in place; throws when either fails (and the
    // file that was there stays).
    void Close() override;
    // Drops what is held and the file written so far, without a report.
    void Abort() override;
    // Writes what is held, then flushes the file.
    void Flush() override;
    // Bytes handed to the file so far and held.
    ULONGLONG GetWrittenSize() const { return m_nWritten + m_pending.size(); }

    // Writes what is held without flushing the file.
    void WritePending();

private:
    CSaveFile m_file;
    std::string m_pending;
    bool m_bText = true;
    ULONGLONG m_nWritten = 0;
};
