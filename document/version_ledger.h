// CVersionLedger: the record of the previous versions a database's saves kept beside
// it, so that a later save moves along or deletes only what the program itself put
// there and nothing it did not.
//
// It is a small text file beside the database, named after it ("Dogs.gzk.versions"),
// which travels with the database when its folder is copied or restored. Each line is
// one file the program kept: the number it was kept under (the higher, the newer) and
// the file's identity then (CFileIdentity: its size and CRC-32, and the device, inode
// and last-write time that let a save see at a glance that it is still that file). A
// file in a version's place is a kept version when it is that very file untouched, or,
// failing that, holds the same bytes (a copy of the folder, a touch, a hard-link
// snapshot); anything else there (written since, or never kept) is not.
//
//   Stirpex previous versions 1
//   <number> <size> <checksum> <device> <inode> <seconds> <nanoseconds>
//
// A line that cannot be read is left out, and so is a record that cannot be read at
// all: the files it named are then no kept versions, which costs the user names, never
// work.
#pragma once

#include "platform/core/afx.h"
#include "platform/core/file_identity.h"

#include <vector>

class CVersionLedger {
public:
    // The record beside the database at the path (the file a link leads to): its name
    // followed by ".versions", shortened with a checksum of the whole name where that
    // would be too long for the file system.
    static CString GetLedgerPath(LPCTSTR pszDatabasePath);

    // Reads the record beside the database; none, or one that cannot be read, is empty.
    void Load(LPCTSTR pszDatabasePath);
    // Reads the record from its text.
    void Parse(const CString& strText);
    // Writes the record in place of the one beside the database, in one step (CSaveFile).
    // Throws CFileException* when it cannot.
    void Store(LPCTSTR pszDatabasePath) const;
    CString FormatText() const;

    // A kept version found at a path: the number it was kept under (0: none) and the
    // file's identity now, contents and all.
    struct Found {
        unsigned nNumber = 0;
        CFileIdentity identity;
    };
    // The kept version the file at the path is. Its contents are read only when its
    // marks are not those of any kept version.
    Found Find(LPCTSTR pszPath) const;

    // Records a file as kept, under a number above every other; returns that number.
    unsigned Add(const CFileIdentity& identity);
    // Records a file found again (Find) under its number, with its identity now.
    void Carry(const Found& found);
    BOOL IsEmpty() const { return m_entries.empty(); }

private:
    std::vector<Found> m_entries;
};
