// The record numbers of an index in their stored form, and their trip through a
// temporary file while an index rebuild needs the memory for its sort keys.
//
// Stored block: WORD 0xFD09, WORD version 0, then the item vector block of the numbers
// (storage/item_vector.h); each number is at most 0xFFFFF.
#pragma once

#include "storage/item_vector.h"

#include <functional>
#include <memory>

class CFile;

class CEntNoArray : public CSignedDWordVector {
    DECLARE_DYNAMIC(CEntNoArray)
public:
    // Arrays of this many numbers or fewer stay in memory during a rebuild.
    static constexpr int MAX_KEPT_IN_MEMORY = 9999;

    CEntNoArray() = default;
    CEntNoArray(const CEntNoArray& other) = default;
    CEntNoArray& operator=(const CEntNoArray& other) = default;

    // The stored block; a damaged one throws the "Corrupt file" prompt exceptions.
    void SerializeBlock(CArchive& ar);
    // Writes the numbers to the file and empties the array: TRUE. FALSE for an empty
    // path, an array of MAX_KEPT_IN_MEMORY numbers or fewer, or a file that cannot be
    // made or written; the array is then unchanged.
    BOOL SaveToTempFile(LPCTSTR pszPath);
    // Reads the numbers back; FALSE (the array empty) when the file cannot be read or
    // does not hold a sound array. An empty path does nothing: TRUE.
    BOOL LoadFromTempFile(LPCTSTR pszPath);
};

// A temporary file of the index rebuild written or read through an archive with the
// rebuild's 16,384-byte buffer. FALSE when the file cannot be opened, written or read,
// or the stored form is damaged (whatever the archive throws is caught). The written
// file is opened for creation and exclusive writing.
BOOL WriteIndexTempFile(LPCTSTR pszPath, const std::function<void(CArchive&)>& fnStore);
BOOL ReadIndexTempFile(LPCTSTR pszPath, const std::function<void(CArchive&)>& fnLoad);
// The file object both use: a plain file unless a test puts one that fails in its place.
extern std::unique_ptr<CFile> (*g_pfnNewIndexTempFile)();
