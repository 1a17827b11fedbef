/*
 * Presents a chain of RCDATA resources as one continuous file. Open copies the index into two
 * parallel arrays, lengths and ids, checks each chunk against its resource and only then sets the
 * file length. Read turns the position into a chunk and an offset, has LoadChunk bring in that
 * chunk and copies from it, while Seek merely moves the position. The last chunk stays in memory
 * until another replaces it or Close runs, so a run of small reads doesn't load it again.
 */
#include "foundation/read_binary_resource_file.h"

#include "platform/core/byte_order.h"

#include <cstring>

namespace {

// A copy of a resource's bytes in a movable block; NULL when it is missing.
HGLOBAL CopyResource(HINSTANCE module, UINT id, DWORD* size)
{
    HRSRC found = FindResource(module, MAKEINTRESOURCE(id), RT_RCDATA);
    if (found == nullptr)
        return nullptr;
    HGLOBAL loaded = LoadResource(module, found);
    const void* bytes = loaded != nullptr ? LockResource(loaded) : nullptr;
    DWORD n = SizeofResource(module, found);
    if (bytes == nullptr)
        return nullptr;
    // A movable block of zero bytes would come back discarded and could not be locked, so an empty
    // resource gets one byte; the size reported is still 0.
    HGLOBAL copy = GlobalAlloc(GMEM_MOVEABLE, n > 0 ? n : 1);
    void* target = copy != nullptr ? GlobalLock(copy) : nullptr;
    if (target == nullptr) {
        if (copy != nullptr)
            GlobalFree(copy);
        return nullptr;
    }
    memcpy(target, bytes, n);
    *size = n;
    return copy;
}

} // namespace

CReadBinaryResourceFile::~CReadBinaryResourceFile() { Close(); }

void CReadBinaryResourceFile::FreeChunk()
{
    if (m_hLoaded != nullptr) {
        GlobalUnlock(m_hLoaded);
        GlobalFree(m_hLoaded);
    }
    m_hLoaded = nullptr;
    m_pLoaded = nullptr;
    m_nLoadedId = -1;
    m_nLoadedLength = 0;
}

void CReadBinaryResourceFile::Close()
{
    FreeChunk();
    m_aIds.RemoveAll();
    m_aLengths.RemoveAll();
    m_nLength = 0;
    m_nPosition = 0;
}

BOOL CReadBinaryResourceFile::Open(HINSTANCE module, UINT indexId)
{
    Close();
    // Chunks are looked up again at read time, so the module must stay loaded while the file is in
    // use.
    m_hModule = module;
    DWORD size = 0;
    HGLOBAL index = CopyResource(module, indexId, &size);
    if (index == nullptr)
        return FALSE;
    const BYTE* bytes = static_cast<const BYTE*>(GlobalLock(index));
    // The count takes 2 bytes and each entry 4, so one chunk needs 6 bytes and three need 14.
    // Surplus bytes are accepted if the size stays even.
    BOOL ok = size >= 6 && size % 2 == 0;
    WORD count = ok ? ReadLE16(bytes) : 0;
    ok = ok && count > 0 && size >= 2u + 4u * count;
    for (WORD i = 0; ok && i < count; ++i) {
        m_aLengths.Add(ReadLE16(bytes + 2 + 4 * i));
        m_aIds.Add(ReadLE16(bytes + 4 + 4 * i));
    }
    GlobalUnlock(index);
    GlobalFree(index);
    DWORD total = 0;
    for (INT_PTR i = 0; ok && i < m_aIds.GetSize(); ++i) {
        HRSRC chunk = FindResource(module, MAKEINTRESOURCE(m_aIds[i]), RT_RCDATA);
        DWORD chunkSize = chunk != nullptr ? SizeofResource(module, chunk) : 0;
        // A resource may be longer than its entry says, but neither shorter nor empty. Only the
        // entry's length counts towards the total.
        ok = chunkSize > 0 && chunkSize >= m_aLengths[i];
        total += m_aLengths[i];
    }
    if (!ok) {
        // Drops the entries gathered so far, so a failed Open leaves an empty file.
        Close();
        return FALSE;
    }
    m_nLength = total;
    m_nPosition = 0;
    return TRUE;
}

BOOL CReadBinaryResourceFile::LoadChunk(int index)
{
    // Compared by resource id, not by index, so neighbouring entries naming the same resource
    // share one loaded block.
    if (m_nLoadedId == static_cast<int>(m_aIds[index]) && m_pLoaded != nullptr)
        return TRUE;
    FreeChunk();
    DWORD size = 0;
    HGLOBAL block = CopyResource(m_hModule, m_aIds[index], &size);
    if (block == nullptr)
        return FALSE;
    m_hLoaded = block;
    m_pLoaded = static_cast<const BYTE*>(GlobalLock(block));
    m_nLoadedId = m_aIds[index];
    m_nLoadedLength = size;
    return TRUE;
}

UINT CReadBinaryResourceFile::Read(void* buffer, UINT count)
{
    BYTE* out = static_cast<BYTE*>(buffer);
    UINT copied = 0;
    while (copied < count && m_nPosition < m_nLength) {
        DWORD start = 0;
        int chunk = -1;
        // With lengths 100 and 50, position 120 falls in chunk 1 at offset 20, leaving 30 bytes; a
        // request for 40 returns those 30. A chunk of length 0 is never chosen.
        for (INT_PTR i = 0; i < m_aLengths.GetSize(); ++i) {
            if (m_nPosition >= start && m_nPosition < start + m_aLengths[i]) {
                chunk = static_cast<int>(i);
                break;
            }
            start += m_aLengths[i];
        }
        if (chunk < 0 || !LoadChunk(chunk))
            break;
        DWORD offset = m_nPosition - start;
        DWORD inChunk = m_aLengths[chunk] - offset;
        if (offset + inChunk > m_nLoadedLength)
            break; // the resource shrank since it was checked
        DWORD n = count - copied < inChunk ? count - copied : inChunk;
        memcpy(out + copied, m_pLoaded + offset, n);
        copied += n;
        m_nPosition += n;
    }
    return copied;
}

ULONGLONG CReadBinaryResourceFile::Seek(LONGLONG offset, UINT from)
{
    LONGLONG target;
    if (from == CFile::begin)
        target = offset;
    else if (from == CFile::current)
        target = static_cast<LONGLONG>(m_nPosition) + offset;
    else
        return static_cast<ULONGLONG>(-1);
    if (target < 0 || target >= static_cast<LONGLONG>(m_nLength))
        return static_cast<ULONGLONG>(-1);
    m_nPosition = static_cast<DWORD>(target);
    return m_nPosition;
}
