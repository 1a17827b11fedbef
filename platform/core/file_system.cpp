/*
 * Carries out Win32-style file calls with POSIX ones: path arguments become UTF-8 in Native, the
 * system call runs, and its errno is turned into the last error. Moving, copying, linking and
 * deleting first ask CallFails, before they touch the disk. CopyFile does its work through
 * CopyThroughTemporary, and MoveFileEx falls back on it when a rename meets another file system.
 * Errno must be read before another system call can overwrite it, which is why it is saved around
 * the clean-up steps.
 */
#include "platform/core/file_system.h"

#include "platform/core/file_facilities.h"
#include "platform/core/file_faults.h"
#include "platform/core/guarded_file_system.h"
#include "platform/core/native_path_text.h"
#include "platform/core/system_time.h"
#include "platform/core/win_error.h"
#include "platform/core/win_string.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A null path becomes an empty one, which names no file, so the system call that gets it fails.
std::string Native(LPCTSTR path) { return path != nullptr ? Cp1252ToUtf8(path) : std::string(); }

// Copies `text` (UTF-8) as Windows-1252 into a caller's buffer the Win32 way:
// the length on success, else the size needed with the NUL; 0 (and
// ERROR_NO_UNICODE_TRANSLATION) for a path that does not come over whole, whose
// text would lead elsewhere.
DWORD CopyOut(const std::string& utf8, DWORD bufferLength, LPTSTR buffer)
{
    const CNativePathText path = AfxPathFromNative(utf8);
    if (!path.IsWhole()) {
        SetLastError(ERROR_NO_UNICODE_TRANSLATION);
        return 0;
    }
    const CString& text = path.text;
    const auto len = static_cast<DWORD>(text.GetLength());
    // The result tells the two cases apart: for "/tmp/" (5 characters) a buffer of 5 stays
    // unwritten and the result is 6, while a buffer of 6 is filled and the result is 5. Success is
    // therefore a nonzero result below `bufferLength`.
    if (buffer == nullptr || bufferLength < len + 1)
        return len + 1;
    std::memcpy(buffer, static_cast<LPCTSTR>(text), len + 1);
    return len;
}

// Call it directly after the failed system call: it reads errno, which any call in between may
// change.
BOOL Fail()
{
    AfxSetLastErrorFromErrno();
    return FALSE;
}

// For failures decided here rather than by the system, or where the errno needs another Win32
// code. Functions that return a DWORD use it too, since FALSE is their 0.
BOOL FailWith(DWORD code)
{
    SetLastError(code);
    return FALSE;
}

// The file layer's test switch: true (and the last error set) when this call is to fail.
bool CallFails()
{
    const int err = AfxFileCallFault();
    if (err == 0)
        return false;
    errno = err;
    AfxSetLastErrorFromErrno();
    return true;
}

// lstat looks at the name itself, so a link whose target is gone still exists. Any lstat error
// gives false, not just a missing name; errno is left for the caller's Fail.
bool Exists(const std::string& path, struct stat* st = nullptr)
{
    struct stat local;
    return ::lstat(path.c_str(), st != nullptr ? st : &local) == 0;
}

// Copies `from` to `to` through a temporary file beside `to`. With `exclusive`
// the final step refuses to replace an existing file.
BOOL CopyThroughTemporary(const std::string& from, const std::string& to, bool exclusive)
{
    // Never a pipe or a device, and never waited on.
    const int in = AfxOpenPlainFile(from, O_RDONLY, TRUE);
    if (in < 0)
        return Fail();
    struct stat st;
    if (::fstat(in, &st) != 0) {
        // close may set errno itself, so the reason for the failure is put aside and restored for
        // Fail.
        const int err = errno;
        ::close(in);
        errno = err;
        return Fail();
    }
    // Beside the target, so that the final link or rename stays within one file system. mkstemp
    // overwrites the X characters in this string, which afterwards holds the real name, and
    // creates the file for the owner alone until the mode is set below.
    std::string temp = to + ".copy-XXXXXX";
    const int out = ::mkstemp(temp.data());
    if (out < 0) {
        const int err = errno;
        ::close(in);
        errno = err;
        return Fail();
    }
    bool ok = true;
    char buf[65536];
    for (;;) {
        ssize_t n = ::read(in, buf, sizeof buf);
        if (n < 0 && errno == EINTR)
            continue;
        // Zero is the end of the file and a success; a negative count is a read error.
        if (n <= 0) {
            ok = n == 0;
            break;
        }
        // write may take less than it was given: of 65536 bytes read, 40000 may go first, and the
        // next turn sends the remaining 25536 from buf + 40000.
        for (ssize_t done = 0; done < n && ok;) {
            const ssize_t w = ::write(out, buf + done, static_cast<std::size_t>(n - done));
            if (w < 0 && errno == EINTR)
                continue;
            ok = w > 0;
            done += w > 0 ? w : 0;
        }
        if (!ok)
            break;
    }
    int err = ok ? 0 : errno;
    // The contents are forced to disk before the file gets its final name; otherwise a crash could
    // leave that name on incomplete data.
    if (ok && (AfxSetModeCall(out, st.st_mode & 07777) != 0 || ::fsync(out) != 0)) {
        ok = false;
        err = errno;
    }
    // Set after the last write, since each write moves the modification time. The result is not
    // looked at: a copy that cannot keep its times still succeeds.
    const timespec times[2] = {st.st_atim, st.st_mtim};
    if (ok)
        ::futimens(out, times);
    // Some file systems report a failed write only at close, so this too must succeed before the
    // target is touched.
    if (::close(out) != 0 && ok) {
        ok = false;
        err = errno;
    }
    ::close(in);
    if (ok) {
        if (exclusive) {
            // link() fails on an existing name, so the check and the move are one step.
            ok = AfxLinkCall(temp.c_str(), to.c_str()) == 0;
            err = errno;
            ::unlink(temp.c_str());
        } else {
            // rename puts the new file in place of the old in one step; a reader finds either the
            // whole old file or the whole new one.
            ok = ::rename(temp.c_str(), to.c_str()) == 0;
            err = errno;
        }
    }
    if (!ok) {
        ::unlink(temp.c_str());
        SetLastError(err == EEXIST ? ERROR_FILE_EXISTS : AfxErrnoToWin32Error(err));
        return FALSE;
    }
    return TRUE;
}

} // namespace

DWORD GetTempPath(DWORD bufferLength, LPTSTR buffer)
{
    const char* dir = std::getenv("TMPDIR");
    // Only an absolute TMPDIR is taken; a relative one would change its meaning with the current
    // folder.
    std::string path = (dir != nullptr && dir[0] == '/') ? dir : "/tmp";
    if (path.back() != '/')
        path += '/';
    return CopyOut(path, bufferLength, buffer);
}

UINT GetTempFileName(LPCTSTR pathName, LPCTSTR prefix, UINT unique, LPTSTR tempFileName)
{
    if (pathName == nullptr || tempFileName == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    CString base(pathName);
    if (base.IsEmpty() || base[base.GetLength() - 1] != '/')
        base += '/';
    base += CString(prefix != nullptr ? prefix : "").Left(3);
    auto nameFor = [&](UINT n) {
        CString name;
        // Only the low 16 bits count: "/tmp", "backup" and 0x51A2B give "/tmp/bac1A2B.TMP".
        name.Format("%s%X.TMP", static_cast<LPCTSTR>(base), n & 0xFFFF);
        return name;
    };
    // With a number given, the disk is not looked at: the name may already be in use.
    if (unique != 0) {
        const CString name = nameFor(unique);
        if (name.GetLength() >= MAX_PATH) {
            SetLastError(ERROR_FILENAME_EXCED_RANGE);
            return 0;
        }
        std::memcpy(tempFileName, static_cast<LPCTSTR>(name), static_cast<std::size_t>(name.GetLength()) + 1);
        return unique & 0xFFFF;
    }
    const UINT start = (GetTickCount() & 0xFFFF) != 0 ? (GetTickCount() & 0xFFFF) : 1;
    UINT n = start;
    do {
        const CString name = nameFor(n);
        if (name.GetLength() >= MAX_PATH) {
            SetLastError(ERROR_FILENAME_EXCED_RANGE);
            return 0;
        }
        // O_EXCL makes the check and the creation one step, so two programs cannot both get this
        // name. Only EEXIST leads to the next number; a missing or unwritable folder would fail
        // for the others as well.
        const int fd = ::open(Native(name).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            ::close(fd);
            std::memcpy(tempFileName, static_cast<LPCTSTR>(name), static_cast<std::size_t>(name.GetLength()) + 1);
            return n;
        }
        if (errno != EEXIST) {
            AfxSetLastErrorFromErrno();
            return 0;
        }
        // After 0xFFFF comes 1, not 0, because 0 is the failure result. Back at the start, every
        // name has been tried.
        n = n == 0xFFFF ? 1 : n + 1;
    } while (n != start);
    SetLastError(ERROR_FILE_EXISTS);
    return 0;
}

DWORD GetModuleFileName(HMODULE /*module*/, LPTSTR fileName, DWORD size)
{
    char path[4096];
    // readlink adds no NUL, so one byte is kept free for it.
    const ssize_t n = ::readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0) {
        AfxSetLastErrorFromErrno();
        return 0;
    }
    path[n] = '\0';
    if (fileName == nullptr || size == 0) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    const CString text = CStringFromUtf8(path);
    const auto len = static_cast<DWORD>(text.GetLength());
    // A path of 20 characters with `size` 10 gives 9 characters and the NUL, and the result is 10;
    // with `size` 21 it fits and the result is 20.
    const DWORD copied = len < size ? len : size - 1;
    std::memcpy(fileName, static_cast<LPCTSTR>(text), copied);
    fileName[copied] = '\0';
    if (copied < len) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return size;
    }
    return len;
}

DWORD GetCurrentProcessId() { return static_cast<DWORD>(::getpid()); }

BOOL MoveFileEx(LPCTSTR existingName, LPCTSTR newName, DWORD flags)
{
    if (existingName == nullptr || newName == nullptr)
        return FailWith(ERROR_INVALID_PARAMETER);
    if (CallFails())
        return FALSE;
    const std::string from = Native(existingName);
    const std::string to = Native(newName);
    struct stat source;
    if (!Exists(from, &source))
        return Fail();
    struct stat target;
    const bool targetExists = Exists(to, &target);
    if (targetExists && source.st_dev == target.st_dev && source.st_ino == target.st_ino)
        return ::rename(from.c_str(), to.c_str()) == 0 ? TRUE : Fail(); // same file, other spelling
    if (targetExists && !(flags & MOVEFILE_REPLACE_EXISTING))
        return FailWith(ERROR_ALREADY_EXISTS);
    // A folder at the target is refused even with MOVEFILE_REPLACE_EXISTING.
    if (targetExists && S_ISDIR(target.st_mode))
        return FailWith(ERROR_ACCESS_DENIED);
    if (!targetExists && !(flags & MOVEFILE_REPLACE_EXISTING)) {
        // No replacing: a rename that refuses a name that stands (or a second name and
        // the first removed), so that a name taken since the look above stays.
        if (AfxRenameNoReplaceAlreadyCounted(from, to))
            return TRUE;
        if (errno == EEXIST)
            return FailWith(ERROR_ALREADY_EXISTS);
        // Where neither can be done, nothing is looked at and then renamed.
        if (errno == ENOTSUP)
            return FailWith(ERROR_NOT_SUPPORTED);
        // EXDEV alone goes on: the plain rename below meets the same error and leads to the copy.
        if (errno != EXDEV)
            return Fail();
    }
    if (::rename(from.c_str(), to.c_str()) == 0)
        return TRUE;
    if (errno != EXDEV)
        return Fail();
    // The copy handles a single file, so a folder cannot cross to another file system.
    if (!(flags & MOVEFILE_COPY_ALLOWED) || S_ISDIR(source.st_mode))
        return FailWith(ERROR_NOT_SAME_DEVICE);
    // Without the replace flag the copy is exclusive, so a target that appeared since the first
    // look is still kept.
    if (!CopyThroughTemporary(from, to, !(flags & MOVEFILE_REPLACE_EXISTING)))
        return FALSE;
    // The source goes only once the copy stands under its final name. If it cannot be removed, the
    // move reports failure and both files remain.
    if (::unlink(from.c_str()) != 0)
        return Fail();
    return TRUE;
}

BOOL MoveFile(LPCTSTR existingName, LPCTSTR newName)
{
    return MoveFileEx(existingName, newName, MOVEFILE_COPY_ALLOWED);
}

BOOL CopyFile(LPCTSTR existingName, LPCTSTR newName, BOOL failIfExists)
{
    if (existingName == nullptr || newName == nullptr)
        return FailWith(ERROR_INVALID_PARAMETER);
    if (CallFails())
        return FALSE;
    const std::string from = Native(existingName);
    const std::string to = Native(newName);
    struct stat source, target;
    if (!Exists(from, &source))
        return Fail();
    if (Exists(to, &target)) {
        // Device and inode are compared, not the texts, so another spelling or a second hard link
        // of the source is also recognized as the source itself.
        if (source.st_dev == target.st_dev && source.st_ino == target.st_ino)
            return FailWith(ERROR_SHARING_VIOLATION);
        if (failIfExists)
            return FailWith(ERROR_FILE_EXISTS);
        if (S_ISDIR(target.st_mode))
            return FailWith(ERROR_ACCESS_DENIED);
    }
    // The look above gives the early answer; the exclusive copy enforces it for a name taken
    // since.
    return CopyThroughTemporary(from, to, failIfExists != FALSE);
}

BOOL CreateHardLink(LPCTSTR fileName, LPCTSTR existingFileName, const SECURITY_ATTRIBUTES*)
{
    if (fileName == nullptr || existingFileName == nullptr)
        return FailWith(ERROR_INVALID_PARAMETER);
    if (CallFails())
        return FALSE;
    const std::string from = Native(existingFileName);
    const std::string to = Native(fileName);
    struct stat source;
    if (!Exists(from, &source))
        return Fail();
    // Checked before linking because link also answers EPERM for a folder, which would be reported
    // below as a file system without hard links.
    if (S_ISDIR(source.st_mode))
        return FailWith(ERROR_ACCESS_DENIED);
    if (AfxLinkCall(from.c_str(), to.c_str()) == 0)
        return TRUE;
    // link() says EPERM where the file system has no hard links (FAT, say).
    if (errno == EPERM || errno == EOPNOTSUPP || errno == ENOSYS)
        return FailWith(ERROR_NOT_SUPPORTED);
    return Fail();
}

BOOL DeleteFile(LPCTSTR fileName)
{
    if (fileName == nullptr)
        return FailWith(ERROR_INVALID_PARAMETER);
    if (CallFails())
        return FALSE;
    const std::string path = Native(fileName);
    struct stat st;
    if (!Exists(path, &st))
        return Fail();
    // unlink asks for write permission on the folder, not on the file, so the read-only rule must
    // be kept here. A link is exempt: it is the link that goes, not its target.
    if (S_ISDIR(st.st_mode) || (!S_ISLNK(st.st_mode) && (st.st_mode & 0222) == 0))
        return FailWith(ERROR_ACCESS_DENIED);
    return ::unlink(path.c_str()) == 0 ? TRUE : Fail();
}

DWORD GetFileAttributes(LPCTSTR fileName)
{
    if (fileName == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_FILE_ATTRIBUTES;
    }
    struct stat st;
    // Follows links, unlike DeleteFile: the attributes are those of the target.
    if (::stat(Native(fileName).c_str(), &st) != 0) {
        AfxSetLastErrorFromErrno();
        return INVALID_FILE_ATTRIBUTES;
    }
    DWORD attributes = 0;
    if (S_ISDIR(st.st_mode))
        attributes |= FILE_ATTRIBUTE_DIRECTORY;
    if ((st.st_mode & 0222) == 0)
        attributes |= FILE_ATTRIBUTE_READONLY;
    // A folder with mode 0555 gives 0x11, a file with 0444 gives 0x01, and a file with 0644 has no
    // bit of its own and gives 0x80.
    return attributes != 0 ? attributes : FILE_ATTRIBUTE_NORMAL;
}

BOOL SetFileAttributes(LPCTSTR fileName, DWORD attributes)
{
    if (fileName == nullptr)
        return FailWith(ERROR_INVALID_PARAMETER);
    const std::string path = Native(fileName);
    struct stat st;
    if (::stat(path.c_str(), &st) != 0)
        return Fail();
    mode_t mode = st.st_mode & 07777;
    if (attributes & FILE_ATTRIBUTE_READONLY)
        mode &= ~static_cast<mode_t>(0222);
    else if ((mode & 0222) == 0)
        mode |= S_IWUSR;
    // Leaves an unchanged mode alone: setting it would move the status-change time, and would fail
    // for a file of another owner.
    if (mode == (st.st_mode & 07777))
        return TRUE;
    return AfxSetPathModeCall(path.c_str(), mode) == 0 ? TRUE : Fail();
}

BOOL CreateDirectory(LPCTSTR pathName, const SECURITY_ATTRIBUTES* /*security*/)
{
    if (pathName == nullptr)
        return FailWith(ERROR_INVALID_PARAMETER);
    // The process's umask takes bits off 0777: with 022 the folder gets 0755.
    if (::mkdir(Native(pathName).c_str(), 0777) == 0)
        return TRUE;
    // A missing parent folder is a missing path, as on Windows.
    return errno == ENOENT ? FailWith(ERROR_PATH_NOT_FOUND) : Fail();
}

BOOL RemoveDirectory(LPCTSTR pathName)
{
    if (pathName == nullptr)
        return FailWith(ERROR_INVALID_PARAMETER);
    if (::rmdir(Native(pathName).c_str()) == 0)
        return TRUE;
    return errno == EEXIST ? FailWith(ERROR_DIR_NOT_EMPTY) : Fail();
}

DWORD GetCurrentDirectory(DWORD bufferLength, LPTSTR buffer)
{
    char path[4096];
    if (::getcwd(path, sizeof path) == nullptr) {
        AfxSetLastErrorFromErrno();
        return 0;
    }
    return CopyOut(path, bufferLength, buffer);
}

DWORD GetFullPathName(LPCTSTR fileName, DWORD bufferLength, LPTSTR buffer, LPTSTR* filePart)
{
    if (fileName == nullptr || *fileName == '\0')
        return FailWith(ERROR_INVALID_PARAMETER);
    std::filesystem::path path(Native(fileName));
    if (path.is_relative()) {
        std::error_code error;
        // The form with an error code reports a current folder that has been removed as a failure
        // instead of throwing.
        const std::filesystem::path folder = std::filesystem::current_path(error);
        if (error)
            return FailWith(ERROR_PATH_NOT_FOUND);
        path = folder / path;
    }
    // "/home/a/../b/" becomes "/home/b/", and then "/home/b" below. As this goes by text, the
    // result can differ from where the system would arrive if "a" is a link.
    std::string full = path.lexically_normal().string();
    // A folder's trailing "/" stays only on the root.
    if (full.size() > 1 && full.back() == '/')
        full.pop_back();
    const DWORD result = CopyOut(full, bufferLength, buffer);
    if (filePart != nullptr && result < bufferLength && buffer != nullptr) {
        LPTSTR slash = std::strrchr(buffer, '/');
        *filePart = slash != nullptr && slash[1] != '\0' ? slash + 1 : nullptr;
    }
    return result;
}

BOOL SetCurrentDirectory(LPCTSTR pathName)
{
    if (pathName == nullptr)
        return FailWith(ERROR_INVALID_PARAMETER);
    // The current folder belongs to the whole process, so this changes what relative paths mean in
    // every thread.
    return ::chdir(Native(pathName).c_str()) == 0 ? TRUE : Fail();
}
