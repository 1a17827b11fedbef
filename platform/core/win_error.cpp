#include "platform/core/win_error.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace {

thread_local DWORD t_lastError = ERROR_SUCCESS;

struct ErrorText {
    DWORD code;
    const char* text;
};

// Our own wording for the codes that the platform sets.
const ErrorText kErrorTexts[] = {
    {ERROR_SUCCESS, "The operation completed successfully."},
    {ERROR_INVALID_FUNCTION, "Incorrect function."},
    {ERROR_FILE_NOT_FOUND, "The system cannot find the file specified."},
    {ERROR_PATH_NOT_FOUND, "The system cannot find the path specified."},
    {ERROR_TOO_MANY_OPEN_FILES, "Too many files are open."},
    {ERROR_ACCESS_DENIED, "Access is denied."},
    {ERROR_INVALID_HANDLE, "The handle is invalid."},
    {ERROR_NOT_ENOUGH_MEMORY, "Not enough memory is available to complete this operation."},
    {ERROR_INVALID_DATA, "The data is invalid."},
    {ERROR_OUTOFMEMORY, "Not enough memory is available to complete this operation."},
    {ERROR_INVALID_DRIVE, "The system cannot find the drive specified."},
    {ERROR_CURRENT_DIRECTORY, "The folder cannot be removed because it is in use."},
    {ERROR_NOT_SAME_DEVICE, "The file cannot be moved to a different disk."},
    {ERROR_NO_MORE_FILES, "There are no more files."},
    {ERROR_WRITE_PROTECT, "The medium is write protected."},
    {ERROR_NOT_READY, "The device is not ready."},
    {ERROR_SEEK, "The position in the file cannot be found."},
    {ERROR_WRITE_FAULT, "The file cannot be written."},
    {ERROR_READ_FAULT, "The file cannot be read."},
    {ERROR_GEN_FAILURE, "A device attached to the system is not functioning."},
    {ERROR_SHARING_VIOLATION, "The file is being used by another process."},
    {ERROR_LOCK_VIOLATION, "Another process has locked a portion of the file."},
    {ERROR_HANDLE_EOF, "Reached the end of the file."},
    {ERROR_HANDLE_DISK_FULL, "The disk is full."},
    {ERROR_NOT_SUPPORTED, "The request is not supported."},
    {ERROR_FILE_EXISTS, "The file exists."},
    {ERROR_CANNOT_MAKE, "The file or folder cannot be created."},
    {ERROR_INVALID_PARAMETER, "The parameter is incorrect."},
    {ERROR_BROKEN_PIPE, "The pipe has been ended."},
    {ERROR_DISK_FULL, "There is not enough space on the disk."},
    {ERROR_CALL_NOT_IMPLEMENTED, "This function is not supported on this system."},
    {ERROR_INSUFFICIENT_BUFFER, "The data area passed to a system call is too small."},
    {ERROR_INVALID_NAME, "The file name, folder name or volume label syntax is incorrect."},
    {ERROR_DIR_NOT_EMPTY, "The folder is not empty."},
    {ERROR_NOT_LOCKED, "The segment is already unlocked."},
    {ERROR_BAD_PATHNAME, "The specified path is invalid."},
    {ERROR_BUSY, "The requested resource is in use."},
    {ERROR_ALREADY_EXISTS, "Cannot create a file when that file already exists."},
    {ERROR_FILENAME_EXCED_RANGE, "The file name or extension is too long."},
    {ERROR_MORE_DATA, "More data is available."},
    {ERROR_NO_MORE_ITEMS, "No more data is available."},
    {ERROR_DIRECTORY, "The folder name is invalid."},
    {ERROR_NOT_OWNER, "Attempt to release a lock not owned by the caller."},
    {ERROR_NO_UNICODE_TRANSLATION, "The name holds characters that the program cannot keep."},
    {ERROR_CANTOPEN, "The settings key could not be opened."},
    {ERROR_CANTREAD, "The settings key could not be read."},
    {ERROR_CANTWRITE, "The settings key could not be written."},
    {ERROR_REGISTRY_CORRUPT, "The settings file is damaged."},
    {ERROR_REGISTRY_IO_FAILED, "The settings file could not be written."},
    {ERROR_KEY_DELETED, "The settings key has been deleted."},
    {ERROR_IO_DEVICE, "The request could not be performed because of an I/O device error."},
    {ERROR_TOO_MANY_LINKS, "An attempt was made to create more links on a file than the file system supports."},
    {ERROR_TIMEOUT, "This operation returned because the timeout period expired."},
    {ERROR_INVALID_PRINTER_NAME, "The printer name is invalid."},
    {ERROR_RESOURCE_DATA_NOT_FOUND, "The specified resource cannot be found in the program."},
    {ERROR_RESOURCE_TYPE_NOT_FOUND, "The specified resource type cannot be found in the program."},
    {ERROR_RESOURCE_NAME_NOT_FOUND, "The specified resource name cannot be found in the program."},
};

} // namespace

DWORD GetLastError() { return t_lastError; }

void SetLastError(DWORD error) { t_lastError = error; }

DWORD AfxErrnoToWin32Error(int err)
{
    switch (err) {
        case 0: return ERROR_SUCCESS;
        case ENOENT: return ERROR_FILE_NOT_FOUND;
        case ENOTDIR: return ERROR_PATH_NOT_FOUND;
        case EACCES:
        case EPERM:
        case EISDIR: return ERROR_ACCESS_DENIED;
        case EROFS: return ERROR_WRITE_PROTECT;
        case EEXIST: return ERROR_ALREADY_EXISTS;
        case ENOTEMPTY: return ERROR_DIR_NOT_EMPTY;
        case EMFILE:
        case ENFILE: return ERROR_TOO_MANY_OPEN_FILES;
        case ENOMEM: return ERROR_NOT_ENOUGH_MEMORY;
        case ENOSPC:
        case EDQUOT: return ERROR_DISK_FULL;
        case EXDEV: return ERROR_NOT_SAME_DEVICE;
        case EBUSY: return ERROR_BUSY;
        case ETXTBSY: return ERROR_SHARING_VIOLATION;
        case ENAMETOOLONG: return ERROR_FILENAME_EXCED_RANGE;
        case EINVAL: return ERROR_INVALID_PARAMETER;
        case EBADF: return ERROR_INVALID_HANDLE;
        case EIO: return ERROR_IO_DEVICE;
        case ESPIPE: return ERROR_SEEK;
        case EPIPE: return ERROR_BROKEN_PIPE;
        case ENOTSUP: return ERROR_NOT_SUPPORTED;
        case EMLINK: return ERROR_TOO_MANY_LINKS;
        case ETIMEDOUT: return ERROR_TIMEOUT;
        case ELOOP: return ERROR_BAD_PATHNAME;
        case EAGAIN: return ERROR_LOCK_VIOLATION;
        default: return ERROR_GEN_FAILURE;
    }
}

DWORD AfxSetLastErrorFromErrno()
{
    const DWORD code = AfxErrnoToWin32Error(errno);
    SetLastError(code);
    return code;
}

const char* AfxSystemErrorText(DWORD error)
{
    for (const ErrorText& e : kErrorTexts) {
        if (e.code == error)
            return e.text;
    }
    return "";
}

DWORD FormatMessage(DWORD flags, LPCVOID /*source*/, DWORD messageId, DWORD /*languageId*/, LPTSTR buffer, DWORD size,
                    void* /*arguments*/)
{
    if (!(flags & FORMAT_MESSAGE_FROM_SYSTEM) || buffer == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    const char* text = AfxSystemErrorText(messageId);
    if (*text == '\0') {
        // Windows answers an unknown code with "not found" rather than an empty text.
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return 0;
    }
    const std::size_t len = std::strlen(text) + 2; // with "\r\n"
    if (flags & FORMAT_MESSAGE_ALLOCATE_BUFFER) {
        const std::size_t alloc = (len + 1 > size ? len + 1 : size);
        char* block = static_cast<char*>(std::malloc(alloc));
        if (block == nullptr) {
            SetLastError(ERROR_NOT_ENOUGH_MEMORY);
            return 0;
        }
        std::memcpy(block, text, len - 2);
        std::memcpy(block + len - 2, "\r\n", 3);
        *reinterpret_cast<LPTSTR*>(buffer) = block;
        return static_cast<DWORD>(len);
    }
    if (size < len + 1) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    std::memcpy(buffer, text, len - 2);
    std::memcpy(buffer + len - 2, "\r\n", 3);
    return static_cast<DWORD>(len);
}

HLOCAL LocalFree(HLOCAL mem)
{
    std::free(mem);
    return nullptr;
}
