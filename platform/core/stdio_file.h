// CStdioFile: a file read and written line by line.
//
// Text mode (the default, or typeText) reads "\r\n" as "\n" and writes "\n"
// as "\r\n", as Windows text files have them; typeBinary leaves line ends as
// they are. ReadString(CString&) drops the line end, the buffer form keeps "\n".
#pragma once

#include "platform/core/file.h"

#include <vector>

class CStdioFile : public CFile {
    DECLARE_DYNAMIC(CStdioFile)
public:
    CStdioFile() = default;
    // Opens the file; throws CFileException* when it cannot.
    CStdioFile(LPCTSTR fileName, UINT openFlags);

    BOOL Open(LPCTSTR fileName, UINT openFlags, CFileException* error = nullptr) override;
    // Next line without its line end; FALSE at the end of the file.
    virtual BOOL ReadString(CString& line);
    // Up to maxChars - 1 characters of the next line, with its "\n"; NULL at the end.
    virtual LPTSTR ReadString(LPTSTR buffer, UINT maxChars);
    virtual void WriteString(LPCTSTR text);

    UINT Read(void* buffer, UINT count) override;
    void Write(const void* buffer, UINT count) override;
    ULONGLONG Seek(LONGLONG offset, UINT from) override;
    ULONGLONG GetPosition() const override;
    void Close() override;
    void Abort() override;

private:
    // Next byte, or -1 at the end of the file.
    int NextByte();
    int PeekByte();
    // Gives back what was read ahead, so that the descriptor is where the caller is.
    void DropReadAhead();

    bool m_bText = true;
    std::vector<char> m_buffer;
    size_t m_next = 0;
};
