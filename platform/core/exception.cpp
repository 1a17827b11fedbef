/*
 * Builds and throws the exceptions, words them and shows their text to the user. A file failure
 * enters through a throw function that puts its cause, errno value and file name into a heap
 * object; GetErrorMessage later turns the cause into a sentence in the caller's buffer.
 * ReportError takes the same path and hands the text to the report hook, which is shared by the
 * whole program. Running out of memory departs from the heap rule: one static object is thrown,
 * from a handler installed during static initialisation.
 */
#include "platform/core/exception.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>

IMPLEMENT_DYNAMIC(CException, CObject)
IMPLEMENT_DYNAMIC(CMemoryException, CException)
IMPLEMENT_DYNAMIC(CNotSupportedException, CException)
IMPLEMENT_DYNAMIC(CInvalidArgException, CException)
IMPLEMENT_DYNAMIC(CUserException, CException)
IMPLEMENT_DYNAMIC(CFileException, CException)
IMPLEMENT_DYNAMIC(CArchiveException, CException)

namespace {

AfxReportErrorHook g_reportHook = nullptr;

// Fails on a missing or zero-sized buffer. Longer text is cut and still ends in a null, so
// maxChars 8 leaves 7 characters; the result is TRUE even then.
BOOL CopyMessage(LPCTSTR text, LPTSTR buffer, UINT maxChars)
{
    if (buffer == nullptr || maxChars == 0)
        return FALSE;
    std::snprintf(buffer, maxChars, "%s", text);
    return TRUE;
}

BOOL CopyMessage(const CString& text, LPTSTR buffer, UINT maxChars)
{
    return CopyMessage(text.GetString(), buffer, maxChars);
}

// "<what> <name>." or "<what> the file." when the name is unknown.
CString AboutFile(LPCTSTR what, const CString& name)
{
    CString text(what);
    if (name.IsEmpty())
        text += " the file.";
    else
        text += " " + name + ".";
    return text;
}

} // namespace

void CException::Delete()
{
    if (m_bAutoDelete)
        delete this;
}

BOOL CException::GetErrorMessage(LPTSTR buffer, UINT maxChars, PUINT helpContext) const
{
    if (helpContext)
        *helpContext = 0;
    // An empty text is written even though the answer is FALSE, so a caller that ignores the
    // result still reads a terminated string.
    if (buffer && maxChars)
        *buffer = '\0';
    return FALSE;
}

CString CException::GetMessageText() const
{
    char buffer[1024];
    if (!GetErrorMessage(buffer, sizeof buffer))
        return CString();
    return CString(buffer);
}

int CException::ReportError(UINT type, UINT messageId) const
{
    CString text = GetMessageText();
    // Without a text of its own, as with CUserException, the resource string is tried first and
    // the fixed sentence last. A messageId of 0 skips the resource.
    if (text.IsEmpty()) {
        if (messageId == 0 || !text.LoadString(messageId))
            text = "An unexpected error occurred.";
    }
    return AfxReportErrorText(text.GetString(), type);
}

// Returns the previous hook so that a caller can put it back; passing null sends the text to
// standard error again.
AfxReportErrorHook AfxSetReportErrorHook(AfxReportErrorHook hook)
{
    AfxReportErrorHook old = g_reportHook;
    g_reportHook = hook;
    return old;
}

int AfxReportErrorText(LPCTSTR text, UINT type)
{
    // The hook gets the text in code page 1252 as it stands; only the output to standard error is
    // converted to UTF-8.
    if (g_reportHook)
        return g_reportHook(text, type);
    std::fprintf(stderr, "%s\n", Cp1252ToUtf8(text).c_str());
    return IDOK;
}

BOOL CMemoryException::GetErrorMessage(LPTSTR buffer, UINT maxChars, PUINT helpContext) const
{
    if (helpContext)
        *helpContext = 0;
    // The literal picks the LPCTSTR overload, so no CString has to be allocated while memory is
    // short.
    return CopyMessage("Out of memory.", buffer, maxChars);
}

BOOL CNotSupportedException::GetErrorMessage(LPTSTR buffer, UINT maxChars, PUINT helpContext) const
{
    if (helpContext)
        *helpContext = 0;
    return CopyMessage("This operation is not supported.", buffer, maxChars);
}

BOOL CInvalidArgException::GetErrorMessage(LPTSTR buffer, UINT maxChars, PUINT helpContext) const
{
    if (helpContext)
        *helpContext = 0;
    return CopyMessage("An invalid argument was given.", buffer, maxChars);
}

CFileException::CFileException(int cause, LONG osError, LPCTSTR fileName)
    : m_cause(cause), m_lOsError(osError), m_strFileName(fileName)
{}

int CFileException::OsErrorToException(LONG osError)
{
    // Several errno values share one cause, so the errno is kept beside it in m_lOsError.
    // EWOULDBLOCK from a refused lock is not listed and would become genericException, which is
    // why CFile::Open picks sharingViolation itself.
    switch (osError) {
        case 0: return none;
        case ENOENT: return fileNotFound;
        case ENOTDIR:
        case ENAMETOOLONG:
        case ELOOP:
        case EINVAL: return badPath;
        case EMFILE:
        case ENFILE: return tooManyOpenFiles;
        case EACCES:
        case EPERM:
        case EROFS:
        case EISDIR:
        case EEXIST: return accessDenied;
        case EBADF: return invalidFile;
        case EBUSY: return sharingViolation;
        case ENOTEMPTY: return removeCurrentDir;
        case ESPIPE:
        case EOVERFLOW: return badSeek;
        case EIO:
        case ENXIO:
        case ENODEV: return hardIO;
        case ENOSPC:
        case EDQUOT:
        case EFBIG: return diskFull;
        case ENOLCK:
        case EDEADLK: return lockViolation;
        default: return genericException;
    }
}

void CFileException::ThrowOsError(LONG osError, LPCTSTR fileName)
{
    throw new CFileException(OsErrorToException(osError), osError, fileName);
}

void CFileException::ThrowErrno(int errnoValue, LPCTSTR fileName) { ThrowOsError(errnoValue, fileName); }

BOOL CFileException::GetErrorMessage(LPTSTR buffer, UINT maxChars, PUINT helpContext) const
{
    if (helpContext)
        *helpContext = 0;
    const CString& name = m_strFileName;
    CString text;
    // What is no file at all is named as what it is, whatever the cause says.
    if (m_lOsError == EISDIR)
        return CopyMessage(name.IsEmpty() ? CString("This is a folder, not a file.")
                                          : name + " is a folder, not a file.",
                           buffer, maxChars);
    // CFile::Open stores this value with cause accessDenied, so without the test a fifo would be
    // reported as a file to which access was denied.
    if (m_lOsError == notOrdinaryFile)
        return CopyMessage(name.IsEmpty() ? CString("This is not a file that can be opened (a device, a pipe or a "
                                                    "socket, say).")
                                          : name + " is not a file that can be opened (a device, a pipe or a socket, "
                                                   "say).",
                           buffer, maxChars);
    switch (m_cause) {
        case none: text = "No error occurred."; break;
        case fileNotFound: text = name.IsEmpty() ? CString("The file was not found.") : name + " was not found."; break;
        case badPath: text = AboutFile("The path is not valid for", name); break;
        case tooManyOpenFiles: text = AboutFile("Too many files are open to open", name); break;
        case accessDenied: text = AboutFile("Access was denied to", name); break;
        case invalidFile: text = AboutFile("An invalid file handle was used with", name); break;
        case removeCurrentDir: text = "The folder could not be removed."; break;
        case directoryFull: text = AboutFile("The folder is full: cannot create", name); break;
        case badSeek: text = AboutFile("Could not move to the requested position in", name); break;
        case hardIO: text = AboutFile("A hardware error occurred while using", name); break;
        case sharingViolation: text = AboutFile("Another program is using", name); break;
        case lockViolation: text = AboutFile("A locked region could not be used in", name); break;
        case diskFull: text = AboutFile("The disk is full: could not write", name); break;
        case endOfFile: text = AboutFile("Unexpected end of file while reading", name); break;
        // Takes genericException and any number outside the enum.
        default: text = AboutFile("An error occurred while using", name); break;
    }
    return CopyMessage(text, buffer, maxChars);
}

CArchiveException::CArchiveException(int cause, LPCTSTR archiveName) : m_cause(cause), m_strFileName(archiveName) {}

BOOL CArchiveException::GetErrorMessage(LPTSTR buffer, UINT maxChars, PUINT helpContext) const
{
    if (helpContext)
        *helpContext = 0;
    const CString& name = m_strFileName;
    CString text;
    // The numbers differ from those of CFileException: endOfFile is 3 here and 14 there, where 3
    // means badPath. A cause must not be carried from one class to the other.
    switch (m_cause) {
        case none: text = "No error occurred."; break;
        case readOnly: text = AboutFile("Cannot write to a file opened for reading:", name); break;
        case endOfFile: text = AboutFile("Unexpected end of file while reading", name); break;
        case writeOnly: text = AboutFile("Cannot read from a file opened for writing:", name); break;
        case badIndex: text = AboutFile("Bad data (an invalid object reference) in", name); break;
        case badClass: text = AboutFile("Bad data (an unknown or unexpected object type) in", name); break;
        case badSchema: text = AboutFile("Data written by a newer or different version of the program in", name); break;
        case bufferFull: text = AboutFile("Too much data to store in", name); break;
        default: text = AboutFile("Bad data in", name); break;
    }
    return CopyMessage(text, buffer, maxChars);
}

void AfxThrowMemoryException()
{
    // A shared object: allocating a new one may be what just failed.
    static CMemoryException s_memoryException(FALSE);
    // Each call throws the same object. Made with FALSE, it ignores Delete, which would otherwise
    // try to free static storage.
    throw &s_memoryException;
}

namespace {

// operator new calls its handler over and over until memory is found or the handler leaves by a
// throw. What is thrown is a CMemoryException*, so catch (std::bad_alloc&) does not see it.
void AfxNewHandler() { AfxThrowMemoryException(); }

// Every program links this file, so every program gets the handler.
const bool g_newHandlerInstalled = (std::set_new_handler(AfxNewHandler), true);

} // namespace

// Made with new and the default autoDelete, so the catcher's Delete frees it; the throwers below
// do the same.
void AfxThrowNotSupportedException() { throw new CNotSupportedException; }

void AfxThrowInvalidArgException() { throw new CInvalidArgException; }

void AfxThrowUserException() { throw new CUserException; }

void AfxThrowFileException(int cause, LONG osError, LPCTSTR fileName)
{
    throw new CFileException(cause, osError, fileName);
}

void AfxThrowArchiveException(int cause, LPCTSTR archiveName) { throw new CArchiveException(cause, archiveName); }
