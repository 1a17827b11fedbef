// The file layer's test switch: makes the Nth file call from now fail as a
// full disk, an I/O error or a file system without the facility would, or end
// the process there as a power cut would, so that tests can show that every
// save, backup and export keeps the user's files whole whichever step fails.
//
// The calls counted are the file layer's opening, writing, flushing, renaming
// and removing of files: CFile::Open, Write, Flush, Rename and Remove (so
// CStdioFile and CSaveFile too, whose commit flushes and renames), and the
// Win32 DeleteFile, MoveFile(Ex), CopyFile and CreateHardLink. Reading, seeking and rolling
// back a failed save are never made to fail.
//
// A test counts the calls of the work it checks, then fails each in turn:
//
//     AfxFailNthFileCall(0);           // counting from here, nothing fails
//     Save(doc);
//     const int calls = AfxFileCallCount();
//     for (int n = 1; n <= calls; ++n) {
//         AfxFailNthFileCall(n, FileFault::DiskFull);
//         EXPECT_FALSE(Save(doc));    // and the old file is as it was
//     }
//     AfxFailNthFileCall(0);
#pragma once

enum class FileFault {
    DiskFull,    // ENOSPC
    IoError,     // EIO
    Unsupported, // ENOTSUP: the file system lacks the facility (hard links on FAT, say)
    Crash,       // the process ends at once with kFileFaultCrashStatus, nothing cleaned up
};

// The exit status of a process ended by FileFault::Crash.
constexpr int kFileFaultCrashStatus = 3;

// The `callNumber`th file call from now (1: the next one) fails with `fault`,
// once; the calls are counted from now. 0 makes no call fail.
void AfxFailNthFileCall(int callNumber, FileFault fault = FileFault::DiskFull);
// The file calls made since the switch was last set.
int AfxFileCallCount();

// Made by each counted file call before it acts: 0 to go on, else the errno
// to fail with (a Crash fault ends the process here).
int AfxFileCallFault();

// The facilities a file system may lack. Beside the one-call switch above, a lasting
// switch makes every use of a facility fail from now on as a file system without it
// answers (file_facilities.h), so that a test shows that the work needs none of them:
//
//     AfxSetMissingFacilities(kFacilityHardLinks | kFacilityRenameNoReplace);  // an exFAT stick
//     Save(doc);   // and every later save, with its versions
//     AfxSetMissingFacilities(0);
enum : unsigned {
    kFacilityHardLinks = 1u << 0,       // link(): EPERM, as FAT and exFAT answer
    kFacilityRenameNoReplace = 1u << 1, // renameat2's flags: EINVAL, as NFS and FUSE file systems answer
    kFacilityAdvisoryLocks = 1u << 2,   // flock() and record locks: ENOLCK, as NFS may answer
    kFacilityPermissions = 1u << 3,     // fchmod() and chmod(): EPERM, as FAT answers
    kFacilitiesAll = (1u << 4) - 1,
};
// Sets the facilities missing from now on (0: none, as on a local Linux disk). A child
// process (fork) inherits the setting.
void AfxSetMissingFacilities(unsigned facilities);
unsigned AfxGetMissingFacilities();
// The facility is missing by the switch.
bool AfxIsFacilityMissing(unsigned facility);
