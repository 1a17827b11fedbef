// The system calls of the facilities that some file systems lack, in one place: a second
// name (link), a rename that never replaces (renameat2 with RENAME_NOREPLACE), advisory
// and record locks, and setting a file's permissions. Each answers as the system does,
// and while the test switch says the facility is missing (AfxSetMissingFacilities,
// file_faults.h) as a file system without it does, so that every caller's way without it
// is tried. None of them is a counted call: the callers count their own steps.
//
// What the file systems a database may live on lack:
// - FAT and exFAT: no second names (link says EPERM), no permissions (fchmod says EPERM,
//   or succeeds and changes nothing, depending on the mount);
// - exFAT and others mounted through FUSE: no RENAME_NOREPLACE (EINVAL) as well;
// - NFS: no RENAME_NOREPLACE, and no locks where the server keeps none (ENOLCK);
// - SMB shares: no second names, and no RENAME_NOREPLACE on older kernels.
#pragma once

struct flock;

// link(2); -1 and EPERM where second names are missing.
int AfxLinkCall(const char* existing, const char* newName);
// renameat2(2) with RENAME_NOREPLACE: -1 and EEXIST when `to` stands; -1 and EINVAL (or
// ENOSYS) where the file system or the system lacks it.
int AfxRenameNoReplaceCall(const char* from, const char* to);
// flock(2); -1 and ENOLCK where locks are missing.
int AfxLockFileCall(int fd, int operation);
// fcntl(2) with a record lock command (F_OFD_SETLK, F_OFD_SETLKW, F_OFD_GETLK ...); -1 and
// ENOLCK where locks are missing.
int AfxRecordLockCall(int fd, int command, struct flock* pLock);
// fchmod(2) and chmod(2); -1 and EPERM where permissions are missing.
int AfxSetModeCall(int fd, unsigned mode);
int AfxSetPathModeCall(const char* path, unsigned mode);
