// CPersistentDir and CPersistentFile: a tree of named in-memory files that
// is written to and read from an archive.
//
// Archive forms (little-endian; texts in the archive's text form):
//   file:   version byte 1, two 32-bit values, name, then the byte block
//           (version byte 1, 4-byte count, the bytes)
//   folder: version byte 1, name, 2-byte child count, then per child a
//           2-byte kind (1 folder, 0 file) and the child's own form
#pragma once

#include "foundation/byte_block.h"
#include "foundation/owning_ob_array.h"

class CPersistentFile : public CObject {
    DECLARE_SERIAL(CPersistentFile)
public:
    CPersistentFile();
    ~CPersistentFile() override;
    CPersistentFile(const CPersistentFile&) = delete;
    CPersistentFile& operator=(const CPersistentFile&) = delete;

    void Serialize(CArchive& ar) override;
    // Frees the bytes and empties the name and values.
    void Clear();

    BYTE_BLOCK m_data;
    int m_nValue1;
    int m_nValue2;
    CString m_strName;
    int m_nTransient; // not archived
};

class CPersistentDir : public CObject {
    DECLARE_SERIAL(CPersistentDir)
public:
    CPersistentDir();
    ~CPersistentDir() override;

    void Serialize(CArchive& ar) override;
    // Deletes the children and empties the name.
    void Clear();

    COwningObArray m_children; // CPersistentDir and CPersistentFile objects
    CString m_strName;

private:
    void SerializeAtDepth(CArchive& ar, int depth);
};
