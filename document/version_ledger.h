// CVersionLedger: the record of the previous versions a database's saves kept beside
// it, so that a later save moves along or deletes only what the program itself put
// there and nothing it did not.
//
// It is a small text file beside the database, named after it ("Dogs.gzk.versions"),
// which travels with the database when its folder is copied or restored. Each line is
// one file the program kept: the number it was kept under (the higher, the newer), the
// places the saves put it in, and the file's identity then (CFileIdentity: its size and
// CRC-32, and the device, inode, last-write and status-change times that let a save see
// at a glance that it is still that file). The places are the version places of the
// database (1 to 9: Dogs.gz1 ...) and the "~" names beside them where a save holds back
// a version it drops ("3~"); a save that moves a version records it in both the place it
// leaves and the one it takes before the move, so that wherever the save stops the file
// is where its line says, and the places it took once it is done.
//
// A file is a kept version only in a place its line names, and only when it is that very
// file untouched (all its marks), or, failing that, holds the same bytes (a copy of the
// folder, a touch); a file anywhere else is not, whatever it holds.
//
//   Stirpex previous versions 2
//   <number> <places> <size> <checksum> <device> <inode> <seconds> <nanoseconds>
//            <change seconds> <change nanoseconds>
//
// <places> is a list such as "2" or "3,3~"; "-" where the places are not known. A record
// of an older build ("Stirpex previous versions 1") has lines without places and without
// the status-change time: such a line counts only for the very file it names (its device
// and inode, size, last-write time and contents), wherever it stands, so that a version
// rewritten since is never taken for one.
//
// A line that cannot be read is left out. A link, a pipe or a device at the record's name
// is no record (it is replaced by the next record written); anything else there that
// cannot be read (a folder, a file without permission to read it, one too large to be a
// record) is a record that cannot be used: the saves then keep no new versions, since
// they could not tell them from files of their own later.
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
    // The path of a file kept beside the one at the path: its name followed by the
    // suffix, or, where that would be longer than `nLongest` bytes on the disk (0: the
    // longest name its folder takes), the name's start, "~" and a checksum of the whole
    // name before the suffix.
    static CString GetPathBeside(LPCTSTR pszPath, LPCTSTR pszSuffix, size_t nLongest = 0);

    // A place of a version, as a bit of a set of places: the version place `nVersion`
    // (1 to 9) itself, or its "~" name.
    static unsigned PlaceOf(int nVersion) { return 1u << (nVersion - 1); }
    static unsigned HeldPlaceOf(int nVersion) { return 1u << (nVersion - 1 + 9); }

    // Reads the record beside the database; none, or a link, a pipe or a device at its
    // name (never followed or waited on), is empty. FALSE, empty, when something stands
    // at its name that cannot be read or replaced; `pstrWhyNot` then says why, in the
    // program's words.
    BOOL Load(LPCTSTR pszDatabasePath, CString* pstrWhyNot = nullptr);
    // Reads the record from its text.
    void Parse(const CString& strText);
    // Writes the record in place of the one beside the database, in one step (CSaveFile;
    // a link at its name is replaced, never followed), with the database's own
    // permissions (those of the record replaced may keep it from being read). Throws
    // CFileException* when it cannot.
    void Store(LPCTSTR pszDatabasePath) const;
    CString FormatText() const;

    // A kept version: the number it was kept under (0: none), the file's identity and the
    // places its line names (0: not known, from an older build's record).
    struct Found {
        unsigned nNumber = 0;
        CFileIdentity identity;
        unsigned nPlaces = 0;
    };
    // The kept version the file at the path is, standing in the place `nPlace`: a line
    // naming that place whose marks it has, or whose bytes it holds, or a line without
    // places that names this very file, bytes and all. Its contents are read only when
    // such a line is there and the marks alone do not tell; `identity` is then the file's
    // identity now.
    Found Find(LPCTSTR pszPath, unsigned nPlace) const;

    // Records a file as kept in the places, under a number above every other; returns
    // that number.
    unsigned Add(const CFileIdentity& identity, unsigned nPlaces);
    // Records a kept version (Find) under its number, with the places given.
    void Carry(const Found& found, unsigned nPlaces);
    BOOL IsEmpty() const { return m_entries.empty(); }

private:
    std::vector<Found> m_entries;
};
