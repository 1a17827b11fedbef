// The exception classes of the class library.
//
// THE RULE: exceptions are thrown as heap pointers and caught as pointers:
//
//     throw new CFileException(CFileException::fileNotFound, errno, name);
//     try { ... } catch (CException* e) { e->ReportError(); e->Delete(); }
//
// Whoever catches an exception and does not throw it on owns it and must call
// e->Delete() (never `delete e`: the memory exception is a shared object that
// Delete leaves alone). To pass it on, `throw;` (or THROW_LAST()).
// The AfxThrowXxx functions build and throw one.
//
// Running out of memory in any `new` raises CMemoryException* (a new-handler
// installed at start-up), as the class library's allocator does.
//
// The TRY / CATCH / AND_CATCH / END_CATCH macros do the same with the
// automatic clean-up of the class library: the caught exception is deleted at
// the end of its CATCH block unless THROW_LAST() passed it on (so a CATCH
// block never calls e->Delete() itself).
#pragma once

#include "platform/core/object.h"
#include "platform/core/win_string.h"

class CException : public CObject {
    DECLARE_DYNAMIC(CException)
public:
    explicit CException(BOOL autoDelete = TRUE) : m_bAutoDelete(autoDelete) {}
    CException(const CException&) = default;
    CException& operator=(const CException&) = default;
    ~CException() override = default;

    // Frees a heap-made exception; does nothing to a shared one.
    void Delete();
    // Copies the message (plain English, ours) into buffer; FALSE when there is none.
    virtual BOOL GetErrorMessage(LPTSTR buffer, UINT maxChars, PUINT helpContext = nullptr) const;
    // The message as a string (empty when there is none).
    CString GetMessageText() const;
    // Shows the message in a message box (through the report hook), or the
    // text of string resource messageId when the exception has no message.
    virtual int ReportError(UINT type = MB_OK, UINT messageId = 0) const;

    BOOL m_bAutoDelete;
};

// How ReportError shows its text; the window layer installs the message box.
// Without a hook the text goes to standard error and the answer is IDOK.
typedef int (*AfxReportErrorHook)(LPCTSTR text, UINT type);
AfxReportErrorHook AfxSetReportErrorHook(AfxReportErrorHook hook);
// Shows a text through the report hook (what ReportError uses).
int AfxReportErrorText(LPCTSTR text, UINT type);

class CMemoryException : public CException {
    DECLARE_DYNAMIC(CMemoryException)
public:
    explicit CMemoryException(BOOL autoDelete = TRUE) : CException(autoDelete) {}
    BOOL GetErrorMessage(LPTSTR buffer, UINT maxChars, PUINT helpContext = nullptr) const override;
};

class CNotSupportedException : public CException {
    DECLARE_DYNAMIC(CNotSupportedException)
public:
    explicit CNotSupportedException(BOOL autoDelete = TRUE) : CException(autoDelete) {}
    BOOL GetErrorMessage(LPTSTR buffer, UINT maxChars, PUINT helpContext = nullptr) const override;
};

class CInvalidArgException : public CException {
    DECLARE_DYNAMIC(CInvalidArgException)
public:
    explicit CInvalidArgException(BOOL autoDelete = TRUE) : CException(autoDelete) {}
    BOOL GetErrorMessage(LPTSTR buffer, UINT maxChars, PUINT helpContext = nullptr) const override;
};

// A failure already reported to the user: callers stop quietly.
class CUserException : public CException {
    DECLARE_DYNAMIC(CUserException)
public:
    explicit CUserException(BOOL autoDelete = TRUE) : CException(autoDelete) {}
};

class CFileException : public CException {
    DECLARE_DYNAMIC(CFileException)
public:
    enum {
        none,
        genericException,
        fileNotFound,
        badPath,
        tooManyOpenFiles,
        accessDenied,
        invalidFile,
        removeCurrentDir,
        directoryFull,
        badSeek,
        hardIO,
        sharingViolation,
        lockViolation,
        diskFull,
        endOfFile,
    };

    // The OS error of a file that is neither a file on a disk nor a folder (a device, a
    // fifo, a socket): no errno value says so. A folder gives EISDIR.
    static constexpr LONG notOrdinaryFile = 0x10000;

    // osError is the errno value of the failure (-1 when there is none).
    explicit CFileException(int cause = none, LONG osError = -1, LPCTSTR fileName = nullptr);
    BOOL GetErrorMessage(LPTSTR buffer, UINT maxChars, PUINT helpContext = nullptr) const override;

    // The cause that fits an errno value.
    static int OsErrorToException(LONG osError);
    static int ErrnoToException(int errnoValue) { return OsErrorToException(errnoValue); }
    [[noreturn]] static void ThrowOsError(LONG osError, LPCTSTR fileName = nullptr);
    [[noreturn]] static void ThrowErrno(int errnoValue, LPCTSTR fileName = nullptr);

    int m_cause;
    LONG m_lOsError;
    CString m_strFileName;
};

class CArchiveException : public CException {
    DECLARE_DYNAMIC(CArchiveException)
public:
    enum {
        none,
        genericException,
        readOnly,
        endOfFile,
        writeOnly,
        badIndex,
        badClass,
        badSchema,
        bufferFull,
    };

    explicit CArchiveException(int cause = none, LPCTSTR archiveName = nullptr);
    BOOL GetErrorMessage(LPTSTR buffer, UINT maxChars, PUINT helpContext = nullptr) const override;

    int m_cause;
    CString m_strFileName;
};

[[noreturn]] void AfxThrowMemoryException();
[[noreturn]] void AfxThrowNotSupportedException();
[[noreturn]] void AfxThrowInvalidArgException();
[[noreturn]] void AfxThrowUserException();
[[noreturn]] void AfxThrowFileException(int cause, LONG osError = -1, LPCTSTR fileName = nullptr);
[[noreturn]] void AfxThrowArchiveException(int cause, LPCTSTR archiveName = nullptr);

// Deletes the caught exception at the end of a CATCH block unless it was passed on.
class AfxCatchGuard {
public:
    explicit AfxCatchGuard(CException* e) : m_e(e) {}
    ~AfxCatchGuard()
    {
        if (m_e)
            m_e->Delete();
    }
    void Release() { m_e = nullptr; }
    AfxCatchGuard(const AfxCatchGuard&) = delete;
    AfxCatchGuard& operator=(const AfxCatchGuard&) = delete;

private:
    CException* m_e;
};

#define TRY try {
#define CATCH(class_name, e)                                                                                           \
    }                                                                                                                  \
    catch (class_name * e)                                                                                             \
    {                                                                                                                  \
        AfxCatchGuard afxCatchGuard(e);
#define AND_CATCH(class_name, e) CATCH(class_name, e)
#define END_CATCH }
#define CATCH_ALL(e) CATCH(CException, e)
#define AND_CATCH_ALL(e) CATCH(CException, e)
#define END_CATCH_ALL }
#define THROW(e) throw(e)
#define THROW_LAST()                                                                                                   \
    do {                                                                                                               \
        afxCatchGuard.Release();                                                                                       \
        throw;                                                                                                         \
    } while (0)
