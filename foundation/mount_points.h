// Which kind of device holds a path, for the rules written for drive types:
// the mount point that holds the path is looked up in /proc/self/mounts, and
// its place (/media and /run/media are removable media) and file-system type
// (network, optical, memory) give the drive type.
#pragma once

#include "platform/core/core.h"

#include <vector>

#define DRIVE_UNKNOWN 0
#define DRIVE_NO_ROOT_DIR 1
#define DRIVE_REMOVABLE 2
#define DRIVE_FIXED 3
#define DRIVE_REMOTE 4
#define DRIVE_CDROM 5
#define DRIVE_RAMDISK 6

// The mount point (longest prefix) and file-system type of an absolute path;
// FALSE for a relative path or when the mount table cannot be read.
BOOL FindMountOfPath(const char* path, CString* mountPoint, CString* fsType);
// The drive type of the mount that holds the path: DRIVE_NO_ROOT_DIR for a
// relative or empty path, DRIVE_UNKNOWN when the mounts cannot be read.
UINT GetDriveTypeOfPath(const char* path);
// The drive type of a mount point and its file-system type.
UINT DriveTypeOfMount(const char* mountPoint, const char* fsType);

// A mounted file system that holds the user's files, as a drive.
struct CMountedDrive {
    CString mountPoint;
    CString device;
    CString fsType;
    UINT driveType = DRIVE_UNKNOWN;
};
// The mounts of a mount table's text (the form of /proc/self/mounts) that
// hold files a user keeps: block devices, network and optical file systems,
// and removable media; the kernel's own file systems, and the system's
// folders (/proc, /sys, /dev, /run but its media, /boot, /snap) are left
// out. A point mounted twice counts once, at its later mount. In the order
// of their mount points.
void ParseMountedDrives(const char* pszMountTable, std::vector<CMountedDrive>& drives);
// The same for this system's mount table (none when it cannot be read).
void ListMountedDrives(std::vector<CMountedDrive>& drives);
