// CFile: a binary file on disk.
//
// File names are Windows-1252 CStrings; they reach the operating system as
// UTF-8 (CStringToUtf8). Every failure throws CFileException* with the cause
// mapped from errno, except Open, which reports through its optional
// exception argument and returns FALSE.
//
// Sharing: shareExclusive and shareDenyWrite take an advisory lock (flock) on
// the file, exclusive or shared, so that two programs that open one file with
// these modes see each other as a sharing violation. The other modes lock
// nothing.
#pragma once

#include "platform/core/exception.h"
#include "platform/core/object.h"
#include "platform/core/win_string.h"

struct CFileStatus;

class CFile : public CObject {
    DECLARE_DYNAMIC(CFile)
public:
    enum OpenFlags : UINT {
        modeRead = 0x0000,
        modeWrite = 0x0001,
        modeReadWrite = 0x0002,
        shareCompat = 0x0000,
        shareExclusive = 0x0010,
        shareDenyWrite = 0x0020,
        shareDenyRead = 0x0030,
        shareDenyNone = 0x0040,
        modeNoInherit = 0x0080,
        modeCreate = 0x1000,
        modeNoTruncate = 0x2000,
        typeText = 0x4000,
        typeBinary = 0x8000,
        osNoBuffer = 0x10000,
        osWriteThrough = 0x20000,
        osRandomAccess = 0x40000,
        osSequentialScan = 0x80000,
    };
    enum Attribute : BYTE {
        normal = 0x00,
        readOnly = 0x01,
        hidden = 0x02,
        system = 0x04,
        volume = 0x08,
        directory = 0x10,
        archive = 0x20,
    };
    enum SeekPosition : UINT {
        begin = 0,
        current = 1,
        end = 2
    };

    static const HANDLE hFileNull;

    CFile();
    // Opens the file; throws CFileException* when it cannot.
    CFile(LPCTSTR fileName, UINT openFlags);
    ~CFile() override;
    CFile(const CFile&) = delete;
    CFile& operator=(const CFile&) = delete;

    virtual BOOL Open(LPCTSTR fileName, UINT openFlags, CFileException* error = nullptr);
    virtual UINT Read(void* buffer, UINT count);
    virtual void Write(const void* buffer, UINT count);
    virtual ULONGLONG Seek(LONGLONG offset, UINT from);
    void SeekToBegin() { Seek(0, begin); }
    ULONGLONG SeekToEnd() { return Seek(0, end); }
    virtual ULONGLONG GetLength() const;
    virtual void SetLength(ULONGLONG newLength);
    virtual ULONGLONG GetPosition() const;
    virtual void Flush();
    // Closes the file; throws when closing fails.
    virtual void Close();
    // Closes the file, ignoring every failure.
    virtual void Abort();
    BOOL IsOpen() const { return m_hFile != hFileNull; }
    BOOL GetStatus(CFileStatus& status) const;

    virtual CString GetFilePath() const { return m_strFileName; }
    virtual void SetFilePath(LPCTSTR path) { m_strFileName = path; }
    // The name after the last '/' (or '\').
    virtual CString GetFileName() const;
    // The name without its extension.
    virtual CString GetFileTitle() const;

    static void Rename(LPCTSTR oldName, LPCTSTR newName);
    static void Remove(LPCTSTR fileName);
    static BOOL GetStatus(LPCTSTR fileName, CFileStatus& status);
    // Sets the modification time, and the read-only attribute through the write permissions.
    static void SetStatus(LPCTSTR fileName, const CFileStatus& status);

    // The operating system's descriptor (-1 when closed).
    int GetDescriptor() const { return m_fd; }
    operator HANDLE() const { return m_hFile; }

    HANDLE m_hFile;

protected:
    [[noreturn]] void ThrowErrno(int err) const;
    void CloseDescriptor(bool throwOnError);

    int m_fd;
    CString m_strFileName;
};

// The full path of a file name (GetFullPathName); the name as given when it cannot be made.
CString AfxFullPathOf(const CString& path);
// The last component of a path (after the last '/' or '\').
CString AfxFileNameOfPath(const CString& path);
// A file name without its extension (a leading '.' is not an extension).
CString AfxFileTitleOfName(const CString& name);
