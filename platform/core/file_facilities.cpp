/*
 * Puts a test switch in front of a handful of system calls: each wrapper first asks Missing, and
 * if the switch says its facility is absent, returns -1 with errno set before the kernel is
 * reached. Otherwise the system's own result and errno pass through unchanged.
 */
#include "platform/core/file_facilities.h"

#include "platform/core/file_faults.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

bool Missing(unsigned facility, int err)
{
    if (!AfxIsFacilityMissing(facility))
        return false;
    // Set only when the call is refused, so that errno is untouched when the real call follows.
    errno = err;
    return true;
}

} // namespace

int AfxLinkCall(const char* existing, const char* newName)
{
    if (Missing(kFacilityHardLinks, EPERM))
        return -1;
    return ::link(existing, newName);
}

int AfxRenameNoReplaceCall(const char* from, const char* to)
{
    if (Missing(kFacilityRenameNoReplace, EINVAL))
        return -1;
        // Through the system call itself: the C library of an older system may not wrap it.
#if defined(SYS_renameat2)
    constexpr unsigned kNoReplace = 1; // RENAME_NOREPLACE
    return static_cast<int>(::syscall(SYS_renameat2, AT_FDCWD, from, AT_FDCWD, to, kNoReplace));
#else
    (void)from;
    (void)to;
    // Built without the call number, the wrapper answers as a kernel that lacks the call does.
    errno = ENOSYS;
    return -1;
#endif
}

int AfxLockFileCall(int fd, int operation)
{
    if (Missing(kFacilityAdvisoryLocks, ENOLCK))
        return -1;
    return ::flock(fd, operation);
}

int AfxRecordLockCall(int fd, int command, struct flock* pLock)
{
    if (Missing(kFacilityAdvisoryLocks, ENOLCK))
        return -1;
    return ::fcntl(fd, command, pLock);
}

int AfxSetModeCall(int fd, unsigned mode)
{
    if (Missing(kFacilityPermissions, EPERM))
        return -1;
    return ::fchmod(fd, static_cast<mode_t>(mode));
}

int AfxSetPathModeCall(const char* path, unsigned mode)
{
    if (Missing(kFacilityPermissions, EPERM))
        return -1;
    return ::chmod(path, static_cast<mode_t>(mode));
}
