// CFileIdentity: tells whether a file on disk is still the one a program read or last
// wrote, so that a save never replaces, unasked, what another program put there since.
//
// It keeps the file's device and inode, its size, its last-write and status-change
// times to the nanosecond and a CRC-32 of its contents. A save by another program that
// renames a new file into place gives the name another inode; a file rewritten in place
// has another size or times (the status-change time moves with every write, whatever
// the writer sets the last-write time back to, and no tool can set it back). The
// contents are read again only when those marks disagree and the size does not: a file
// system that numbers its files afresh (FAT on a memory stick), a copy that kept the
// time, or a file only touched or renamed then still counts as the same when its bytes
// are.
#pragma once

#include "platform/core/win_string.h"
#include "platform/core/win_types.h"

class CFile;
struct stat;

class CFileIdentity {
public:
    enum EComparison {
        SAME,    // the file there holds what was read or written
        CHANGED, // another file, or other contents, is there now
        MISSING, // nothing is there now
    };

    // The identity of the file open as `file`: the very file read, whatever was
    // renamed meanwhile. Its contents are read for the checksum without moving the
    // file's position. FALSE, leaving the identity unknown, when the file cannot be
    // looked at.
    BOOL ReadFrom(const CFile& file);
    // The identity of the file at `path` now. Nothing but a plain file is read, and nothing
    // is waited for (a pipe or a device at the name: FALSE at once); without `bFollowLink`
    // a link at the name is no file either.
    BOOL ReadFrom(LPCTSTR path, BOOL bFollowLink = TRUE);
    void Clear() { *this = CFileIdentity(); }
    BOOL IsKnown() const { return m_bKnown; }

    // What the file at `path` is now, against this identity. An unknown identity, or a
    // file that cannot be looked at, compares as the same: there is nothing to tell.
    EComparison CompareWith(LPCTSTR path) const;

    // The marks of the file at `path` without reading its contents: enough for
    // IsUntouchedSince, not for HasSameContents.
    BOOL ReadMarksFrom(LPCTSTR path);
    // This is the very file `earlier` was, never written since: the same device and
    // inode, size, last-write and status-change times. Any write moves the status-change
    // time, and so do a rename, a second name and a change of permissions: those send the
    // file to its contents (HasSameContents). An identity read back from text that has no
    // status-change time (written by an older build) is compared without it.
    BOOL IsUntouchedSince(const CFileIdentity& earlier) const;
    // After the program itself renamed the file or gave it a second name, which moves its
    // status-change time: takes the marks of the file at `path` now, keeping the checksum,
    // when it is still the same file (device and inode) with the same size and last-write
    // time. FALSE, leaving the identity as it was, otherwise.
    BOOL UpdateMarksFrom(LPCTSTR path);
    // Both hold the same bytes, as far as their sizes and checksums tell.
    BOOL HasSameContents(const CFileIdentity& other) const;

    // One line of numbers, the same in every locale, that ParseText reads back: size,
    // checksum (eight hex digits, "-" before them when unknown), device, inode, last-write
    // seconds and nanoseconds, status-change seconds and nanoseconds. ParseText also reads
    // the line without the status-change time that older builds wrote; a number out of
    // range, or anything else, refuses the whole line.
    CString FormatText() const;
    BOOL ParseText(LPCTSTR text);

private:
    BOOL ReadFromDescriptor(int fd);
    void SetMarks(const struct stat& st);

    bool m_bKnown = false;
    bool m_bHasChecksum = false;
    bool m_bHasChangeTime = false;
    ULONGLONG m_nDevice = 0;
    ULONGLONG m_nInode = 0;
    ULONGLONG m_nSize = 0;
    LONGLONG m_nModifiedSeconds = 0;
    LONGLONG m_nModifiedNanoseconds = 0;
    LONGLONG m_nChangedSeconds = 0;
    LONGLONG m_nChangedNanoseconds = 0;
    DWORD m_nChecksum = 0;
};
