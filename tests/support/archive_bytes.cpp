/*
 * Runs the caller's function on an archive over a CMemFile; when storing, the archive is closed
 * before the bytes are taken.
 */
#include "tests/support/archive_bytes.h"

#include "platform/core/mem_file.h"

Bytes StoreToBytes(const std::function<void(CArchive&)>& store)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        store(ar);
        ar.Close();
    }
    const BYTE* data = file.GetData();
    return Bytes(data, data + file.GetLength());
}

void LoadFromBytes(const Bytes& bytes, const std::function<void(CArchive&)>& load)
{
    Bytes copy(bytes);
    // Gives the file a valid address when there are no bytes.
    BYTE empty = 0;
    CMemFile file(copy.empty() ? &empty : copy.data(), static_cast<UINT>(copy.size()));
    CArchive ar(&file, CArchive::load);
    load(ar);
}
