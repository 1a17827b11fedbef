// Which kind of device holds a path, for the rules written for drive types:
// the mount point that holds the path is looked up in /proc/self/mounts, and
// its place (/media and /run/media are removable media) and file-system type
// (network, optical, memory) give the drive type.
#pragma once

#include "platform/core/core.h"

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
